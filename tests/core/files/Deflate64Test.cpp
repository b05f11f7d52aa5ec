#include "core/files/Deflate64.h"
#include "core/files/FileCompression.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>

namespace {

// Feeds the stream in reads of at most `step` bytes, so block borders fall
// everywhere.
QByteArray Inflate(const QByteArray& stream, size_t step = 7)
{
    size_t at = 0;
    QByteArray out;
    InflateDeflate64(
        [&](uint8_t* buffer, size_t count) {
            const size_t n = std::min({count, step, size_t(stream.size()) - at});
            memcpy(buffer, stream.constData() + at, n);
            at += n;
            return n;
        },
        [&](const uint8_t* bytes, size_t count) { out.append(reinterpret_cast<const char*>(bytes), qsizetype(count)); });
    return out;
}

}  // namespace

// Streams written bit by bit: a stored block, and fixed-code blocks with
// the two codes Deflate64 reads differently from deflate.
TEST(Deflate64, HandMadeStreams)
{
    struct {
        const char* name;
        QByteArray stream;
        QByteArray want;
    } cases[] = {
        {"stored block", QByteArray("\x01\x03\x00\xFC\xFF" "abc", 8), "abc"},
        // literal 'a', then length code 285 with 16 extra bits 0 (length 3),
        // distance code 0 (distance 1), end of block.
        {"length code 285 with extra bits", QByteArray("\x4B\x1C\x05\x00\x00\x00", 6), "aaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Inflate(c.stream), c.want);
    }
}

TEST(Deflate64, MalformedStreamsAreDamaged)
{
    struct {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"empty", ""},
        {"reserved block type", "\x07"},
        {"stored length without its complement", QByteArray("\x01\x03\x00\x00\x00" "abc", 8)},
        {"stored block cut short", QByteArray("\x01\x03\x00\xFC\xFF" "a", 6)},
        {"distance before the start", QByteArray("\x03\x02\x00", 3)},
        {"no final block", QByteArray("\x00\x00\x00\xFF\xFF", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Inflate(c.stream), EDamagedData);
    }
}

// Random bytes are nearly never a stream; whatever they are, the inflater
// ends with output or EDamagedData.
TEST(Deflate64, RandomBytesNeverCrash)
{
    std::mt19937 rng(1);
    for (int round = 0; round < 300; ++round) {
        QByteArray stream(int(rng() % 200), '\0');
        for (char& b : stream)
            b = char(rng());
        try {
            Inflate(stream, 64);
        } catch (const EDamagedData&) {
        }
    }
}
