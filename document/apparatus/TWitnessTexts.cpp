/*
 * Works out what witnesses read over a range of words by running a walk, limited to that range,
 * into a sink that collects the text. An object takes these texts when it is built, and Changed
 * takes them again after an edit to find the witnesses whose text differs. The remaining functions
 * fit a range to the entries touching it, count those entries and gather the witnesses concerned.
 */
#include "document/apparatus/TWitnessTexts.h"

#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/apparatus/TWitnessWalk.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

namespace {

std::vector<TAppFile*> WitnessTextsCriticalParts(TDatei& D)
{
    std::vector<TAppFile*> parts;
    for (int32_t j = 1; j <= D.Format->nApp(); ++j)
        if (TAppFile* part = D.Format->AppFile(j); part != nullptr && part->GetCriticus() != 0)
            parts.push_back(part);
    return parts;
}

// Calls f(part, tag, entry) for every readable entry of the critical parts,
// with its words as they are now.
template <typename F>
void ForEachCriticalEntry(TDatei& D, F f)
{
    // Searching on from p + 2 steps over the two bytes of the tag just found; from p the same
    // entry would turn up again.
    for (TAppFile* part : WitnessTextsCriticalParts(D))
        for (int32_t p = part->Search(0, "{W"); p >= 0; p = part->Search(p + 2, "{W")) {
            TAppEintrag e;
            if (!part->ReadEintrag(p, e, nullptr))
                continue;
            e.W1 = D.CorrectWort(e.W1);
            e.W2 = D.CorrectWort(e.W2);
            f(*part, p, e);
        }
}

}  // namespace

// Must be built before the edit, since these texts are what Changed compares with. FTexts[i]
// belongs to FMss[i], and D is held by reference, so it has to outlive the object.
TWitnessTexts::TWitnessTexts(TDatei& D, std::vector<TBlockMs> Mss, int32_t W1, int32_t W2)
    : FD(D), FMss(std::move(Mss)), FW1(W1), FW2(W2)
{
    for (const TBlockMs& ms : FMss)
        FTexts.push_back(Text(D, ms, W1, W2));
}

std::vector<TBlockMs> TWitnessTexts::Changed(int32_t Shift) const
{
    std::vector<TBlockMs> changed;
    for (size_t i = 0; i < FMss.size(); ++i)
        if (Text(FD, FMss[i], FW1, FW2 + Shift) != FTexts[i])
            changed.push_back(FMss[i]);
    return changed;
}

QByteArray TWitnessTexts::Text(TDatei& D, const TBlockMs& Ms, int32_t W1, int32_t W2)
{
    QByteArray out;
    std::unique_ptr<TVariantManager> sink = TVariantManager::CreateString(D, out);
    TWitnessWalk walk(D, *sink, Ms);
    walk.Limit(W1, W2);
    walk.Run();
    // Whether the separators around the words are written depends on the
    // entries at their edges, which a change may move; the witness's whole
    // text has each of them once.
    return out.trimmed();
}

QByteArray TWitnessTexts::Reading(TDatei& D, const TBlockMs& Ms, int32_t W1, int32_t W2)
{
    std::unique_ptr<TVariantManager> sink = TVariantManager::CreateMarkup(D, *D.Format->TxtFile);
    sink->SetReadingSpan(W1, W2);
    TWitnessWalk walk(D, *sink, Ms);
    walk.Limit(W1, W2);
    walk.Run();
    return sink->Txt();
}

// No walk is needed for the main text: its words go straight into the same kind of sink that
// Reading uses, so both results have the same form.
QByteArray TWitnessTexts::MainReading(TDatei& D, int32_t W1, int32_t W2)
{
    std::unique_ptr<TVariantManager> sink = TVariantManager::CreateMarkup(D, *D.Format->TxtFile);
    sink->SetReadingSpan(W1, W2);
    sink->TakeText(W1, W2, false);
    return sink->Txt();
}

void TWitnessTexts::OverlapWindow(TDatei& D, int32_t& W1, int32_t& W2)
{
    // Passes repeat until no entry sticks out. From 5..6, with entry 8..9 met before 6..8, the
    // first pass reaches 5..8 and only the second takes in 8..9.
    for (bool grown = true; grown;) {
        grown = false;
        ForEachCriticalEntry(D, [&](TAppFile&, int32_t, const TAppEintrag& e) {
            // Entries wholly inside are skipped as well; otherwise they would set grown on each
            // pass and the loop would not end.
            if (e.W1 > W2 || e.W2 < W1 || (e.W1 >= W1 && e.W2 <= W2))
                return;
            W1 = std::min(W1, e.W1);
            W2 = std::max(W2, e.W2);
            grown = true;
        });
    }
}

int32_t TWitnessTexts::EntriesOver(TDatei& D, int32_t W1, int32_t W2)
{
    int32_t n = 0;
    ForEachCriticalEntry(D, [&](TAppFile&, int32_t, const TAppEintrag& e) {
        // Both ends are inclusive, so an entry on 5..7 counts for the range 7..9 through the one
        // shared word.
        if (e.W1 <= W2 && e.W2 >= W1)
            ++n;
    });
    return n;
}

std::vector<TBlockMs> TWitnessTexts::WitnessesAround(TDatei& D, int32_t W1, int32_t W2)
{
    std::vector<TBlockMs> mss;
    D.GetPresentMss(W1, mss);
    ForEachCriticalEntry(D, [&](TAppFile& part, int32_t tag, const TAppEintrag& e) {
        if (e.W1 > W2 || e.W2 < W1)
            return;
        TVariants readings;
        // Empty readings are asked for too, so that witnesses attesting an omission are gathered.
        part.GetVariants(tag, readings, true);
        for (const TVariant& v : readings) {
            std::vector<TBlockMs> block;
            int32_t b1 = 0, b2 = 0, n = 0;
            if (part.GetMssBlock(v.M1, b1, b2, block, n)) {
                // Only the first n elements are kept; the clamp turns a negative n into none and
                // stops a large one from padding the block with blank witnesses.
                block.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(block.size()))));
                UniteBlockMss(mss, block);
            }
        }
    });
    // The witness alone, whatever bounds its block kept.
    for (TBlockMs& ms : mss)
        ms = MsToBlockMs(ms.AsMs());
    return mss;
}
