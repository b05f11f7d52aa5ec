#include "document/text/store/TextCodec.h"

#include "core/text/Utf8.h"

namespace TextCodec {

// The shared decoder reads a byte that cannot start a sequence as "?"; a
// character of the stored text is either well-formed or U+FFFD.
char32_t DecodeUtf8(const uint8_t* bytes, int32_t available)
{
    if (available <= 0)
        return 0;
    const auto* p = reinterpret_cast<const char*>(bytes);
    const TUtf8Char decoded = DecodeUtf8Char(p, p + available);
    if (bytes[0] >= 0x80 && decoded.Cp == '?')
        return ReplacementChar;
    return decoded.Cp;
}

}  // namespace TextCodec
