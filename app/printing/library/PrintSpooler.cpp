#include "printing/library/PrintSpooler.h"

#include <cups/cups.h>

#include "printing/PrintError.h"

namespace trikolan::printing {

namespace {

// Long enough for a busy scheduler, short enough that two waits stay well within ten
// seconds.
constexpr int WaitMilliseconds = 4000;

const QString Unreachable = QStringLiteral("Das Drucksystem ist nicht erreichbar");
const QString NoAnswer = QStringLiteral("Das Drucksystem antwortet nicht");
const QString Refused = QStringLiteral("Das Drucksystem hat den Auftrag abgelehnt");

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

// The answers that say the printer cannot be printed on at all, rather than that the
// scheduler will not take this job.
bool IsAboutThePrinter(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_GONE ||
           status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS;
}

// A destination as the dialog names it: a queue, and after a slash one of the user's
// presets for it.
struct Destination {
    explicit Destination(const QString& name)
        : queue(name.section('/', 0, 0).toUtf8())
        , instance(name.section('/', 1).toUtf8()) {}

    const char* Instance() const { return instance.isEmpty() ? nullptr : instance.constData(); }
    QByteArray Resource() const { return "/printers/" + queue; }

    QByteArray Uri() const {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", queue.constData());
        return uri;
    }

    QByteArray queue;
    QByteArray instance;
};

struct Options {
    Options() = default;
    ~Options() { cupsFreeOptions(count, list); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // A name given again takes the later value.
    void Add(const JobOptions& options) {
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.constData(), value.constData(), count, &list);
    }

    int count = 0;
    cups_option_t* list = nullptr;
};

// A request whose answer the scheduler words in German, the language the program speaks,
// whatever the locale that libcups would name.
ipp_t* GermanRequest(ipp_op_t operation, const Destination& printer) {
    ipp_t* request = ippNewRequest(operation);
    ipp_attribute_t* language = ippFindAttribute(request, "attributes-natural-language", IPP_TAG_LANGUAGE);
    ippSetString(request, &language, 0, "de");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer.Uri().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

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

    // What went wrong in the last request; a refusal that is not about the printer itself
    // is reported as the given one.
    PrintError Failure(const QString& refusal) const {
        if (timedOut)
            return PrintError(NoAnswer);
        const ipp_status_t status = cupsLastError();
        const QString& text = IsConnectionFailure(status)
                                  ? Unreachable
                                  : (IsAboutThePrinter(status) ? InvalidPrinter : refusal);
        return PrintError(WithReason(text, cupsLastErrorString()));
    }

    [[noreturn]] void Fail(const QString& refusal) const { throw Failure(refusal); }

    // Throws unless the scheduler answered the last request, whatever its answer.
    void CheckAnswered() const {
        if (timedOut || IsConnectionFailure(cupsLastError()))
            Fail(InvalidPrinter);
    }

    // True when the scheduler answered the request with success.
    bool Answered(ipp_t* request, const Destination& printer, ipp_t** response = nullptr) const {
        ipp_t* answer = cupsDoRequest(http, request, printer.Resource().constData());
        // libcups gives the last status it saw when a wait for the answer runs out.
        const bool succeeded = answer && IsSuccess(cupsLastError()) && !timedOut;
        if (response && succeeded)
            *response = answer;
        else
            ippDelete(answer);
        return succeeded;
    }

    // Asks for a job and goes on without waiting: CreatedJob takes the answer.
    bool AskForJob(const Destination& printer, const Options& attributes) const {
        ipp_t* request = GermanRequest(IPP_OP_CREATE_JOB, printer);
        // The job's name stays empty: the document has none.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
        cupsEncodeOptions2(request, attributes.count, attributes.list, IPP_TAG_OPERATION);
        cupsEncodeOptions2(request, attributes.count, attributes.list, IPP_TAG_JOB);
        const http_status_t status =
            cupsSendRequest(http, request, printer.Resource().constData(), ippLength(request));
        ippDelete(request);
        return status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK;
    }

    // The number of the job asked for; 0 when the scheduler did not create it.
    int CreatedJob(const Destination& printer) const {
        ipp_t* response = cupsGetResponse(http, printer.Resource().constData());
        // libcups gives the last status it saw when a wait for the answer runs out.
        const bool created = response && IsSuccess(cupsLastError()) && !timedOut;
        const int job = created ? ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0) : 0;
        ippDelete(response);
        return job;
    }

