#include "print/draw/RangeAsLine.h"

#include "core/format/FormatAlgebra.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"

#include <algorithm>
#include <memory>

namespace {

int32_t SetOr0(int32_t v)
{
    return v == FormatAlgebra::NotSetInt ? 0 : v;
}

}  // namespace

TLineResult DrawRangeAsLine(TDeviceContext& DC, TDCFile& F, int32_t N, int32_t M, int32_t Y, int32_t XOffset,
                            int32_t Mode, uint32_t Flags, THeaderRefs* Refs)
{
    TDateiFormatBasic* format = F.GetDateiFormat();
    if (N < 0 || M < N || N >= F.PosLast() || format == nullptr)
        return {};
    const TAbsatz* basic = F.GetBasicAb(N);
    const TAbsatz paragraph = basic != nullptr ? *basic : F.Ab;
    const QByteArray range = F.GetAnsiString(N, std::min(M, F.PosLast() - 1));
    std::unique_ptr<TDCFile> copy = TDCFile::CreateVirtual(F.Datei(), range.constData());
    copy->Ab = paragraph;
    const int32_t before = DeciPtToFine(SetOr0(paragraph.A[0].AbstVor));
    const int32_t after = DeciPtToFine(SetOr0(paragraph.A[0].AbstNach));
    TTextStatus s;
    s.ActPos = 1;
    s.Absatz = true;
    s.PosLastSchr = -1;
    s.PosBerSchr = -1;
    s.YZeile = Y + before;
    TLineResult r;
    PrintLine(DC, *copy, *format, copy->Ab, s, 0, Mode, XOffset, nullptr, Flags, Refs, r);
    r.H += before + after;
    return r;
}
