// How an abandon reaches the socket a document goes out on, whenever it comes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unistd.h>

#include "printing/SendAbandon.h"

#include <sys/socket.h>

namespace {

using trikolan::printing::SendAbandon;

enum class Abandon { BeforeTheSend, DuringTheSend, AfterTheSend, Never };

struct When {
    const char* name;
    Abandon abandon;
    bool cut;
};

void PrintTo(const When& when, std::ostream* out) {
    *out << when.name;
}

// A connected pair of sockets: what the program writes on one, the other reads.
class SocketPair {
public:
    SocketPair() { m_ok = ::socketpair(AF_UNIX, SOCK_STREAM, 0, m_sockets) == 0; }
    ~SocketPair() {
        if (m_ok) {
            ::close(m_sockets[0]);
            ::close(m_sockets[1]);
        }
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    bool Ok() const { return m_ok; }
    int Program() const { return m_sockets[0]; }

    // Whether the program's socket has been shut down: the other end then reads its end at
    // once, where an open socket leaves it nothing to read yet.
    bool Cut() const {
        char byte = 0;
        return ::recv(m_sockets[1], &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int m_sockets[2] = {-1, -1};
    bool m_ok = false;
};

class SendAbandonAt : public testing::TestWithParam<When> {};

// Only the send under way is cut: the socket of a send that has ended may be another's by
// the time the program ends.
TEST_P(SendAbandonAt, CutsTheSendUnderWayOnly) {
    const SocketPair sockets;
    ASSERT_TRUE(sockets.Ok());
    SendAbandon sends;
    const Abandon abandon = GetParam().abandon;
    if (abandon == Abandon::BeforeTheSend)
        sends.Abandon();
    {
        const SendAbandon::Sending sending(sends, sockets.Program());
        if (abandon == Abandon::DuringTheSend)
            sends.Abandon();
    }
    if (abandon == Abandon::AfterTheSend)
        sends.Abandon();
    EXPECT_EQ(sockets.Cut(), GetParam().cut);
    EXPECT_EQ(sends.Abandoned(), abandon != Abandon::Never);
}

const When Whens[] = {{"BeforeTheSend", Abandon::BeforeTheSend, true},
                      {"DuringTheSend", Abandon::DuringTheSend, true},
                      {"AfterTheSend", Abandon::AfterTheSend, false},
                      {"Never", Abandon::Never, false}};

std::string NameOf(const testing::TestParamInfo<When>& when) {
    return when.param.name;
}

INSTANTIATE_TEST_SUITE_P(Abandons, SendAbandonAt, testing::ValuesIn(Whens), NameOf);

} // namespace
