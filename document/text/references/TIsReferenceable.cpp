/*
 * Walks a range and stops at the first character or escape that passes both the character test and
 * the area test. Check stores the flags at the range's start before the walk, because AreasCount
 * compares later places with them.
 */
#include "document/text/references/TIsReferenceable.h"

#include "core/text/UnicodeText.h"
#include "core/text/WordChars.h"
#include "document/text/part/TDCFile.h"

bool TIsReferenceable::Check(TDCFile& AF, int32_t N, int32_t M, const QString& AInterpunktPlus,
                             const QString& AInterpunktMinus)
{
    TIsReferenceable walker(AF);
    walker.InterpunktPlus = AInterpunktPlus;
    walker.InterpunktMinus = AInterpunktMinus;
    walker.SetA(N);
    walker.Flg = AF.Pos2Flag(N);
    walker.RunUntil(M);
    return walker.Res;
}

bool TIsReferenceable::AreasCount(int32_t A)
{
    const TTextFlags here = F().Pos2Flag(A);
    const uint16_t apart = TTextFlags::KindSet(TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin,
                                               TTextFlags::KindCommand, TTextFlags::KindSiglum);
    // A place in none of the four kinds counts at once. Inside one, its flags must equal those at
    // the start, so a range beginning in a siglum can still find that siglum's text.
    return !here.HasFlag(apart) || here.Equals(Flg);
}

void TIsReferenceable::Found()
{
    Res = true;
    Stop();
}

void TIsReferenceable::DoChar(char32_t C, int32_t A, int32_t B)
{
    TDCFileDispatcher::DoChar(C, A, B);
    if (!Res && !IsUnicodeWhiteSpace(C) && IsReferenceableCharEx(C, InterpunktMinus, InterpunktPlus)
        && AreasCount(A))
        Found();
}

void TIsReferenceable::DoExtChar(char32_t C, int32_t A, int32_t B)
{
    TDCFileDispatcher::DoExtChar(C, A, B);
    if (!Res && IsReferenceableCode(char(C), InterpunktMinus, InterpunktPlus) && AreasCount(A))
        Found();
}
