#include "printing/PrintSpooler.h"

#include <cups/cups.h>

#include "printing/PrintError.h"

namespace trikolan::printing {

namespace {

// Long enough for a busy scheduler, short enough that two waits stay well within ten
// seconds.
constexpr int WaitMilliseconds = 4000;

const QString Unreachable = QStringLiteral("Das Drucksystem ist nicht erreichbar");
const QString NoAnswer = QStringLiteral("Das Drucksystem antwortet nicht");

QString WithReason(const QString& text, const char* reason) {
    if (!reason || !*reason)
        return text;
    return text + QStringLiteral(": ") + QString::fromLocal8Bit(reason);
}

bool IsSuccess(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The statuses libcups gives when the connection broke, rather than an answer.
bool IsConnectionFailure(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// The document of a created job, all of it; an abandon cuts the send short, and a job the
// program ends over is never sent at all.
bool SendDocument(http_t* http, const QByteArray& queue, int job, const QByteArray& pdf, SendAbandon& sends) {
    const SendAbandon::Sending sending(sends, httpGetFd(http));
    return !sends.Abandoned() &&
           cupsStartDocument(http, queue.constData(), job, nullptr, CUPS_FORMAT_PDF, 1) ==
               HTTP_STATUS_CONTINUE &&
           cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) ==
               HTTP_STATUS_CONTINUE &&
           IsSuccess(cupsFinishDocument(http, queue.constData()));
}

struct Options {
    explicit Options(const JobOptions& options) {
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.constData(), value.constData(), count, &list);
    }
    ~Options() { cupsFreeOptions(count, list); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    int count = 0;
    cups_option_t* list = nullptr;
};

} // namespace

struct PrintSpooler::Connection {
    http_t* http = nullptr;
    bool timedOut = false;

    Connection() {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            WaitMilliseconds, nullptr);
        // libcups loses the reason: errno and its own last error tell of later steps.
        if (!http)
            throw PrintError(Unreachable);
        httpSetTimeout(http, WaitMilliseconds / 1000.0, &Connection::GiveUp, this);
    }
    ~Connection() { httpClose(http); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // libcups asks whether to go on waiting each time a wait runs out.
    static int GiveUp(http_t* /*http*/, void* self) {
        static_cast<Connection*>(self)->timedOut = true;
        return 0;
    }

    // What went wrong in the last request; anything the scheduler itself refused counts
    // against the printer.
    PrintError Failure() const {
        if (timedOut)
            return PrintError(NoAnswer);
        const ipp_status_t status = cupsLastError();
        return PrintError(
            WithReason(IsConnectionFailure(status) ? Unreachable : InvalidPrinter, cupsLastErrorString()));
    }

    [[noreturn]] void Fail() const { throw Failure(); }

    // Throws unless the scheduler answered the last request, whatever its answer.
    void CheckAnswered() const {
        if (timedOut || IsConnectionFailure(cupsLastError()))
            Fail();
    }
};

PrintSpooler::PrintSpooler()
    : m_connection(std::make_unique<Connection>()) {}

PrintSpooler::~PrintSpooler() = default;

// The user's choice in the environment or in lpoptions, else the scheduler's.
QString PrintSpooler::DefaultPrinter() {
    cups_dest_t* standard = cupsGetNamedDest(m_connection->http, nullptr, nullptr);
    if (!standard) {
        m_connection->CheckAnswered();
        return {};
    }
    QString name = QString::fromUtf8(standard->name);
    cupsFreeDests(1, standard);
    return name;
}

// Asked directly: libcups' own look-up searches the network for a printer it does not find,
// on a connection without a time limit.
bool PrintSpooler::HasPrinter(const QString& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ippDelete(cupsDoRequest(m_connection->http, request, "/"));
    if (IsSuccess(cupsLastError()))
        return true;
    m_connection->CheckAnswered();
    return false;
}

void PrintSpooler::RequirePrinter(const QString& name) {
    if (!HasPrinter(name))
        m_connection->Fail();
}

void PrintSpooler::Submit(const QString& printer, const QByteArray& pdf, const JobOptions& options,
                          SendAbandon& sends) {
    http_t* http = m_connection->http;
    const QByteArray queue = printer.toUtf8();
    const Options attributes(options);
    // The job's name stays empty: the document has none.
    const int job = cupsCreateJob(http, queue.constData(), "", attributes.count, attributes.list);
    if (job == 0)
        m_connection->Fail();
    if (SendDocument(http, queue, job, pdf, sends))
        return;
    const PrintError failure = m_connection->Failure();
    if (m_connection->timedOut)
        throw failure;
    // What arrived of the document must not print, nor may a job wait for a document that
    // never comes; on a new connection, since this one may be what failed.
    try {
        const Connection cleanup;
        cupsCancelJob2(cleanup.http, queue.constData(), job, 0);
    } catch (const PrintError&) {
        // Unreachable too: the scheduler drops a job whose document never ended by itself.
    }
    throw failure;
}

} // namespace trikolan::printing
