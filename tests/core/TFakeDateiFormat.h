#pragma once

#include "core/TDateiFormatBasic.h"

#include <QStringList>

// A document format with its own font table: font numbers count from 1.
class TFakeDateiFormat : public TDateiFormatBasic {
public:
    int32_t FontToID(const QString& fontName) override
    {
        if (!FFonts.contains(fontName))
            FFonts.append(fontName);
        return int32_t(FFonts.indexOf(fontName)) + 1;
    }
    QString IDToFontStr(int32_t id) override { return id > 0 ? FFonts.value(id - 1) : QString(); }

    QStringList FFonts;
};
