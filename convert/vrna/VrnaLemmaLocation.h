#pragma once

#include "convert/vrna/TVrnaTextFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <cstdint>
#include <vector>

struct TVrnaConfig;

// An apparatus entry placed on the main text: its lemma runs from word W1
// of the current line to word W2 of the end line (positions from 1).
struct TVrnaEntry {
    QByteArray Text;
    QByteArray Lemma;  // the text before the first "]"
    int32_t W1 = 0;
    int32_t W2 = 0;
    int32_t EndLine = 0;
};

// Places the entries of the current line by the words their lemmata name
// and sorts them by W1, end line and W2, equal ones in their order. An entry
// that cannot be placed is left out and counted in unplaced.
std::vector<TVrnaEntry> LocateEntries(const QByteArrayList& entries, const TVrnaTextFile::TLine& current,
                                      const TVrnaTextFile& file, const TVrnaConfig& config, int32_t& unplaced);

// The line a range lemma's reference names from the current line: the
// reference's digits replace the current number's rightmost ones; the
// current number when the reference holds none.
int32_t RangeEndLine(const QByteArray& reference, int32_t current, const TVrnaConfig& config);
