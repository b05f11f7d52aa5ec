#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// A text value of the format's settings: marked-up text with "|" escaped,
// decoded and adapted to the current version from the format version it
// was written in. The value ends at its first NUL byte.
QString GetStringArgument(uint32_t version, QByteArrayView p);
