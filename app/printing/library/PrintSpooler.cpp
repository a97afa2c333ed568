#include "printing/library/PrintSpooler.h"

#include <QScopeGuard>
#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "printing/PrintError.h"

namespace trikolan::printing {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a busy scheduler, short enough that two waits, and what follows up on a
// job left unsettled, stay well within ten seconds.
constexpr milliseconds Wait{4000};
// All that follows up on a job left unsettled, however many requests it takes, rather than
// each: a program that ends on a signal dies of it five seconds later whatever it is doing,
// and the job's cancel must have gone out by then.
constexpr milliseconds FollowUp{3000};
// How often a follow-up that waits looks at the time it has left.
constexpr milliseconds FollowUpSlice{100};

// The pieces a document goes out in, between which the scheduler may have refused it.
constexpr qsizetype DocumentPiece = qsizetype{64} * 1024;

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

// The answers that say there is no such printer, rather than that the scheduler will not
// take this job.
bool IsAboutThePrinter(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_GONE;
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

ipp_t* JobRequest(ipp_op_t operation, const Destination& printer, int job) {
    ipp_t* request = GermanRequest(operation, printer);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    return request;
}

// A name of the job's own, by which it is found again when the answer that numbers it is lost.
QByteArray NewJobUuid() {
    char uuid[64];
    return httpAssembleUUID("localhost", ippPort(), "trikolan", ::getpid(), uuid, sizeof uuid);
}

// Whether the scheduler has all of a job's documents: it still waits for them while the job
// is incoming, and one that ended otherwise than printed has none to print.
bool HasItsDocument(ipp_t* job) {
    const ipp_jstate_t state =
        static_cast<ipp_jstate_t>(ippGetInteger(ippFindAttribute(job, "job-state", IPP_TAG_ENUM), 0));
    ipp_attribute_t* reasons = ippFindAttribute(job, "job-state-reasons", IPP_TAG_KEYWORD);
    const bool incoming = reasons && ippContainsString(reasons, "job-incoming");
    return !incoming && state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED;
}

// The job of the answer to Get-Jobs that bears the given job-uuid; 0 when none does. Each
// job's attributes come in a group of their own, in any order.
int FindJobWithUuid(ipp_t* jobs, const QByteArray& uuid) {
    int job = 0;
    bool ours = false;
    for (ipp_attribute_t* attribute = ippFirstAttribute(jobs); attribute;
         attribute = ippNextAttribute(jobs)) {
        const char* name = ippGetName(attribute);
        if (!name && ours)
            return job;
        if (!name)
            job = 0;
        else if (!strcmp(name, "job-id"))
            job = ippGetInteger(attribute, 0);
        else if (!strcmp(name, "job-uuid"))
            ours = uuid == ippGetString(attribute, 0, nullptr);
    }
    return ours ? job : 0;
}

} // namespace

struct PrintSpooler::Connection {
    http_t* http = nullptr;
    bool timedOut = false;
    // The last request or its answer did not get through; libcups does not always say so.
    bool broken = false;
    // Each wait has the time limit of its own when there is none for the whole connection.
    std::optional<Clock::time_point> deadline;

    Connection()
        : Connection(Wait, std::nullopt) {}

    // A connection that gives up on the scheduler once the time has run out, however many
    // requests it had until then.
    static Connection ForFollowUp() { return Connection(FollowUpSlice, Clock::now() + FollowUp); }

