/*
 * Keeps the recent searches free of duplicates and derives the text a list shows for each. Both
 * lists share one template that compares with SameSearch, which ignores the find flags and the
 * search area.
 */
#include "editor/search/FindHistory.h"

#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t FormatOnlyText = 574;

template <class T>
void AddEntry(std::vector<std::unique_ptr<T>>& history, const T& d)
{
    const auto same = std::find_if(history.begin(), history.end(),
                                   [&d](const std::unique_ptr<T>& e) { return e && SameSearch(*e, d); });
    // The older twin goes first, so a repeated search moves to the front and takes its present
    // flags with it. Empty slots never match.
    if (same != history.end())
        history.erase(same);
    auto entry = std::make_unique<T>();
    entry->AssignFrom(d);
    history.insert(history.begin(), std::move(entry));
    // One entry is added per call, so a full list grows to 25 and loses its last, oldest one.
    if (history.size() > size_t(FindHistoryLength))
        history.resize(size_t(FindHistoryLength));
}

}  // namespace

bool SameSearch(const TSearchData& a, const TSearchData& b)
{
    return a.Str == b.Str && a.Template == b.Template && a.FontTemplate == b.FontTemplate
           && a.Absatz.IsEqual(b.Absatz, true) && a.Schrift.IsEqual(b.Schrift);
}

bool HasSearchFormat(const TSearchData& d)
{
    return d.Schrift.IsDefined() || !d.Absatz.IsUndefined(nullptr, true) || !d.Template.isEmpty()
           || !d.FontTemplate.isEmpty();
}

void AddToHistory(TFindHistory& history, const TFindData& d)
{
    AddEntry(history, d);
}

void AddToHistory(TReplaceHistory& history, const TSearchData& d)
{
    AddEntry(history, d);
}

QString HistoryItemText(const TSearchData& d)
{
    if (!d.Str.isEmpty()) {
        QString text = d.Str;
        text.remove(u'\t').remove(u'\r').remove(u'\n');
        return text;
    }
    return HasSearchFormat(d) ? LoadStr(FormatOnlyText) : QString();
}
