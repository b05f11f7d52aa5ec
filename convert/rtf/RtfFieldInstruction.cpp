/*
 * Splits a field instruction into its name and the rest, and reads arguments and switches from the
 * rest on demand. The constructor reduces each run of white space to one space, which is why the
 * helpers test for ' ' alone, and FRest marks where the searches begin.
 */
#include "convert/rtf/RtfFieldInstruction.h"

namespace {

qsizetype RtfSkipBlanks(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

// A value at i: quoted with its quotes, else up to the next space.
QByteArray RtfValueAt(const QByteArray& s, qsizetype i)
{
    i = RtfSkipBlanks(s, i);
    if (i >= s.size())
        return QByteArray();
    // Without a closing quote the value runs to the end and keeps its opening quote; Unquoted can
    // remove that.
    if (s[i] == '"') {
        const qsizetype end = s.indexOf('"', i + 1);
        return end < 0 ? s.mid(i) : s.mid(i, end - i + 1);
    }
    const qsizetype end = s.indexOf(' ', i);
    return end < 0 ? s.mid(i) : s.mid(i, end - i);
}

}  // namespace

TRtfFieldInstruction::TRtfFieldInstruction(const QByteArray& collected) : FText(collected.simplified())
{
    // For "SYMBOL 65" the name is "SYMBOL" and FRest is 6. A lone name puts FRest at the end, so
    // later searches find nothing.
    const qsizetype space = FText.indexOf(' ');
    FName = space < 0 ? FText : FText.left(space);
    FRest = space < 0 ? FText.size() : space;
}

QByteArray TRtfFieldInstruction::Argument() const
{
    return RtfValueAt(FText, FRest);
}

std::optional<QByteArray> TRtfFieldInstruction::Switch(char c) const
{
    const QByteArray key = QByteArray("^/") + c;
    qsizetype at = FText.indexOf(key, FRest);
    // A switch is a word of its own: "^/f", not the start of "^/fx".
    while (at >= 0 && at + 3 < FText.size() && FText[at + 3] != ' ' && FText[at + 3] != '"')
        at = FText.indexOf(key, at + 1);
    if (at < 0)
        return std::nullopt;
    // A switch at the very end gives an empty value, distinct from nullopt for an absent one.
    return RtfValueAt(FText, at + 3);
}

std::optional<QByteArray> TRtfFieldInstruction::QuotedArgument() const
{
    const qsizetype start = RtfSkipBlanks(FText, FRest);
    // Only a quoted value directly after the name counts; it is returned without its quotes.
    if (start >= FText.size() || FText[start] != '"')
        return std::nullopt;
    const qsizetype end = FText.indexOf('"', start + 1);
    if (end < 0)
        return std::nullopt;
    return FText.mid(start + 1, end - start - 1);
}

std::optional<char32_t> TRtfFieldInstruction::SymbolCode(QByteArrayView word)
{
    bool ok = false;
    if (word.startsWith("0x") || word.startsWith("0X")) {
        const uint32_t code = word.sliced(2).toUInt(&ok, 16);
        // Surrogates are no characters of their own and are refused, like values beyond U+10FFFF.
        if (!ok || word.size() <= 2 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        return char32_t(code);
    }
    // Checked by hand because toUInt would also accept a plus sign. An empty word passes the loop
    // and fails in toUInt.
    for (const char ch : word)
        if (ch < '0' || ch > '9')
            return std::nullopt;
    const uint32_t code = word.toUInt(&ok, 10);
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    // Decimal codes below 33 are raised to it: "32" gives 33, while "0x20" stays 0x20.
    return char32_t(code <= 33 ? 33 : code);
}

QByteArray TRtfFieldInstruction::Unquoted(const QByteArray& value)
{
    // The size test keeps a single quote from serving as both ends; it falls to the next case and
    // gives an empty value.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return value.mid(1, value.size() - 2);
    if (value.startsWith('"'))
        return value.mid(1);
    return value;
}
