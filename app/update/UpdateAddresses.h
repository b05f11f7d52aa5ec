#pragma once

#include <QString>

// The addresses of the update service: the product's site, a setting
// ("Update"/"Address") with the product's own site as default, plus the
// fixed paths of the date request and of the installer. The site must be
// an HTTPS address, or plain HTTP on this machine's loopback interface
// (a local test server); any other setting is ignored for the default,
// so nobody on the way can fake an update offer.
QString UpdateSite();
QString UpdateDateRequestUrl();
QString UpdateInstallerUrl();
bool IsAcceptedUpdateSite(const QString& site);
