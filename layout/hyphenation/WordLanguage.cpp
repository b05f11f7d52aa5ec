/*
 * Finds the language in force at a text position from the last "{F" opening before it, falling
 * back to the part's default paragraph format. LanguageAt searches afresh each time, while
 * TWordLanguage::At keeps the last opening and its closing per part and extends the search from
 * where it stopped. Both end in Resolve, so they decide alike whether the span still counts.
 */
#include "layout/hyphenation/WordLanguage.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TSchrift.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"

namespace {

// The language the "{F" span at opening sets; NotSetInt when none.
int32_t SpanLanguage(TDCFile& F, int32_t opening)
{
    // The parameters are looked up from the letter F, one past the brace.
    QByteArray params;
    if (!GetParams(F, opening + 1, 'F', params))
        return FormatAlgebra::NotSetInt;
    TSchrift s = TSchrift::UndefinedInstance();
    s.FromString(params, F.GetDateiFormat(), nullptr, false);
    return s.Lang;
}

// The span governs A when it is still open there.
int32_t Resolve(TDCFile& F, int32_t closing, int32_t spanLang, int32_t A)
{
    int32_t lang = F.Ab.A[0].Schrift.Lang;
    // A closing at A itself still counts as open: with closing 40, position 40 is in the span and
    // 41 is not. Callers without an opening pass NotSetInt, which leads to the default format.
    if (closing < 0 || closing >= A)
        if (spanLang != FormatAlgebra::NotSetInt)
            lang = spanLang;
    return lang == FormatAlgebra::NotSetInt ? 0 : lang;
}

}  // namespace

int32_t LanguageAt(TDCFile& F, int32_t A)
{
    const int32_t opening = F.SearchBack(A, "{F");
    if (opening < 0)
        return Resolve(F, 0, FormatAlgebra::NotSetInt, A);
    return Resolve(F, F.Search(opening, "\\F}"), SpanLanguage(F, opening), A);
}

TWordLanguage::~TWordLanguage()
{
    for (TEntry& e : FEntries)
        Forget(e);
}

void TWordLanguage::Forget(TEntry& e)
{
    // The part holds watches on this entry's fields, so they are removed before the entry is reset
    // or destroyed. A null Part means there are none left to remove.
    if (e.Part != nullptr) {
        e.Part->RemoveChangeWatch(e.Changed);
        e.Part->RemoveGoneWatch(e.Part);
    }
    e = TEntry{};
}

// The part's entry, else the least recently used one made over for it.
TWordLanguage::TEntry& TWordLanguage::EntryOf(TDCFile& F)
{
    TFile* part = &F;
    TEntry* entry = nullptr;
    for (TEntry& e : FEntries)
        if (e.Part == part && !e.Changed)
            entry = &e;
    if (entry == nullptr) {
        // A changed entry of the same part is taken first, so that a part never fills both
        // entries. Otherwise the lower Used goes: with 7 and 5, the one with 5. An entry not yet
        // used has 0 and goes before either.
        for (TEntry& e : FEntries)
            if (e.Part == part || entry == nullptr || (entry->Part != part && e.Used < entry->Used))
                entry = &e;
        Forget(*entry);
        entry->Part = part;
        part->SetChangeWatch(entry->Changed);
        part->SetGoneWatch(entry->Part);
    }
    entry->Used = ++FUses;
    return *entry;
}

// The last opening that starts at from or later and before A.
void TWordLanguage::Find(TDCFile& F, TEntry& e, int32_t from, int32_t A)
{
    // When the stretch holds no opening, the one kept from earlier asks stays the last one before
    // A.
    const int32_t opening = F.SearchBackUntil(A, from, "{F");
    if (opening >= 0) {
        e.Opening = opening;
        e.Closing = F.Search(opening, "\\F}");
        e.SpanLang = SpanLanguage(F, opening);
    }
    e.Asked = A;
}

int32_t TWordLanguage::At(TDCFile& F, int32_t A)
{
    TEntry& e = EntryOf(F);
    // Going back, or asking for the first time, searches from the start, as the kept opening may
    // lie behind A. Going from 100 to 150 searches only openings from 100 on, and the same
    // position again searches nothing.
    if (A < e.Asked || e.Asked < 0) {
        e.Opening = e.Closing = -1;
        Find(F, e, 0, A);
    } else if (A > e.Asked) {
        Find(F, e, e.Asked, A);
    }
    if (e.Opening < 0)
        return Resolve(F, 0, FormatAlgebra::NotSetInt, A);
    return Resolve(F, e.Closing, e.SpanLang, A);
}
