/*
 * Checks the undo record of a text change, both as bytes and as content. A record is framed by its
 * length at either end, which lets a stream of them be walked forwards and backwards. The later
 * tests build records from a part and check the range, the removed text and the caret that undoing
 * needs.
 */
#include "tests/document/text/PartTestSupport.h"

#include "core/files/TypedStream.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(TUndoFile, RecordBytesAreLittleEndianFramedPayload)
{
    TUndoFile record;
    record.Stop = 1105;
    record.Fl = 2;
    record.N = 4;
    record.M = 0x01020306;
    record.Caret = -1;
    record.Mark = 7;
    record.Txt = "ab";
    // The length is 42, or 2a: 12 bytes of head, 20 for the five integers, 4 + 2 for the text and
    // 4 for the closing length.
    const QByteArray want = QByteArray::fromHex(
        "2a000000"   // length, both length fields included
        "51040000"   // Stop 1105
        "00000000"   // class index of TUndoFile
        "02000000" "04000000" "06030201" "ffffffff" "07000000"  // Fl N M Caret Mark
        "02000000" "6162"  // Txt
        "2a000000");
    EXPECT_EQ(TUndo::Framed(record).toHex(), want.toHex());
}

TEST(TUndoFile, StreamWalksBothWays)
{
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    TUndoFile first;
    first.N = 1;
    first.Txt = "first";
    TUndoFile second;
    second.N = 2;
    second.Stop = 3;
    TUndo::WriteRecord(first, stream);
    TUndo::WriteRecord(second, stream);

    // Reading the last record leaves the stream at that record's start, not behind it: a single
    // step back from there passes the first record and ends at 0.
    auto last = TUndo::ReadLastRecord(stream);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(dynamic_cast<TUndoFile&>(*last).N, 2);
    EXPECT_EQ(last->Stop, 3);
    EXPECT_EQ(TUndo::PeekStop(stream), 3);
    ASSERT_TRUE(TUndo::SkipBack(stream, 1));
    EXPECT_EQ(stream.pos(), 0);
    auto again = TUndo::ReadRecord(stream);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dynamic_cast<TUndoFile&>(*again).Txt, QByteArray("first"));
    // Two records cannot be skipped back by three; the call reports that instead of stopping at
    // the start.
    EXPECT_FALSE(TUndo::SkipBack(stream, 3));
}

TEST(TUndoFile, DamagedStreamsAreRefusedNotRead)
{
    TUndoFile record;
    record.Txt = "text";
    const QByteArray good = TUndo::Framed(record);
    // The offsets follow the frame: the class index is at 8, the text's length at 32 and the text
    // at 36. Cutting 6 bytes takes the closing length and half of "text"; the absurd length is
    // 0x7fffffff, far more than the stream holds.
    struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut in the payload", good.left(good.size() - 6)},
        {"absurd text length", good.left(32) + QByteArray::fromHex("ffffff7f") + good.mid(36)},
        {"unknown class", good.left(8) + QByteArray::fromHex("09000000") + good.mid(12)},
        {"length below the frame", QByteArray::fromHex("0400000000000000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer stream;
        stream.setData(c.bytes);
        stream.open(QIODevice::ReadOnly);
        EXPECT_THROW(TUndo::ReadRecord(stream), EStreamReadError);
    }
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An empty stream is no damage: there is simply no last record, so the answer is null and not
    // an exception.
    EXPECT_EQ(TUndo::ReadLastRecord(empty), nullptr);
}

TEST(TUndoFile, InsertingOneLetterRecordsTheRangeToRemoveIt)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreatePhysical(&doc);
    // The literal is split because \x01 would otherwise swallow the letters a to f as hexadecimal
    // digits. The \x01 sits at position 0, so a is at 1 and d at 4.
    part->Append("\x01" "abcdef\r\n\x01\x01\x01");
    part->Insert(3, 4, "X");  // a letter before position 4
    const std::vector<TUndoFile> records = doc.Undos().Records();
    ASSERT_EQ(records.size(), 1u);
    // Both bounds lie outside the range: the X is at 4, between 3 and 5. Undoing puts the empty
    // Txt in its place.
    EXPECT_EQ(records[0].N, 3);
    EXPECT_EQ(records[0].M, 5);
    EXPECT_EQ(records[0].Txt, QByteArray());
    EXPECT_EQ(records[0].Caret, -1);
    EXPECT_EQ(records[0].Fl, -1);
}

TEST(TUndoFile, ForwardDeletionKeepsTheCaretBehindTheRestoredText)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreatePhysical(&doc);
    part->Append("\x01" "abcdef\r\n\x01\x01\x01");
    TFakeWindow window(*part);
    struct {
        const char* name;
        TInsertMode mode;
        int32_t mark;
        int32_t wantCaret;
    } cases[] = {
        {"delete without selection", im_Delete, -1, 4},
        {"delete with a selection", im_Delete, 4, 2},
        {"typing", im_Keyboard, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.SetPosAtCaret(2);
        window.SetPosAtMark(c.mark);
        part->InsertMode = c.mode;
        // The bounds 2 and 5 enclose c at 3 and d at 4. Building the record leaves the part as it
        // is, so the next row finds the same text. Only a deletion without a mark moves the caret
        // on by the two restored letters, from 2 to 4.
        TUndoFile record(*part, 2, 5, "");  // removes "cd"
        EXPECT_EQ(record.Txt, QByteArray("cd"));
        EXPECT_EQ(record.M, 3);
        EXPECT_EQ(record.Caret, c.wantCaret);
        EXPECT_EQ(record.Mark, c.mark);
    }
}
