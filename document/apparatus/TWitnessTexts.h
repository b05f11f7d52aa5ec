#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class TDatei;

// The texts of witnesses over a stretch of main-text words, rebuilt as the
// witness export rebuilds them (plain UTF-8), taken before a change and
// compared after it.
class TWitnessTexts {
public:
    // Every witness of Mss over words W1..W2.
    TWitnessTexts(TDatei& D, std::vector<TBlockMs> Mss, int32_t W1, int32_t W2);
    // The witnesses whose text over W1..W2 + Shift is no longer the same.
    std::vector<TBlockMs> Changed(int32_t Shift) const;

    // The words W1..W2 as the witness reads them, with the entries that lie
    // inside them: plain UTF-8 without the separators around them, or the parts' markup as the reading would
    // stand in the main text (without the separators around it).
    static QByteArray Text(TDatei& D, const TBlockMs& Ms, int32_t W1, int32_t W2);
    static QByteArray Reading(TDatei& D, const TBlockMs& Ms, int32_t W1, int32_t W2);
    // The words W1..W2 of the main text, as Reading gives them.
    static QByteArray MainReading(TDatei& D, int32_t W1, int32_t W2);
    // The smallest run of words that holds W1..W2 and every entry of the
    // critical parts that overlaps it.
    static void OverlapWindow(TDatei& D, int32_t& W1, int32_t& W2);
    // How many entries of the critical parts have words in W1..W2.
    static int32_t EntriesOver(TDatei& D, int32_t W1, int32_t W2);
    // The witnesses present at W1 and those the entries in W1..W2 name.
    static std::vector<TBlockMs> WitnessesAround(TDatei& D, int32_t W1, int32_t W2);

private:
    TDatei& FD;
    std::vector<TBlockMs> FMss;
    std::vector<QByteArray> FTexts;  // one per witness of FMss
    int32_t FW1;
    int32_t FW2;
};
