/*
 * Checks the inside of a start tag, an element name with its attributes, and rebuilds it in one
 * uniform form. ParseTeiRawTag walks the text once from left to right and gives up at the first
 * thing it cannot accept. Values are stored with their references resolved, and the name checks
 * here are shared with callers through IsTeiNCName and TeiNCName.
 */
#include "convert/tei/TeiRawTag.h"

#include "core/files/XmlNames.h"

#include <QSet>
#include <QString>

namespace {

bool IsRawNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsRawNameChar(QChar c)
{
    return IsRawNameStart(c) || c.isDigit() || c.isMark() || c == u'-' || c == u'.' || c == QChar(0xB7);
}

bool IsRawXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

bool IsRawSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The character of the reference that starts at value[i] ("&" ... ";");
// 0 when it is none this writer may pass on.
char32_t RawReference(const QString& value, qsizetype i, qsizetype& end)
{
    // Without a closing semicolon the "&" stands alone, and the result 0 makes the caller refuse
    // the value.
    end = value.indexOf(u';', i);
    if (end < 0)
        return 0;
    const QString body = value.mid(i + 1, end - i - 1);
    if (body == u"amp") return u'&';
    if (body == u"lt") return u'<';
    if (body == u"gt") return u'>';
    if (body == u"quot") return u'"';
    if (body == u"apos") return u'\'';
    if (!body.startsWith(u'#') || body.size() < 2)
        return 0;
    bool ok = false;
    // Hexadecimal and decimal forms both work: "#x41" and "#65" each give "A". A number too large
    // for the type clears ok and is refused.
    const uint code = body.startsWith(u"#x") ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
    return ok && IsRawXmlChar(code) ? char32_t(code) : 0;
}

// The value with its references resolved; false when it holds "<", a
// lone "&" or a character XML cannot hold.
bool UnescapeRawValue(const QString& value, QString& out)
{
    out.clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Only a literal "<" is refused; "&lt;" is accepted and becomes "<" in the result.
        if (c == u'<')
            return false;
        if (c == u'&') {
            qsizetype end = 0;
            const char32_t code = RawReference(value, i, end);
            if (code == 0)
                return false;
            out += QString::fromUcs4(&code, 1);
            // Stops on the semicolon, which the loop's own step then passes: "a &amp; b" becomes
            // "a & b".
            i = end;
            continue;
        }
        out += c;
    }
    // Qt puts U+FFFD in place of broken UTF-8 or a lone surrogate, so a value that holds it counts
    // as damaged and is refused.
    for (const char32_t code : out.toUcs4())
        if (!IsRawXmlChar(code) || code == 0xFFFD)
            return false;
    return true;
}

bool IsRawAttributeName(const QString& name)
{
    // "xml:" is the only prefix allowed. As IsTeiNCName takes no colon, "xmlns:a" fails along with
    // plain "xmlns", and the tag cannot declare a namespace.
    if (name.startsWith(u"xml:"))
        return IsTeiNCName(name.mid(4));
    return IsTeiNCName(name) && name != u"xmlns";
}

}  // namespace

QByteArray TeiNCName(const QString& s)
{
    // An NCName may not hold a colon, so each one becomes an underscore.
    return MakeXMLName(s).replace(':', '_');
}

bool IsTeiNCName(const QString& s)
{
    if (s.isEmpty() || !IsRawNameStart(s[0]))
        return false;
    // Works on UTF-16 units, so a letter beyond U+FFFF, stored as two surrogates, is not accepted.
    for (const QChar c : s)
        if (!IsRawNameChar(c))
            return false;
    return true;
}

bool ParseTeiRawTag(const QByteArray& Text, QByteArray& Element, QByteArray& Name)
{
    const QString text = QString::fromUtf8(Text).trimmed();
    qsizetype k = 0;
    while (k < text.size() && !IsRawSpace(text[k]))
        ++k;
    const QString name = text.left(k);
    if (!IsTeiNCName(name))
        return false;
    QString element = name;
    QSet<QString> seen;
    while (k < text.size()) {
        if (!IsRawSpace(text[k]))
            return false;  // attributes are separated by white space
        while (k < text.size() && IsRawSpace(text[k]))
            ++k;
        if (k == text.size())
            break;
        const qsizetype nameStart = k;
        while (k < text.size() && !IsRawSpace(text[k]) && text[k] != u'=')
            ++k;
        const QString attribute = text.mid(nameStart, k - nameStart);
        // XML forbids the same attribute twice in one tag, so a repeat fails the whole text.
        if (!IsRawAttributeName(attribute) || seen.contains(attribute))
            return false;
        seen.insert(attribute);
        while (k < text.size() && IsRawSpace(text[k]))
            ++k;
        if (k == text.size() || text[k] != u'=')
            return false;
        ++k;
        // White space around "=" is allowed but not kept: n = '5' comes out as n="5".
        while (k < text.size() && IsRawSpace(text[k]))
            ++k;
        if (k == text.size() || (text[k] != u'"' && text[k] != u'\''))
            return false;
        const QChar quote = text[k];
        const qsizetype close = text.indexOf(quote, k + 1);
        if (close < 0)
            return false;
        QString value;
        if (!UnescapeRawValue(text.mid(k + 1, close - k - 1), value))
            return false;
        // Checked on the resolved value, since an id written with references must still be a valid
        // name.
        if (attribute == u"xml:id" && !IsTeiNCName(value))
            return false;
        k = close + 1;
        // The writer finds a value's end by its quote: one kind must be free.
        const bool hasDouble = value.contains(u'"');
        if (hasDouble && value.contains(u'\''))
            return false;
        const QChar delimiter = hasDouble ? u'\'' : u'"';
        element += u' ' + attribute + u'=' + delimiter + value + delimiter;
    }
    // Both results are set only here, so a failed parse leaves the caller's values as they were.
    Element = element.toUtf8();
    Name = name.toUtf8();
    return true;
}
