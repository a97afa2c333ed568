/*
 * Calculates a plan from the default texts, counts the lines written for it through a callback,
 * and exits with 0 only for 60 stitches and 41 lines.
 */
#include <cstdio>

#include <trikolan/Instructions.h>
#include <trikolan/Measures.h>
#include <trikolan/SockPlan.h>

int main() {
    trikolan::SockPlan plan;
    trikolan::Calculate(plan, trikolan::DefaultTexts);
    int lines = 0;
    trikolan::WriteInstructions(plan, trikolan::EchoOf(trikolan::DefaultTexts),
                                [&](std::string_view) { ++lines; });
    std::printf("%d stitches, %d lines\n", plan.Stitches, lines);
    return plan.Stitches == 60 && lines == 41 ? 0 : 1;
}
