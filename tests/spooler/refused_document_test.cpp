// A document the scheduler refuses with an HTTP status, on the test scheduler of with-cups.sh.
#include <QByteArray>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestScheduler.h"
#include "printing/PrintError.h"
#include "printing/SendAbandon.h"
#include "printing/library/PrintSpooler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using trikolan::printing::PrintError;
using trikolan::printing::PrintSpooler;
using trikolan::printing::SendAbandon;

constexpr char Queue[] = "Trikolan_Test";
// Larger than any request but one that carries the document.
constexpr qsizetype DocumentSize = 100000;

int Connected(const sockaddr_in& address) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool WriteAll(int socket, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::send(socket, data, length, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// The way to the test scheduler, which passes every request on but answers one that
// announces a document with the given HTTP status line itself, as a scheduler does that
// refuses a request by its header. What the program sends after that is read and dropped.
class RefusingScheduler {
public:
    explicit RefusingScheduler(std::string status)
        : m_refusal("HTTP/1.1 " + std::move(status) + "\r\nContent-Length: 0\r\n\r\n") {
        const std::string scheduler = std::getenv("CUPS_SERVER");
        m_scheduler.sin_family = AF_INET;
        m_scheduler.sin_port =
            htons(static_cast<uint16_t>(std::stoi(scheduler.substr(scheduler.find(':') + 1))));
        m_scheduler.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        socklen_t length = sizeof own;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0 &&
            ::listen(m_listener, 8) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&own), &length) == 0)
            m_port = ntohs(own.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~RefusingScheduler() {
        m_stop = true;
        m_thread.join();
        for (const Link& link : m_links) {
            ::close(link.program);
            ::close(link.scheduler);
        }
        ::close(m_listener);
    }

    RefusingScheduler(const RefusingScheduler&) = delete;
    RefusingScheduler& operator=(const RefusingScheduler&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    bool Refused() const { return m_refused; }

private:
    struct Link {
        int program;
        int scheduler;
        std::string unsent;
        size_t bodyLeft = 0;
        bool refused = false;
        bool ended = false;
    };

    void Serve() {
        while (!m_stop) {
            std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
            for (const Link& link : m_links) {
                watched.push_back({link.ended ? -1 : link.program, POLLIN, 0});
                watched.push_back({link.ended ? -1 : link.scheduler, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), 50) <= 0)
                continue;
            for (size_t i = 0; i < m_links.size(); ++i) {
                Link& link = m_links[i];
                if (watched[1 + 2 * i].revents)
                    FromProgram(link);
                if (watched[2 + 2 * i].revents)
                    FromScheduler(link);
            }
            if (watched[0].revents)
                Accept();
        }
    }

    void Accept() {
        const int program = ::accept(m_listener, nullptr, nullptr);
        if (program >= 0)
            m_links.push_back(Link{program, Connected(m_scheduler), {}});
    }

    // What came on one side of the link; nothing once either side has closed it.
    static std::string Read(Link& link, int socket) {
        char buffer[65536];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            link.ended = true;
            return {};
        }
        return {buffer, static_cast<size_t>(got)};
    }

    void FromScheduler(Link& link) {
        const std::string answer = Read(link, link.scheduler);
        if (!link.refused)
            WriteAll(link.program, answer.data(), answer.size());
    }

    // Each request goes on once its header has come and shows it carries no document.
    void FromProgram(Link& link) {
        link.unsent += Read(link, link.program);
        while (!link.refused && !link.unsent.empty()) {
            if (link.bodyLeft > 0) {
                const size_t part = std::min(link.bodyLeft, link.unsent.size());
                WriteAll(link.scheduler, link.unsent.data(), part);
                link.unsent.erase(0, part);
                link.bodyLeft -= part;
                continue;
            }
            const size_t end = link.unsent.find("\r\n\r\n");
            if (end == std::string::npos)
                return;
            const std::string header = link.unsent.substr(0, end + 4);
            link.unsent.erase(0, end + 4);
            link.bodyLeft = ContentLength(header);
            if (link.bodyLeft > DocumentSize) {
                link.refused = m_refused = true;
                WriteAll(link.program, m_refusal.data(), m_refusal.size());
            } else {
                WriteAll(link.scheduler, header.data(), header.size());
            }
        }
        link.unsent.clear();
    }

    static size_t ContentLength(const std::string& header) {
        const std::string field = "Content-Length: ";
        const size_t at = header.find(field);
        return at == std::string::npos ? 0 : std::stoul(header.substr(at + field.size()));
    }

    const std::string m_refusal;
    sockaddr_in m_scheduler{};
    int m_listener = -1;
    uint16_t m_port = 0;
    std::vector<Link> m_links;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_refused{false};
    std::thread m_thread;
};

struct Refusal {
    const char* status;
    const char* reported;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.status;
}

class RefusedDocument : public testing::TestWithParam<Refusal> {};

// Whatever the status, the refusal is the scheduler's and names its reason; a refusal that
// libcups would otherwise take for a lost connection or a printer gone included.
TEST_P(RefusedDocument, IsReportedWithItsReasonAndItsJobCancelled) {
    const int before = NewestJob(Queue).id;
    RefusingScheduler scheduler(GetParam().status);
    cupsSetServer(scheduler.Address().c_str());
    SendAbandon sends;
    std::string reported;
    try {
        PrintSpooler().Submit(
            Queue, [] { return QByteArray(2 * DocumentSize, 'x'); }, {}, sends);
    } catch (const PrintError& error) {
        reported = error.what();
    }
    cupsSetServer(nullptr);
    EXPECT_TRUE(scheduler.Refused());
    EXPECT_EQ(reported, GetParam().reported);
    const QueuedJob job = NewestJob(Queue);
    ASSERT_GT(job.id, before);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RefusedDocument,
    testing::Values(
        Refusal{"400 Bad Request", "Das Drucksystem hat den Auftrag abgelehnt: Bad Request"},
        Refusal{"404 Not Found", "Das Drucksystem hat den Auftrag abgelehnt: Not Found"},
        Refusal{"413 Request Entity Too Large",
                "Das Drucksystem hat den Auftrag abgelehnt: Request Entity Too Large"},
        Refusal{"417 Expectation Failed", "Das Drucksystem hat den Auftrag abgelehnt: Expectation Failed"},
        Refusal{"503 Service Unavailable", "Das Drucksystem hat den Auftrag abgelehnt: Service Unavailable"}),
    [](const testing::TestParamInfo<Refusal>& row) { return "Status" + std::string(row.param.status, 3); });

} // namespace
