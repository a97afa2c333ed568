/*
 * Runs the calculation and the writer together and compares the lines that come out. One test
 * fixes the complete text for the default measures, so a change to any wording, blank line or
 * number shows up there. The other picks single lines by index for inputs whose output is unusual.
 * Both go through one helper that collects the sink's lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trikolan/Instructions.h"
#include "trikolan/Measures.h"
#include "trikolan/SockPlan.h"

namespace trikolan {
namespace {

// Starts from a new plan on each call, so one input can't influence the next.
std::vector<std::string> Instructions(const MeasureTexts& texts) {
    SockPlan plan;
    Calculate(plan, texts);
    std::vector<std::string> lines;
    // Copies each line, because the view may point into the writer's buffer, which the next line
    // overwrites.
    WriteInstructions(plan, EchoOf(texts), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The numbers follow from the defaults: 22 * 28 / 10 = 61 is lowered to 60 stitches, 30 * 15 / 10
// gives 45 leg rows, and half the stitches less 2 gives 28 heel rows. The toe pattern has 23
// marks, one for each toe row subtracted from the mid-foot.
TEST(Instructions, DefaultMeasuresGiveTheFullText) {
    const std::vector<std::string> expected{
        "Ihre Vorgaben:",
        "",
        "Maschen / 10cm -> 22",
        "Reihen / 10cm -> 30",
        "Umfang am Spann -> 28",
        "Höhe Schaft -> 15",
        "Fußlänge komplett -> 25",
        "",
        "",
        "Ihr errechneter Strumpf !!!",
        "",
        "Sie müssen 60 Maschen aufgeteilt auf 4 Nadeln aufnehmen.",
        "",
        "Zuerst stricken Sie 45 Reihen für den Schaft.",
        "",
        "Nun stricken Sie mit der Nadel 1 und 4 weitere 28 Reihen für die Fersenhöhe.",
        "",
        "Jetzt teilen Sie die Maschen der beiden Nadeln auf drei nach folgendem Schema auf:",
        "mittlere Nadel := 10 Maschen, äußere Nadeln := 10 Maschen.",
        "",
        "Mit diesen 3 Nadeln stricken Sie nun das Käppchen.",
        "",
        "Der Zwickel:",
        "Um den Zwickel zu stricken teilen Sie nun die Maschen der übriggebliebenen Nadel",
        "der Hacke auf 2 Nadeln auf.",
        "Im Ergebnis nehmen Sie 15 Maschen pro Nadel auf (Zwischenmasche der Fersenhöhe und",
        "und eine für Querfaden), sodaß Sie insgesamt 70 Maschen auf den Nadeln haben.",
        "",
        "Nun stricken sie 15 Reihen, wobei sie bei jeder dritten Reihe jeweils eine Masche",
        "auf Nadel 1 und Nadel 4 abnehmen.",
        "",
        "Der nun folgende Mittelfuß besteht aus 27 Reihen.",
        "",
        "Als letztes stricken Sie die Bandspitze nach folgendem Schema: ",
        "",
        "      X I I I X I I X I I X I X I X I X X X X X X X",
        "",
        "Dabei bedeutet das 'X' eine Reihe abnehmen und das 'I' eine Reihe rechts stricken,",
        "bis am Ende nur 2 Maschen pro Nadel übrig sind. ",
        "",
        "Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.",
    };
    // Trailing blanks count in this comparison; two of the expected lines end in one.
    EXPECT_EQ(Instructions(DefaultTexts), expected);
}

TEST(Instructions, WriteValuesAndTextsAsTheyAre) {
    // No toe row for 28 stitches: the pattern line keeps its six blanks.
    const auto noToe = Instructions({"14", "20", "20", "15", "25"});
    // Stops the test on a wrong line count, as the fixed indexes below would then hit other lines
    // or run past the end.
    ASSERT_EQ(noToe.size(), InstructionLineCount);
    EXPECT_EQ(noToe[35], "      ");

    // A short foot makes the mid-foot negative; the minus stays.
    const auto shortFoot = Instructions({"22", "30", "28", "15", "10"});
    // The foot has 30 * 10 / 10 = 30 rows, and 30 - 10 - 15 - 23 = -18.
    ASSERT_EQ(shortFoot.size(), InstructionLineCount);
    EXPECT_EQ(shortFoot[31], "Der nun folgende Mittelfuß besteht aus -18 Reihen.");

    // The echo shows the field text, the plan uses its value.
    const auto zeros = Instructions({"022", "30", "28", "15", "25"});
    ASSERT_EQ(zeros.size(), InstructionLineCount);
    EXPECT_EQ(zeros[2], "Maschen / 10cm -> 022");
    // 22 and "022" both give 60 stitches, so only the echoed line differs from the default text.
    EXPECT_EQ(zeros[11], "Sie müssen 60 Maschen aufgeteilt auf 4 Nadeln aufnehmen.");
}

} // namespace
} // namespace trikolan
