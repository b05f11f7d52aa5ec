#pragma once

#include "core/format/TFontVorl.h"
#include "core/format/TMargVorl.h"
#include "core/format/TParaVorl.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// What the format records know of a document's format: its three template
// stores, its version and its own font numbers. The document format derives
// from it. Each store keeps its templates in their stored order and is its
// own count, so a count can never promise more templates than are there.
// The two font operations are pure: a class that leaves one out cannot be
// instantiated, so the call of a missing operation is refused at compile
// time rather than failing when it runs.
class TDateiFormatBasic {
public:
    virtual ~TDateiFormatBasic() = default;

    // The document's own number for a font name.
    virtual int32_t FontToID(const QString& fontName) = 0;
    // The font name of a document font number; empty when there is none.
    virtual QString IDToFontStr(int32_t id) = 0;
    // The spacing between a paragraph of template ID1 (0: a part's own
    // format) and a following one of ID2; false when none is defined.
    virtual bool GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const { return false; }
    // Turns the font references of the "{F" and "{P" areas in pc into this
    // format's font numbers (makeIDs) or into font names; true when pc changed.
    virtual bool FontNameOrID(QByteArray& pc, bool makeIDs) { return false; }

    int32_t nParaVorl() const { return int32_t(ParaVorl.size()); }
    int32_t nFontVorl() const { return int32_t(FontVorl.size()); }
    int32_t nMargVorl() const { return int32_t(MargVorl.size()); }

    std::vector<TParaVorl> ParaVorl;  // paragraph templates
    std::vector<TFontVorl> FontVorl;  // font templates
    std::vector<TMargVorl> MargVorl;  // margin templates
    uint32_t Version = 0;             // packed, e.g. 100300 for 10.03
};
