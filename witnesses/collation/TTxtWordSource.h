#pragma once

#include "core/compare/TWordDiffData.h"

#include <cstdint>

class TTxtFile;

// The words of a main-text part as the collation reads them. The caret and
// selection mark come from the caller, who knows the part's window; a part
// without a window (a witness document) is always read whole.
class TTxtWordSource : public TWordSource {
public:
    explicit TTxtWordSource(TTxtFile& F) : FF(F) {}
    TTxtWordSource(TTxtFile& F, int32_t caret, int32_t mark) : FF(F), FWindow(true), FCaret(caret), FMark(mark) {}

    QString EntryText(int32_t word) override;
    int32_t WordNumberAt(int32_t pos) override;
    int32_t TextEnd() override;
    bool Selection(int32_t& caret, int32_t& mark) override;

private:
    TTxtFile& FF;
    bool FWindow = false;
    int32_t FCaret = 0;
    int32_t FMark = -1;
};
