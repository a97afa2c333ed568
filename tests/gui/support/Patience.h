#pragma once

#include <QTest>

// Every bound on waiting in the tests, scaled by one factor (TRIKOLAN_SLOWDOWN, which the
// sanitizer build sets): a bound only catches a hang, it never judges speed.
inline int Patience(int milliseconds = 20000) {
    static const int slowdown = qMax(1, qEnvironmentVariableIntValue("TRIKOLAN_SLOWDOWN"));
    return milliseconds * slowdown;
}

// QTRY_* with the shared bound: wait for a condition, fail only on a hang.
#define TRY_VERIFY(condition) QTRY_VERIFY_WITH_TIMEOUT(condition, Patience())
#define TRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, Patience())
// With what to say when it gives up.
#define TRY_VERIFY2(condition, message) QTRY_VERIFY2_WITH_TIMEOUT(condition, message, Patience())

// Runs everything queued so far, zero-time timers included: true once what a handler
// deferred has happened, false on a hang.
[[nodiscard]] bool Settled();
