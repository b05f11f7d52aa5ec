#pragma once

#include "editor/usedformats/TFormatArray.h"

// The paragraph list: each paragraph in normal text is one place of its
// template with the attributes it sets beyond it. A paragraph without a
// template counts under its part's own format.
class TFAAbsatz : public TFormatArray {
public:
    using TFormatArray::TFormatArray;

    std::unique_ptr<TFormatType> FormatTypeClass() const override;
    void AddText(int32_t part, int32_t N, int32_t M) override;
    void ChangeTemplate(int32_t Tag) override;
    QString TemplateName(int32_t i) const override;

private:
    // The format a paragraph of the template (or part format) id has.
    TAbsatz Reference(TDCFile& F, int32_t id) const;
};
