#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text as the old platform read and wrote it in the system's code
// page. The code page is the "legacy code page" preference of the running
// program (an ICU converter name), Windows-1252 unless set otherwise; each
// application context starts with the default. Characters the code page
// cannot hold are written as "?", as the old platform wrote them.
QByteArray LegacyCodePage();
void SetLegacyCodePage(const QByteArray& converterName);

QByteArray ToLegacyCodePage(const QString& text);
QString FromLegacyCodePage(const QByteArray& bytes);

// The OEM code page older DOS programs wrote their files in (an ICU
// converter name, "ibm-437" unless set otherwise), a preference beside the
// legacy one.
QByteArray OemCodePage();
void SetOemCodePage(const QByteArray& converterName);
QString FromOemCodePage(const QByteArray& bytes);
