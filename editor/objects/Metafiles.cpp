/*
 * Reads the stated size and a baseline comment straight from the bytes of Windows metafiles. The
 * signature tests check the length before they look at a field, so the public functions run a test
 * first and then read little-endian values at fixed offsets. Data of no known kind gives an empty
 * size or 0.
 */
#include "editor/objects/Metafiles.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int32_t PlaceableBytes = 22;
constexpr int32_t HeaderWords = 9;
constexpr uint16_t EscapeFunction = 0x0626;
constexpr int32_t MathTypeWords = 11;  // size, function, escape, count, "MathType", 0, value
constexpr uint32_t EmfHeaderType = 1;
constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"

// There is no bounds check here or in the two readers below: callers make sure the bytes from at
// onwards exist.
uint16_t Word(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<uint16_t>(b.constData() + at);
}

uint32_t DWord(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}

int32_t Long(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<int32_t>(b.constData() + at);
}

bool IsPlaceable(const QByteArray& b)
{
    return b.size() >= PlaceableBytes && DWord(b, 0) == PlaceableKey;
}

bool IsEmf(const QByteArray& b)
{
    return b.size() >= 88 && DWord(b, 0) == EmfHeaderType && DWord(b, 40) == EmfSignature;
}

bool IsWmfHeader(const QByteArray& b, qsizetype at)
{
    return b.size() >= at + HeaderWords * 2 && (Word(b, at) == 1 || Word(b, at) == 2) && Word(b, at + 2) == HeaderWords;
}

}  // namespace

bool IsMetafile(const QByteArray& bytes)
{
    return IsEmf(bytes) || IsPlaceable(bytes) || IsWmfHeader(bytes, 0);
}

// Each record states its length in words; one shorter than a record
// header ends the walk, so a damaged file cannot loop.
int32_t WmfMathTypeOffset(const QByteArray& wmf)
{
    const qsizetype header = IsPlaceable(wmf) ? PlaceableBytes : 0;
    if (!IsWmfHeader(wmf, header))
        return 0;
    qsizetype at = header + HeaderWords * 2;
    while (at + 6 <= wmf.size()) {
        const uint32_t words = DWord(wmf, at);
        const uint16_t function = Word(wmf, at + 4);
        if (words < 3 || function == 0)
            return 0;
        const qsizetype bytes = qsizetype(words) * 2;
        // The record must fit into what is left; with the minimum of 11 words tested below, the
        // reads up to its byte 21 stay inside the data.
        if (bytes > wmf.size() - at)
            return 0;
        // A stored value of 32 gives 32 × 10 / 16 = 20 tenths of a point.
        if (function == EscapeFunction && words >= MathTypeWords && wmf.mid(at + 10, 8) == "MathType"
            && Word(wmf, at + 18) == 0)
            return int32_t(Word(wmf, at + 20)) * 10 / 16;
        at += bytes;
    }
    return 0;
}

QSize MetafileSizeHmm(const QByteArray& bytes)
{
    if (IsEmf(bytes)) {
        // rclFrame, in hundredths of a millimetre, inclusive
        const int32_t w = Long(bytes, 32) - Long(bytes, 24);
        const int32_t h = Long(bytes, 36) - Long(bytes, 28);
        return QSize(std::max(w, 0), std::max(h, 0));
    }
    if (IsPlaceable(bytes)) {
        const int32_t inch = Word(bytes, 14);
        if (inch == 0)
            return QSize();
        const auto extent = [&](qsizetype a, qsizetype b) {
            // A box from 0 to 1440 at 1440 units per inch gives 1440 × 2540 / 1440 = 2540, or 25.4
            // mm. The corners are signed, and the absolute value allows a mirrored box.
            return std::abs(int32_t(int16_t(Word(bytes, b))) - int32_t(int16_t(Word(bytes, a)))) * 2540 / inch;
        };
        return QSize(extent(6, 10), extent(8, 12));
    }
    return QSize();
}
