#pragma once

#include <cstdint>

class TDateiFormat;
class TPageTab;

// What the "Page" tab shows of the working copy and what OK writes back:
// margins, mirroring, trim marks, page number, paper and its orientation,
// facing pages and PDF bookmarks. Lengths in the boxes are centimetres.
class TPageTabPresenter {
public:
    // Page-number alignments in list order.
    static constexpr char AlignLetters[] = "BLRCIO";

    TPageTabPresenter(TPageTab& tab, TDateiFormat& Frm);

    // Fills every control from the working copy.
    void Fill();
    // The paper id chosen; no choice counts as user-defined (-1).
    int32_t ChosenPaperID() const;
    // The size boxes follow the paper: editable with the page format's own
    // size for a user-defined paper, else locked showing the table's size.
    void CBPaperSizeClick();
    // The page-number font through the font dialog; the sample follows.
    void BPageFontClick();
    // The trim marks' rectangle through the guidelines dialog.
    void BSetGuidelinesClick();
    // Writes the controls back into the working copy; boxes that hold no
    // number keep their lengths.
    void Read();
    // The page-number sample: its font, and the size in points as text.
    void ShowPageFont();

private:
    void FillPaper();
    void ReadPaper();
    void FillPageNumber();
    void ReadPageNumber();

    TPageTab& FTab;
    TDateiFormat& FFrm;
};
