/*
 * Transliterates marked-up text with a table fetched through the search services, leaving the
 * markup itself untouched. Markup splits the text into runs, rows are matched inside a run, and
 * targets are converted to markup as they are written out.
 */
#include "document/text/find/TransliteratedText.h"

#include "core/markup/MarkupConversion.h"

#include <algorithm>

namespace {

// How many UTF-16 units at i belong to markup that is copied whole: an
// opening "{X...\", a closing "\X}" or a caret code; 0 for text.
qsizetype MarkupLength(const QString& s, qsizetype i)
{
    if (s[i] == u'{') {
        const qsizetype end = s.indexOf(u'\\', i);
        // An opening without a backslash takes the whole rest of the text as markup.
        return end < 0 ? s.size() - i : end + 1 - i;
    }
    if (s[i] == u'\\' && i + 2 < s.size() && s[i + 2] == u'}')
        return 3;
    if (s[i] == u'^' && i + 1 < s.size())
        return 2;
    return 0;
}

}  // namespace

namespace TransliteratedText {

TTranslitTable Load(const QString& name)
{
    TTranslitTable table = TextSearchServices().LoadTransliteration(name);
    // An empty source would match everywhere and advance Markup by 0, so its loop would never end.
    std::erase_if(table.Rows, [](const auto& row) { return row.first.isEmpty(); });
    return table;
}

// The first fitting row wins, so "sh" must stand before "s" to be found. The pointer refers into
// table.
const std::pair<QString, QString>* MatchingRow(const TTranslitTable& table, QStringView text)
{
    for (const auto& row : table.Rows)
        if (row.first.size() <= text.size() && text.startsWith(row.first))
            return &row;
    return nullptr;
}

QByteArray Markup(const TTranslitTable& table, const QByteArray& text)
{
    if (table.Rows.empty())
        return text;
    const QString s = QString::fromUtf8(text);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (const qsizetype markup = MarkupLength(s, i); markup > 0) {
            out += s.mid(i, markup);
            i += markup;
            continue;
        }
        // A source is matched within the run of text only.
        qsizetype runEnd = i;
        while (runEnd < s.size() && MarkupLength(s, runEnd) == 0)
            ++runEnd;
        const QStringView run = QStringView(s).mid(i, runEnd - i);
        if (const auto* row = MatchingRow(table, run)) {
            out += QString::fromUtf8(StrToMarkup(row->second, false));
            i += row->first.size();
            continue;
        }
        // A surrogate pair is copied whole, so no source is tried at its second half.
        const qsizetype step = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        out += s.mid(i, step);
        i += step;
    }
    return out.toUtf8();
}

}  // namespace TransliteratedText
