/*
 * Builds, reads and edits XML tags as plain strings, without a parser. Names and values go in as
 * given; escaping is a separate step through XmlEscape. GetXmlAttr depends on the exact form
 * XmlAttr writes, with a leading space and double quotes.
 */
#include "core/XmlText.h"

namespace {

bool IsDroppedControl(char16_t c)
{
    if (c < 32)
        return c != '\t' && c != '\n' && c != '\f' && c != '\r';
    return c >= 127 && c <= 159;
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
    // Unlike XmlAttr, an empty value drops the whole attribute.
    if (name.isEmpty() || value.isEmpty())
        return QByteArray();
    return ' ' + name + "=\"" + value + '"';
}

QString GetXmlAttr(const QString& tag, const QString& name)
{
    // The leading space keeps a search for id from matching inside uid.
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
        const qsizetype start = found + 1;
        const qsizetype space = tag.indexOf(u' ', start);
        // The space before the attribute stays and the one after it goes: setting a to 3 in '
        // a="1" b="2"' gives ' b="2" a="3"', so a changed attribute moves to the end.
        tag.remove(start, space < 0 ? tag.size() - start : space - start + 1);
    }
    tag += XmlAttr(name, value);
}

QString XmlEscape(const QString& s)
{
    QString escaped;
    escaped.reserve(s.size());
    // A single pass over the input, so the ampersands of entities just written are not escaped
    // again.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        default:
            if (!IsDroppedControl(c.unicode()))
                escaped += c;
        }
    }
    return escaped;
}
