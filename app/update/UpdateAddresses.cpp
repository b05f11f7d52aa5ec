/*
 * Builds the update addresses from one site, read from the settings anew at each call. A site that
 * IsAcceptedUpdateSite refuses, an empty setting included, is replaced by the default before a
 * path is added.
 */
#include "app/update/UpdateAddresses.h"

#include "core/files/TQRXIniFile.h"

#include <QHostAddress>
#include <QUrl>

namespace update_addresses_detail {

constexpr const char* DefaultSite = "https://www.lectiora.org/";
constexpr const char* DateRequestPath = "gettime.php?fn=update/qrx32_10u.exe";
constexpr const char* InstallerPath = "update/qrx32_10u.exe";

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace update_addresses_detail

bool IsAcceptedUpdateSite(const QString& site)
{
    const QUrl url(site, QUrl::StrictMode);
    // A query or fragment would swallow the path appended later, so such a site is refused.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https")
           || (scheme == QLatin1String("http") && update_addresses_detail::IsLoopbackHost(url.host()));
}

QString UpdateSite()
{
    QString site = Settings().ReadString(QStringLiteral("Update"), QStringLiteral("Address"), QString()).trimmed();
    if (!IsAcceptedUpdateSite(site))
        return QLatin1String(update_addresses_detail::DefaultSite);
    // The fixed paths have no leading slash, so a site ending in "/qrx" must become "/qrx/" first.
    if (!site.endsWith(u'/'))
        site += u'/';
    return site;
}

QString UpdateDateRequestUrl()
{
    return UpdateSite() + QLatin1String(update_addresses_detail::DateRequestPath);
}

QString UpdateInstallerUrl()
{
    return UpdateSite() + QLatin1String(update_addresses_detail::InstallerPath);
}
