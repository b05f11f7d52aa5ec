/*
 * Reads the two web addresses from the settings at each call, with built-in defaults, and opens an
 * address with string 70 as the message for a failure.
 */
#include "app/help/WebAddresses.h"

#include "core/GeneralProcs.h"
#include "core/files/TQRXIniFile.h"

namespace {

constexpr int32_t NoInternetText = 70;
const QString SHelp = QStringLiteral("Help");

}  // namespace

QString HomepageAddress()
{
    return Settings().ReadString(SHelp, QStringLiteral("Homepage"), QStringLiteral("https://www.lectiora.org/"));
}

QString ForumAddress()
{
    return Settings().ReadString(SHelp, QStringLiteral("Forum"), QStringLiteral("https://www.lectiora.org/forum/"));
}

void OpenWebAddress(const QString& address)
{
    OpenURL(address, NoInternetText);
}
