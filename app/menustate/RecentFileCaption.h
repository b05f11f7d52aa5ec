#pragma once

#include <QString>
#include <cstdint>

// The caption of recent-file item n (1 to 10): "&1 - " to "&0 - ", then the
// path relative to the documents folder (whole when no folder is known),
// every "&" doubled so that it shows as itself.
QString RecentFileCaption(int32_t n, const QString& path, const QString& documentsFolder);
