#pragma once

#include <cstdint>
#include <vector>

class TDateiPrint;
class TSpBlockInfo;
class TTeil;
struct TKapitel;

// The steps of a page that belong to the layout of the apparatus and notes
// parts, of the running headers, of columns and of the arrangement of the
// page: a document's page layout calls them at fixed points of its page
// cycle and of every main-text line. The parts are laid out by the
// document's layout, their entries by the entry texts; the page is
// arranged as a group of one document;
// columns and running headers are the document layout's own.
class TPageLayoutSteps {
public:
    virtual ~TPageLayoutSteps() = default;

    // Back to the start of the part's text.
    virtual void ResetPart(TDateiPrint& P, TTeil& T);
    // Chapter printing, start of the page, entries continued from before.
    virtual void BeginPageOfPart(TDateiPrint& P, TTeil& T);
    virtual void ClosePageOfPart(TDateiPrint& P, TTeil& T);
    // The running-header texts of the finished page.
    virtual void CompleteHeaderRefs(TDateiPrint& P);

    // Places the lines of Block in columns and gives each its top; returns
    // by how much the block's height grew (fine units).
    virtual int32_t BalanceColumns(TDateiPrint& P, TSpBlockInfo& Block, bool Justify, int32_t Extra);
    // The page's remaining height (fine units), negative when it
    // overflows; Mode 2 only measures.
    virtual int32_t Arrange(TDateiPrint& P, int32_t Mode);

    // Around each main-text line: every part printed on the page steps
    // back one entry line (orphan control of the main text); adds the
    // entries up to word W under the line's chapters K; section-end notes go into the running text;
    // parts whose format changed are laid out again; entry lines follow
    // while there is room; parts move on to their next entry.
    virtual void StepBackParts(TDateiPrint& P);
    virtual void AddEntriesOfLine(TDateiPrint& P, int32_t W, const std::vector<TKapitel>& K);
    virtual void InsertEndNotes(TDateiPrint& P, bool AfterParagraph);
    virtual void RelayoutChangedParts(TDateiPrint& P);
    virtual void LayoutEntryLines(TDateiPrint& P);
    virtual void MovePartsOn(TDateiPrint& P);
    // Taking a main-text line back: the end notes it inserted leave the
    // running text, and every part drops what the line added.
    virtual void TakeBackEndNotes(TDateiPrint& P);
    virtual void PopPartLines(TDateiPrint& P);
    // Whether a part's last entry line must move with the main text.
    virtual bool PartNeedsStepBack(TDateiPrint& P);
    // Each part with a split last entry drops that entry line; whether
    // any did.
    virtual bool DropSplitEntryLines(TDateiPrint& P);

    // The steps every layout uses unless given others.
    static TPageLayoutSteps& Default();
};
