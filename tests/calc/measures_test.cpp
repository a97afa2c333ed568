/*
 * Guards the measure table and the structures that have to stay in step with it. The first test
 * compares each entry with values written out by hand; the second checks that the echo and the
 * default texts follow the table's order, which the calculation's Edit1 to Edit5 rely on.
 */
#include <gtest/gtest.h>

#include <string>

#include "trikolan/Measures.h"

namespace trikolan {
namespace {

// The one place outside the table where its values stand: a check that cannot drift with it.
TEST(MeasureTable, HoldsTheFiveMeasuresInFieldOrder) {
    struct Row {
        const char* field;
        const char* caption;
        const char* defaultText;
        std::int32_t lowest, highest;
        const char* warning;
    };
    const Row expected[] = {
        {"Edit1", "Maschen / 10cm", "22", 10, 40, "Was is denn das für ne Eingabe ... (10 bis 40, bitte)"},
        {"Edit2", "Reihen / 10cm", "30", 10, 60, "Was is denn das für ne Eingabe ... (10 bis 60, bitte)"},
        {"Edit3", "Umfang am Spann", "28", 15, 36, "Was is denn das für ne Eingabe ... (15 bis 36, bitte)"},
        {"Edit4", "Höhe Schaft", "15", 5, 50, "Was is denn das für ne Eingabe ... (5 bis 50, bitte)"},
        {"Edit5", "Fußlänge komplett", "25", 5, 40, "Was is denn das für ne Eingabe ... (5 bis 40, bitte)"},
    };
    // Has to hold before the loop, which indexes the expected rows by the table's size.
    ASSERT_EQ(std::size(expected), MeasureTable.size());
    for (std::size_t i = 0; i < MeasureTable.size(); ++i) {
        const Measure& measure = MeasureTable[i];
        EXPECT_EQ(measure.Field, expected[i].field);
        EXPECT_EQ(measure.Caption, expected[i].caption);
        EXPECT_EQ(measure.DefaultText, expected[i].defaultText);
        EXPECT_EQ(measure.Lowest, expected[i].lowest);
        EXPECT_EQ(measure.Highest, expected[i].highest);
        EXPECT_EQ(measure.Warning, expected[i].warning);
    }
}

TEST(MeasureTable, DefaultsAndEchoFollowTheTable) {
    // Five different texts, so that two swapped fields can't go unnoticed.
    const MeasureTexts texts{"1", "2", "3", "4", "5"};
    const MeasureEcho echo = EchoOf(texts);
    // Lists the members by hand in field order, giving the loop an index to set against the table.
    // A sixth measure would need an entry here and in the defaults.
    const std::string_view given[] = {texts.Edit1, texts.Edit2, texts.Edit3, texts.Edit4, texts.Edit5};
    const std::string_view defaults[] = {DefaultTexts.Edit1, DefaultTexts.Edit2, DefaultTexts.Edit3,
                                         DefaultTexts.Edit4, DefaultTexts.Edit5};
    for (std::size_t i = 0; i < MeasureTable.size(); ++i) {
        EXPECT_EQ(echo[i].Caption, MeasureTable[i].Caption);
        EXPECT_EQ(echo[i].Text, given[i]);
        EXPECT_EQ(defaults[i], MeasureTable[i].DefaultText);
    }
}

} // namespace
} // namespace trikolan
