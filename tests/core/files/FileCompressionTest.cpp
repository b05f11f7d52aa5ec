/*
 * Checks that files survive compression and decompression byte for byte, and that damaged,
 * overlarge or unwritable ones end in EDamagedData or EFileError. The tests work on files in the
 * temporary folder of the fixture's context and overwrite them from case to case. Streams made by
 * zlib directly or by the zlib-flate tool serve as an outside measure, so that a mistake shared by
 * both directions does not go unnoticed. Write errors are produced by exchanging the file
 * operations through FTest.UseFiles().
 */
#include "core/files/FileCompression.h"
#include "support/Fakes.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace {

// The same seed gives the same bytes on each run, so a failure can be repeated. Such bytes hardly
// compress, which keeps the packed stream about as long as the input.
QByteArray RandomBytes(int size, uint32_t seed)
{
    std::mt19937 rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(rng() & 0xFF);
    return bytes;
}

// The whole of `bytes` as one zlib stream, made by zlib directly.
QByteArray ZlibStream(const QByteArray& bytes)
{
    // compress2 needs room for the worst case and then stores the real length in `size`, to which
    // the array is cut afterwards.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray packed(int(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
              uLong(bytes.size()), Z_BEST_COMPRESSION);
    packed.truncate(int(size));
    return packed;
}

// zlib-flate (qpdf) as the outside judge; empty optional when absent.
std::optional<QByteArray> ZlibFlate(const char* mode, const QByteArray& input)
{
    // A missing tool gives nullopt and not an empty array, because empty output is a proper result
    // for an empty input.
    if (QStandardPaths::findExecutable("zlib-flate").isEmpty())
        return std::nullopt;
    QProcess tool;
    tool.start("zlib-flate", {mode});
    tool.write(input);
    // Tells the tool that its input is complete. Without it a tool that reads to the end would
    // wait until the time limit.
    tool.closeWriteChannel();
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput();
}

// The context is a member, so googletest builds a new one for each test and no files or exchanged
// file operations carry over.
class FileCompressionTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FTest.TempFolder() + "/" + name; }
    TTestContext FTest;
};

}  // namespace

TEST_F(FileCompressionTest, RoundTripIsByteIdentical)
{
    // The lines repeat after 97 numbers and come to about 178,000 bytes, which gives a highly
    // compressible input longer than one 64 KiB block.
    QByteArray repetitive;
    for (int i = 0; i < 20000; ++i)
        repetitive += "line " + QByteArray::number(i % 97) + "\r\n";
    struct { const char* name; QByteArray bytes; } cases[] = {
        {"empty", {}},
        {"one byte", "x"},
        {"one block exactly", RandomBytes(64 * 1024, 1)},
        {"random, several blocks", RandomBytes(200000, 2)},
        {"repetitive text", repetitive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("source"), c.bytes);
        CompressFileToFile(Path("source"), Path("packed"));
        const QByteArray packed = ReadAll(Path("packed"));
        ASSERT_GE(packed.size(), 2);
        EXPECT_EQ(packed.left(2), QByteArray("\x78\xDA"));  // zlib header, best compression
        if (const auto judged = ZlibFlate("-uncompress", packed)) {
            EXPECT_EQ(*judged, c.bytes);
        }

        WriteAll(Path("packed"), packed + "\x01{tail}");  // what follows the stream is not ours
        DecompressFileToFile(Path("packed"), Path("unpacked"));
        EXPECT_EQ(ReadAll(Path("unpacked")), c.bytes);
    }
}

TEST_F(FileCompressionTest, EmptyFileMakesTheStreamOfNothing)
{
    WriteAll(Path("source"), {});
    CompressFileToFile(Path("source"), Path("packed"));
    // Even an empty file gives a complete stream with header and checksum. A packed file of no
    // bytes counts as damaged, as the test of damaged streams shows.
    EXPECT_EQ(ReadAll(Path("packed")), ZlibStream({}));
}

TEST_F(FileCompressionTest, ReadsStreamsOfTheOutsideTool)
{
    // Mixes bytes that hardly compress with a long run of one letter, so the stream holds both
    // kinds of data.
    const QByteArray original = RandomBytes(5000, 3) + QByteArray(70000, 'a');
    const auto packed = ZlibFlate("-compress", original);
    if (!packed)
        GTEST_SKIP() << "zlib-flate is not installed";
    WriteAll(Path("packed"), *packed);
    DecompressFileToFile(Path("packed"), Path("unpacked"));
    EXPECT_EQ(ReadAll(Path("unpacked")), original);
}

