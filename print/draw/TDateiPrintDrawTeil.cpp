// Drawing the block of one apparatus or notes part on a page of the
// spread. A block split over the spread lays out all its lines on both
// pages, so that every line starts from the status the one before left;
// only the lines of the page being drawn reach the device.
#include "print/pages/TDateiPrint.h"

#include "core/format/FormatAlgebra.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "layout/PrintLine.h"
#include "print/pagestate/TTeil.h"

namespace {

using FormatAlgebra::NotSetInt;

// Whether line i of a block that goes on to page 2 from line Page2Zeile
// (none when 0 or less) stands on page ActSeite.
bool LineOnPage(int32_t i, int32_t Page2Zeile, int32_t ActSeite)
{
    if (Page2Zeile <= 0)
        return true;
    return ActSeite == 2 ? i >= Page2Zeile : i < Page2Zeile;
}

}  // namespace

void TDateiPrint::DrawTeilBlock(TDeviceContext& DC, TTeil& T, const TDCFile*& Previous, int32_t& LineCounter,
                                uint32_t Flags, int32_t Mode, int32_t ActSeite)
{
    TDateiFormat* format = FDatei->Format.get();
    TAppNotFile* AN = T.AN();
    const TAppNotL& S = T.L0[0];
    const int32_t side = ActSeite == 2 ? 1 : 0;
    const int32_t top = T.PrintHoehe[side];
    if (format == nullptr || AN == nullptr)
        return;
    if (!S.ExistsOnPage() || top < 0) {
        // With a line hierarchy the best line of the parts not on the page
        // goes to the next part that is.
        if (format->LineHierarchy && (Previous == nullptr || AN->Linie.IsBetterThan(Previous->Linie)))
            Previous = AN;
        return;
    }
    TDCFile& F = *T.Fl;
    TAbsatz first;
    F.Pos2AbsatzFormat(S.StA.ActPos, first);
    DrawSeparator(DC, AN, Previous, top, &first);
    Previous = nullptr;
    if (T.PZeile1[side] != NotSetInt)
        LineCounter = T.PZeile1[side];

    const TSpBlockInfo& block = S.SpBlock;
    // On page 2 of a block that continues there, line Page2Zeile stands at
    // the part's top.
    int32_t blockTop = top;
    if (T.Page2Zeile > 0 && ActSeite == 2 && T.Page2Zeile <= block.nZ())
        blockTop -= block.Z(T.Page2Zeile).Y;
    TTextStatus ts = S.StA;
    for (int32_t i = 1; i <= block.nZ() && ts.ActPos < S.StB.ActPos; ++i) {
        const TSpZeile& z = block.Z(i);
        const bool onPage = LineOnPage(i, T.Page2Zeile, ActSeite);
        if (format->LineNumbers.ImApparat) {
            ts.nPZeile = LineCounter;
            ts.nSZeile = z.nSZ;
        }
        if (StartsColumnRun(block, i)) {
            if (onPage)
                DrawColumnHeader(DC, F, blockTop, z, Flags, Mode);
            ResetMarginStatus(ts);
        }
        ts.YZeile = z.Y + blockTop;
        // What hangs on a line of the other page is drawn there.
        if (onPage)
            DrawLineExtras(DC, z, ts.YZeile, F, ts.ActPos, true);
        TLineResult r;
        PrintLine(DC, F, *format, AN->Ab, ts, 0, Mode, GetBezugsRand(&z, AN), nullptr, onPage ? Flags : 0,
                  &FHeaderRefs, r);
        ++LineCounter;
        PumpDrawProgress();
    }
}
