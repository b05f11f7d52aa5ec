/*
 * Answers paragraph-end questions from one kept range per text: Keep stores it, Find serves
 * positions inside it, After those before it.
 */
#include "document/text/markup/TParagraphEndCache.h"

TParagraphEndCache& TParagraphEndCache::Current()
{
    static TParagraphEndCache cache;
    return cache;
}

int32_t TParagraphEndCache::Find(TFile& text, int32_t A)
{
    const TEnd* kept = FEnds.Valid(text);
    if (kept == nullptr || kept->End < 0 || A < kept->From || A > kept->End)
        return -1;
    return kept->End;
}

int32_t TParagraphEndCache::After(TFile& text, int32_t A, int32_t& from)
{
    const TEnd* kept = FEnds.Valid(text);
    if (kept == nullptr || kept->End < 0 || A >= kept->From)
        return -1;
    from = kept->From;
    return kept->End;
}

void TParagraphEndCache::Keep(TFile& text, int32_t A, int32_t end)
{
    // An end before A, such as -1, is not kept, and an earlier answer stays.
    if (end < A)
        return;
    FEnds.Keep(text) = {A, end};
}
