#pragma once

#include <cstdint>

// The strict UTF-8 reading the byte store gives its callers.
namespace TextCodec {

// The code point of the UTF-8 sequence at bytes[0], reading at most
// available bytes. Invalid, truncated or over-long sequences, stray
// continuation bytes, surrogates and values above U+10FFFF give U+FFFD;
// available <= 0 gives 0.
char32_t DecodeUtf8(const uint8_t* bytes, int32_t available);

}  // namespace TextCodec
