#pragma once

#include "core/sections/TChapter.h"

#include <cstdint>
#include <vector>

class QIODevice;
class TDCFile;

// The chapter state of a page: the chapter command in force, its word and
// the chapter line to go on with. Streamed as its 28 bytes: Pos, Wort,
// nKZeile, then the four fields of Chapter, each an int32.
struct TKapitel {
    static constexpr int32_t StreamSize = 28;  // bytes

    int32_t Pos = -1;    // position of the chapter command; -1 none
    int32_t Wort = 0;    // its word number, not below 0
    int32_t nKZeile = 0;  // chapter line to start with
    TChapter Chapter;

    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError when fewer than 28 bytes remain.
    void ReadFromStream(QIODevice& s);

    friend bool operator==(const TKapitel& a, const TKapitel& b);
};

// No command yet; the chapter's reference modes and numbering from Chapter
// (its LineNumber stays K's).
void InitKapitel(TKapitel& K, const TChapter& Chapter);

// Appends one TKapitel for every chapter command "{C" of Txt after A and
// up to B, in text order.
void CollectKapitel(TDCFile& Txt, int32_t A, int32_t B, std::vector<TKapitel>& List);
