/*
 * Checks how a text block is framed as bytes, put on the clipboard and kept for later. A recording
 * clipboard notes its calls in FCalls, and the tests compare the joined list with the expected
 * order of open, empty, announce or data, and close. The block given to PutClipboardBlock stays in
 * ClipboardState(), which renders announced formats from it on request and decides at exit whether
 * that is still to be done. A TTestContext has to exist before the clipboard is used, because
 * UseClipboard() is called on it.
 */
#include "core/files/ClipboardBlocks.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ClipboardBlocks, BlockBytes)
{
    TTestContext test;
    struct {
        const char* name;
        QByteArray PC, Frm, want;
    } cases[] = {
        {"text and format items", "a{Fb+\\b\\F}", "Fonts=1",
         "\xEF\xBB\xBF{Format\\Version=100400\\Fonts=1\\Format}{Text\\a{Fb+\\b\\F}\\Text}"},
        {"no format items: only the version", "x", "", "\xEF\xBB\xBF{Format\\Version=100400\\Format}{Text\\x\\Text}"},
        {"empty text part", "", "", "\xEF\xBB\xBF{Format\\Version=100400\\Format}{Text\\\\Text}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TClipboardHandle block = MakeClipboardBlock(c.PC, c.Frm);
        // The block ends in a zero byte. It is appended here because a QByteArray made from a
        // plain literal stops before the terminating zero.
        EXPECT_EQ(*block, c.want + QByteArray(1, '\0'));
    }
}

TEST(ClipboardBlocks, DataOrAnnouncement)
{
    TTestContext test;
    TRecordingClipboard& clipboard = test.UseClipboard();
    const TClipboardHandle block = MakeClipboardBlock("abc", "");
    struct {
        const char* name;
        bool cut, withData;
        QString want;
    } cases[] = {
        {"announced", false, false,
         "open|empty|announce application/x-qrx-text|announce text/plain|close"},
        {"with data, cut", true, true,
         "open|empty|data application/x-qrx-text cut|announce text/plain cut|close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recording runs on from case to case, so it is emptied before each put.
        clipboard.FCalls.clear();
        // The two id halves get different values, 7 and 9, so that swapping them would show.
        EXPECT_TRUE(PutClipboardBlock(block, c.cut, c.withData, false, 7, 9));
        EXPECT_EQ(clipboard.FCalls.join(u'|'), c.want);
        EXPECT_EQ(ClipboardState().DateiIDLow, 7u);
        EXPECT_EQ(ClipboardState().DateiIDHigh, 9u);
        EXPECT_EQ(ClipboardState().Cut, c.cut);
    }
    // The last case handed over real data, so the clipboard itself holds the block's bytes. The
    // state must give the same bytes when asked to render the own format.
    EXPECT_EQ(clipboard.FData.value(QRXTextFormat), *block);
    EXPECT_EQ(ClipboardState().RenderFormat(QRXTextFormat), *block);
}

TEST(ClipboardBlocks, FailedAnnouncementIsRepeatedOnceWithData)
{
    TTestContext test;
    TRecordingClipboard& clipboard = test.UseClipboard();
    clipboard.FAnnouncementsFail = true;
    // Observes the block without owning it. Once the inner scope has dropped its handle, the block
    // survives only if the clipboard state holds it.
    std::weak_ptr<const QByteArray> watch;
    {
        const TClipboardHandle block = MakeClipboardBlock("abc", "");
        watch = block;
        EXPECT_TRUE(PutClipboardBlock(block, false, false, true, 1, 2));
    }
    // The first round announces the own format, the reference and plain text. As the announcements
    // fail, a second round opens and empties the clipboard again and hands over the own format as
    // data. Plain text is still only announced, and the reference is not offered again.
    EXPECT_EQ(clipboard.FCalls.join(u'|'),
              "open|empty|announce application/x-qrx-text|announce application/x-qrx-reference|"
              "announce text/plain|close|"
              "open|empty|data application/x-qrx-text|announce text/plain|close");
    EXPECT_FALSE(watch.expired()) << "the repetition keeps the block it was given";

    const TClipboardHandle second = MakeClipboardBlock("def", "");
    PutClipboardBlock(second, false, true, false, 1, 2);
    EXPECT_TRUE(watch.expired()) << "a second put frees the block kept before";
}

TEST(ClipboardBlocks, ReferenceTellsTheMainWindow)
{
    TTestContext test;
    TRecordingClipboard& clipboard = test.UseClipboard();
    int told = 0;
    // The callback is set before the put, since it is the put that calls it. Counting the calls
    // also catches a double notification.
    ClipboardState().ReferenceCreated = [&told] { ++told; };
    EXPECT_TRUE(PutClipboardBlock(MakeClipboardBlock("r", ""), false, true, true, 0, 0));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(clipboard.HasFormat(QRXReferenceFormat));
}

TEST(ClipboardBlocks, ResultTellsWhetherTheOwnFormatIsOffered)
{
    TTestContext test;
    TRecordingClipboard& clipboard = test.UseClipboard();
    clipboard.FAnnouncementsFail = true;
    // With data nothing is left to repeat: the own format is there.
    EXPECT_TRUE(PutClipboardBlock(MakeClipboardBlock("a", ""), false, true, false, 0, 0));

    clipboard.FCanOpen = false;
    clipboard.FCalls.clear();
    // Comparing handles compares the pointers, so the check below asks for the very same block and
    // not for one with equal bytes.
    const TClipboardHandle kept = ClipboardState().Block;
    EXPECT_FALSE(PutClipboardBlock(MakeClipboardBlock("b", ""), false, true, false, 3, 4));
    // Nothing follows the failed open: no empty, which would lose the present contents, and no
    // close.
    EXPECT_EQ(clipboard.FCalls.join(u'|'), "open");
    EXPECT_EQ(ClipboardState().Block, kept) << "a clipboard that cannot be opened changes nothing";
    // The ids 3 and 4 of the refused put must not be taken over; the 0 of the put before remains.
    EXPECT_EQ(ClipboardState().DateiIDLow, 0u);
}

TEST(ClipboardBlocks, AnnouncedTextIsRenderedFromTheKeptBlock)
{
    TTestContext test;
    test.UseClipboard();
    // The block starts with the three bytes of the UTF-8 mark, so mid(3, 4) yields the first four
    // characters after it, "{For". The result thus shows that the renderer was given the whole
    // block.
    ClipboardState().Render = [](const QByteArray& block, const QString& format) {
        return format == PlainTextFormat ? block.mid(3, 4) : QByteArray();
    };
    PutClipboardBlock(MakeClipboardBlock("x", ""), false, false, false, 0, 0);
    EXPECT_EQ(ClipboardState().RenderFormat(PlainTextFormat), "{For");
    // Once the block is released, the same request gives an empty array, although the renderer is
    // still set.
    ClipboardState().Release();
    EXPECT_EQ(ClipboardState().RenderFormat(PlainTextFormat), QByteArray());
}

// The program ends while it owns the clipboard: a large block is rendered
// for other programs only when the user wants it kept.
TEST(ClipboardBlocks, LargeBlockIsRenderedAtExitOnlyWhenTheUserSaysSo)
{
    struct {
        const char* name;
        qsizetype blockBytes;   // -1: no block kept
        int32_t answer;        // the button pressed, 0 when no box may come
        bool wantRendered;
    } cases[] = {
        {"a small block without asking", 100, 0, true},
        {"a block of exactly the limit without asking", TClipboardState::LargeBlock, 0, true},
        {"a larger block kept on Yes", TClipboardState::LargeBlock + 1, MsgBox::IdYes, true},
        {"a larger block dropped on No", TClipboardState::LargeBlock + 1, MsgBox::IdNo, false},
        {"no block", -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each case also means a new clipboard state. The "no block" case relies
        // on it: a large block left from the case before would bring up the question.
        TTestContext test;
        test.UseClipboard();
        if (c.blockBytes >= 0) {
            // The block's frame takes its own bytes: the text is cut to
            // make the whole block the size asked for.
            const qsizetype frame = MakeClipboardBlock("", "")->size();
            // The empty block measures 46 bytes: 3 for the mark, 30 for the format part, 12 for
            // the text part and the final zero. For 100 bytes the text is therefore 54 characters
            // long.
            PutClipboardBlock(MakeClipboardBlock(QByteArray(c.blockBytes - frame, 'x'), ""), false, false, false, 0, 0);
            ASSERT_EQ(ClipboardState().Block->size(), c.blockBytes);
        }
        // The answer has to be queued before MayRenderAtExit() is called, as the box appears
        // during that call.
        if (c.answer != 0)
            test.UI().FAnswers.push_back(c.answer);
        EXPECT_EQ(ClipboardState().MayRenderAtExit(), c.wantRendered);
        // An assertion that ends the test, because FBoxes[0] is read below. It also proves that no
        // box came where none may come.
        ASSERT_EQ(test.UI().FBoxes.size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            EXPECT_EQ(test.UI().FBoxes[0].caption, "Preserve Clipboard Data?");
            EXPECT_TRUE(test.UI().FBoxes[0].text.startsWith("You have put large amounts of text"));
            EXPECT_EQ(test.UI().FBoxes[0].flags, MsgBox::YesNo | MsgBox::IconQuestion);
        }
    }
}
