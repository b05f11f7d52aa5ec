#pragma once

#include <QString>
#include <cstdint>

// How the "General Options" dialog shows preferences whose stored values
// are not the index of a control item, and how it reads them back.

// The update check's interval in days as an item of "Always", "Daily",
// "Weekly", "Monthly", "Twice a year", "Yearly", "Never" (0 to 6), and the
// days an item stores.
int32_t UpdateFrequencyItem(int32_t days);
int32_t UpdateFrequencyDays(int32_t item);

// The longest regular-expression match as typed: the old value for text
// that is no whole number, else held to 20..65535.
int32_t MaxTextFoundFromText(const QString& text, int32_t oldValue);
constexpr int32_t MinTextFound = 20;
constexpr int32_t MaxTextFound = 65535;

// The AutoRecover interval in minutes as typed: the old value for text that
// is no whole number, else held to 1..180.
int32_t AutoRecoverIntervalFromText(const QString& text, int32_t oldValue);
constexpr int32_t MinAutoRecoverInterval = 1;
constexpr int32_t MaxAutoRecoverInterval = 180;

// "Transparent Tool Windows" is on for any value below 1 (opaque).
bool TransparencyBoxOn(int32_t toolWndTransparency);
int32_t ToolWndTransparencyOf(bool boxOn);

// The row of OpenTypeAlternates whose value is the preference; -1 for none.
int32_t OTAlternatesRow(int32_t value);
