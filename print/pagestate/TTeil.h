#pragma once

#include "core/markup/TTextStatus.h"
#include "core/witnesses/TBlockMs.h"
#include "document/text/entries/TSiglumRealms.h"
#include "print/pagestate/TAppNotL.h"
#include "print/pagestate/TSpBlockInfo.h"
#include "print/pagestate/TTeilFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TAppNotFile;

// One apparatus or notes part of a document's page layout: its page text
// Fl (owned; its file is deleted with it) and the stack of part states L0,
// entry 0 the current state and entries 1..nZeilen those saved before each
// laid-out main-text line. Saved states share the lines they have in
// common with the current one (TSpBlockInfo).
//
// Stream form: the page-text length up to its closing framing (PosLast -
// 5), PrintHoehe (2 int32), ZPos, Page2Zeile, PZeile1 (2 int32), L0[0], the
// map count and each
// entry's A1, A2, E1 (int32). Nothing else is stored.
class TTeil {
public:
    // Bytes that frame a page text after its content: CR LF and three 01.
    static constexpr int32_t ClosingFraming = 5;

    // The layout part of AAN: a page text over a temporary file, or in
    // memory for a part that only reads records to look at them.
    explicit TTeil(TAppNotFile* AAN, bool InMemory = false);
    ~TTeil();
    TTeil(const TTeil&) = delete;
    TTeil& operator=(const TTeil&) = delete;

    TAppNotFile* AN() const { return Fl->AN; }
    TSpBlockInfo& SpB() { return L0[0].SpBlock; }
    int32_t SpBnZ() const { return L0[0].SpBlock.nZ(); }
    // The page text's length up to its closing framing.
    int32_t PageTextLength() const { return Fl->PosLast() - ClosingFraming; }
    bool HasMssList() const { return FHasMssList; }

    // Keeps n part states; new ones are empty.
    void ResizeL0(int32_t n);
    // Drops the lines of the saved states; lines they share with L0[0] live
    // on in it.
    void FreeSpBlock();

    // AsRead: the page-text length of the record last read, not the
    // length of the page text now. Standalone: the whole map written out,
    // so that equal states give equal bytes.
    void WriteToStream(QIODevice& s, bool AsRead = false, bool Standalone = false) const;
    // Throws EStreamReadError on a short or damaged stream. With Exec the
    // page text is cut back to the stored length; EStreamReadError when it
    // is shorter than that. Nothing changes when it throws.
    void ReadFromStream(QIODevice& s, bool Exec);
    // Takes what a record stores from R, which read one; with Exec the page
    // text is cut back to R's stored length.
    void AssignRecorded(const TTeil& R, bool Exec);
    // Whether a record read into R could be taken with Exec.
    bool CanCutTo(const TTeil& R) const { return R.RecordedLength <= PageTextLength(); }

    std::unique_ptr<TTeilFile> Fl;  // owned
    int32_t nZeilen = 0;
    int32_t Page2Zeile = 0;
    int32_t SPosA = 0;  // in the part: the first entry of the page
    int32_t ZPos = 0;   // in the part: where the next entry's copy starts
    int32_t AbsatzChanged = 0;
    TTextStatus lStB;
    TTextStatus llStB;
    int32_t nMssListe = 0;
    std::vector<TBlockMs> HMssListe;  // the running witness list; not stored
    TSpBlockInfo LstSPBlock;
    bool BrauchtTrenner = false;
    bool LastUnvollst = false;
    bool EntryHasRange = false;
    int32_t ErsterEintragAufSeite = 0;
    std::vector<TAppNotL> L0;
    std::array<int32_t, 2> PrintHoehe{};  // fine units, first and second page of the spread
    std::array<int32_t, 2> PZeile1{};
    TSiglumRealms SiglumRealms;
    int32_t RecalcLastPos = 0;
    int32_t RecordedLength = 0;  // page-text length of the record last read

    // Deletes the page text from length on, keeping the closing framing.
    void CutPageText(int32_t length);

private:
    // Longest map a stream may hold; more is a damaged record.
    static constexpr int32_t MaxStreamMap = 1 << 22;

    bool FHasMssList = false;
};
