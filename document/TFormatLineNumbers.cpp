#include "document/TFormatLineNumbers.h"
#include <algorithm>

namespace {

constexpr uint32_t LastOldFormVersion = 80502;

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

char ArtLetter(uint8_t art)
{
    switch (art) {
    case TLineNumbers::lnPage: return 'P';
    case TLineNumbers::lnChapter: return 'C';
    case TLineNumbers::lnColumn: return 'S';
    default: return '-';
    }
}

uint8_t ArtOf(char c)
{
    switch (Upper(c)) {
    case 'C': return TLineNumbers::lnChapter;
    case 'P': return TLineNumbers::lnPage;
    case 'S': return TLineNumbers::lnColumn;
    default: return TLineNumbers::lnNone;
    }
}

int32_t IntOf(QByteArrayView text)
{
    // Reads an optional minus and the digits after it, ignoring the rest: "-12x" gives -12. Text
    // without leading digits, or a number too large for an int, gives 0.
    qsizetype end = 0;
    if (end < text.size() && text[end] == '-')
        ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return text.first(end).toByteArray().toInt();
}

QByteArrayView UpToBar(QByteArrayView text)
{
    // A backslash ends the value as well as a bar.
    qsizetype end = 0;
    while (end < text.size() && text[end] != '|' && text[end] != '\\')
        ++end;
    return text.first(end);
}

QByteArray MarginToString(char X, const TLineNumbers& ln)
{
    return QByteArray("|") + X + 'N' + ArtLetter(ln.Art) + '|' + X + 'C' + ln.WieOft + '|' + X + 'S' +
           QByteArray::number(ln.Shift);
}

void ReadMarginItem(TLineNumbers& ln, QByteArrayView item)
{
    if (item.isEmpty())
        return;
    const QByteArrayView value = UpToBar(item.sliced(1));
    switch (Upper(item[0])) {
    case 'C':
        // The value is cut to MaxWieOft bytes, so longer text is shortened and not refused.
        ln.WieOft = value.first(std::min<qsizetype>(value.size(), TLineNumbers::MaxWieOft)).toByteArray();
        break;
    case 'N': ln.Art = value.isEmpty() ? uint8_t(TLineNumbers::lnNone) : ArtOf(value[0]); break;
    case 'S': ln.Shift = IntOf(value); break;
    default: break;
    }
}

void ReadOldMargin(TLineNumbers& ln, QByteArrayView text, char X)
{
    const qsizetype at = text.indexOf(X);
    if (at < 0) {
        ln.Art = TLineNumbers::lnNone;
        return;
    }
    QByteArrayView rest = text.sliced(at);
    if (const qsizetype comma = rest.indexOf(','); comma >= 0)
        rest = rest.first(comma);
    const char kind = rest.size() > 1 ? rest[1] : '\0';
    ln.Art = kind == 'C' ? TLineNumbers::lnChapter : kind == 'S' ? TLineNumbers::lnColumn : TLineNumbers::lnPage;
    ln.WieOft = rest.size() > 2 ? rest.sliced(2).toByteArray() : QByteArray("1");
}

template <class T>
void TakeChange(T& field, const T& old, const T& neu)
{
    if (field == old && neu != old)
        field = neu;
}

}  // namespace

QByteArray TFormatLineNumbers::ToString() const
{
    return "N" + QByteArray::number(NrTyp) + "|W" + (ImApparat ? '+' : '-') + MarginToString('I', Inner) +
           MarginToString('O', Outer);
}

void TFormatLineNumbers::FromString(uint32_t Version, QByteArrayView text)
{
    // The old form sets the style to 1 when it has no N, and the mere presence of a W turns on the
    // numbers in the apparatus.
    if (Version <= LastOldFormVersion) {
        ReadOldMargin(Inner, text, 'I');
        ReadOldMargin(Outer, text, 'O');
        NrTyp = 1;
        if (const qsizetype n = text.indexOf('N'); n >= 0) {
            QByteArrayView rest = text.sliced(n + 1);
            if (const qsizetype comma = rest.indexOf(','); comma >= 0)
                rest = rest.first(comma);
            NrTyp = IntOf(rest);
        }
        ImApparat = text.contains('W');
        return;
    }
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('|', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView item = text.sliced(at, end - at);
        // Doubled or leading bars give empty items, which must be skipped before item[0] is read.
        if (!item.isEmpty()) {
            switch (Upper(item[0])) {
            case 'I': ReadMarginItem(Inner, item.sliced(1)); break;
            case 'O': ReadMarginItem(Outer, item.sliced(1)); break;
            case 'N': NrTyp = IntOf(item.sliced(1)); break;
            case 'W': ImApparat = item.size() > 1 && (item[1] == '+' || item[1] == '1'); break;
            default: break;
            }
        }
        at = end + 1;
    }
}

void TFormatLineNumbers::TransferChanges(const TFormatLineNumbers& Old, const TFormatLineNumbers& New)
{
    // The margins merge by their own rule; the two document-wide fields take the new value only
    // where they still hold the old one.
    Inner.TransferChanges(Old.Inner, New.Inner);
    Outer.TransferChanges(Old.Outer, New.Outer);
    TakeChange(ImApparat, Old.ImApparat, New.ImApparat);
    TakeChange(NrTyp, Old.NrTyp, New.NrTyp);
}
