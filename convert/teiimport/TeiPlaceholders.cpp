// The references of an import whose word numbers are known only at its end.
#include "convert/teiimport/TDMTEI.h"

#include "core/markup/MarkupConversion.h"
#include "document/text/part/TDCFile.h"

#include <algorithm>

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
        QByteArray number;
        // An end point inside a word ends a range with the word before it.
        if (name.startsWith(u'#') && out.endsWith('-') && FEndWords.contains(name.mid(1))) {
            number = QByteArray::number(FEndWords.value(name.mid(1)));
        } else if (name.startsWith(u'#') && IdWords.contains(name.mid(1))) {
            number = QByteArray::number(IdWords.value(name.mid(1)));
        } else {
            bool ok = false;
            const QString rest = (name.startsWith(u'#') ? name.mid(1) : name).mid(1);
            const int32_t n = rest.toInt(&ok);
            if (ok)
                number = QByteArray::number(n);
        }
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
