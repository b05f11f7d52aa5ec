/*
 * Reads the parameters of areas in a part and sorts area letters into classes. ParamsEnd finds the
 * backslash that ends the parameters, and both GetParams overloads cut out the bytes between the
 * letter and it. SplitParams must run before ParamValueText, because it needs the escapes intact
 * to tell separators from content.
 */
#include "document/text/markup/PartMarkup.h"

#include "document/text/store/TFile.h"

#include <algorithm>

void LeererText(TFile& text)
{
    text.Append(PartMarkup::EmptyPart, 6);
}

bool IsAtomicArea(uint8_t letter)
{
    switch (letter) {
    case ' ': case 'L': case 'N': case 'R': case 'T': case 'V': case 'W':
        return true;
    default:
        return false;
    }
}

bool IsTransparentArea(uint8_t letter)
{
    switch (letter) {
    case 'C': case 'E': case 'F': case 'I': case 'O': case 'Q':
        return true;
    default:
        return false;
    }
}

// Byte by byte: parameters are short, and the store serves neighbouring
// bytes from its read window.
int32_t ParamsEnd(TFile& text, int32_t first)
{
    for (int32_t p = std::max(first, 0); p < text.PosLast(); ++p) {
        const uint8_t b = text.GetChar(p);
        if (b == '\\')
            return p;
        if (b == '{' || b == '}')
            return -1;
    }
    return -1;
}

bool GetParams(TFile& text, int32_t A, char C, QByteArray& params)
{
    if (A < 0 || text.GetChar(A) != uint8_t(C))
        return false;
    const int32_t end = ParamsEnd(text, A + 1);
    if (end < 0)
        return false;
    // Empty parameters still count as success, unlike a wrong letter or a missing end.
    params = end > A + 1 ? text.GetAnsiString(A + 1, end - 1) : QByteArray();
    return true;
}

QByteArray GetParams(TFile& text, int32_t A)
{
    if (A < 1 || text.GetChar(A - 1) != '{')
        return {};
    const int32_t end = ParamsEnd(text, A + 1);
    // Covers both a missing end, -1, and empty parameters.
    if (end <= A + 1)
        return {};
    return text.GetAnsiString(A + 1, end - 1);
}

QList<QByteArray> SplitParams(const QByteArray& params)
{
    QList<QByteArray> items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i] == '^') {
            // Skips the escaped byte, so an escaped separator does not split; the escape stays in
            // the item.
            ++i;
        } else if (params[i] == PartMarkup::ParamSeparator) {
            items.append(params.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last item has no separator after it, so empty parameters give one empty item.
    items.append(params.mid(start));
    return items;
}

QByteArray ParamValueText(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '^' && i + 1 < value.size()) {
            // "a^'b" becomes "a|b", while other escapes keep both bytes.
            out += value[i + 1] == '\'' ? QByteArray("|") : value.mid(i, 2);
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}
