#pragma once

#include "core/markup/TTextStatus.h"
#include "print/pagestate/TKapitel.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <cstdint>

class QIODevice;

// The state of one apparatus or notes part on a page: where its entries
// stand in the part and in its page text, the text states at the start and
// end of its block, the texts printed before chapters, lines, pages and
// notes, and its laid-out lines. Positions are byte positions.
//
// Stream form: SPos, FlPos, SectA (int32), StA, StB (96 bytes each),
// LstAbs, Unvollst (a byte each), nApparatusMap, BeforeChapter1,
// BeforeChapter2 (int32), BeforeChapterAtPageStart (a byte), eight int32
// from AfterChapter1 to BeforeNotes2, KapitelDrucken, PrintAllChapters (a
// byte each), lKapitel (28 bytes), SpBlock.
class TAppNotL {
public:
    void Assign(const TAppNotL& S) { *this = S; }
    TAppNotL Clone() const { return *this; }
    // The part has text on the page.
    bool ExistsOnPage() const { return StA.ActPos < StB.ActPos - 2; }

    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError on a short or damaged stream.
    void ReadFromStream(QIODevice& s);

    int32_t SPos = 0;   // in the part: the entry being laid out
    int32_t FlPos = 0;  // in the page text
    int32_t SectA = 0;
    TTextStatus StA;
    TTextStatus StB;
    bool LstAbs = false;
    bool Unvollst = false;
    int32_t nApparatusMap = 0;
    int32_t BeforeChapter1 = 0;
    int32_t BeforeChapter2 = 0;
    bool BeforeChapterAtPageStart = false;
    int32_t AfterChapter1 = 0;
    int32_t AfterChapter2 = 0;
    int32_t BeforeLineNr1 = 0;
    int32_t BeforeLineNr2 = 0;
    int32_t BeforePage1 = 0;
    int32_t BeforePage2 = 0;
    int32_t BeforeNotes1 = 0;
    int32_t BeforeNotes2 = 0;
    bool KapitelDrucken = false;
    bool PrintAllChapters = false;
    TKapitel lKapitel;
    TSpBlockInfo SpBlock;
};
