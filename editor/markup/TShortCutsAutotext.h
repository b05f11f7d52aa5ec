#pragma once

#include "editor/markup/TAutotextSource.h"

// The autotext of the running program: the application's list
// (ShortCuts()), searched over the part and asking for new abbreviations.
class TShortCutsAutotext : public TAutotextSource {
public:
    int32_t GetText(TDCFile& F, int32_t B, QByteArray& Text) override;
    void New(const QByteArray& Text) override;
};
