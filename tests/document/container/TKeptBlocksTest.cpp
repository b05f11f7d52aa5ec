/*
 * Checks that blocks kept in memory never change what a reader sees. The first test drives
 * TKeptBlocks directly, with random blocks over a store whose full text is known. The second goes
 * through TQRXMainFileText: it writes parts, reopens the file and reads them back in mixed order,
 * then once more after a further write.
 */
#include "document/container/TKeptBlocks.h"
#include "document/container/TQRXMainFileText.h"
#include "document/text/store/TFile.h"
#include "support/TTestContext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray KeptBlocksTestRandomBytes(std::mt19937& rng, int32_t length)
{
    QByteArray bytes(length, '\0');
    for (char& c : bytes)
        c = char('a' + rng() % 26);
    return bytes;
}

}  // namespace

// Reads through kept blocks (overlapping, with gaps, beyond the capacity
// left) give the store's own bytes.
TEST(TKeptBlocks, ReadsGiveTheStoresBytes)
{
    TTestContext test;
    // A fixed seed makes a failing round repeatable; the round number and the position and count
    // of the read appear in the failure message.
    std::mt19937 rng(89);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const QByteArray text = KeptBlocksTestRandomBytes(rng, 1000 + int32_t(rng() % 300000));
        auto store = TFile::CreateVirtual(text.constData(), int32_t(text.size()));
        TKeptBlocks kept;
        for (int k = int(rng() % 12); k > 0; --k) {
            // Blocks hold between 1 and 70000 bytes, cut off at the end of the text. Their starts
            // are independent of each other, so they may overlap, touch or leave gaps.
            const int32_t start = int32_t(rng() % uint32_t(text.size()));
            const int32_t end = std::min<int32_t>(int32_t(text.size()), start + 1 + int32_t(rng() % 70000));
            kept.Keep(start, text.mid(start, end - start));
        }
        // After some blocks are dropped, reads must still give the same text, now from the store
        // where no block covers it.
        if (round % 5 == 0)
            kept.DropWithin(int32_t(rng() % uint32_t(text.size())), int32_t(text.size()));
        for (int read = 0; read < 30; ++read) {
            const int32_t pos = int32_t(rng() % uint32_t(text.size()));
            // The count runs from 1 to the rest of the text, so no read passes its end.
            const int32_t count = 1 + int32_t(rng() % uint32_t(text.size() - pos));
            QByteArray out(count, '\0');
            kept.Read(*store, pos, count, out.data());
            ASSERT_EQ(out, text.mid(pos, count)) << pos << " " << count;
        }
    }
}

// The copy of a part takes the bytes the index pass kept: every part comes
// back whole, in any order, twice, and after a write changed the file.
TEST(TKeptBlocks, PartsOfAFileComeBackWholeAfterTheIndexPass)
{
    TTestContext test;
    const QString path = QDir(test.TempFolder()).filePath("kept.qrx");
    std::mt19937 rng(7);
    QList<std::pair<QByteArray, QByteArray>> parts;
    // The lengths lie just below, at and beyond 65536 and its double, with tiny parts and an empty
    // one between them. They become Part0 to Part6.
    for (int32_t length : {10, 65536 - 20, 65536, 200000, 3, 131072 + 7, 0})
        parts.append({"Part" + QByteArray::number(parts.size()), KeptBlocksTestRandomBytes(rng, length)});
    {
        auto container = TQRXMainFileText::CreatePhysical(path, false);
        container->Rewrite();
        for (const auto& [name, content] : parts)
            container->WritePart(name, content);
        ASSERT_TRUE(container->CheckSaved());
    }
    // The writing container is gone by now, so this one has to learn the parts from the file
    // alone.
    auto container = TQRXMainFileText::CreatePhysical(path, false);
    const auto readBack = [&](const QByteArray& name) {
        auto store = TFile::CreateVirtual("");
        bool err = false;
        EXPECT_TRUE(container->ReadPart(name, *store, false, err));
        EXPECT_FALSE(err);
        return store->GetAnsiString(0, store->PosLast() - 1);
    };
    // The order differs from that in the file, and the second pass asks for each part again after
    // all the others were read.
    for (int pass = 0; pass < 2; ++pass)
        for (const qsizetype i : {6, 3, 1, 5, 0, 4, 2}) {
            SCOPED_TRACE(parts[i].first.toStdString());
            EXPECT_EQ(readBack(parts[i].first), parts[i].second);
        }
    // This write changes the file after its parts were indexed; the longest part, 200000 bytes,
    // must still be found and come back unchanged.
    container->WritePart("Part0", QByteArray("later"));
    EXPECT_EQ(readBack("Part3"), parts[3].second);
}
