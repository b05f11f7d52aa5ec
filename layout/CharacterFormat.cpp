/*
 * Builds a font in layers, each laid over a complete one beneath it, so that the result is
 * complete as well.
 */
#include "layout/CharacterFormat.h"

#include "core/format/TAbsatz.h"
#include "core/markup/TTextFlags.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"

TSchrift CharacterFormatAt(TDCFile& file, TDateiFormatBasic& format, const TAbsatz& absatz,
                           const TSchrift& paraSchrift, uint8_t margin, int32_t posSchr)
{
    TSchrift base = paraSchrift;
    if (margin == TTextFlags::KindInnerMargin || margin == TTextFlags::KindOuterMargin) {
        base = absatz.A[margin == TTextFlags::KindInnerMargin ? 1 : 2].Schrift;
        base.NoUndefined(paraSchrift);
    }
    TSchrift s = base;
    QByteArray params;
    // Without a readable tag the base is returned as it is.
    if (posSchr > 0 && GetParams(file, posSchr, 'F', params)) {
        s.FromString(params, &format, nullptr, false);
        // Whatever the tag left unset is taken from the base.
        s.NoUndefined(base);
    }
    return s;
}
