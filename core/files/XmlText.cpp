/*
 * Builds, searches and escapes XML tag text with plain string operations; no parser is involved.
 * The tag and attribute builders join their arguments unchanged, so a raw double quote in a value
 * would end the attribute early. Escaping takes two routes that share AppendMarkupEntity:
 * XmlEscape drops unwanted controls, while XmlEscapeText and XmlEscapeAttribute run
 * EscapeWellFormed, which puts U+FFFD in their place.
 */
#include "core/files/XmlText.h"

namespace {

bool IsDroppedControl(char16_t c)
{
    if (c < 32)
        return c != '\t' && c != '\n' && c != '\f' && c != '\r';
    return c >= 127 && c <= 159;
}

// "&", "<" and ">" as their entities; false for any other character.
bool AppendMarkupEntity(QString& out, char16_t c)
{
    switch (c) {
    case u'&': out += QStringLiteral("&amp;"); return true;
    case u'<': out += QStringLiteral("&lt;"); return true;
    case u'>': out += QStringLiteral("&gt;"); return true;
    default: return false;
    }
}

// Characters XML 1.0 cannot hold, not even as a character reference.
bool IsForbiddenInXml(char16_t c)
{
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    // EscapeWellFormed copies proper surrogate pairs before it asks here, so a surrogate that
    // arrives is a lone one.
    return QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF;
}

// In attribute values only: the quote that delimits them and the white-space
// controls a parser would normalise to spaces.
bool AppendAttributeReference(QString& out, char16_t c)
{
    switch (c) {
    case u'"': out += QStringLiteral("&quot;"); return true;
    case u'\t': out += QStringLiteral("&#9;"); return true;
    case u'\n': out += QStringLiteral("&#10;"); return true;
    case u'\r': out += QStringLiteral("&#13;"); return true;
    default: return false;
    }
}

QString EscapeWellFormed(QStringView s, bool attribute)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype k = 0; k < s.size(); ++k) {
        char16_t c = s[k].unicode();
        // Pairs must be taken whole before the check below, which would turn each half into
        // U+FFFD. The bounds test lets a high surrogate at the very end fall through to that
        // check.
        if (QChar::isHighSurrogate(c) && k + 1 < s.size() && s[k + 1].isLowSurrogate()) {
            out.append(s[k]).append(s[k + 1]);
            ++k;
            continue;
        }
        if (IsForbiddenInXml(c))
            c = 0xFFFD;
        // One pass over the input means the "&" of an entity just written is never escaped again.
        if (AppendMarkupEntity(out, c) || (attribute && AppendAttributeReference(out, c)))
            continue;
        out.append(QChar(c));
    }
    return out;
}

}  // namespace

QString XmlOpenTag(const QString& name)
{
    return u'<' + name + u'>';
}

QString XmlCloseTag(const QString& name)
{
    return QStringLiteral("</") + name + u'>';
}

QString XmlEmptyTag(const QString& name)
{
    return u'<' + name + QStringLiteral(" />");
}

QByteArray XmlEmptyTagA(const QByteArray& name)
{
    return '<' + name + " />";
}

QString XmlAttr(const QString& name, const QString& value)
{
    return u' ' + name + QStringLiteral("=\"") + value + u'"';
}

QByteArray XmlAttrA(const QByteArray& name, const QByteArray& value)
{
    // An attribute without a value vanishes entirely, unlike in XmlAttr, which writes empty
    // quotes.
    if (name.isEmpty() || value.isEmpty())
        return QByteArray();
    return ' ' + name + "=\"" + value + '"';
}

QString GetXmlAttr(const QString& tag, const QString& name)
{
    // The leading space keeps a longer name from matching: a search for id passes over uid="7".
    // The value comes back as it stands in the tag, entities included.
    const QString key = u' ' + name + QStringLiteral("=\"");
    const qsizetype found = tag.indexOf(key);
    if (found < 0)
        return QString();
    const qsizetype start = found + key.size();
    const qsizetype end = tag.indexOf(u'"', start);
    return tag.mid(start, end < 0 ? -1 : end - start);
}

void SetXmlAttr(QString& tag, const QString& name, const QString& value)
{
    const qsizetype found = tag.indexOf(u' ' + name + u'=');
    if (found >= 0) {
        // The space before the name stays and the one after the value goes: setting x to 3 in a
        // x="1" y="2" gives a y="2" x="3". The new attribute lands at the very end, so tag must
        // not yet have its closing bracket.
        const qsizetype start = found + 1;
        const qsizetype space = tag.indexOf(u' ', start);
        tag.remove(start, space < 0 ? tag.size() - start : space - start + 1);
    }
    tag += XmlAttr(name, value);
}

QString XmlEscape(const QString& s)
{
    QString escaped;
    escaped.reserve(s.size());
    for (const QChar c : s) {
        if (!AppendMarkupEntity(escaped, c.unicode()) && !IsDroppedControl(c.unicode()))
            escaped += c;
    }
    return escaped;
}

QString XmlEscapeText(QStringView s)
{
    return EscapeWellFormed(s, false);
}

QString XmlEscapeAttribute(QStringView s)
{
    return EscapeWellFormed(s, true);
}
