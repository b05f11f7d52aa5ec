/*
 * Keeps the index settings of one part and turns them into a compact string and back. The string
 * is a row of entries closed by "|", each led by one character that names the setting. Records can
 * also be merged for joint display, where differing settings take a third value that the tests
 * below treat as not on. The number lists carry a dot on both sides of each number, which the
 * searches rely on.
 */
#include "reference/index/TIndexTeil.h"

#include "core/markup/TTextFlags.h"

namespace {

QByteArray TeilFlag(uint8_t on)
{
    // Only 1 is written as on; the merged value 2 comes out as off.
    return on == 1 ? QByteArrayLiteral("+|") : QByteArrayLiteral("-|");
}

bool TeilIsOn(QByteArrayView value)
{
    return !value.isEmpty() && (value[0] == '+' || value[0] == '1');
}

// The value up to the next "|" or backslash.
QByteArray TeilListValue(QByteArrayView value)
{
    qsizetype end = 0;
    while (end < value.size() && value[end] != '|' && value[end] != '\\')
        ++end;
    return value.first(end).toByteArray();
}

uint8_t TeilMergeByte(uint8_t a, uint8_t b)
{
    // Once 2, a setting stays 2 through further merges, since 2 against 0 or 1 differs again.
    return a == b ? a : TIndexTeil::Various;
}

}  // namespace

void TIndexTeil::Undefine()
{
    for (uint8_t* b : {&Complete, &FromFile, &IsSource, &Lemmatize, &RegEx, &InclHidden, &ExemptNotes, &pfText,
                       &pfChapter, &pfInnerMargin, &pfOuterMargin})
        *b = Various;
    EntriesNr = VariousList;
    ExemptFromFull = VariousList;
}

void TIndexTeil::Schnitt(const TIndexTeil& R)
{
    Complete = TeilMergeByte(Complete, R.Complete);
    FromFile = TeilMergeByte(FromFile, R.FromFile);
    IsSource = TeilMergeByte(IsSource, R.IsSource);
    Lemmatize = TeilMergeByte(Lemmatize, R.Lemmatize);
    RegEx = TeilMergeByte(RegEx, R.RegEx);
    InclHidden = TeilMergeByte(InclHidden, R.InclHidden);
    ExemptNotes = TeilMergeByte(ExemptNotes, R.ExemptNotes);
    pfText = TeilMergeByte(pfText, R.pfText);
    pfChapter = TeilMergeByte(pfChapter, R.pfChapter);
    pfInnerMargin = TeilMergeByte(pfInnerMargin, R.pfInnerMargin);
    pfOuterMargin = TeilMergeByte(pfOuterMargin, R.pfOuterMargin);
    if (EntriesNr != R.EntriesNr)
        EntriesNr = VariousList;
    if (ExemptFromFull != R.ExemptFromFull)
        ExemptFromFull = VariousList;
    // Joined rather than compared: one record with notes is enough.
    HasNotes = HasNotes || R.HasNotes;
}

bool TIndexTeil::HasEntryNr(int32_t n) const
{
    // The dots keep 2 from matching inside 12: ".2." does not occur in ".1.3.12.".
    return EntriesNr.contains('.' + QByteArray::number(n) + '.');
}

bool TIndexTeil::HasExemptNr(int32_t n) const
{
    return ExemptFromFull.contains('.' + QByteArray::number(n) + '.');
}

bool TIndexTeil::HasFlg(const TTextFlags& Flags) const
{
    // Plain text is decided by pfText alone; the other areas need both their setting and their
    // flag.
    if (Flags.IsText())
        return pfText == 1;
    return (pfChapter == 1 && Flags.HasFlag(TTextFlags::KindChapter))
        || (pfInnerMargin == 1 && Flags.HasFlag(TTextFlags::KindInnerMargin))
        || (pfOuterMargin == 1 && Flags.HasFlag(TTextFlags::KindOuterMargin));
}

void TIndexTeil::BeforeExec()
{
    // Clears the read position and part pointer left by an earlier build.
    ActPos = 0;
    AN = nullptr;
}

bool TIndexTeil::IsSourceNode() const
{
    // A list of "-" only says that merged records differ, so it does not count as entry numbers.
    return Complete == 1 || FromFile == 1 || IsSource == 1
        || (!EntriesNr.isEmpty() && EntriesNr != VariousList);
}

