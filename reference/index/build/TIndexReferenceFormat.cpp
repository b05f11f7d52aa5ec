/*
 * Spells page, chapter and line references for an index: single values, ranges with the shared
 * part left out, and references built from a typed pattern. Custom walks the pattern and asks
 * Placeholder for the bracketed names it finds; Placeholder passes pairs to Range and single lines
 * to Number. An empty result means there is nothing to show, and Custom then leaves the bracket as
 * it was typed.
 */
#include "reference/index/build/TIndexReferenceFormat.h"

#include "core/numbers/NumberFormatting.h"
#include "document/text/maintext/LineLabelText.h"

QString TIndexReferenceFormat::Number(int32_t n, int32_t Style)
{
    if (n < 0)
        return QString();
    return Style < 0 ? QString::number(n) : FormatNumber(n, uint8_t(Style));
}

QString TIndexReferenceFormat::Abbreviated(const QString& First, const QString& Second) const
{
    QByteArray second = Second.toUtf8();
    LineLabelText::ApplyMinDigits(First.toUtf8(), second, MinDigits);
    return QString::fromUtf8(second);
}

int32_t TIndexReferenceFormat::CommonPrefix(const QString& First, const QString& Second) const
{
    // The match is measured in UTF-8 bytes, but the result counts QString characters, since Range
    // hands it to mid: an "é" in the shared part is two bytes and one character.
    const QByteArray second = Second.toUtf8();
    const int32_t bytes = LineLabelText::BisWoGleich(First.toUtf8(), second, true, KapitelBeistrich);
    return int32_t(QString::fromUtf8(second.left(std::max(bytes, 0))).size());
}

QString TIndexReferenceFormat::Range(QString F, int32_t a, const QString& S, int32_t c, int32_t b) const
{
    // With no start the range shrinks to its end: a becomes c, and one single reference comes out.
    if (F.isEmpty()) {
        F = S;
        a = c;
    }
    QString out = F;
    if (b >= 0 && c >= 0)
        out += KapitelBeistrich + Number(a, b);
    if (F == S && b >= 0 && c == a + 1 && !Sequens.isEmpty())
        return out + Sequens;
    if (F != S) {
        const QString rest = S.mid(CommonPrefix(F, S));
        out += BisZeichen + (b < 0 ? Abbreviated(F, rest) : rest);
    }
    if (b < 0 || (F == S && c == a))
        return out;
    out += F != S ? KapitelBeistrich : BisZeichen;
    return out + Number(c, b);
}

QString TIndexReferenceFormat::Placeholder(const QString& Name, const TIndexReferenceValues& V, int32_t U) const
{
    if (Name == u"C")
        return Range(V.C1, V.CL1, V.C2, V.CL2, U);
    if (Name == u"P")
        return Range(V.P1, V.PL1, V.P2, V.PL2, U);
    if (Name == u"c")
        return Range(V.C1, V.CL1, V.C2, V.CL2, -1);
    if (Name == u"p")
        return Range(V.P1, V.PL1, V.P2, V.PL2, -1);
    if (Name == u"C1")
        return V.C1;
    if (Name == u"C2")
        return V.C2;
    if (Name == u"P1")
        return V.P1;
    if (Name == u"P2")
        return V.P2;
    if (Name == u"CL1")
        return Number(V.CL1, U);
    if (Name == u"CL2")
        return Number(V.CL2, U);
    if (Name == u"PL1")
        return Number(V.PL1, U);
    if (Name == u"PL2")
        return Number(V.PL2, U);
    if (Name == u"CL")
        return V.CL2 != V.CL1 && V.CL2 >= 0 ? Number(V.CL1, U) + BisZeichen + Number(V.CL2, U) : Number(V.CL1, U);
    return QString();
}

QString TIndexReferenceFormat::Custom(const QString& Pattern, const TIndexReferenceValues& V, int32_t U) const
{
    QString s = Pattern;
    qsizetype at = 0;
    // The last character is never an opening: nothing could close it.
    while (at < s.size() - 1) {
        if (s[at] != u'[') {
            ++at;
            continue;
        }
        qsizetype close = at + 1;
        int32_t depth = 1;
        for (; close < s.size(); ++close) {
            if (s[close] == u'[')
                ++depth;
            else if (s[close] == u']' && --depth == 0)
                break;
        }
        // Only the one unclosed bracket is stepped over, so "[a [P1]" still gets its inner
        // placeholder replaced.
        if (close >= s.size()) {
            ++at;
            continue;
        }
        const QString value = Placeholder(s.mid(at + 1, close - at - 1), V, U);
        if (value.isEmpty()) {
            at = close + 1;
            continue;
        }
        s.replace(at, close - at + 1, value);
        // Going on behind the value keeps brackets inside an inserted chapter text from being read
        // as placeholders.
        at += value.size();
    }
    return s;
}
