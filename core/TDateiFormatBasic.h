#pragma once

#include "core/TFontVorl.h"
#include "core/TParaVorl.h"

#include <QString>
#include <cstdint>
#include <vector>

// What the format records know of a document's format: its templates, its
// version and its own font numbers. The document format derives from it.
class TDateiFormatBasic {
public:
    virtual ~TDateiFormatBasic() = default;
    virtual int32_t FontToID(const QString& fontName) = 0;  // the document's font number
    virtual QString IDToFontStr(int32_t id) = 0;

    std::vector<TParaVorl> ParaVorl;  // paragraph templates, in their stored order
    std::vector<TFontVorl> FontVorl;  // font templates
    uint32_t Version = 0;             // packed, e.g. 100300
};
