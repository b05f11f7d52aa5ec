/*
 * Prepares a range of a part for layout as a line of its own, on a copy that carries the paragraph
 * format with it.
 */
#include "document/text/maintext/RangeLineSetup.h"

#include "core/format/FormatAlgebra.h"
#include "core/numbers/Units.h"

#include <algorithm>

namespace {

int32_t SetOr0(int32_t v)
{
    return v == FormatAlgebra::NotSetInt ? 0 : v;
}

}  // namespace

TRangeLineSetup SetUpRangeLine(TDCFile& F, int32_t N, int32_t M, int32_t Y)
{
    TRangeLineSetup line;
    // Copy stays null here, so callers must test it before using Status.
    if (N < 0 || M < N || N >= F.PosLast())
        return line;
    const TAbsatz* basic = F.GetBasicAb(N);
    const TAbsatz paragraph = basic != nullptr ? *basic : F.Ab;
    const QByteArray range = F.GetAnsiString(N, std::min(M, F.PosLast() - 1));
    line.Copy = TDCFile::CreateVirtual(F.Datei(), range.constData());
    line.Copy->Ab = paragraph;
    const int32_t before = DeciPtToFine(SetOr0(paragraph.A[0].AbstVor));
    line.Spacing = before + DeciPtToFine(SetOr0(paragraph.A[0].AbstNach));
    line.Status.ActPos = 1;
    line.Status.Absatz = true;
    line.Status.PosLastSchr = -1;
    line.Status.PosBerSchr = -1;
    // The line starts below the space before; Spacing is left for the caller to add.
    line.Status.YZeile = Y + before;
    return line;
}
