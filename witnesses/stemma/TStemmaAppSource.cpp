/*
 * Feeds the stemma from two document parts: witness blocks from FCrit and, when FWit is given, the
 * witnesses present at an entry. Both sides keep their place between calls and only move forward,
 * so blocks and entries must be asked for in ascending order.
 */
#include "witnesses/stemma/TStemmaAppSource.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TAppContext.h"
#include "platform/TClock.h"
#include "platform/TEscapeCheck.h"

TStemmaAppSource::TStemmaAppSource(TAppFile& ACrit, TAppFile* AWit) : FCrit(ACrit), FWit(AWit) {}

bool TStemmaAppSource::NextBlock(int32_t A, TStemmaBlock& Block)
{
    std::vector<TBlockMs> mss;
    int32_t n = 0;
    int32_t b1 = 0;
    int32_t b2 = 0;
    if (A >= FCrit.PosLast() || !FCrit.GetMssBlock(A, b1, b2, mss, n))
        return false;
    if (FNextEntry == -2)
        FNextEntry = FCrit.Search(0, "{W");
    // Moves on to the last entry at or before the block: with entries at 10 and 50, a block
    // starting at 30 gets entry 10. The step of 2 passes the tag just found; a negative result
    // ends the search for good.
    while (FNextEntry >= 0 && FNextEntry <= b1) {
        FLastEntry = FNextEntry;
        FNextEntry = FCrit.Search(FNextEntry + 2, "{W");
    }
    Block.B1 = b1;
    Block.B2 = b2;
    Block.Entry = FLastEntry;
    Block.Reading = FCrit.GetMssBlockAdd(b1, b2) == 0;
    Block.Mss.clear();
    for (int32_t i = 0; i < n && i < int32_t(mss.size()); ++i)
        Block.Mss.push_back(mss[size_t(i)].AsMs());
    return true;
}

int32_t TStemmaAppSource::WitEntryAtWord(int32_t W)
{
    // Entries come in word order and W only grows: the scan goes on from the last find.
    for (int32_t tag = FWit->Search(FWitScan, "{W"); tag >= 0; tag = FWit->Search(tag + 2, "{W")) {
        TAppEintrag e;
        if (FWit->ReadEintrag(tag, e, nullptr) && e.W1 >= W) {
            FWitScan = tag;
            return tag;
        }
    }
    return FWit->PosLast();
}

void TStemmaAppSource::AdvancePresent(int32_t Entry, std::vector<TMs>& Present)
{
    // Without a witness part or a preceding entry, Present stays as the caller passed it.
    if (FWit == nullptr || Entry < 0)
        return;
    TAppEintrag e;
    if (!FCrit.ReadEintrag(Entry, e, nullptr))
        return;
    const int32_t L = WitEntryAtWord(e.W1);
    if (L > FWitRead)
        FWit->UpdateMssList(FWitRead + 1, L, FPresent, FnPresent, false);
    // Witnesses that begin within the entry's first word count as present already.
    const int32_t L2 = WitEntryAtWord(e.W1 + 1);
    if (L2 > L)
        FWit->UpdateMssList(L, L2, FPresent, FnPresent, true);
    // Only L is recorded as read, not L2. With 100 read, L 140 and L2 180, this call reads 101 to
    // 140 and looks ahead from 140 to 180; the next one starts again at 141.
    FWitRead = std::max(FWitRead, L);
    Present.clear();
    for (const TBlockMs& m : FPresent)
        Present.push_back(m.AsMs());
}

int32_t TStemmaAppSource::Length()
{
    return FCrit.PosLast();
}

bool TStemmaAppSource::EscapePressed(bool InsideEntry)
{
    const uint32_t now = TAppContext::Current().Clock().GetTickCount();
    // The unsigned difference stays right when the tick count wraps, and FPolled lets the first
    // poll through whatever the clock shows.
    if (InsideEntry && FPolled && now - FLastPoll < EntryPollInterval)
        return false;
    FPolled = true;
    FLastPoll = now;
    return PeekEscape(1);
}

void TStemmaAppSource::Progress(int32_t Percent)
{
    if (Gauge)
        Gauge(Percent);
}
