/*
 * Converts the parameter text of a running-header field to THeaderRefsData and back. FromString
 * chooses the form by the first character: "1" to "4" mean the older positional form, while 5, 6
 * and 9 are followed by keyed fields. ToString writes the keyed form only, so text read in the
 * older form comes back as type 6.
 */
#include "layout/THeaderRefsData.h"

#include "core/format/FormatFields.h"

namespace {

// Decimal with an optional "-"; no digits read as 0. Wraps as 32-bit
// arithmetic does rather than overflow.
int32_t ReadNumber(const QByteArray& value)
{
    qsizetype i = 0;
    const bool negative = value.startsWith('-');
    if (negative)
        i = 1;
    uint32_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10u + uint32_t(value[i] - '0');
    return int32_t(negative ? 0u - n : n);
}

// The older form: choice digit, "1" for ToLast, "1" for line numbers, then
// the separator used for both ends.
void ReadOldForm(THeaderRefsData& d, const QByteArray& P)
{
    // The caller has checked that P starts with "1" to "4". "211, " gives choice 2, both flags set
    // and ", " for both separators; a shorter text leaves the rest off or empty.
    d.Typ = 6;
    d.NrTyp = P[0] - '0';
    d.ToLast = P.size() > 1 && P[1] == '1';
    d.WithLineNumbers = P.size() > 2 && P[2] == '1';
    d.PrimaryTo = P.size() > 3 ? P.mid(3) : QByteArray();
    d.SecondaryTo = d.PrimaryTo;
}

// For E, F, H and L the key's presence alone sets the flag and its value is ignored. A repeated
// key overwrites the earlier value, and unknown keys are skipped.
void ReadKey(THeaderRefsData& d, char key, const QByteArray& value)
{
    switch (key) {
    case '-': d.SecondaryTo = value; break;
    case '=': d.PrimaryTo = value; break;
    case 'E': d.ToLast = true; break;
    case 'F': d.WithFormat = true; break;
    case 'H': d.Hierarchy = true; break;
    case 'L': d.WithLineNumbers = true; break;
    case 'R': d.Ref = value; break;
    case 'S': d.LineSep = value; break;
    case 'T': d.NrTyp = ReadNumber(value); break;
    default: break;
    }
}

// Fields "key value" from offset 1 on, each ended by "|" (or "\").
template <class TVisit>
void ForEachField(const QByteArray& P, TVisit visit)
{
    qsizetype i = 1;
    while (i < P.size() && P[i] != '\\') {
        const char key = P[i];
        const QByteArray raw = ::ReadField(QByteArrayView(P).sliced(i + 1));
        visit(key, UnescapeFormatStr(raw));
        // Advances by the raw length, since unescaping may change the size. With "5N3|", i goes
        // from 1 to 3, then past the "|" to 4.
        i += 1 + raw.size();
        if (i < P.size() && P[i] == '|')
            ++i;
    }
}

void AppendField(QByteArray& out, char key, const QByteArray& value = QByteArray())
{
    out += key;
    out += EscapeFormatStr(value, true);
    out += '|';
}

}  // namespace

void THeaderRefsData::FromString(const QByteArray& P)
{
    *this = THeaderRefsData();
    if (P.isEmpty())
        return;
    const char first = P[0];
    if (first >= '1' && first <= '4') {
        ReadOldForm(*this, P);
        return;
    }
    // A first character that is not a digit gives 0; only empty text leaves Typ at -1.
    Typ = first >= '0' && first <= '9' ? first - '0' : ReadNumber(P.left(1));
    if (Typ == 6 || Typ == 9) {
        ForEachField(P, [this](char key, const QByteArray& value) { ReadKey(*this, key, value); });
    } else if (Typ == 5) {
        // Marks a missing N field, as distinct from an explicit 0.
        NrTyp = -1;
        ForEachField(P, [this](char key, const QByteArray& value) {
            if (key == 'N')
                NrTyp = ReadNumber(value);
        });
    }
}

QByteArray THeaderRefsData::ToString() const
{
    if (Typ < 0)
        return QByteArray();
    QByteArray out = QByteArray::number(Typ);
    if (Typ == 5)
        AppendField(out, 'N', QByteArray::number(NrTyp));
    if (Typ == 9)
        AppendField(out, 'R', Ref);
    if (Typ == 6 || Typ == 9) {
        AppendField(out, 'T', QByteArray::number(NrTyp));
        if (WithLineNumbers)
            AppendField(out, 'L');
        if (WithFormat)
            AppendField(out, 'F');
        if (Hierarchy)
            AppendField(out, 'H');
        if (ToLast) {
            AppendField(out, 'E');
            AppendField(out, '=', PrimaryTo);
            if (Typ == 6) {
                AppendField(out, '-', SecondaryTo);
                AppendField(out, 'S', LineSep);
            }
        }
    }
    // The last field needs no "|", because reading also stops at the end of the text.
    if (out.endsWith('|'))
        out.chop(1);
    return out;
}
