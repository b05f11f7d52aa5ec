#pragma once

#include <QString>
#include <cstdint>

// A font as the platform's font objects describe it, free of any GUI type:
// the layers that draw turn it into their own font. Size 0 means "left to
// the device" (a logical font carries no size here).
struct TFontDescription {
    QString Name;
    int32_t Size = 0;       // points
    int32_t Weight = 400;   // 400 normal, 700 bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t Charset = 0;    // Windows character set
    uint32_t Color = 0;     // Windows colour value
};
