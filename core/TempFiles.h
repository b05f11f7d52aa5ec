#pragma once

#include <QString>

// The one namer of the system's temporary files: "QRX" + hex + ".TMP",
// created empty with O_EXCL so no two owners ever share a name. Owners delete
// their files.
QString GetTempFolder();
QString NewTempFileNameIn(const QString& folder);
QString NewTempFileName();
