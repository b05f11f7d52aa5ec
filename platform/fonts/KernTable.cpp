#include "platform/fonts/KernTable.h"

#include <map>
#include <utility>

namespace {

// More subtables than any real font has; a header claiming more is damaged.
constexpr uint32_t MaxSubtables = 64;

class TReader {
public:
    explicit TReader(const QByteArray& bytes) : FBytes(bytes) {}
    bool Has(int64_t offset, int64_t count) const
    {
        return offset >= 0 && count >= 0 && offset + count <= FBytes.size();
    }
    uint16_t U16(int64_t offset) const
    {
        return uint16_t((uint8_t(FBytes.at(qsizetype(offset))) << 8) | uint8_t(FBytes.at(qsizetype(offset + 1))));
    }
    uint32_t U32(int64_t offset) const { return (uint32_t(U16(offset)) << 16) | U16(offset + 2); }
    int64_t Size() const { return FBytes.size(); }

private:
    const QByteArray& FBytes;
};

using TPairMap = std::map<std::pair<uint16_t, uint16_t>, int32_t>;

// Format 0 at offset: nPairs, three search fields, then 6-byte pairs. The
// pair count is trusted only as far as the table's bytes reach: the 16-bit
// subtable length overflows in large tables, so it is not used.
void ReadFormat0(const TReader& in, int64_t offset, bool override, TPairMap& pairs)
{
    if (!in.Has(offset, 8))
        return;
    const uint32_t count = in.U16(offset);
    int64_t at = offset + 8;
    for (uint32_t i = 0; i < count && in.Has(at, 6); ++i, at += 6) {
        const auto key = std::make_pair(in.U16(at), in.U16(at + 2));
        const int32_t amount = int16_t(in.U16(at + 4));
        if (override)
            pairs[key] = amount;
        else
            pairs[key] += amount;
    }
}

void ReadShortHeader(const TReader& in, TPairMap& pairs)
{
    const uint32_t tables = in.U16(2);
    int64_t at = 4;
    for (uint32_t t = 0; t < tables && t < MaxSubtables && in.Has(at, 6); ++t) {
        const uint16_t length = in.U16(at + 2);
        const uint16_t coverage = in.U16(at + 4);
        const bool horizontal = coverage & 0x1, minimum = coverage & 0x2, cross = coverage & 0x4;
        const bool format0 = (coverage >> 8) == 0;
        if (format0 && horizontal && !minimum && !cross)
            ReadFormat0(in, at + 6, coverage & 0x8, pairs);
        // The 16-bit length wraps for format-0 subtables of more than 10920
        // pairs; their true length follows from the pair count.
        const int64_t step = format0 && in.Has(at + 6, 2) ? 14 + 6 * int64_t(in.U16(at + 6)) : length;
        if (step < 6)
            break;
        at += step;
    }
}

void ReadLongHeader(const TReader& in, TPairMap& pairs)
{
    if (!in.Has(0, 8))
        return;
    const uint32_t tables = in.U32(4);
    int64_t at = 8;
    for (uint32_t t = 0; t < tables && t < MaxSubtables && in.Has(at, 8); ++t) {
        const uint32_t length = in.U32(at);
        const uint16_t coverage = in.U16(at + 4);
        const bool vertical = coverage & 0x8000, cross = coverage & 0x4000, variation = coverage & 0x2000;
        if ((coverage & 0xFF) == 0 && !vertical && !cross && !variation)
            ReadFormat0(in, at + 8, false, pairs);
        if (length < 8)
            break;
        at += length;
    }
}

}  // namespace

std::vector<TGlyphKernPair> ReadKernTable(const QByteArray& table)
{
    const TReader in(table);
    TPairMap pairs;
    if (in.Has(0, 4)) {
        if (in.U16(0) == 0)
            ReadShortHeader(in, pairs);
        else if (in.U32(0) == 0x00010000)
            ReadLongHeader(in, pairs);
    }
    std::vector<TGlyphKernPair> result;
    result.reserve(pairs.size());
    for (const auto& [glyphs, amount] : pairs)
        if (amount != 0)
            result.push_back({glyphs.first, glyphs.second, amount});
    return result;
}
