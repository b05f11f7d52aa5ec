#pragma once

#include <cstdint>

class QPagedPaintDevice;
class TDChild;

// Printing a document window's text plainly, without page layout: lines
// as wide as the page, numbered pages.
namespace PrintWindow {

struct TRange {
    bool Selection = false;  // only the selection's lines
    int32_t FromPage = 0;    // 1-based; 0 every page
    int32_t ToPage = 0;
};

// Prints onto Device (a printer or a PDF writer) in the size of its page,
// whose margins are taken away; the page count.
int32_t Print(TDChild& W, QPagedPaintDevice& Device, const TRange& Range);

// The print dialog, offering the selection when there is one; prints on
// OK. False when cancelled, and after saying so when no printer is there.
bool PrintWithDialog(TDChild& W);

}  // namespace PrintWindow
