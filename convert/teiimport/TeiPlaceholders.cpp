// The references of an import whose word numbers are known only at its end.
#include "convert/teiimport/TDMTEI.h"

#include "core/markup/MarkupConversion.h"
#include "document/text/part/TDCFile.h"

#include <algorithm>

namespace tei_placeholders_detail {

// The number before the "-" that ends out: the start of the range.
int32_t RangeStart(const QByteArray& out)
{
    qsizetype digits = out.size() - 1;
    while (digits > 0 && out[digits - 1] >= '0' && out[digits - 1] <= '9')
        --digits;
    return digits < out.size() - 1 ? out.mid(digits, out.size() - 1 - digits).toInt() : -1;
}

}  // namespace tei_placeholders_detail

std::optional<int32_t> TDMTEI::AnchorWord(const QString& reference, bool end) const
{
    if (reference.size() < 2 || !reference.startsWith(u'#'))
        return std::nullopt;
    const QString id = reference.mid(1);
    const QHash<QString, int32_t>& side = end ? FEndWords : FStartWords;
    if (const auto word = side.constFind(id); word != side.constEnd())
        return *word;
    if (const auto word = IdWords.constFind(id); word != IdWords.constEnd())
        return *word;
    return std::nullopt;
}

// All placeholders of a part are replaced in one rewrite of the part: a
// rewrite per placeholder would make a large import quadratic. A
// placeholder naming no anchor still becomes a number, so the markup stays
// valid, but its tag is marked for update and counted.
void TDMTEI::ResolveTEIPlaceholders(TDCFile& F)
{
    const int32_t last = F.PosLast() - 1;
    if (last < 1 || F.SearchUntil(1, last, "\x1E") < 0)
        return;
    const QByteArray text = F.GetAnsiString(1, last);
    QByteArray out;
    out.reserve(text.size());
    std::vector<int32_t> dirtyTags;  // positions of the "{" in out
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = text.indexOf('\x1E', i);
        const qsizetype end = start < 0 ? -1 : text.indexOf('\x1F', start + 1);
        if (start < 0 || end < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, start - i);
        const QString name = MarkupToStr(text.mid(start + 1, end - start - 1), false);
        const bool rangeEnd = out.endsWith('-');
        if (const std::optional<int32_t> word = AnchorWord(name, rangeEnd)) {
            // A range that would end before it starts (both anchors between
            // the same two words) covers its first word.
            if (rangeEnd && *word < tei_placeholders_detail::RangeStart(out))
                out.chop(1);
            else
                out += QByteArray::number(*word);
            i = end + 1;
            continue;
        }
        QByteArray number;
        bool ok = false;
        const QString rest = (name.startsWith(u'#') ? name.mid(1) : name).mid(1);
        const int32_t n = rest.toInt(&ok);
        if (ok)
            number = QByteArray::number(n);
        if (number.isEmpty()) {
            ++FReport.UnresolvedReferences;
            const qsizetype tag = out.lastIndexOf('{');
            if (tag >= 0 && (dirtyTags.empty() || dirtyTags.back() != int32_t(tag)))
                dirtyTags.push_back(int32_t(tag));
            if (out.endsWith('-'))
                out.chop(1);
            else
                number = "1";
        }
        out += number;
        i = end + 1;
    }
    F.Insert(0, last + 1, out.constData());
    for (auto tag = dirtyTags.rbegin(); tag != dirtyTags.rend(); ++tag)
        F.MakeReferenceDirty(*tag + 1, char(F.GetChar(*tag + 2)));
}