// Text excluded is written as "I0": without it a record whose Text is off
// reads back with Text on (reading starts with Text included). Readers that
// do not know "I0" skip it, and strings without it read as before.
QByteArray TIndexTeil::ToString() const
{
    // A record with the default settings gives "C-|L-|F-|-|N-|S-|H-|R-|#|I1|".
    QByteArray s = "C" + TeilFlag(Complete) + "L" + TeilFlag(Lemmatize) + "F" + TeilFlag(FromFile) + "-"
        + ExemptFromFull + "|" + "N" + TeilFlag(ExemptNotes) + "S" + TeilFlag(IsSource) + "H"
        + TeilFlag(InclHidden) + "R" + TeilFlag(RegEx) + "#" + EntriesNr + "|";
    s += pfText == 1 ? "I1|" : "I0|";
    if (pfChapter == 1)
        s += "I2|";
    if (pfInnerMargin == 1)
        s += "I3|";
    if (pfOuterMargin == 1)
        s += "I4|";
    return s;
}

void TIndexTeil::FromString(const QByteArray& S)
{
    // Everything is reset first, so a setting absent from the string ends at its default and not
    // at its former value.
    Complete = FromFile = IsSource = Lemmatize = RegEx = InclHidden = ExemptNotes = 0;
    pfChapter = pfInnerMargin = pfOuterMargin = 0;
    pfText = 1;
    EntriesNr.clear();
    ExemptFromFull.clear();
    ActPos = 0;
    bool entriesBlocked = false;    // an "E" entry that is not on
    bool exemptFollows = false;     // older form: "-+" takes the next "#" as the exempt list
    qsizetype at = 0;
    // The last entry is read even without a closing "|": end is then the string's size, and the
    // step past it ends the loop.
    while (at <= S.size()) {
        qsizetype end = S.indexOf('|', at);
        if (end < 0)
            end = S.size();
        const QByteArrayView entry = QByteArrayView(S).sliced(at, end - at);
        if (!entry.isEmpty()) {
            const QByteArrayView value = entry.sliced(1);
            // Runs on past the entry to the end of the string; TeilListValue stops at the
            // separator. The entry is not empty here, so at + 1 stays in range.
            const QByteArrayView rest = QByteArrayView(S).sliced(at + 1);
            // Lower-case letters are accepted as well.
            switch (QChar::toUpper(char16_t(uchar(entry[0])))) {
            case 'C': Complete = TeilIsOn(value); break;
            case 'L': Lemmatize = TeilIsOn(value); break;
            case 'F': FromFile = TeilIsOn(value); break;
            case 'N': ExemptNotes = TeilIsOn(value); break;
            case 'S': IsSource = TeilIsOn(value); break;
            case 'H': InclHidden = TeilIsOn(value); break;
            case 'R': RegEx = TeilIsOn(value); break;
            // Acts on the "#" entries that come after it, so the order in the string matters.
            case 'E': entriesBlocked = !TeilIsOn(value); break;
            case '#':
                if (!entriesBlocked)
                    EntriesNr = TeilListValue(rest);
                // "E-|-+|#.2.|" puts ".2." into the exempt list alone; without "E-" the same list
                // would also become the entry numbers.
                if (exemptFollows)
                    ExemptFromFull = TeilListValue(rest);
                exemptFollows = false;
                break;
            case '-':
                // A list starts with a dot, so "-.1.|" is not taken for "on" and goes to the
                // branch below.
                if (TeilIsOn(value)) {
                    ExemptNotes = 1;
                    exemptFollows = true;
                } else if (value.isEmpty() || value[0] != '-') {
                    ExemptFromFull = TeilListValue(rest);
                }
                break;
            case 'I':
                if (value.size() >= 1) {
                    switch (value[0]) {
                    // Text can be switched both ways because it starts as on; the other areas
                    // start as off and are only switched on.
                    case '0': pfText = 0; break;
                    case '1': pfText = 1; break;
                    case '2': pfChapter = 1; break;
                    case '3': pfInnerMargin = 1; break;
                    case '4': pfOuterMargin = 1; break;
                    default: break;
                    }
                }
                break;
            default: break;
            }
        }
        at = end + 1;
    }
}

QByteArray TIndexTeil::NumbersToList(const QString& Text)
{
    QByteArray list;
    QByteArray run;
    for (const QChar c : Text) {
        if (c >= u'0' && c <= u'9') {
            run += char(c.unicode());
            continue;
        }
        if (!run.isEmpty())
            list += '.' + run;
        run.clear();
    }
    // A run at the very end has no following character to close it: "7" gets its ".7" here and the
    // last dot below.
    if (!run.isEmpty())
        list += '.' + run;
    if (!list.isEmpty())
        list += '.';
    return list;
}

QString TIndexTeil::ListToNumbers(const QByteArray& List)
{
    QByteArray shown = List;
    // ".1.3." becomes " 1 3 ", and trimming takes off the outer blanks.
    shown.replace('.', ' ');
    return QString::fromLatin1(shown.trimmed());
}