    Connection(milliseconds wait, std::optional<Clock::time_point> until)
        : deadline(until) {
        const milliseconds connecting = until ? std::chrono::ceil<milliseconds>(*until - Clock::now()) : wait;
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            static_cast<int>(connecting.count()), nullptr);
        // libcups loses the reason: errno and its own last error tell of later steps.
        if (!http)
            throw PrintError(Unreachable);
        httpSetTimeout(http, std::chrono::duration<double>(wait).count(), &Connection::GiveUp, this);
    }
    ~Connection() { httpClose(http); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // libcups asks whether to go on waiting each time a wait runs out.
    static int GiveUp(http_t* /*http*/, void* self) {
        auto& connection = *static_cast<Connection*>(self);
        if (connection.deadline && Clock::now() < *connection.deadline)
            return 1;
        connection.timedOut = true;
        return 0;
    }

    // What went wrong in the last request; a refusal that is not about the printer itself
    // is reported as the given one.
    PrintError Failure(const QString& refusal) const {
        if (timedOut)
            return PrintError(NoAnswer);
        const ipp_status_t status = cupsLastError();
        // libcups words a broken connection with whatever errno was left, "Success" too.
        if (broken || IsConnectionFailure(status))
            return PrintError(Unreachable);
        return PrintError(
            WithReason(IsAboutThePrinter(status) ? InvalidPrinter : refusal, cupsLastErrorString()));
    }

    [[noreturn]] void Fail(const QString& refusal) const { throw Failure(refusal); }

    // Throws unless the scheduler answered the last request, whatever its answer.
    void CheckAnswered() const {
        if (!GotAnAnswer())
            Fail(InvalidPrinter);
    }

    // Whether the scheduler answered the last request, with whatever answer.
    bool GotAnAnswer() const { return !timedOut && !broken && !IsConnectionFailure(cupsLastError()); }

    // An answer libcups read, or none when the connection broke under it.
    ipp_t* Observed(ipp_t* answer) {
        broken = !answer && httpGetStatus(http) == HTTP_STATUS_ERROR;
        return answer;
    }

    // True when the scheduler answered the request with success.
    bool Answered(ipp_t* request, const Destination& printer, ipp_t** response = nullptr) {
        ipp_t* answer = Observed(cupsDoRequest(http, request, printer.Resource().constData()));
        // libcups gives the last status it saw when a wait for the answer runs out.
        const bool succeeded = answer && IsSuccess(cupsLastError()) && !timedOut;
        if (response && succeeded)
            *response = answer;
        else
            ippDelete(answer);
        return succeeded;
    }

    // The number of the job asked for; 0 when the scheduler did not create it, or its answer
    // did not come.
    int CreatedJob(const Destination& printer) {
        ipp_t* response = Observed(cupsGetResponse(http, printer.Resource().constData()));
        // libcups gives the last status it saw when a wait for the answer runs out.
        const bool created = response && IsSuccess(cupsLastError()) && !timedOut;
        const int job = created ? ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0) : 0;
        ippDelete(response);
        return job;
    }

