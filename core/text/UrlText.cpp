/*
 * Percent-encodes text for URLs and turns local file URLs back into paths; the two are not
 * inverses, since encoding writes a space as "+" while decoding undoes only "%XX" and leaves a "+"
 * alone.
 */
#include "core/text/UrlText.h"

#include <QUrl>

namespace {

bool IsDriveStart(const QString& path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80;
}

}  // namespace

bool IsUrlUnreserved(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '!': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': case '~':
        return true;
    default:
        return false;
    }
}

QString UrlEncode(const QString& s)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char byte : s.toUtf8()) {
        const auto b = uint8_t(byte);
        if (b < 0x80 && IsUrlUnreserved(QChar(b)))
            encoded += QChar(b);
        else if (b == ' ')
            encoded += u'+';
        else {
            // The high half of the byte comes first: "é" is C3 A9 in UTF-8 and gives "%C3%A9".
            encoded += u'%';
            encoded += QLatin1Char(hex[b >> 4]);
            encoded += QLatin1Char(hex[b & 15]);
        }
    }
    return encoded;
}

QString FileUrlToPath(const QString& s)
{
    const QString prefix = QStringLiteral("file:///");
    if (!s.startsWith(prefix))
        return s;
    const QString path = QUrl::fromPercentEncoding(s.mid(prefix.size()).toUtf8());
    // A drive path is a Windows path; anything else is rooted here, where
    // the third slash is the root itself.
    if (IsDriveStart(path))
        return QString(path).replace(u'/', u'\\');
    return u'/' + path;
}
