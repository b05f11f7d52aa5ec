#pragma once

#include "editor/usedformats/TFormatArray.h"

// The font list: each stretch of text inside a character-format area is
// one place of the area's font template with the attributes it sets
// beyond it. Text outside every area is not listed.
class TFASchrift : public TFormatArray {
public:
    using TFormatArray::TFormatArray;

    void AdjustRange(int32_t part, int32_t& N, int32_t& M, int32_t Diff) override;
    std::unique_ptr<TFormatType> FormatTypeClass() const override;
    int32_t AdjustPos(int32_t pos) const override { return pos + 1; }
    void AddText(int32_t part, int32_t N, int32_t M) override;
    void ChangeTemplate(int32_t Tag) override;
    QString TemplateName(int32_t i) const override;

private:
    // The F letter of the area in force at A (inside or outside margin text); -1 none.
    static int32_t AreaAt(TDCFile& F, int32_t A);
    void Record(TDCFile& F, int32_t part, int32_t area, int32_t first, int32_t last);
};
