#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Compressed bytes for an inflater: fills up to `count` bytes of `buffer`
// and returns how many it gave; 0 when there are no more.
using TByteSource = std::function<size_t(uint8_t* buffer, size_t count)>;
// Inflated bytes, handed on in blocks of at most 64 KiB; may throw to stop.
using TByteSink = std::function<void(const uint8_t* bytes, size_t count)>;

// Inflates one raw Deflate64 stream (zip method 9) from `source` into `sink`
// up to the end of its final block; input after that block is never asked
// for beyond the read that held it. Deflate64 is deflate with a 64 KiB
// window, the length code 285 taking 16 extra bits (lengths 3..65538) and
// the distance codes 30 and 31 (distances up to 65536).
//
// Raises EDamagedData for a malformed stream, one cut short, or output
// beyond the inflate limits of core/files/FileCompression.h.
void InflateDeflate64(const TByteSource& source, const TByteSink& sink);
