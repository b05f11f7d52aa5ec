#pragma once

#include <cstdint>

// What the page-break state asks of a document's page layout, which lives
// above the document: lay out everything or up to a page, run one
// background step, and tell whether it is laying out and how far its
// background work has come.
class TPrintOutsBasic {
public:
    virtual ~TPrintOutsBasic() = default;

    // Lays out all pages; false when aborted.
    virtual bool GetUmbruch(bool Complete) = 0;
    // Makes page P current, laying out up to it; AllowEsc lets Esc stop
    // the layout. Whether page P is current afterwards.
    virtual bool GetPage(int32_t P, bool AllowEsc) = 0;
    // One background step; false when nothing is left to do.
    virtual bool Timer() = 0;
    virtual bool GetIsLayouting() const = 0;
    // The stage of the background state machine.
    virtual int32_t UpdateStage() const = 0;
    // The full update of page and line references with a progress display;
    // false when aborted.
    virtual bool FullUpdateReferences(bool DoComplain) { return true; }
    // A nesting count that keeps layout and the reference refresh apart.
    virtual void PushIsLayouting() {}
    virtual void PopIsLayouting() {}
};
