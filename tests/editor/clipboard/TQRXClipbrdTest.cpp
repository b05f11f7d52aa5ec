#include "core/files/ClipboardBlocks.h"
#include "editor/clipboard/TQRXClipbrd.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A system clipboard that cannot be opened (another program holds it, or
// there is none), under the program's clipboard object.
struct TLockedClipboard {
    TLockedClipboard() : System(test.UseClipboard()), Clip(ProgramClipbrd())
    {
        System.FCanOpen = false;
        ClipboardState().Render = [](const QByteArray&, const QString& format) {
            return format == PlainTextFormat ? QByteArray("plain") : QByteArray();
        };
    }
    TTestContext test;
    TRecordingClipboard& System;
    TQRXClipbrd& Clip;
};

}  // namespace

// With no system clipboard the private store takes the copy: the program
// still pastes what it copied, other programs see nothing.
TEST(TQRXClipbrd, PrivateStoreServesCopyAndPaste)
{
    TLockedClipboard locked;
    TQRXClipbrd& clip = locked.Clip;
    const TClipboardHandle block = MakeClipboardBlock("frag", "");
    ASSERT_TRUE(PutClipboardBlock(block, false, false, false, 0, 0));
    EXPECT_TRUE(clip.CheckOwn());
    EXPECT_EQ(locked.System.FOffered, QStringList());

    EXPECT_TRUE(clip.HasFormat(QRXTextFormat));
    EXPECT_FALSE(clip.HasFormat(u"text/rtf"_qs));
    EXPECT_EQ(clip.Formats(), QStringList({QRXTextFormat, PlainTextFormat}));
    EXPECT_EQ(clip.EnumClipbrdFormats(QString()), QRXTextFormat);
    EXPECT_EQ(clip.EnumClipbrdFormats(QRXTextFormat), PlainTextFormat);
    EXPECT_EQ(clip.EnumClipbrdFormats(PlainTextFormat), QString());
    EXPECT_EQ(clip.EnumClipbrdFormats(u"text/rtf"_qs), QString()) << "a format not in the store ends the walk";

    // Announced formats are rendered at each read and never kept.
    EXPECT_EQ(clip.GetClipbrdData(QRXTextFormat), *block);
    EXPECT_EQ(clip.GetClipbrdData(PlainTextFormat), "plain");
    ClipboardState().Render = [](const QByteArray&, const QString&) { return QByteArray("again"); };
    EXPECT_EQ(clip.GetClipbrdData(PlainTextFormat), "again");
    EXPECT_TRUE(clip.GetClipbrdData(u"text/html"_qs).isNull());

    // Another program's copy releases the store.
    clip.NotifyChange();
    EXPECT_FALSE(clip.CheckOwn());
    EXPECT_FALSE(clip.HasFormat(QRXTextFormat));
}

// The store stays in use until released, even once the system clipboard
// could be opened again.
TEST(TQRXClipbrd, StoreStaysUntilReleased)
{
    TLockedClipboard locked;
    PutClipboardBlock(MakeClipboardBlock("a", ""), false, true, false, 0, 0);
    locked.System.FCanOpen = true;
    PutClipboardBlock(MakeClipboardBlock("b", ""), false, true, false, 0, 0);
    EXPECT_TRUE(locked.Clip.CheckOwn());
    EXPECT_EQ(locked.System.FOffered, QStringList());
    locked.Clip.DestroyClipboard();
    PutClipboardBlock(MakeClipboardBlock("c", ""), false, true, false, 0, 0);
    EXPECT_FALSE(locked.Clip.CheckOwn());
    EXPECT_EQ(locked.System.FOffered, QStringList({QRXTextFormat, PlainTextFormat}));
}

// The cut mark is used up by the first read, through either clipboard.
TEST(TQRXClipbrd, CutMarkLastsUntilTheFirstRead)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "private store" : "system clipboard");
        TTestContext test;
        TRecordingClipboard& system = test.UseClipboard();
        system.FCanOpen = !own;
        TQRXClipbrd& clip = ProgramClipbrd();
        PutClipboardBlock(MakeClipboardBlock("x", ""), true, true, false, 0, 0);
        EXPECT_TRUE(clip.Cut());
        EXPECT_TRUE(clip.HasFormat(QRXTextFormat));
        EXPECT_TRUE(clip.Cut()) << "asking is no read";
        EXPECT_FALSE(clip.GetClipbrdData(QRXTextFormat).isNull());
        EXPECT_FALSE(clip.Cut());
    }
}
