#pragma once

#include "core/search/TFindReplData.h"
#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <vector>

// The witness-constellation search of the apparatus windows: the witnesses
// a reading must have, those it must not have, and the constellation rules.
struct TFindMssData {
    std::vector<TMs> Present;
    std::vector<TMs> Absent;
    QByteArray Rules;  // the constellation expression, 8-bit
};

// The program-wide find and replace data that the find window, macros and
// the document windows share; one of each per application context.
TFindReplData& FindReplData();
TFindMssData& FindMssData();