    // True when the scheduler answered that it has all of the document. Its length goes
    // ahead of it, so that a scheduler with too little room refuses before it arrives. An
    // abandon cuts the send short, and a job the program ends over gets no document at all.
    bool SendDocument(const Destination& printer, int job, const QByteArray& pdf, SendAbandon& sends) const {
        const SendAbandon::Sending sending(sends, httpGetFd(http));
        if (sends.Abandoned())
            return false;
        ipp_t* request = GermanRequest(IPP_OP_SEND_DOCUMENT, printer);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     CUPS_FORMAT_PDF);
        ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
        const QByteArray resource = printer.Resource();
        const size_t length = ippLength(request) + static_cast<size_t>(pdf.size());
        http_status_t status = cupsSendRequest(http, request, resource.constData(), length);
        ippDelete(request);
        if (status == HTTP_STATUS_CONTINUE)
            status = cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size()));
        if (status != HTTP_STATUS_CONTINUE)
            return false;
        ippDelete(cupsGetResponse(http, resource.constData()));
        return IsSuccess(cupsLastError()) && !timedOut;
    }

    // What went wrong with the document: a refusal the scheduler gave in its answer to the
    // request itself is the scheduler's, even where libcups lost it to the broken connection.
    PrintError DocumentFailure() const {
        const http_status_t answer = httpGetStatus(http);
        if (!timedOut && answer >= HTTP_STATUS_BAD_REQUEST)
            return PrintError(WithReason(Refused, httpStatus(answer)));
        return Failure(Refused);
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
    if (standard->instance)
        name += '/' + QString::fromUtf8(standard->instance);
    cupsFreeDests(1, standard);
    return name;
}

// Asked directly: libcups' own look-up searches the network for a printer it does not find,
// on a connection without a time limit.
bool PrintSpooler::HasPrinter(const QString& name) {
    const Destination printer(name);
    ipp_t* request = GermanRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printer);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    if (m_connection->Answered(request, printer))
        return true;
    m_connection->CheckAnswered();
    return false;
}

void PrintSpooler::RequirePrinter(const QString& name) {
    if (!HasPrinter(name))
        m_connection->Fail(InvalidPrinter);
}

// As lp has it: the options the user saved for the destination, or the printer's own
// defaults, under the ones given.
JobOptions PrintSpooler::SavedOptions(const QString& name) {
    const Destination printer(name);
    cups_dest_t* saved = cupsGetNamedDest(m_connection->http, printer.queue.constData(), printer.Instance());
    if (!saved)
        m_connection->Fail(InvalidPrinter);
    JobOptions options;
    for (int i = 0; i < saved->num_options; ++i)
        options.append(qMakePair(QByteArray(saved->options[i].name), QByteArray(saved->options[i].value)));
    cupsFreeDests(1, saved);
    return options;
}

void PrintSpooler::Submit(const QString& name, const std::function<QByteArray()>& document,
                          const JobOptions& options, SendAbandon& sends) {
    const Destination printer(name);
    Options attributes;
    attributes.Add(options);
    // The scheduler makes the job while the document is drawn.
    if (!m_connection->AskForJob(printer, attributes))
        m_connection->Fail(Refused);
    QByteArray pdf;
    try {
        pdf = document();
    } catch (...) {
        if (const int job = m_connection->CreatedJob(printer))
            CancelJob(name, job);
        throw;
    }
    const int job = m_connection->CreatedJob(printer);
    if (job == 0)
        m_connection->Fail(Refused);
    if (m_connection->SendDocument(printer, job, pdf, sends))
        return;
    const PrintError failure = m_connection->DocumentFailure();
    // What arrived of the document must not print, nor may a job wait for a document that
    // never comes; a scheduler that does not answer would not answer the cancel either.
    if (!m_connection->timedOut)
        CancelJob(name, job);
    throw failure;
}

// On a new connection, since the spooler's own may be what failed.
void PrintSpooler::CancelJob(const QString& name, int job) {
    try {
        const Connection cleanup;
        cupsCancelJob2(cleanup.http, Destination(name).queue.constData(), job, 0);
    } catch (const PrintError&) {
        // Unreachable: the scheduler drops a job whose document never ended by itself.
    }
}

} // namespace trikolan::printing