TEST_F(FileCompressionTest, DamagedStreamsAreReportedAsDamaged)
{
    // A zlib stream ends in a four-byte Adler-32 checksum. Cutting those four bytes leaves the
    // data complete, so the missing checksum alone must be reported.
    const QByteArray good = ZlibStream(RandomBytes(100000, 4));
    QByteArray flipped = good;
    // Flips four bits of one byte in the middle. The stream may still be readable after that, in
    // which case only the checksum gives the damage away.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
    struct { const char* name; QByteArray bytes; } cases[] = {
        {"empty file", {}},
        {"no zlib header", "plain text, not compressed"},
        {"cut in the middle", good.left(good.size() / 2)},
        {"checksum missing", good.left(good.size() - 4)},
        {"flipped bits", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("packed"), c.bytes);
        EXPECT_THROW(DecompressFileToFile(Path("packed"), Path("unpacked")), EDamagedData);
    }
}

TEST_F(FileCompressionTest, InflationBeyondTheCapIsDamage)
{
    using namespace InflateLimits;
    // About 80 KiB of stream that would inflate to 80 MiB: past the floor at
    // a ratio near 1000:1.
    const QByteArray bomb = ZlibStream(QByteArray(80 << 20, '\0'));
    // Makes sure that the ratio alone would allow this stream less than the floor, so the floor is
    // the limit it runs into.
    ASSERT_LT(bomb.size() * MaxRatio, RatioFloorBytes);
    WriteAll(Path("packed"), bomb);
    EXPECT_THROW(DecompressFileToFile(Path("packed"), Path("unpacked")), EDamagedData);
    // Part of the output may have been written before the error. It must not exceed the floor, so
    // the limit has to be applied before the write that would pass it.
    EXPECT_LE(QFileInfo(Path("unpacked")).size(), RatioFloorBytes);

    // Pairs of bytes read and bytes produced. With 1 << 20 bytes read, the ratio allows exactly (1
    // << 20) * MaxRatio; one more MaxRatio would need one more byte of input. In the last case the
    // ratio is barely above 1, so only the absolute cap can refuse it.
    struct { const char* name; int64_t in, out; bool want; } cases[] = {
        {"any ratio below the floor", 1, RatioFloorBytes, true},
        {"at the ratio cap", 1 << 20, (1 << 20) * MaxRatio, true},
        {"just past the ratio cap", 1 << 20, (1 << 20) * MaxRatio + MaxRatio, false},
        {"past the floor above the ratio", 1000, RatioFloorBytes + 1, false},
        {"past the absolute cap", MaxOutputBytes, MaxOutputBytes + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWithinInflateLimits(c.in, c.out), c.want);
    }
}

TEST_F(FileCompressionTest, FailedWritesFailTheOperation)
{
    WriteAll(Path("source"), RandomBytes(300000, 5));
    CompressFileToFile(Path("source"), Path("packed"));
    // Lets the first write fail, then the second, and so on. The loop ends with the first round
    // that has fewer writes than failAt and therefore succeeds.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        auto& disk = FTest.UseFiles(std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite));
        try {
            DecompressFileToFile(Path("packed"), Path("unpacked"));
        } catch (const EFileError&) {
            // The error must come from the planned failure and not from some other cause.
            EXPECT_TRUE(disk.Fired());
            continue;
        }
        // Reached only when nothing was thrown. If the failure had fired here, a failed write
        // would have been swallowed.
        EXPECT_FALSE(disk.Fired());
        EXPECT_EQ(ReadAll(Path("unpacked")), ReadAll(Path("source")));
        break;
    }
    FTest.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite));
    EXPECT_THROW(CompressFileToFile(Path("source"), Path("again")), EFileError);
    // Replaces the failing operations, so that the next error can only come from the missing
    // source file.
    FTest.UseFiles(std::make_unique<TFileOps>());
    EXPECT_THROW(CompressFileToFile(Path("missing"), Path("again")), EFileError);
}
