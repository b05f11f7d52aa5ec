#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TFile.h"
#include "document/text/store/TLongChangeRun.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A physical store over a file of the given length, all "a".
std::unique_ptr<TFile> StoreOfLength(TTestContext& test, int32_t length)
{
    const QString path = QDir(test.TempFolder()).filePath("text.txt");
    WriteAll(path, QByteArray(length, 'a'));
    return TFile::CreatePhysical(path);
}

// Replaces one byte in a fresh gap: one more piece, length unchanged.
void ReplaceByteInNewGap(TFile& store, int32_t k)
{
    const int32_t at = 100 + 100 * k;
    store.Insert(at - 1, at + 1, "b");
}

// Files in the folder other than the store's own.
QStringList StrayFiles(const QString& folder, const QString& own)
{
    QStringList stray;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (QDir(folder).filePath(name) != own)
            stray << name;
    return stray;
}

}  // namespace

// 49152 bytes allow 12 pieces before the piece count alone forces a flush
// (12 > 49152 div 4096 is false); with 12 pieces the store waits for a
// pause of more than 1000 ms.
TEST(TFileFlush, PieceCountAgainstTextLengthAndPause)
{
    struct {
        const char* name;
        int pieces;
        uint32_t pauseMs;  // clock advance before the last change
        bool flushed;
    } cases[] = {
        {"11 pieces never wait", 11, 5000, false},
        {"12th piece within a second", 12, 1000, false},
        {"12th piece after more than a second", 12, 1001, true},
        {"13th piece at once", 13, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        auto store = StoreOfLength(test, 49152);
        for (int k = 0; k < c.pieces; ++k) {
            if (k == c.pieces - 1)
                test.Clock().Advance(c.pauseMs);
            ReplaceByteInNewGap(*store, k);
            if (k < c.pieces - 1) {
                ASSERT_EQ(store->PieceCount(), k + 1);
            }
        }
        EXPECT_EQ(store->PieceCount(), c.flushed ? 0 : c.pieces);
        EXPECT_EQ(store->PosLast(), 49152);
    }
}

TEST(TFileFlush, ManyPiecesOrManyPendingBytesFlushAtOnce)
{
    TTestContext test;
    auto large = StoreOfLength(test, 1 << 22);
    for (int k = 0; k < 399; ++k)
        ReplaceByteInNewGap(*large, k);
    EXPECT_EQ(large->PieceCount(), 399);
    ReplaceByteInNewGap(*large, 399);
    EXPECT_EQ(large->PieceCount(), 0);

    const QByteArray chunk(7999, 'c');
    large->Insert(10, 11, chunk.constData());
    large->Insert(20000, 20001, chunk.constData());
    EXPECT_EQ(large->PieceCount(), 2);  // 16000 pending bytes, counted before a change
    large->Insert(30000, 30001, "d");
    EXPECT_EQ(large->PieceCount(), 0);
}

// Above 4 MB the limits grow with the text (one piece per 16 KB, one
// pending byte per 512), so a long run of changes does not rewrite a long
// text every 400 changes.
TEST(TFileFlush, LimitsGrowWithALongText)
{
    TTestContext test;
    auto huge = StoreOfLength(test, 1 << 24);
    for (int k = 0; k < 1023; ++k)
        ReplaceByteInNewGap(*huge, k);
    EXPECT_EQ(huge->PieceCount(), 1023);
    ReplaceByteInNewGap(*huge, 1023);
    EXPECT_EQ(huge->PieceCount(), 0);

    // Pending bytes count each piece's bytes and a zero byte after it.
    const QByteArray chunk(9999, 'c');
    huge->Insert(10, 11, chunk.constData());
    huge->Insert(200000, 200001, chunk.constData());
    huge->Insert(300000, 300001, "d");  // 20000 pending: a short text flushes here
    EXPECT_EQ(huge->PieceCount(), 3);
    // 32903 pending bytes, counted before a change, against a limit of
    // 32832 for the text grown by the inserts.
    huge->Insert(400000, 400001, QByteArray(12900, 'e').constData());
    EXPECT_EQ(huge->PieceCount(), 4);
    huge->Insert(500000, 500001, "d");
    EXPECT_EQ(huge->PieceCount(), 0);
}

TEST(TFileFlush, BackingFileEqualsTheTextAfterwards)
{
    if (QStandardPaths::findExecutable("cmp").isEmpty())
        GTEST_SKIP() << "cmp is not installed";
    TTestContext test;
    auto store = TFile::CreatePhysical();
    const QString path = store->PathName();
    QByteArray model = "start\r\n";
    store->Append(model);
    for (int k = 0; k < 8; ++k) {
        store->Insert(2 + k, 3 + k, "xy");
        model.insert(3 + k, "xy");
    }
    store->Insert(0, 4, "");
    model.remove(1, 3);
    ASSERT_GT(store->PieceCount(), 0);
    ASSERT_TRUE(store->Flush());

    EXPECT_EQ(store->PieceCount(), 0);
    EXPECT_EQ(store->PathName(), path);
    EXPECT_EQ(StrayFiles(test.TempFolder(), path), QStringList());
    const QString dumped = QDir(test.TempFolder()).filePath("model.dump");
    WriteAll(dumped, model);
    EXPECT_EQ(QProcess::execute("cmp", {"-s", dumped, path}), 0);
    EXPECT_EQ(TextOf(*store), model);
}

// The rename is the last step: when it fails the new file holds the whole
// text, so the store carries on there.
TEST(TFileFlush, FailedRenameLeavesTheStoreOnTheNewFile)
{
    TTestContext test;
    auto store = MakeStore(TStoreFlavour::PhysicalPieces, "0123456789abcdefghij", test.TempFolder());
    const QString old = store->PathName();
    const QByteArray text = TextOf(*store);
    test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kRename));
    ASSERT_TRUE(store->Flush());
    EXPECT_NE(store->PathName(), old);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(ReadAll(store->PathName()), text);

    store->Insert(0, 1, "+");
    store->Close();
    EXPECT_EQ(TextOf(*store), "0+" + text.mid(1));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ReadAll(store->PathName()), "0+" + text.mid(1));
}

