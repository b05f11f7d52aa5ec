/*
 * Stores the line number settings of the inner and outer margin together with the numbering style
 * and the apparatus switch. Writing always uses the bar form; reading chooses between that and the
 * older comma form by version. In the bar form a margin's entries start with "I" or "O" and a
 * second letter, so both margins share the same helpers.
 */
#include "core/formatpart/TFormatLineNumbers.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/formatpart/OptionStrings.h"

#include <algorithm>

namespace {

constexpr uint32_t LastCommaFormVersion = 80502;  // up to it one ","-separated text

// Must stay the counterpart of KindOfLetter. The "-" written for no numbering is no known letter
// there and so reads back as lnNone.
char KindLetter(uint8_t art)
{
    switch (art) {
    case TLineNumbers::lnPage: return 'P';
    case TLineNumbers::lnChapter: return 'C';
    case TLineNumbers::lnColumn: return 'S';
    default: return '-';
    }
}

uint8_t KindOfLetter(char letter)
{
    switch (letter) {
    case 'P': case 'p': return TLineNumbers::lnPage;
    case 'C': case 'c': return TLineNumbers::lnChapter;
    case 'S': case 's': return TLineNumbers::lnColumn;
    default: return TLineNumbers::lnNone;
    }
}

// Opens with a bar because it is appended to earlier fields: for x "I", page numbering, interval
// "5" and shift 0 it gives "|INP|IC5|IS0".
QByteArray MarginToString(char x, const TLineNumbers& n)
{
    return QByteArray("|") + x + 'N' + KindLetter(n.Art) + '|' + x + 'C' + n.WieOft + '|' + x + 'S' +
           QByteArray::number(n.Shift);
}

// At most the characters the interval holds, up to a "|" or "\".
QByteArray ShortText(QByteArrayView value)
{
    const QByteArrayView text = FormatEntries::UpToBar(value, true);
    return text.first(std::min<qsizetype>(text.size(), TLineNumbers::MaxWieOft)).toByteArray();
}

void ReadMarginEntry(QByteArrayView field, TLineNumbers& n)
{
    if (field.size() < 2)
        return;
    const QByteArrayView value = field.sliced(2);
    switch (field[1]) {
    case 'C': case 'c': n.WieOft = ShortText(value); break;
    // An entry that ends after its key has no letter to read and switches the margin's numbering
    // off.
    case 'N': case 'n': n.Art = value.isEmpty() ? uint8_t(TLineNumbers::lnNone) : KindOfLetter(value[0]); break;
    case 'S': case 's': n.Shift = OptionStrings::ReadInt(value); break;
    default: break;
    }
}

// The comma form: "I" and "O" each followed by the kind letter and the
// interval, "N" and the numbering style, "W" for the apparatus.
void ReadCommaMargin(QByteArrayView text, char x, TLineNumbers& n)
{
    // Capitals only, unlike the bar form, and the first match anywhere in the text counts.
    const qsizetype at = text.indexOf(x);
    if (at < 0) {
        // A margin that is not named is switched off, but its interval stays as it was.
        n.Art = TLineNumbers::lnNone;
        return;
    }
    QByteArrayView item = text.sliced(at);
    const qsizetype comma = item.indexOf(',');
    if (comma >= 0)
        item = item.first(comma);
    const char kind = item.size() > 1 ? item[1] : '\0';
    // Any letter other than "C" and "S", or none at all, means page numbering. A bare "I"
    // therefore gives page numbering with the interval "1".
    n.Art = kind == 'C' ? TLineNumbers::lnChapter : kind == 'S' ? TLineNumbers::lnColumn : TLineNumbers::lnPage;
    n.WieOft = item.size() > 2 ? ShortText(item.sliced(2)) : QByteArray("1");
}

}  // namespace

QByteArray TFormatLineNumbers::ToString() const
{
    return "N" + QByteArray::number(NrTyp) + "|W" + PlusMinusChar(ImApparat) + MarginToString('I', Inner) +
           MarginToString('O', Outer);
}

void TFormatLineNumbers::FromString(uint32_t version, QByteArrayView text)
{
    // The older form is handled completely here: "IP5,OC3,N2,W" gives the inner margin page
    // numbering at "5", the outer chapter numbering at "3", NrTyp 2 and ImApparat on. It has no
    // entry for Shift, which keeps its value in both margins.
    if (version <= LastCommaFormVersion) {
        const qsizetype nul = text.indexOf('\0');
        if (nul >= 0)
            text = text.first(nul);
        ReadCommaMargin(text, 'I', Inner);
        ReadCommaMargin(text, 'O', Outer);
        const qsizetype n = text.indexOf('N');
        // Without an "N" the style becomes 1, whereas the bar form keeps the present one.
        NrTyp = n < 0 ? 1 : OptionStrings::ReadInt(text.sliced(n + 1));
        ImApparat = text.contains('W');
        return;
    }
    for (const QByteArrayView field : OptionStrings::Fields(text)) {
        if (field.isEmpty())
            continue;
        switch (field[0]) {
        // The whole field is passed on, since the helper needs the second letter; a lone "I" or
        // "O" is ignored there.
        case 'I': case 'i': ReadMarginEntry(field, Inner); break;
        case 'O': case 'o': ReadMarginEntry(field, Outer); break;
        case 'N': case 'n': NrTyp = OptionStrings::ReadInt(field.sliced(1)); break;
        case 'W': case 'w': ImApparat = IsOnFlagA(field.sliced(1)); break;
        default: break;
        }
    }
}

void TFormatLineNumbers::TransferChanges(const TFormatLineNumbers& old, const TFormatLineNumbers& neu)
{
    // Each margin merges its own settings, so a change to one does not touch the other.
    Inner.TransferChanges(old.Inner, neu.Inner);
    Outer.TransferChanges(old.Outer, neu.Outer);
    FormatAlgebra::TakeChange(ImApparat, old.ImApparat, neu.ImApparat);
    FormatAlgebra::TakeChange(NrTyp, old.NrTyp, neu.NrTyp);
}
