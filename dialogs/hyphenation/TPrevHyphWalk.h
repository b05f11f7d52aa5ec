#pragma once

#include "core/format/TAbsatz.h"
#include "core/markup/TTextFlags.h"
#include "core/markup/TTextStatus.h"
#include "print/pagestate/TSpZeile.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class TAppNotFile;
class TCaretZeile;
class TDCFile;
class TDateiFormat;
class TDateiPrint;
class TDeviceContext;
class TPrintOuts;
class TTeil;

// What the walk asks of the preview: the shown page's layout state back,
// going to another page, and whether Esc was pressed.
class TPrevHyphPager {
public:
    virtual ~TPrevHyphPager() = default;
    // The layout state of the shown page again (other code may have moved
    // the group's state); whether it could be had.
    virtual bool RestorePage() = 0;
    virtual int32_t Page() const = 0;
    // Makes page Nr current and shows it; whether it was reached.
    virtual bool ShowPage(int32_t Nr) = 0;
    virtual bool EscPressed() = 0;
};

// One hyphen inserted over the preview, enough to take it back and find
// its line again.
struct TPrevHyphUndoRecord {
    TDCFile* File = nullptr;  // not owned: the document part the hyphen went into
    int32_t Pos = 0;
    int32_t Page = 0;
    int32_t Doc = 1;
    int32_t ITl = 0;
    int32_t ISb = 1;
    int32_t Line = 0;
    TTextStatus ActSt;
};

// Manual hyphenation over the pages of the print preview: the lines of the
// shown page are measured again part by part (the main text of each
// document, then its notes and apparatus parts printed on the page, those
// the user ticked), each line as the page layout lays it out, and a line
// is offered when the word pushed to the next line leaves more free room
// than the document's minimum, or when the line was broken inside an
// overlong word. Lines handled on the page are not offered again; the end
// of the page goes on to the next one. Hyphens go into the document's parts
// (a notes part through the map of its page text), each remembered for
// undo, at most MaxUndo.
//
// Positions ActMin, ActMax and PosCaret are positions of the walked file
// Fl (the main text as the layout walks it, or the part's page text);
// ActAppMapDiff leads from the page text to the part.
class TPrevHyphWalk {
public:
    static constexpr size_t MaxUndo = 32;
    // Part kinds printed in a block on the page.
    static constexpr int32_t OnPageMask = 2 | 4;

    // IsChecked(doc, part): whether the user wants the part walked.
    TPrevHyphWalk(TPrintOuts& PO, TPrevHyphPager& Pager, std::function<bool(int32_t, int32_t)> IsChecked);

    // The first ticked part in document and part order (document 1 and its
    // main text when none); the page's walk starts again, the lines done on
    // it kept.
    void FirstCheckedPart();
    // The walk state at the start of the current part on the shown page;
    // false when the document has no such part.
    bool LoadPartState();
    // The next line to hyphenate, ActSt and PosCaret set; false at the end
    // of the pages or on Esc.
    bool FindNext();
    // Lays the found line out again on DC (its page values set) and fills
    // CZ; the line's height.
    int32_t LayoutCaretLine(TDeviceContext& DC, TCaretZeile& CZ);
    // Inserts H at PosCaret into the part the line comes from, remembers it
    // and lets the walk start again at the page's first ticked part.
    void InsertHyphen(const QByteArray& H);
    bool CanUndo() const { return !UndoPos.empty(); }
    // Takes the last hyphen back and walks again from its part's start;
    // whether there was one.
    bool UndoHyphen();

    // Caret moves within ActMin..ActMax; whether the caret moved.
    bool CaretLeft();
    bool CaretRight();
    bool PrevHyphenationPos();
    bool NextHyphenationPos();

    TDateiPrint& DP() const;
    TDateiFormat* Format() const;
    // The number of notes and apparatus parts drawn on the page of doc.
    int32_t PartCount(int32_t Doc) const;

    int32_t Doc = 1;     // 1-based document of the group
    int32_t ITl = 0;     // 0 the main text, n the n-th part drawn on the page
    int32_t ISb = 1;     // line of the part's block, from 1
    int32_t Line = 0;    // running line counter over the page
    TAppNotFile* AppNot = nullptr;  // not owned; none for the main text
    TTeil* Tl = nullptr;            // not owned; the part's layout
    TDCFile* Fl = nullptr;          // not owned; the file walked
    int32_t ActPosB = 0;            // where the part's text on the page ends
    TAbsatz Absa;
    int32_t ActMin = 0;
    int32_t ActMax = 0;
    int32_t ActAppMapDiff = 0;
    bool LongLine = false;
    TTextStatus St;
    TTextStatus LastSt;
    TTextStatus ActSt;  // the line offered; ActPos -1 when none
    TSpZeile ActSp;
    int32_t PosCaret = 0;
    TTextFlags CaretFlg;
    int32_t ActSeite = 1;     // page side of the part: 1, or 2 of a facing pair
    int32_t Page2Offset = 0;  // tmm
    bool Esc = false;
    std::vector<std::pair<int32_t, int32_t>> DoneOnPage;  // (line counter, break position)
    std::deque<TPrevHyphUndoRecord> UndoPos;              // oldest first

private:
    bool NextCheckedPart();
    bool NextPart();
    bool WalkLines();
    TAbsatz MainTextAbsatz(int32_t P) const;
    void ChooseSide();
    void SetCandidateRange();
    bool SkipsHyphenation(int32_t A);
    bool InsideEntryHead(int32_t A);
    bool IsDone(int32_t line, int32_t breakPos) const;
    void PlaceFoundLine();
    void PushUndoPos(TDCFile* File, int32_t Pos);
    void MarkLineDone();
    bool MoveTo(int32_t A);

    TPrintOuts& FPO;
    TPrevHyphPager& FPager;
    std::function<bool(int32_t, int32_t)> FIsChecked;
};
