#pragma once

#include "core/format/FormatAlgebra.h"
#include "core/format/TOTFlags.h"
#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

class TDateiFormatBasic;

// The drop capital of a paragraph: how many lines the initial spans and the
// font it takes. A negative NID follows the paragraph's font. A plain value.
struct TDropCap {
    int32_t Lines = FormatAlgebra::NotSetInt;  // 0 or not set: no drop capital
    int16_t NID = -1;
    uint32_t Flags = 0;  // attributes as in TSchrift
    TOTFlags OTFlags;
    int32_t Wide = FormatAlgebra::NotSetInt;  // letter spacing, tenths of a point

    void Undefine();
    bool IsUndefined() const;
    bool Equals(const TDropCap& ad) const;
    void Modify(const TDropCap& ad);
    void NoUndefined(const TDropCap& ad);  // and Wide 0 in every case
    void Schnitt(const TDropCap& ad);
    void Subtract(const TDropCap& ad);
    TSchrift ToSchrift() const;
    QByteArray ToString(TDateiFormatBasic* format, const TDropCap* ad) const;
    void FromString(QByteArrayView pc, TDateiFormatBasic* format);
    QString DropCapFontName() const;
};
