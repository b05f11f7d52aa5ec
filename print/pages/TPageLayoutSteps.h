#pragma once

class TDateiPrint;
class TTeil;

// The steps of a page that belong to the layout of the apparatus and notes
// parts and of the running headers: a document's page layout calls them at
// fixed points of its page cycle. Until those layouts are installed the
// steps leave parts and headers as they are.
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

    // The steps every layout uses unless given others.
    static TPageLayoutSteps& Default();
};
