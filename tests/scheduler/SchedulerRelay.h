#pragma once

#include <QByteArray>
#include <cups/ipp.h>

#include <chrono>
#include <memory>

// A way to the test scheduler of with-cups.sh over loopback TCP, on a thread of its own, so
// that a program in the test's own process can wait on it. It passes everything on both
// ways, except what its rules hold back or answer in the scheduler's place; a test points
// CUPS_SERVER, or libcups, at Address(). Like the scheduler it stands for, it stops reading
// from the program once the scheduler has closed the connection, and closes the program's
// side once all the answer has gone out.
class SchedulerRelay {
public:
    static constexpr std::chrono::milliseconds ForGood{-1}; // until Release()

    struct Rules {
        // The answer to each request of this operation is held back this long from the
        // moment its first byte comes from the scheduler.
        ipp_op_t answerHeldTo = IPP_OP_CUPS_INVALID;
        std::chrono::milliseconds answerHeldFor = ForGood;
        // While held, the answer seems to be on its way: its status line goes out, then a
        // header of no meaning every so often, so that no wait of the program's for the
        // rest runs out.
        bool answerTrickles = false;
        // Of a request of this operation only its first bytes go on, counted from the
        // start of its HTTP request line; the rest, and whatever follows, waits for
        // Release(). With `stall`, the relay then stops reading from the program as well.
        ipp_op_t requestCutIn = IPP_OP_CUPS_INVALID;
        qint64 requestCutAfter = 0;
        bool stall = false;
        // Each request of this operation the relay answers itself with this HTTP status,
        // such as "413 Request Entity Too Large", as a scheduler that refuses a request by its
        // header would; the scheduler sees none of it, and what of it follows is dropped.
        ipp_op_t requestRefused = IPP_OP_CUPS_INVALID;
        QByteArray refusal{};
    };

    explicit SchedulerRelay(const Rules& rules);
    ~SchedulerRelay();
    SchedulerRelay(const SchedulerRelay&) = delete;
    SchedulerRelay& operator=(const SchedulerRelay&) = delete;

    // "127.0.0.1:port", as CUPS_SERVER takes it.
    QByteArray Address() const;

    // Whether an answer of the held operation has come from the scheduler and been held.
    bool HeldAnAnswer() const;
    // Whether the program has sent the whole of a request that was cut.
    bool TookAWholeCutRequest() const;
    // Whether the program was still sending a request, unread, when its held answer went out.
    bool AnsweredAnUnfinishedRequest() const;
    // Whether the relay has refused a request in the scheduler's place.
    bool RefusedARequest() const;

    // Lets everything held back go on, now and from now on.
    void Release();

    // Whether nothing is held or waiting to go out, and every connection the program ended
    // has ended at the scheduler too.
    bool Idle() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
