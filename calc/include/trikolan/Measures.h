#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "trikolan/Instructions.h"
#include "trikolan/SockPlan.h"

// The five measure fields in field order, Edit1 to Edit5: how the window names and fills
// them, and which values it accepts without a warning (both bounds inclusive).
namespace trikolan {

struct Measure {
    std::string_view Field;
    std::string_view Caption;
    std::string_view DefaultText;
    std::int32_t Lowest;
    std::int32_t Highest;
    std::string_view Warning;
};

inline constexpr std::array<Measure, 5> MeasureTable{{
    {"Edit1", "Maschen / 10cm", "22", 10, 40, "Was is denn das für ne Eingabe ... (10 bis 40, bitte)"},
    {"Edit2", "Reihen / 10cm", "30", 10, 60, "Was is denn das für ne Eingabe ... (10 bis 60, bitte)"},
    {"Edit3", "Umfang am Spann", "28", 15, 36, "Was is denn das für ne Eingabe ... (15 bis 36, bitte)"},
    {"Edit4", "Höhe Schaft", "15", 5, 50, "Was is denn das für ne Eingabe ... (5 bis 50, bitte)"},
    {"Edit5", "Fußlänge komplett", "25", 5, 40, "Was is denn das für ne Eingabe ... (5 bis 40, bitte)"},
}};

// The texts a fresh window starts with.
inline constexpr MeasureTexts DefaultTexts{MeasureTable[0].DefaultText, MeasureTable[1].DefaultText,
                                           MeasureTable[2].DefaultText, MeasureTable[3].DefaultText,
                                           MeasureTable[4].DefaultText};

// The texts beside the captions of their fields, as the instructions echo them.
constexpr MeasureEcho EchoOf(const MeasureTexts& texts) {
    return {{{MeasureTable[0].Caption, texts.Edit1},
             {MeasureTable[1].Caption, texts.Edit2},
             {MeasureTable[2].Caption, texts.Edit3},
             {MeasureTable[3].Caption, texts.Edit4},
             {MeasureTable[4].Caption, texts.Edit5}}};
}

} // namespace trikolan
