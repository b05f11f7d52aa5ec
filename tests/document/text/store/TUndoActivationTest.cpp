/*
 * Checks that an activation record survives the stream as its own class, and which fields stay at
 * -1 when a part or its window is absent.
 */
#include "document/text/store/TUndoActivation.h"

#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(TUndoActivation, StreamsItsFourFieldsAndReadsBackThroughTheRegistry)
{
    TUndoActivation written;
    written.F1 = 2;
    written.F2 = -1;
    written.Caret = 117;
    written.Mark = 40;
    written.Stop = 1104;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TUndo::WriteRecord(written, buffer);
    // Three leading integers (length, Stop, class index), four fields of 4 bytes and the closing
    // length: 32 bytes.
    EXPECT_EQ(buffer.size(), 12 + 16 + 4);
    buffer.seek(0);
    std::unique_ptr<TUndo> read = TUndo::ReadRecord(buffer);
    auto* a = dynamic_cast<TUndoActivation*>(read.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->F1, 2);
    EXPECT_EQ(a->F2, -1);
    EXPECT_EQ(a->Caret, 117);
    EXPECT_EQ(a->Mark, 40);
    EXPECT_EQ(a->Stop, 1104);
}

TEST(TUndoActivation, PartsWithoutAWindowCountAsNone)
{
    TTestContext context;
    std::unique_ptr<TDCFile> part = TDCFile::CreateVirtual(nullptr, "Text");
    // F1 stays at -1 although a part is given, because caret and mark come from a window; F2 below
    // needs only the part and takes its index.
    const TUndoActivation leaving(part.get(), nullptr);
    EXPECT_EQ(leaving.F1, -1);  // no window: nothing known of the part left
    EXPECT_EQ(leaving.Caret, -1);
    EXPECT_EQ(leaving.Mark, -1);
    EXPECT_EQ(leaving.F2, -1);
    const TUndoActivation entering(nullptr, part.get());
    EXPECT_EQ(entering.F1, -1);
    EXPECT_EQ(entering.F2, part->DCFileIndex());
}
