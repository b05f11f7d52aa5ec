/*
 * Checks the typed stream functions on a QIODevice in both directions: the exact bytes written, a
 * round trip of mixed fields, and the exceptions for missing input and refused output. Written
 * collects what a callback writes, so the tests can compare plain byte arrays or read them back.
 * The bytes hold no type tags, so reads must come in the order of the writes. A string is a
 * four-byte length followed by its bytes.
 */
#include "core/files/TypedStream.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <bit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The buffer writes straight into the array it points at, so the array is complete on return
// although the device is still open. The array is declared first and therefore outlives the
// buffer.
QByteArray Written(const std::function<void(QIODevice&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

// A sequential device that hands out one byte per read, as pipes and
// sockets may: readers must gather short reads.
class TTrickleDevice : public QIODevice {
public:
    // Opens itself because QIODevice refuses reads on a device that is not open.
    explicit TTrickleDevice(QByteArray bytes) : FBytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // Hands out at most one byte however much is asked for. The -1 says that no more data will
    // come, whereas 0 for an empty request is no error and leaves the position alone.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (FNext >= FBytes.size())
            return -1;
        if (maxSize < 1)
            return 0;
        *data = FBytes[FNext++];
        return 1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FBytes;
    // Index of the next byte to hand out; it only grows, and equals the size once everything has
    // been read.
    qsizetype FNext = 0;
};

}  // namespace

TEST(TypedStream, WritersLayOutLittleEndianWithoutPadding)
{
    struct {
        const char* name;
        std::function<void(QIODevice&)> write;
        // Expected bytes that contain zeros need an explicit size, since a bare literal would end
        // at the first zero: the six bytes for "ab" would shrink to the single 02.
        QByteArray want;
    } cases[] = {
        {"Integer -1", [](QIODevice& s) { StreamWriteInteger(s, -1); }, QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"Word 0x1234", [](QIODevice& s) { StreamWriteWord(s, 0x1234); }, QByteArray("\x34\x12", 2)},
        {"empty string", [](QIODevice& s) { StreamWriteAnsiString(s, QByteArray()); }, QByteArray(4, '\0')},
        {"string", [](QIODevice& s) { StreamWriteAnsiString(s, "ab"); }, QByteArray("\x02\0\0\0ab", 6)},
        {"Cardinal", [](QIODevice& s) { StreamWriteCardinal(s, 0x01020304u); }, QByteArray("\x04\x03\x02\x01", 4)},
        {"LongInt min", [](QIODevice& s) { StreamWriteLongInt(s, std::numeric_limits<int32_t>::min()); },
         QByteArray("\0\0\0\x80", 4)},
        {"ShortInt -2", [](QIODevice& s) { StreamWriteShortInt(s, -2); }, QByteArray("\xFE", 1)},
        {"Boolean true", [](QIODevice& s) { StreamWriteBoolean(s, true); }, QByteArray("\x01", 1)},
        {"Double 1.0", [](QIODevice& s) { StreamWriteDouble(s, 1.0); }, QByteArray("\0\0\0\0\0\0\xF0\x3F", 8)},
        {"a record is the sequence of its fields",
         [](QIODevice& s) {
             // The three fields give 07, 78 and 01 00, one after another with no header around
             // them.
             StreamWriteByte(s, 7);
             StreamWriteAnsiChar(s, 'x');
             StreamWriteWord(s, 1);
         },
         QByteArray("\x07x\x01\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.write), c.want);
    }
}

TEST(TypedStream, RecordRoundTripsWithDoublesBitExact)
{
    // Holds values that an ordinary comparison cannot check: -0.0 equals 0.0, and the last entry
    // is a NaN with its own payload bits, which is unequal even to itself.
    const double doubles[] = {0.1, -0.0, std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(), std::bit_cast<double>(0x7FF80000DEADBEEFull)};
    // Only its address matters. The pointer is stored as an address, so it means something only
    // within the running process.
    int marker = 0;
    const QByteArray bytes = Written([&](QIODevice& s) {
        StreamWriteAnsiString(s, QByteArray("a\0b|\xFF", 5));
        StreamWriteInteger(s, -123456789);
        StreamWriteWord(s, 0xFFFF);
        StreamWriteShortInt(s, -128);
        StreamWritePointer(s, &marker);
        for (const double d : doubles)
            StreamWriteDouble(s, d);
        StreamWriteAnsiString(s, QByteArray());
    });
    // In order: length and text of the string, Integer, Word, ShortInt, pointer, five doubles, and
    // the bare length of the empty string.
    ASSERT_EQ(bytes.size(), 4 + 5 + 4 + 2 + 1 + StreamPointerSize + 5 * 8 + 4);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The old content shows that reading replaces the text instead of appending to it.
    QByteArray text("stale");
    StreamReadAnsiString(buffer, text);
    EXPECT_EQ(text, QByteArray("a\0b|\xFF", 5));
    EXPECT_EQ(StreamReadInteger(buffer), -123456789);
    EXPECT_EQ(StreamReadWord(buffer), 0xFFFF);
    EXPECT_EQ(StreamReadShortInt(buffer), -128);
    EXPECT_EQ(StreamReadPointer(buffer), &marker);
    for (const double d : doubles)
        EXPECT_EQ(std::bit_cast<uint64_t>(StreamReadDouble(buffer)), std::bit_cast<uint64_t>(d));
    StreamReadAnsiString(buffer, text);
    EXPECT_TRUE(text.isEmpty());
    // Nothing may be left over; a field read with the wrong width would leave bytes behind or run
    // out earlier.
    EXPECT_TRUE(buffer.atEnd());
}

TEST(TypedStream, ReadersGatherShortReadsOfSequentialDevices)
{
    // The first four bytes make 0x12345678, low byte first, and the next four the length 3. Each
    // number therefore takes four reads of the device, and the text three more.
    TTrickleDevice device(QByteArray("\x78\x56\x34\x12\x03\0\0\0xyz", 11));
    EXPECT_EQ(StreamReadCardinal(device), 0x12345678u);
    QByteArray text;
    StreamReadAnsiString(device, text);
    EXPECT_EQ(text, QByteArray("xyz"));
}

TEST(TypedStream, ReadingPastTheEndRaisesReadError)
{
    struct {
        const char* name;
        // The absurd length is written as a separate literal because a, b and c are hex digits and
        // would otherwise join the escape before them.
        QByteArray bytes;
        std::function<void(QIODevice&)> read;
    } cases[] = {
        {"Integer with two bytes left", QByteArray(2, '\1'), [](QIODevice& s) { StreamReadInteger(s); }},
        {"Word with one byte left", QByteArray(1, '\1'), [](QIODevice& s) { StreamReadWord(s); }},
        {"Byte at the end", QByteArray(), [](QIODevice& s) { StreamReadByte(s); }},
        {"Double with seven bytes left", QByteArray(7, '\0'), [](QIODevice& s) { StreamReadDouble(s); }},
        {"string shorter than its length", QByteArray("\x05\0\0\0abc", 7),
         [](QIODevice& s) { QByteArray t; StreamReadAnsiString(s, t); }},
        // A damaged length must fail on the missing bytes, not allocate 2 GiB first.
        {"string with an absurd length", QByteArray("\xFF\xFF\xFF\x7F" "abc", 7),
         [](QIODevice& s) { QByteArray t; StreamReadAnsiString(s, t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(c.read(buffer), EStreamReadError);
    }
}

TEST(TypedStream, NegativeStringLengthReadsAsEmpty)
{
    QBuffer buffer;
    // Four FF bytes are -1 as a signed length. Only those four are consumed, so the z behind them
    // is still there for the next read.
    buffer.setData(QByteArray("\xFF\xFF\xFF\xFF" "z", 5));
    buffer.open(QIODevice::ReadOnly);
    QByteArray text("old");
    StreamReadAnsiString(buffer, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(StreamReadAnsiChar(buffer), 'z');
}

TEST(TypedStream, WriteToAStreamThatRefusesRaisesWriteError)
{
    QBuffer buffer;
    buffer.setData(QByteArray());
    // A buffer opened only for reading rejects every write, which stands in for a full or closed
    // target.
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(StreamWriteInteger(buffer, 1), EStreamWriteError);
    EXPECT_THROW(StreamWriteAnsiString(buffer, "abc"), EStreamWriteError);
}
