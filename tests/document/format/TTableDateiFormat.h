#pragma once

#include "core/TDateiFormatBasic.h"
#include "document/format/templates/TFontTable.h"

// A document format whose font numbers come from a real font table, as the
// document's own format forwards them.
class TTableDateiFormat : public TDateiFormatBasic {
public:
    TTableDateiFormat() { Version = 100400; }
    int32_t FontToID(const QString& fontName) override { return Table.FontToID(fontName); }
    QString IDToFontStr(int32_t id) override { return Table.IDToFontStr(id); }

    TFontTable Table;
};
