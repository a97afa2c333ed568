/*
 * Carries HTTP requests and answers between a program and the scheduler over paired sockets,
 * holding, cutting or refusing some of them by IPP operation. One thread polls the sockets and
 * then serves each pair: bytes from the program are split into headers and bodies, matched against
 * the rules and queued for the scheduler, while answers queue the other way and may wait for a
 * deadline or a release. The parser's position and the operation it last found decide what happens
 * to both directions. Callers on other threads share this state under one mutex, which is let go
 * while polling, and wake the thread through an eventfd after changing it.
 */
#include "SchedulerRelay.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

namespace {

using Clock = std::chrono::steady_clock;

// Four bytes long: the overlap of three in TakeHeaders' search rests on that.
const QByteArray EndOfHeaders = "\r\n\r\n";
const QByteArray EndOfLine = "\r\n";

// Well within a wait of libcups' for an answer, as the program sets it (seconds), so that
// only a bound on the whole of a talk ends it.
constexpr std::chrono::milliseconds TrickleEvery{1000};
const QByteArray Trickle = "X-Still-Coming: yes\r\n";

// Serve calls recv on a link whatever poll reported for it, so a blocking socket would stall every
// connection, with the mutex held.
int NonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

sockaddr_in Loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The scheduler with-cups.sh started, as CUPS_SERVER names it ("127.0.0.1:port").
int ConnectToScheduler() {
    // Read anew for each accepted connection, from this process's own environment, so it must
    // still name the scheduler then and not the relay.
    const QByteArray server = qgetenv("CUPS_SERVER");
    const auto port = static_cast<quint16>(server.mid(server.lastIndexOf(':') + 1).toUInt());
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    // The connect itself still blocks; the socket is made non-blocking once it is through.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return NonBlocking(fd);
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Takes the first matching line in any case of letters; 15 is the length of "content-length:", and
// trimming drops the '\r' that splitting at '\n' leaves. Without such a line the result is 0,
// which TakeHeaders treats as a request with no body.
qint64 ContentLength(const QByteArray& headers) {
    for (const QByteArray& line : headers.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            return line.mid(15).trimmed().toLongLong();
    return 0;
}

// Writes what the socket takes now; false when the other end has gone.
bool WriteSome(int fd, QByteArray& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would by
    // default end the whole test process.
    const ssize_t written = ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
    if (written < 0)
        return errno == EAGAIN || errno == EINTR;
    // A short write leaves the rest at the front of the buffer, so the next pass goes on where
    // this one stopped.
    bytes.remove(0, written);
    return true;
}

} // namespace

// One connection of the program, and the relay's own to the scheduler for it.
struct Link {
    // Set back to -1 on closing, which poll passes over and the destructor checks for.
    int program = -1;
    int scheduler = -1;
    QByteArray toScheduler, heldRequest, toProgram;
    QByteArray trickled;   // goes out ahead of toProgram, held or not
    QByteArray undecided;  // of a request that may be refused, until its operation is known
    bool refusing = false; // the rest of the request under way is dropped
    bool programClosed = false, schedulerClosed = false, shutDownAtScheduler = false;

    // The program's request under way: its headers until they are whole, then its body.
    bool inHeaders = true;
    QByteArray headers;
    qint64 bodyLeft = 0;
    // Bytes of this request taken so far, headers included; requestCutAfter is measured against
    // it.
    qint64 requestOffset = 0;
    QByteArray bodyStart; // its first bytes, up to the operation
    // -1 until four bytes of the body are in. It outlives the end of its request, because the
    // answer mostly comes after that and is matched against it.
    int operation = -1;
    bool cutting = false;
    qint64 cutLeft = 0; // of the cut request's bytes, those still to come from the program

    // The answer to it.
    bool answerHeld = false;
    std::optional<Clock::time_point> holdUntil; // none while held for good
    // Whether toProgram waits right now, either under the rule or because the operation is not
    // known yet.
    bool holding = false;
    bool statusLineOut = false;
    Clock::time_point nextTrickle;

    bool Dead() const { return programClosed && schedulerClosed; }
    // A scheduler that does not read gets no more than a socket's worth ahead.
    bool ReadsProgram(bool stall) const {
        // Once the scheduler has closed, reading goes on just for an undecided request, since its
        // next bytes tell whether the answer already here is to be held.
        return !programClosed && (!schedulerClosed || Undecided()) && !(cutting && stall) &&
               toScheduler.size() < 65536;
    }
    // An answer came before the operation of its request: held until that is known.
    bool Undecided() const { return holding && operation < 0 && !inHeaders; }
    bool RequestUnfinished() const { return !inHeaders && bodyLeft > 0; }
    // True between requests: NextRequest leaves the headers empty, and the first byte of another
    // request ends that.
    bool RequestEnded() const { return inHeaders && headers.isEmpty(); }
    bool Trickles(bool rule) const { return rule && holding && answerHeld; }
    bool WritesProgram() const { return !trickled.isEmpty() || (!toProgram.isEmpty() && !holding); }
};

// The mutex guards the links and the flags. The descriptors and the port are set before the thread
// starts and do not change while it runs, so they are read without it.
struct SchedulerRelay::State {
    Rules rules;
    int listener = -1;
    int wakeUp = -1;
    quint16 port = 0;
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Link>> links;
    bool released = false, stopping = false;
    bool heldAnAnswer = false, tookAWholeCutRequest = false, answeredUnfinished = false, refused = false;
    std::thread thread;

    // The eventfd keeps its count until it is read, so a wake-up sent just before the loop enters
    // poll is not lost.
    void Wake() const {
        const eventfd_t one = 1;
        eventfd_write(wakeUp, one);
    }

    void Run() {
        for (;;) {
            std::vector<pollfd> fds;
            int timeout = -1;
            {
                const std::lock_guard lock(mutex);
                if (stopping)
                    return;
                // Built under the lock as a copy, since poll must run without it: otherwise
                // Release() and the queries would wait as long as the sockets stay quiet.
                fds = Polled(timeout);
            }
            ::poll(fds.data(), fds.size(), timeout);
            const std::lock_guard lock(mutex);
            if (fds[1].revents & POLLIN) {
                eventfd_t count = 0;
                eventfd_read(wakeUp, &count);
            }
            if (fds[0].revents & POLLIN)
                Accept();
            // Served whether or not poll reported it, as a hold may have run out or Release() may
            // have filled a buffer with no event on its sockets.
            for (auto& link : links)
                Serve(*link);
            std::erase_if(links, [](const auto& link) { return link->Dead(); });
        }
    }

    // The listener and the eventfd come first because Run looks them up by index. Each socket asks
    // for just the events that Serve would act on; asking for POLLIN while not reading, or POLLOUT
    // with nothing to write, would make poll return at once, over and over.
    std::vector<pollfd> Polled(int& timeout) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}, {wakeUp, POLLIN, 0}};
        const Clock::time_point now = Clock::now();
        for (const auto& link : links) {
            UpdateHold(*link, now);
            fds.push_back({link->program,
                           static_cast<short>((link->ReadsProgram(rules.stall) ? POLLIN : 0) |
                                              (link->WritesProgram() ? POLLOUT : 0)),
                           0});
            fds.push_back({link->scheduler,
                           static_cast<short>((link->schedulerClosed ? 0 : POLLIN) |
                                              (!link->toScheduler.isEmpty() ? POLLOUT : 0)),
                           0});
            if (link->holding && link->holdUntil) {
                // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and spin
                // until the deadline.
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*link->holdUntil - now).count();
                timeout = Sooner(timeout, left);
            }
            if (link->Trickles(rules.answerTrickles))
                timeout = Sooner(
                    timeout, std::chrono::ceil<std::chrono::milliseconds>(link->nextTrickle - now).count());
        }
        return fds;
    }

    // A negative timeout means none so far, as poll takes it. A deadline already past counts as 0:
    // 500 and -20 give 0, where a plain minimum would give -20 and make poll wait without end.
    static int Sooner(int timeout, qint64 left) {
        const int bounded = int(std::max<qint64>(0, left));
        return timeout < 0 ? bounded : std::min(timeout, bounded);
    }

    // Ends a hold once its deadline has passed, or at once after a release; with no deadline it
    // takes the release. Polled calls it so that the freed answer asks for POLLOUT, Serve so that
    // a deadline reached during poll counts in the same pass.
    void UpdateHold(Link& link, Clock::time_point now) {
        if (!link.holding || (!released && (!link.holdUntil || now < *link.holdUntil)))
            return;
        link.holding = false;
        if (link.RequestUnfinished())
            answeredUnfinished = true;
    }

    void Accept() {
        // Takes one connection a pass; if more are waiting, poll reports the listener again at
        // once. The flags are given here because accepted sockets do not inherit them on Linux.
        const int program = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (program < 0)
            return;
        auto link = std::make_unique<Link>();
        link->program = program;
        link->scheduler = ConnectToScheduler();
        if (link->scheduler < 0) {
            ::close(program);
            return;
        }
        links.push_back(std::move(link));
    }

    // Reads come before writes, so that bytes just received can leave in the same pass. The
    // closing steps come last, as they depend on which buffers the writes have emptied.
    void Serve(Link& link) {
        UpdateHold(link, Clock::now());
        if (link.Trickles(rules.answerTrickles))
            TrickleAnswer(link, Clock::now());
        if (link.ReadsProgram(rules.stall))
            ReadProgram(link);
        if (!link.schedulerClosed)
            ReadScheduler(link);
        if (!link.schedulerClosed && !link.toScheduler.isEmpty() &&
            !WriteSome(link.scheduler, link.toScheduler))
            CloseScheduler(link);
        if (!link.programClosed && !link.trickled.isEmpty() && !WriteSome(link.program, link.trickled))
            CloseProgram(link);
        // What trickles must be out entirely first, or the rest of the answer would land in the
        // middle of its status line or of a header.
        if (!link.programClosed && link.WritesProgram() && link.trickled.isEmpty() &&
            !WriteSome(link.program, link.toProgram))
            CloseProgram(link);
        // Both ends as the scheduler and the program left them.
        if (link.programClosed && !link.schedulerClosed && !link.shutDownAtScheduler &&
            link.toScheduler.isEmpty() && link.heldRequest.isEmpty()) {
            ::shutdown(link.scheduler, SHUT_WR);
            link.shutDownAtScheduler = true;
        }
        if (link.schedulerClosed && !link.programClosed && link.toProgram.isEmpty() &&
            link.trickled.isEmpty())
            CloseProgram(link);
    }

    // libcups passes over a header it does not know.
    static void TrickleAnswer(Link& link, Clock::time_point now) {
        if (now < link.nextTrickle)
            return;
        // HoldAnswer sets the first moment to its own time, so the status line goes at the first
        // chance and a header follows about every second. If the status line is not whole yet, the
        // next try comes a second later.
        link.nextTrickle = now + TrickleEvery;
        if (link.statusLineOut) {
            link.trickled += Trickle;
            return;
        }
        const qsizetype end = link.toProgram.indexOf(EndOfLine);
        if (end < 0)
            return;
        // Moved rather than copied, so the rest of the answer follows on from the last trickled
        // header when the hold ends.
        link.trickled += link.toProgram.left(end + EndOfLine.size());
        link.toProgram.remove(0, end + EndOfLine.size());
        link.statusLineOut = true;
    }

    void ReadProgram(Link& link) {
        char buffer[65536];
        const ssize_t got = ::recv(link.program, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            link.programClosed = true;
        if (got > 0)
            FromProgram(link, QByteArray(buffer, got));
    }

    void ReadScheduler(Link& link) {
        char buffer[65536];
        const ssize_t got = ::recv(link.scheduler, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return CloseScheduler(link);
        if (got < 0)
            return;
        // The scheduler answered before the body reached its operation. The answer waits without a
        // deadline until TakeBody knows the operation and lets HoldAnswer decide.
        if (!released && !link.answerHeld && !link.inHeaders && link.operation < 0) {
            link.holding = true;
            link.holdUntil.reset();
        } else if (!link.answerHeld)
            HoldAnswer(link);
        if (!link.programClosed)
            link.toProgram.append(buffer, got);
    }

    // The answer to the request under way, now that its operation is known; a request
    // without an IPP body, such as a GET of a printer's description, has none.
    void HoldAnswer(Link& link) {
        // IPP_OP_CUPS_INVALID is -1, the same as an operation not known, so without the check for
        // >= 0 an unset rule would hold the answers to requests without an IPP body.
        const bool held = !released && link.operation >= 0 && link.operation == rules.answerHeldTo;
        link.holding = held;
        if (!held)
            return;
        link.answerHeld = heldAnAnswer = true;
        link.statusLineOut = false;
        link.nextTrickle = Clock::now();
        if (rules.answerHeldFor != ForGood)
            link.holdUntil = Clock::now() + rules.answerHeldFor;
    }

    // Passes the program's bytes on, request by request, up to a cut.
    void FromProgram(Link& link, QByteArray bytes) {
        // One read may hold the end of a request and the start of the next, so each turn takes the
        // bytes of one stage. ToScheduler comes after the parser has moved on and relies on that:
        // RequestEnded() then tells whether this very part was the last of its request.
        while (!bytes.isEmpty()) {
            if (link.cutting) {
                link.heldRequest += bytes;
                // A request of 10000 bytes cut after 3000 leaves cutLeft at 7000, so it is whole
                // once 7000 bytes are held. Bytes of a following request may be among those held,
                // hence >= and not ==.
                tookAWholeCutRequest = tookAWholeCutRequest || link.heldRequest.size() >= link.cutLeft;
                return;
            }
            const qsizetype taken = link.inHeaders ? TakeHeaders(link, bytes) : TakeBody(link, bytes);
            ToScheduler(link, bytes.left(taken));
            bytes.remove(0, taken);
        }
    }

    // A request that may be refused goes on only once its operation is known.
    void ToScheduler(Link& link, const QByteArray& part) {
        if (link.refusing) {
            // The part that ends the request is still dropped; passing on starts again with the
            // one after it.
            link.refusing = !link.RequestEnded();
            return;
        }
        if (released || rules.requestRefused == IPP_OP_CUPS_INVALID) {
            link.toScheduler += part;
            return;
        }
        link.undecided += part;
        // The operation of a request that ended stays known until the next one's headers end.
        const bool ended = link.RequestEnded();
        // A request that ended without an operation, such as a GET, goes on here too; waiting for
        // its operation would keep it back for good.
        if (!ended && (link.inHeaders || link.operation < 0))
            return;
        if (link.operation == rules.requestRefused) {
            refused = true;
            link.refusing = !ended;
            link.toProgram += "HTTP/1.1 " + rules.refusal + "\r\nContent-Length: 0\r\n\r\n";
            link.undecided.clear();
            return;
        }
        link.toScheduler += std::exchange(link.undecided, {});
    }

    qsizetype TakeHeaders(Link& link, const QByteArray& bytes) {
        const qsizetype before = link.headers.size();
        link.headers += bytes;
        // The blank line may be split between two reads. With 100 bytes before, ending in
        // "\r\n\r", and "\n" now, the search from 97 finds it at 97, and taken is 97 + 4 - 100 =
        // 1.
        const qsizetype end = link.headers.indexOf(EndOfHeaders, std::max<qsizetype>(0, before - 3));
        if (end < 0) {
            link.requestOffset += bytes.size();
            return bytes.size();
        }
        const qsizetype taken = end + EndOfHeaders.size() - before;
        link.requestOffset += taken;
        link.inHeaders = false;
        link.bodyLeft = ContentLength(link.headers);
        link.bodyStart.clear();
        // Until here the previous request's operation and hold still applied, as its answer may
        // arrive while these headers are coming in.
        link.operation = -1;
        link.answerHeld = false;
        if (link.bodyLeft == 0)
            NextRequest(link);
        return taken;
    }

    qsizetype TakeBody(Link& link, const QByteArray& bytes) {
        qsizetype taken = std::min<qint64>(link.bodyLeft, bytes.size());
        if (link.bodyStart.size() < 4) {
            link.bodyStart += bytes.left(4 - link.bodyStart.size());
            if (link.bodyStart.size() == 4) {
                // An IPP message starts with two bytes of version, then the operation in two
                // bytes, high byte first: 0x00 0x06 gives 6, Send-Document. Through uchar, bytes
                // above 0x7f do not turn negative.
                link.operation = (uchar(link.bodyStart[2]) << 8) | uchar(link.bodyStart[3]);
                if (link.holding && !link.answerHeld)
                    HoldAnswer(link);
            }
        }
        if (!released && link.operation == rules.requestCutIn &&
            link.requestOffset + taken > rules.requestCutAfter) {
            // With 2300 bytes passed on and a cut after 3000, 700 more go. A cut that lies before
            // the bytes already passed on gives 0, as those cannot be called back; FromProgram
            // then holds everything from here.
            taken = std::max<qint64>(0, rules.requestCutAfter - link.requestOffset);
            link.cutting = true;
        }
        link.bodyLeft -= taken;
        link.requestOffset += taken;
        link.cutLeft = link.bodyLeft;
        if (link.bodyLeft == 0)
            NextRequest(link);
        return taken;
    }

    // Leaves the operation and answerHeld as they are, for the answer to the request that just
    // ended.
    static void NextRequest(Link& link) {
        link.inHeaders = true;
        link.headers.clear();
        link.requestOffset = 0;
    }

    // toProgram is kept, so that an answer already received still goes out, after its hold if
    // there is one; Serve closes the program's side after that.
    static void CloseScheduler(Link& link) {
        link.schedulerClosed = true;
        link.toScheduler.clear();
        link.heldRequest.clear();
        ::close(std::exchange(link.scheduler, -1));
    }

    // Unread bytes of the program's make this a reset, as from a scheduler that closed early.
    static void CloseProgram(Link& link) {
        link.programClosed = true;
        link.toProgram.clear();
        link.trickled.clear();
        ::close(std::exchange(link.program, -1));
    }
};

SchedulerRelay::SchedulerRelay(const Rules& rules)
    : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.rules = rules;
    state.wakeUp = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    state.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Small, so that a program sending to a scheduler that stopped reading soon waits.
    const int small = 16384;
    ::setsockopt(state.listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Port 0 lets the system choose a free one, and getsockname reads it back into the same
    // address. If a step fails, the port stays 0.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (::bind(state.listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(state.listener, 16) == 0 &&
        ::getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        state.port = ntohs(address.sin_port);
    // Started last, since Run uses the rules and both descriptors from its first turn. The
    // reference stays good because the state is on the heap and the destructor joins the thread
    // before freeing it.
    state.thread = std::thread([&state] { state.Run(); });
}

// The thread is joined before any descriptor is closed, as it may be polling them. What is still
// held is dropped, not sent, so the scheduler sees a cut request end unfinished.
SchedulerRelay::~SchedulerRelay() {
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->Wake();
    m_state->thread.join();
    for (const auto& link : m_state->links) {
        if (link->program >= 0)
            ::close(link->program);
        if (link->scheduler >= 0)
            ::close(link->scheduler);
    }
    ::close(m_state->listener);
    ::close(m_state->wakeUp);
}

QByteArray SchedulerRelay::Address() const {
    return "127.0.0.1:" + QByteArray::number(m_state->port);
}

// Stays true once set, also after the answer has gone out, so a test can ask at any later time.
bool SchedulerRelay::HeldAnAnswer() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->heldAnAnswer;
}

bool SchedulerRelay::RefusedARequest() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->refused;
}

bool SchedulerRelay::TookAWholeCutRequest() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->tookAWholeCutRequest;
}

// Set when the hold ends with part of the request's body not yet taken, not when the answer's
// bytes are written.
bool SchedulerRelay::AnsweredAnUnfinishedRequest() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->answeredUnfinished;
}

// Moves the kept request bytes on in the order they came, those of the undecided request before
// those past the cut. Answers are left to UpdateHold on the relay's thread, which the wake-up gets
// out of poll.
void SchedulerRelay::Release() {
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        for (const auto& link : m_state->links) {
            link->toScheduler += std::exchange(link->undecided, {});
            link->toScheduler += link->heldRequest;
            link->heldRequest.clear();
            link->cutting = false;
        }
    }
    m_state->Wake();
}

// True with no connections at all. One that the program closed counts against it until the
// scheduler's side has closed too and Run has removed the link.
bool SchedulerRelay::Idle() const {
    const std::lock_guard lock(m_state->mutex);
    return std::all_of(m_state->links.begin(), m_state->links.end(), [](const auto& link) {
        return link->heldRequest.isEmpty() && link->toScheduler.isEmpty() && !link->holding &&
               !link->programClosed;
    });
}
