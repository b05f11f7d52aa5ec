/*
 * Turns template names and IDs into text keys and back. Key joins the prefix, the encoded name and
 * the ID; Parse splits such a text again and has the name decoded. The two directions depend on
 * each other: Parse can cut at the first colon and the first comma only because EncodeName leaves
 * neither of them bare in a name.
 */
#include "document/format/templates/TemplateKeys.h"

#include "core/markup/MarkupEscapes.h"

namespace {

bool NeedsEscape(char16_t c)
{
    return c < 0x20 || c == 0x7F || QStringView(u":,=\\{}^|@").contains(QChar(c));
}

int32_t HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "^" + hex digits + ";" at text[i]: its value and length, else -1.
int32_t HexEscapeAt(QByteArrayView text, qsizetype i, qsizetype& length)
{
    qsizetype j = i + 1;
    int32_t value = 0;
    while (j < text.size() && j - i <= 6 && HexValue(text[j]) >= 0)
        value = value * 16 + HexValue(text[j++]);
    // Two to six digits count, j - i being one more than their number. "^2C;" stops at j - i = 3
    // and gives value 44 and length 4.
    if (j - i < 3 || j >= text.size() || text[j] != ';')
        return -1;
    length = j - i + 1;
    return value;
}

// The marked-up escapes older files wrote into names.
char OldEscapeAt(QByteArrayView text, qsizetype i)
{
    if (i + 1 >= text.size())
        return '\0';
    switch (text[i + 1]) {
    case '/': return '\\';
    case '[': return '{';
    case ']': return '}';
    case EscapedCaretLetter: return '^';
    default: return '\0';
    }
}

}  // namespace

namespace TemplateKeys {

QByteArray EncodeName(const QString& name)
{
    QByteArray out;
    QString run;  // plain characters, encoded together so that pairs stay whole
    for (const QChar c : name) {
        if (!NeedsEscape(c.unicode())) {
            run += c;
            continue;
        }
        out += run.toUtf8();
        run.clear();
        // Padded to two digits because HexEscapeAt accepts no fewer: U+0002 becomes "^02;".
        out += '^' + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(2, '0') + ';';
    }
    return out + run.toUtf8();
}

QString DecodeName(QByteArrayView text)
{
    // Collected as bytes and converted once at the end, so multi-byte characters copied byte by
    // byte come out whole.
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '^') {
            bytes += text[i];
            continue;
        }
        qsizetype length = 0;
        if (const int32_t value = HexEscapeAt(text, i, length); value >= 0) {
            bytes += QString(QChar(char16_t(value))).toUtf8();
            i += length - 1;
        } else if (const char old = OldEscapeAt(text, i); old != '\0') {
            bytes += old;
            ++i;
        } else {
            bytes += '^';
        }
    }
    return QString::fromUtf8(bytes);
}

QByteArray Key(const QByteArray& prefix, const QString& name, int32_t id)
{
    return prefix + ':' + EncodeName(name) + ',' + QByteArray::number(id);
}

bool Parse(QByteArrayView afterPrefix, QString& name, int32_t& id)
{
    // Whatever stands before the colon, such as a position, is skipped: "3:A^2C;B,7" gives the
    // name "A,B" and the ID 7.
    const qsizetype colon = afterPrefix.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArrayView rest = afterPrefix.sliced(colon + 1);
    const qsizetype comma = rest.indexOf(',');
    if (comma < 0)
        return false;
    bool ok = false;
    // A failed conversion has already set id to 0, while name is still untouched.
    id = rest.sliced(comma + 1).toByteArray().toInt(&ok);
    if (!ok)
        return false;
    name = DecodeName(rest.first(comma));
    return true;
}

}  // namespace TemplateKeys