    // Sends a request with what follows it, without waiting for the scheduler to let it go
    // ahead: libcups waits one second for that and then sends all the same, so that a
    // scheduler slower than that answers while the document is still going out, and closes
    // the connection under it. The document goes in pieces instead, an early answer stops
    // it, and the answer is read whatever became of the sending. False when it did not all
    // go out.
    bool Post(ipp_t* request, const QByteArray& resource, const QByteArray& document = {}) {
        httpClearFields(http);
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetField(http, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http));
        httpSetLength(http, ippLength(request) + static_cast<size_t>(document.size()));
        broken = true;
        if (httpPost(http, resource.constData()))
            return false;
        ipp_state_t state = IPP_STATE_IDLE;
        while (state != IPP_STATE_DATA && state != IPP_STATE_ERROR)
            state = ippWrite(http, request);
        bool whole = state == IPP_STATE_DATA;
        for (qsizetype sent = 0; whole && sent < document.size() && !httpCheck(http); sent += DocumentPiece) {
            const qsizetype piece = std::min(DocumentPiece, document.size() - sent);
            whole = httpWrite2(http, document.constData() + sent, static_cast<size_t>(piece)) == piece;
        }
        // What is left in libcups' buffer would fail again before the answer is read.
        broken = httpFlushWrite(http) < 0 || !whole;
        return !broken;
    }

    // Asks for a job and goes on without waiting: CreatedJob takes the answer.
    bool AskForJob(const Destination& printer, const Options& attributes, const QByteArray& uuid) {
        ipp_t* request = GermanRequest(IPP_OP_CREATE_JOB, printer);
        // The job's name stays empty: the document has none.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.constData());
        cupsEncodeOptions2(request, attributes.count, attributes.list, IPP_TAG_OPERATION);
        cupsEncodeOptions2(request, attributes.count, attributes.list, IPP_TAG_JOB);
        const bool sent = Post(request, printer.Resource());
        ippDelete(request);
        return sent;
    }

    // The scheduler's answer to the request posted last, unless the wait for it ran out
    // already.
    bool AnswerSucceeded(const QByteArray& resource) {
        if (timedOut)
            return false;
        ipp_t* answer = Observed(cupsGetResponse(http, resource.constData()));
        ippDelete(answer);
        return answer && IsSuccess(cupsLastError()) && !timedOut;
    }

    // True when the scheduler answered that it has all of the document. Its length goes
    // ahead of it, so that a scheduler with too little room refuses before it arrives.
    bool SendDocument(const Destination& printer, int job, const QByteArray& pdf) {
        ipp_t* request = JobRequest(IPP_OP_SEND_DOCUMENT, printer, job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     CUPS_FORMAT_PDF);
        ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
        const QByteArray resource = printer.Resource();
        Post(request, resource, pdf);
        ippDelete(request);
        return AnswerSucceeded(resource);
    }

    // The job that bears the job-uuid on the printer, if the scheduler has it unfinished.
    int JobWithUuid(const Destination& printer, const QByteArray& uuid) {
        ipp_t* request = GermanRequest(IPP_OP_GET_JOBS, printer);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        const char* const wanted[] = {"job-id", "job-uuid"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                      wanted);
        ipp_t* jobs = nullptr;
        const int job = Answered(request, printer, &jobs) ? FindJobWithUuid(jobs, uuid) : 0;
        ippDelete(jobs);
        return job;
    }

    // Whether the scheduler has the job's document; nullopt when it does not answer.
    std::optional<bool> HasDocument(const Destination& printer, int job) {
        ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, printer, job);
        const char* const wanted[] = {"job-state", "job-state-reasons"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                      wanted);
        ipp_t* attributes = nullptr;
        std::optional<bool> has;
        if (Answered(request, printer, &attributes))
            has = HasItsDocument(attributes);
        else if (GotAnAnswer())
            has = false; // the scheduler no longer knows it
        ippDelete(attributes);
        return has;
    }

    // Cancels the job; with `wait`, as far as the scheduler answers, else only sent, for a
    // scheduler that may take it up later.
    void Cancel(const Destination& printer, int job, bool wait) {
        ipp_t* request = JobRequest(IPP_OP_CANCEL_JOB, printer, job);
        if (Post(request, printer.Resource()) && wait)
            AnswerSucceeded(printer.Resource());
        ippDelete(request);
    }

    // What went wrong with the document: a refusal the scheduler gave in its answer to the
    // request itself is the scheduler's.
    PrintError DocumentFailure() const {
        const http_status_t answer = httpGetStatus(http);
        if (!timedOut && answer >= HTTP_STATUS_BAD_REQUEST)
            return PrintError(WithReason(Refused, httpStatus(answer)));
        return Failure(Refused);
    }

    // On a new connection, since the spooler's own may be what failed, and within a time
    // limit of its own: the scheduler may have the document even though its answer was
    // lost. Anything else of the job must not print, nor may the job wait for a document
    // that never comes. Returns only when the scheduler has the document.
    static void Settle(const Destination& printer, int job, const QByteArray& uuid,
                       const PrintError& failure) {
        try {
            Connection followUp = ForFollowUp();
            if (job == 0)
                job = followUp.JobWithUuid(printer, uuid);
            const std::optional<bool> hasDocument =
                job == 0 ? std::optional<bool>(false) : followUp.HasDocument(printer, job);
            if (hasDocument == true)
                return;
            if (job != 0)
                followUp.Cancel(printer, job, hasDocument.has_value());
        } catch (const PrintError&) {
            // Unreachable: the scheduler drops a job whose document never ended by itself.
        }
        throw failure;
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
    // A descriptor of the spooler's own: libcups may close its own, and the number then
    // stands for another socket.
    const int socket = ::dup(httpGetFd(m_connection->http));
    const auto closeSocket = qScopeGuard([socket] { ::close(socket); });
    const SendAbandon::Sending sending(sends, socket);
    if (sends.Abandoned())
        throw PrintError(Unreachable);
    const QByteArray uuid = NewJobUuid();
    // The scheduler makes the job while the document is drawn.
    if (!m_connection->AskForJob(printer, attributes, uuid))
        return Connection::Settle(printer, 0, uuid, m_connection->Failure(Refused));
    QByteArray pdf;
    try {
        pdf = document();
    } catch (...) {
        if (const int job = m_connection->CreatedJob(printer))
            CancelJob(name, job);
        throw;
    }
    const int job = m_connection->CreatedJob(printer);
    if (job == 0 && m_connection->GotAnAnswer())
        m_connection->Fail(Refused);
    // A job the program ends over gets no document at all.
    if (job != 0 && !sends.Abandoned() && m_connection->SendDocument(printer, job, pdf))
        return;
    const PrintError failure = job == 0 ? m_connection->Failure(Refused) : m_connection->DocumentFailure();
    Connection::Settle(printer, job, uuid, failure);
}

// On a new connection, since the spooler's own may be what failed.
void PrintSpooler::CancelJob(const QString& name, int job) {
    try {
        Connection::ForFollowUp().Cancel(Destination(name), job, true);
    } catch (const PrintError&) {
        // Unreachable: the scheduler drops a job whose document never ended by itself.
    }
}

} // namespace trikolan::printing