// Fails each write of a flush in turn: the pending changes and the old file
// stay, no temporary file is left, and a later flush completes.
TEST(TFileFlush, FailedWriteKeepsPendingChanges)
{
    TTestContext test;
    QByteArray base;
    for (int i = 0; i < 200000; ++i)
        base += char('a' + i % 23);
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        auto store = MakeStore(TStoreFlavour::PhysicalPieces, base, test.TempFolder());
        const QString path = store->PathName();
        const QByteArray onDisk = ReadAll(path);
        const QByteArray text = TextOf(*store);
        auto& files = test.UseFiles(std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite));
        const bool flushed = store->Flush();
        if (flushed) {
            EXPECT_FALSE(files.Fired());
            EXPECT_EQ(ReadAll(path), text);
            break;
        }
        EXPECT_GT(store->PieceCount(), 0);
        EXPECT_EQ(TextOf(*store), text);
        EXPECT_EQ(ReadAll(path), onDisk);
        EXPECT_EQ(StrayFiles(test.TempFolder(), path).filter("QRX"), QStringList());
        test.UseFiles(std::make_unique<TFileOps>());
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(ReadAll(path), text);
        store->Delete();
        ASSERT_LT(failAt, 10);
    }
}

TEST(TFileFlush, VirtualFlushKeepsTheText)
{
    TTestContext test;
    auto store = TFile::CreateVirtual("0123456789");
    store->Append(QByteArray(5000, 'x'));
    store->Insert(0, 5005, "");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(TextOf(*store), QByteArray("0") + QByteArray(5, 'x'));
}

// A long run of changes lets sixteen times as many gather; the next change
// after it folds them at the usual limit.
TEST(TFileFlush, ALongChangeRunWidensTheLimits)
{
    TTestContext test;
    auto store = StoreOfLength(test, 1 << 22);
    QByteArray model(1 << 22, 'a');
    {
        const TLongChangeRun run;
        for (int k = 0; k < 6399; ++k) {
            ReplaceByteInNewGap(*store, k);
            model[100 + 100 * k] = 'b';
        }
        EXPECT_EQ(store->PieceCount(), 6399);
        EXPECT_EQ(TextOf(*store), model);
        ReplaceByteInNewGap(*store, 6399);
        model[100 + 100 * 6399] = 'b';
        EXPECT_EQ(store->PieceCount(), 0);
        ReplaceByteInNewGap(*store, 6400);
        model[100 + 100 * 6400] = 'b';
    }
    EXPECT_EQ(store->PieceCount(), 1);
    for (int k = 6401; k < 6800; ++k) {
        ReplaceByteInNewGap(*store, k);
        model[100 + 100 * k] = 'b';
    }
    EXPECT_EQ(store->PieceCount(), 0);
    EXPECT_EQ(TextOf(*store), model);
}
