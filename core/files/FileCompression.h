#pragma once

#include "platform/Errors.h"

#include <QString>
#include <cstdint>

// Compressed data that cannot be inflated: no zlib stream, a stream cut
// short, or one that inflates beyond the caps below. The file it came from
// is damaged.
class EDamagedData : public EQrxError {
public:
    explicit EDamagedData(const std::string& what) : EQrxError(what) {}
};

// Caps on inflated output, one place for every reader of deflated data
// (object data, zip entries), so that a small crafted document cannot fill
// the disk. Deflate reaches about 1032:1 at best; real embedded data
// (pictures, object storage) stays far below the ratio cap, and below the
// ratio floor a blank bitmap may pack as tightly as it likes.
namespace InflateLimits {
constexpr int64_t MaxOutputBytes = int64_t(1) << 30;  // 1 GiB from one stream
constexpr int64_t RatioFloorBytes = int64_t(64) << 20;  // 64 MiB: any ratio below this
constexpr int64_t MaxRatio = 200;                     // output per input byte beyond the floor
}  // namespace InflateLimits

// Whether `outputBytes` inflated from `inputBytes` read is still plausible.
bool IsWithinInflateLimits(int64_t inputBytes, int64_t outputBytes);

// Compresses the whole file `sourceFileName` into `fileName` (created or
// emptied) as one zlib stream (header and checksum) at level 9. Failed
// reads and writes raise EFileError.
void CompressFileToFile(const QString& sourceFileName, const QString& fileName);

// Inflates the zlib stream that `fileName` begins with into `destFileName`
// (created or emptied); bytes after the end of the stream are ignored.
// Raises EDamagedData for a bad, cut or oversized stream, EFileError for
// failed reads and writes. The caller removes `destFileName` on failure.
void DecompressFileToFile(const QString& fileName, const QString& destFileName);
