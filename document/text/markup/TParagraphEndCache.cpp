#include "document/text/markup/TParagraphEndCache.h"

#include "document/text/store/TFile.h"

TParagraphEndCache::~TParagraphEndCache()
{
    Unwatch();
}

TParagraphEndCache& TParagraphEndCache::Current()
{
    static TParagraphEndCache cache;
    return cache;
}

int32_t TParagraphEndCache::Find(TFile& text, int32_t A) const
{
    if (&text != FText || FChanged || text.PosLast() != FLength || A < FFrom || A > FEnd)
        return -1;
    return FEnd;
}

int32_t TParagraphEndCache::After(TFile& text, int32_t A, int32_t& from) const
{
    if (&text != FText || FChanged || text.PosLast() != FLength || FEnd < 0 || A >= FFrom)
        return -1;
    from = FFrom;
    return FEnd;
}

void TParagraphEndCache::Keep(TFile& text, int32_t A, int32_t end)
{
    if (end < A)
        return;
    if (&text != FText) {
        Unwatch();
        FText = &text;
        text.SetGoneWatch(FText);
    }
    text.SetChangeWatch(FChanged);  // clears it
    FLength = text.PosLast();
    FFrom = A;
    FEnd = end;
}

void TParagraphEndCache::Unwatch()
{
    if (FText != nullptr) {
        FText->RemoveChangeWatch(FChanged);
        FText->RemoveGoneWatch(FText);
        FText = nullptr;
    }
    FChanged = true;
}
