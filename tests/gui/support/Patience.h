#pragma once

#include <QDeadlineTimer>
#include <QTest>

// Every bound on waiting in the tests, scaled by one factor (TRIKOLAN_SLOWDOWN, which the
// sanitizer build sets): a bound only catches a hang, it never judges speed.
inline int Patience(int milliseconds = 20000) {
    static const int slowdown = qMax(1, qEnvironmentVariableIntValue("TRIKOLAN_SLOWDOWN"));
    return milliseconds * slowdown;
}

// Runs the event loop until the condition holds, looking at it once a round; false once
// the shared bound has passed. Qt's own QTRY_* look twice more at a condition that has
// come to hold, and fail where it no longer does: a window's place, say, which the window
// manager and the X server go on changing while no event reaches Qt.
template <typename Condition> [[nodiscard]] bool WaitFor(Condition condition) {
    const QDeadlineTimer deadline(Patience());
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Waits for a condition on the shared bound, fails only on a hang.
#define TRY_VERIFY(condition) QVERIFY2(WaitFor([&] { return (condition); }), #condition)
// With what to say when it gives up.
#define TRY_VERIFY2(condition, message) QVERIFY2(WaitFor([&] { return (condition); }), message)
// Shows both values when it gives up.
#define TRY_COMPARE(actual, expected)                                                                        \
    do {                                                                                                     \
        if (!WaitFor([&] { return (actual) == (expected); }))                                                \
            QCOMPARE(actual, expected);                                                                      \
    } while (false)

// Runs everything queued so far, zero-time timers included: true once what a handler
// deferred has happened, false on a hang.
[[nodiscard]] bool Settled();
