#pragma once

#include "document/text/part/TLineLayout.h"

#include <memory>

class TDateiFormat;

// The program's line layout for parts without a window: the classic
// engine in printer view on a device of fixed resolution, never the
// screen, so that lines break the same on screen, printer, PDF and in CI.
class TPrintLineLayout : public TLineLayout {
public:
    static constexpr int32_t LayoutDpi = 1200;

    // Another resolution only to show that the lines do not depend on it.
    explicit TPrintLineLayout(int32_t dpi = LayoutDpi);
    ~TPrintLineLayout() override;

    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override;

private:
    int32_t FDpi;
    std::unique_ptr<TDateiFormat> FBareFormat;  // for parts without a document
};
