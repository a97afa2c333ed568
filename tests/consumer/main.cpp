#include <cstdio>

#include <trikolan/Instructions.h>
#include <trikolan/SockPlan.h>

int main() {
    trikolan::SockPlan plan;
    trikolan::Calculate(plan, {"22", "30", "28", "15", "25"});
    const trikolan::MeasureEcho echo{{{"Maschen / 10cm", "22"},
                                      {"Reihen / 10cm", "30"},
                                      {"Umfang am Spann", "28"},
                                      {"Höhe Schaft", "15"},
                                      {"Fußlänge komplett", "25"}}};
    int lines = 0;
    trikolan::WriteInstructions(plan, echo, [&](std::string_view) { ++lines; });
    std::printf("%d stitches, %d lines\n", plan.Stitches, lines);
    return plan.Stitches == 60 && lines == 41 ? 0 : 1;
}
