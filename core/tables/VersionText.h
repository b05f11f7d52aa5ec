#pragma once

#include <QString>
#include <cstdint>

// Version numbers are packed decimals, two digits a part, with two trailing
// digits that are never shown: 100400 is version 10.04.
constexpr int32_t ProgramVersion100 = 100400;
constexpr int32_t ProgramMajorVersion = 10;

QString VersionToStr(int32_t version);  // "" below 100
QString GetProgramVersionStr();         // "10.04"
int32_t GetMajorVersion();
