/*
 * Writes a list of template pair spacings as one field sequence, reads it back and merges edits of
 * a single entry. While reading, each "1:" hands the entry before it to Add, which drops negative
 * ids and uses an index from id pair to list place to let a repeated pair replace the earlier one.
 */
#include "core/formatpart/TParaVorlAbst.h"

#include "core/format/FormatAlgebra.h"
#include "core/formatpart/OptionStrings.h"

#include <map>
#include <optional>
#include <utility>

namespace {

// Entries by their pair of IDs, so that a list of thousands reads in
// n log n time rather than comparing each entry with all before it.
using TPairIndex = std::map<std::pair<int32_t, int32_t>, size_t>;

void Add(std::vector<TParaVorlAbst>& entries, TPairIndex& index, const TParaVorlAbst& entry)
{
    if (entry.ID1 < 0 || entry.ID2 < 0)
        return;
    // The size before the push is the place the new entry gets, and places stay right because
    // nothing is removed from entries. A repeated pair is overwritten whole: after
    // "1:3|2:4|S10|A5|1:3|2:4|S20" the entry has Abst 20 and maxAdd 0.
    const auto [known, added] = index.try_emplace({entry.ID1, entry.ID2}, entries.size());
    if (added)
        entries.push_back(entry);
    else
        entries[known->second] = entry;
}

}  // namespace

void TParaVorlAbst::TransferChanges(const TParaVorlAbst& old, const TParaVorlAbst& neu)
{
    FormatAlgebra::TakeChange(Abst, old.Abst, neu.Abst);
    FormatAlgebra::TakeChange(maxAdd, old.maxAdd, neu.maxAdd);
}

QByteArray TParaVorlAbst::ListToString(const std::vector<TParaVorlAbst>& entries)
{
    QByteArray text;
    for (const TParaVorlAbst& e : entries)
        text += "|1:" + QByteArray::number(e.ID1) + "|2:" + QByteArray::number(e.ID2) + "|S" +
                QByteArray::number(e.Abst) + "|A" + QByteArray::number(e.maxAdd);
    // Each entry starts with a bar; the first one is cut off, and an empty text stays empty.
    return text.mid(1);
}

std::vector<TParaVorlAbst> TParaVorlAbst::ListFromString(QByteArrayView text)
{
    using namespace OptionStrings;
    using OptionStrings::ReadInt;  // over FormatEntries::ReadInt where a batch brings that in
    std::vector<TParaVorlAbst> entries;
    TPairIndex index;
    std::optional<TParaVorlAbst> current;
    for (const QByteArrayView field : Fields(text)) {
        if (HasKey(field, "1:")) {
            if (current)
                Add(entries, index, *current);
            current = TParaVorlAbst{ReadInt(field.sliced(2)), 0, 0, 0};
        } else if (!current) {
            continue;
        } else if (HasKey(field, "2:")) {
            current->ID2 = ReadInt(field.sliced(2));
        } else if (HasKey(field, "S")) {
            current->Abst = ReadInt(field.sliced(1));
        } else if (HasKey(field, "A")) {
            current->maxAdd = ReadInt(field.sliced(1));
        }
    }
    // No further "1:" follows the last entry, so it is added here.
    if (current)
        Add(entries, index, *current);
    return entries;
}
