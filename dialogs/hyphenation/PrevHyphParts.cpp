/*
 * Converts the tick list to and from its stored text, keeps one item ticked and builds the
 * captions.
 */
#include "dialogs/hyphenation/PrevHyphParts.h"

#include <algorithm>

namespace PrevHyphParts {

std::vector<bool> ChecksFromStore(QByteArrayView Store, size_t Count)
{
    std::vector<bool> checks(Count, true);
    // Store may be shorter or longer than the list: "01" with Count 3 gives unticked, ticked,
    // ticked, and surplus characters are ignored.
    for (size_t i = 0; i < Count && i < size_t(Store.size()); ++i)
        checks[i] = Store[qsizetype(i)] == '1';
    return checks;
}

QByteArray StoreOf(const std::vector<bool>& Checks)
{
    QByteArray store;
    store.reserve(qsizetype(Checks.size()));
    for (const bool ticked : Checks)
        store.append(ticked ? '1' : '0');
    return store;
}

void KeepOneTicked(std::vector<bool>& Checks, size_t i)
{
    // An index past the end changes nothing.
    if (i < Checks.size() && std::none_of(Checks.begin(), Checks.end(), [](bool b) { return b; }))
        Checks[i] = true;
}

QString ItemCaption(const QString& Document, const QString& Part, bool SeveralDocuments)
{
    return SeveralDocuments ? Document + QStringLiteral(" - ") + Part : Part;
}

}  // namespace PrevHyphParts
