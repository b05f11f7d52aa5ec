/*
 * Picks the better of two line settings, places it in the frame of the section, block or
 * paragraph, and draws it with a pen of the line's thickness. Lengths stay in 1/10 mm until the
 * drawing function converts them.
 */
#include "print/AppNotLine.h"

#include "core/format/FormatAlgebra.h"
#include "core/numbers/Units.h"
#include "document/text/entries/TAppNotFile.h"
#include "platform/draw/TDeviceContext.h"

namespace {

using FormatAlgebra::NotSetInt;

bool IsDefined(int32_t v)
{
    return v != NotSetInt;
}

// Left end, width and shift of the line, in 1/10 mm.
struct TFrame {
    int32_t X0 = 0;
    int32_t W = 0;
    int32_t Shift = 0;
};

const TAppNotLinie& ChosenLine(const TDCFile& AN, const TDCFile* ANLine)
{
    if (ANLine == nullptr || AN.Linie.IsBetterThan(ANLine->Linie))
        return AN.Linie;
    return ANLine->Linie;
}

// A paragraph that starts where the block starts and whose line starts at
// the block's left edge moves the line with its own indent; a mirrored page
// moves it for inner and outer alignment.
TFrame FrameOf(const TDCFile& AN, const TAppNotLinie& line, int32_t Mirror, const TAbsatz* Absatz)
{
    if (IsDefined(AN.Abschnitt.nSpalten) && AN.Abschnitt.nSpalten > 0)
        return {AN.Abschnitt.VonRand, AN.Abschnitt.Breite, 0};
    const TAbsatzTeil& base = AN.Ab.A[0];
    TFrame frame{base.VonRand, base.Breite, 0};
    if (Absatz == nullptr)
        return frame;
    const TAbsatzTeil& a = Absatz->A[0];
    // Must come before W and X0 are replaced below, since X0 still holds the block's edge here.
    // With base.Left 0, a.Left 50 and line.L 0, Shift becomes 50.
    if (a.VonRand == frame.X0 && line.L == base.Left) {
        if (a.IsRTL())
            frame.Shift = IsDefined(a.Right) && IsDefined(base.Right) ? a.Right - base.Right : 0;
        else
            frame.Shift = IsDefined(a.Left) && IsDefined(base.Left) ? a.Left - base.Left : 0;
    }
    if (IsDefined(a.Breite))
        frame.W = a.Breite;
    if (IsDefined(a.VonRand))
        frame.X0 = a.VonRand;
    // room is the width the line leaves free: W 1000, L 0 and R 400 give 600, and inner alignment
    // moves the line to 600..1000. With L 600 and R 1000, outer alignment moves it to 0..400.
    if (Mirror > 0) {
        const int32_t room = frame.W - line.R + line.L;
        if (a.Align == 'I' || a.Align == 'J')
            frame.Shift += room;
        else if (a.Align == 'O' || a.Align == 'P')
            frame.Shift -= room;
    }
    return frame;
}

}  // namespace

void DrawAppNotLine(TDeviceContext& DC, const TDCFile* AN, const TDCFile* ANLine, int32_t Mirror, int32_t Y,
                    const TAbsatz* Absatz)
{
    if (AN == nullptr)
        return;
    const TAppNotLinie line = ChosenLine(*AN, ANLine);
    if (line.Breite <= 0)
        return;
    const TFrame frame = FrameOf(*AN, line, Mirror, Absatz);
    const TPen previous = DC.SelectPen(TPen{TPenKind::Solid, TmmToLu(line.Breite), 0});
    // On a mirrored page the frame's right edge, measured back from Mirror, becomes its left: X0
    // 200 and W 1000 at Mirror 21000 give 21000 - 12000 = 9000.
    const int32_t x = Mirror <= 0 ? TmmToLu(frame.X0) : Mirror - TmmToLu(frame.X0 + frame.W);
    const int32_t y = FineToLu(Y - DeciPtToFine(line.Abst));
    DC.MoveTo(x + TmmToLu(frame.Shift + line.L), y);
    DC.LineTo(x + TmmToLu(frame.Shift + line.R), y);
    DC.SelectPen(previous);
}
