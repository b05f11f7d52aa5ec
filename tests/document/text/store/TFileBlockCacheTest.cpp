// The block cache against direct reads of the same file.
#include "document/text/store/TFileBlockCache.h"

#include "platform/storage/TFileOps.h"
#include "support/TTestContext.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t B = TFileBlockCache::BlockSize;

std::string FileBytes(int32_t size)
{
    std::string bytes;
    for (int32_t i = 0; i < size; ++i)
        bytes += char('a' + (i * 7 + i / 13) % 26);
    return bytes;
}

}  // namespace

TEST(TFileBlockCache, CopiesWhatTheFileHoldsOrDeclines)
{
    TTestContext test;
    const int32_t size = 5 * B + 100;
    const std::string bytes = FileBytes(size);
    const QString path = test.TempFolder() + "/blocks";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), size);
    file.close();
    TFileOps ops;
    const int fd = ops.Open(path, O_RDONLY);
    ASSERT_NE(fd, -1);

    struct TCase {
        int32_t physical, count;
        bool copied;
    };
    const TCase cases[] = {
        {0, 1, true},           {B - 1, 2, true},          {3 * B + 5, B, true},
        {B / 2, 2 * B, true},   {size - 10, 10, true},     {size - 10, 11, false},  // past the end
        {size + 5, 1, false},   {0, 2 * B + 1, false},      // too long to cache
        {-1, 4, false},         {0, 0, true},
    };
    TFileBlockCache cache;
    // Twice: first filling the blocks, then from them; all five blocks and
    // more than the cache holds, so slots are reused.
    for (int round = 0; round < 2; ++round) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.physical) + "+" + std::to_string(c.count) + " round " + std::to_string(round));
            std::string got(size_t(c.count), '#');
            ASSERT_EQ(cache.Copy(ops, fd, c.physical, c.count, got.data()), c.copied);
            if (c.copied) {
                EXPECT_EQ(got, bytes.substr(size_t(c.physical), size_t(c.count)));
            }
        }
    }
    // A block read at the old end holds fewer bytes: after the file grows
    // the caller clears the cache and the new bytes are seen.
    QFile more(path);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write("XYZ");
    more.close();
    std::string tail(3, '#');
    EXPECT_FALSE(cache.Copy(ops, fd, size, 3, tail.data()));
    cache.Clear();
    ASSERT_TRUE(cache.Copy(ops, fd, size, 3, tail.data()));
    EXPECT_EQ(tail, "XYZ");
    ops.Close(fd);
}

TEST(TFileBlockCache, AFailedReadIsNotKept)
{
    TTestContext test;
    const std::string bytes = FileBytes(2 * B);
    const QString path = test.TempFolder() + "/blocks";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    TFailingFileOps ops(1, TFailingFileOps::kRead);
    const int fd = ops.Open(path, O_RDONLY, 0);
    TFileBlockCache cache;
    std::string got(10, '#');
    EXPECT_FALSE(cache.Copy(ops, fd, 100, 10, got.data()));
    ASSERT_TRUE(cache.Copy(ops, fd, 100, 10, got.data()));
    EXPECT_EQ(got, bytes.substr(100, 10));
    ops.Close(fd);
}
