/*
 * Converts integers, doubles, pointers and byte strings to little-endian bytes on a QIODevice and
 * back. Multi-byte values are first turned into an unsigned type of the same width, then pass
 * through the two templates, which use WriteBytes and ReadBytes for the transfer and its errors.
 * Nothing in the bytes tells a reader what they are, so reads must follow the writes in the same
 * order and widths.
 */
#include "core/files/TypedStream.h"

#include <QIODevice>
#include <bit>
#include <cstring>

namespace {

// A stored length is not trusted: the string grows by at most this much
// before the bytes for it have actually been read, so a damaged length ends
// in a read error instead of a huge allocation.
constexpr int64_t MaxStringChunk = 1 << 16;

void WriteBytes(QIODevice& stream, const char* bytes, int64_t count)
{
    // A count of 0 never reaches the device, so an empty string is stored as its length alone. A
    // partial write raises, but the bytes already taken stay in the stream.
    if (count > 0 && stream.write(bytes, count) != count)
        throw EStreamWriteError();
}

void ReadBytes(QIODevice& stream, char* bytes, int64_t count)
{
    int64_t done = 0;
    // A device may deliver fewer bytes than asked for, so reading goes on until the count is
    // complete. No data counts as failure too; otherwise the loop would spin at the end of the
    // stream.
    while (done < count) {
        const int64_t n = stream.read(bytes + done, count - done);
        if (n <= 0)
            throw EStreamReadError();
        done += n;
    }
}

template <class TUnsigned>
void WriteLittleEndian(QIODevice& stream, TUnsigned value)
{
    char bytes[sizeof(TUnsigned)];
    // Shifting the value instead of copying its memory gives the same bytes on every host: 0x1234
    // as 16 bits goes out as 34 12.
    for (size_t i = 0; i < sizeof(TUnsigned); ++i)
        bytes[i] = char(uint8_t(value >> (8 * i)));
    WriteBytes(stream, bytes, sizeof(TUnsigned));
}

template <class TUnsigned>
TUnsigned ReadLittleEndian(QIODevice& stream)
{
    char bytes[sizeof(TUnsigned)];
    ReadBytes(stream, bytes, sizeof(TUnsigned));
    TUnsigned value = 0;
    // Without the uint8_t cast a signed char would extend its sign over the higher bytes: FF 00
    // would read as 0xFFFF instead of 0x00FF.
    for (size_t i = 0; i < sizeof(TUnsigned); ++i)
        value |= TUnsigned(uint8_t(bytes[i])) << (8 * i);
    return value;
}

}  // namespace

void StreamWriteAnsiChar(QIODevice& stream, char value)
{
    WriteBytes(stream, &value, 1);
}

void StreamWriteByte(QIODevice& stream, uint8_t value)
{
    WriteLittleEndian<uint8_t>(stream, value);
}

void StreamWriteShortInt(QIODevice& stream, int8_t value)
{
    WriteLittleEndian<uint8_t>(stream, uint8_t(value));
}

void StreamWriteBoolean(QIODevice& stream, bool value)
{
    WriteLittleEndian<uint8_t>(stream, value ? 1 : 0);
}

void StreamWriteWord(QIODevice& stream, uint16_t value)
{
    WriteLittleEndian<uint16_t>(stream, value);
}

void StreamWriteInteger(QIODevice& stream, int32_t value)
{
    WriteLittleEndian<uint32_t>(stream, uint32_t(value));
}

void StreamWriteLongInt(QIODevice& stream, int32_t value)
{
    WriteLittleEndian<uint32_t>(stream, uint32_t(value));
}

void StreamWriteCardinal(QIODevice& stream, uint32_t value)
{
    WriteLittleEndian<uint32_t>(stream, value);
}

void StreamWritePointer(QIODevice& stream, const void* value)
{
    WriteLittleEndian<uintptr_t>(stream, reinterpret_cast<uintptr_t>(value));
}

void StreamWriteDouble(QIODevice& stream, double value)
{
    // The bit pattern is stored, not a converted number, so negative zero and NaN keep their bits.
    WriteLittleEndian<uint64_t>(stream, std::bit_cast<uint64_t>(value));
}

void StreamWriteAnsiString(QIODevice& stream, const QByteArray& value)
{
    // "abc" goes out as 03 00 00 00 61 62 63, with no terminating zero.
    StreamWriteLongInt(stream, int32_t(value.size()));
    WriteBytes(stream, value.constData(), value.size());
}

char StreamReadAnsiChar(QIODevice& stream)
{
    return char(ReadLittleEndian<uint8_t>(stream));
}

uint8_t StreamReadByte(QIODevice& stream)
{
    return ReadLittleEndian<uint8_t>(stream);
}

int8_t StreamReadShortInt(QIODevice& stream)
{
    return int8_t(ReadLittleEndian<uint8_t>(stream));
}

bool StreamReadBoolean(QIODevice& stream)
{
    return ReadLittleEndian<uint8_t>(stream) != 0;
}

uint16_t StreamReadWord(QIODevice& stream)
{
    return ReadLittleEndian<uint16_t>(stream);
}

int32_t StreamReadInteger(QIODevice& stream)
{
    return int32_t(ReadLittleEndian<uint32_t>(stream));
}

int32_t StreamReadLongInt(QIODevice& stream)
{
    return int32_t(ReadLittleEndian<uint32_t>(stream));
}

uint32_t StreamReadCardinal(QIODevice& stream)
{
    return ReadLittleEndian<uint32_t>(stream);
}

void* StreamReadPointer(QIODevice& stream)
{
    return reinterpret_cast<void*>(ReadLittleEndian<uintptr_t>(stream));
}

double StreamReadDouble(QIODevice& stream)
{
    return std::bit_cast<double>(ReadLittleEndian<uint64_t>(stream));
}

void StreamReadAnsiString(QIODevice& stream, QByteArray& value)
{
    value.clear();
    const int32_t length = StreamReadLongInt(stream);
    // Each round grows the string only after the previous chunk has arrived: a length of 100000 is
    // read as 65536 and then 34464 bytes. When a read raises, value is left partly filled.
    while (value.size() < length) {
        const int64_t chunk = std::min<int64_t>(length - value.size(), MaxStringChunk);
        const qsizetype start = value.size();
        value.resize(start + chunk);
        ReadBytes(stream, value.data() + start, chunk);
    }
}
