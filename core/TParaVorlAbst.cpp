/*
 * Keeps values for pairs of IDs and converts the list to and from bar-separated text.
 * ListFromString collects fields into a current entry and hands it to Add when the next "1:" or
 * the end of the text comes, so "1:" must lead its entry.
 */
#include "core/TParaVorlAbst.h"

#include "core/FormatAlgebra.h"
#include "core/OptionStrings.h"

#include <optional>

namespace {

// An entry with a negative ID is dropped; a repeated pair overwrites the earlier entry but keeps
// its place in the list.
void Add(std::vector<TParaVorlAbst>& entries, const TParaVorlAbst& entry)
{
    if (entry.ID1 < 0 || entry.ID2 < 0)
        return;
    for (TParaVorlAbst& known : entries) {
        if (known.ID1 == entry.ID1 && known.ID2 == entry.ID2) {
            known = entry;
            return;
        }
    }
    entries.push_back(entry);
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
    // Drops the leading bar; an empty list gives empty text.
    return text.mid(1);
}

std::vector<TParaVorlAbst> TParaVorlAbst::ListFromString(QByteArrayView text)
{
    using namespace OptionStrings;
    std::vector<TParaVorlAbst> entries;
    std::optional<TParaVorlAbst> current;
    for (const QByteArrayView field : Fields(text)) {
        if (HasKey(field, "1:")) {
            if (current)
                Add(entries, *current);
            current = TParaVorlAbst{ReadInt(field.sliced(2)), 0, 0, 0};
        } else if (!current) {
            // Fields before the first "1:" belong to no entry and are skipped.
            continue;
        } else if (HasKey(field, "2:")) {
            current->ID2 = ReadInt(field.sliced(2));
        } else if (HasKey(field, "S")) {
            current->Abst = ReadInt(field.sliced(1));
        } else if (HasKey(field, "A")) {
            current->maxAdd = ReadInt(field.sliced(1));
        }
    }
    if (current)
        Add(entries, *current);
    return entries;
}
