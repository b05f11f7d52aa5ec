/*
 * Checks by pattern whether a text is a web or mail address, and combines these checks with Qt's
 * strict URL parsing to decide what may be opened.
 */
#include "editor/links/HyperlinkAddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace HyperlinkAddress {

bool IsWebAddress(const QString& S)
{
    static const QRegularExpression web(QStringLiteral("\\A(?:(https?|ftp)://[^\\s/$.?#].[^\\s]*)\\z"));
    return web.match(S).hasMatch();
}

bool IsEmailAddress(const QString& S)
{
    static const QRegularExpression mail(QStringLiteral("\\A(?:.{1,}@.{2,}\\..{2,})\\z"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return mail.match(S).hasMatch();
}

bool MayOpen(const QString& Address)
{
    const QUrl url(Address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return Address.startsWith(QLatin1String("mailto:")) && IsEmailAddress(Address.mid(7));
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))
        return false;
    return !url.host().isEmpty() && IsWebAddress(Address);
}

}  // namespace HyperlinkAddress
