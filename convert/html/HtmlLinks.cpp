/*
 * Builds the anchor names, file names and link targets that tie the exported pages together, as
 * plain functions of their arguments.
 */
#include "convert/html/HtmlLinks.h"

#include <QFileInfo>
#include <QUrl>

namespace {

bool IsAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

QByteArray LineAnchor(const QByteArray& Label)
{
    QByteArray anchor = "line";
    // "_" is itself written as "_5F", so two different labels cannot yield one anchor.
    for (const char c : Label) {
        if (IsAsciiAlnum(c))
            anchor += c;
        else
            anchor += '_' + QByteArray::number(uint8_t(c), 16).toUpper().rightJustified(2, '0');
    }
    return anchor;
}

QByteArray WordAnchor(int32_t Word)
{
    return "fn" + QByteArray::number(Word);
}

QString CompanionPage(const QString& MainPage, const QString& Role)
{
    // completeBaseName cuts only the last extension: "a.b.htm" gives "a.b_na.htm".
    return QFileInfo(MainPage).completeBaseName() + u'_' + Role + QStringLiteral(".htm");
}

QByteArray FileHref(const QString& FileName)
{
    return QUrl::toPercentEncoding(FileName);
}
