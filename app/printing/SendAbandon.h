#pragma once

#include <atomic>

#include <sys/socket.h>

namespace trikolan::printing {

// How the end of the program reaches a document on its way to the print system, across the
// edge of the printing library. The program abandons sends, from a signal handler too; the
// spooler names the socket each document goes out on, and shutting that socket down ends
// any wait on it at once. Lock-free atomics and one system call, as a signal handler may use.
class SendAbandon {
public:
    constexpr SendAbandon() = default;
    SendAbandon(const SendAbandon&) = delete;
    SendAbandon& operator=(const SendAbandon&) = delete;

    // No document goes out from now on, and the one under way is cut short.
    void Abandon() noexcept {
        m_abandoned.store(true);
        Cut(m_socket.load());
    }

    bool Abandoned() const noexcept { return m_abandoned.load(); }

    // While it lives, a document goes out on the socket.
    class Sending {
    public:
        Sending(SendAbandon& sends, int socket) noexcept
            : m_sends(sends) {
            sends.m_socket.store(socket);
            // An abandon that came first found nothing to cut.
            if (sends.Abandoned())
                Cut(socket);
        }
        ~Sending() { m_sends.m_socket.store(-1); }
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

    private:
        SendAbandon& m_sends;
    };

private:
    static void Cut(int socket) noexcept {
        if (socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
    }

    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
    std::atomic<bool> m_abandoned{false};
    std::atomic<int> m_socket{-1};
};

} // namespace trikolan::printing
