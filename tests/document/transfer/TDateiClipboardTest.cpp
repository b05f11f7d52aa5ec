// A range of a document put on the clipboard as a document fragment.
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/EditionFixture.h"

#include "core/files/ClipboardBlocks.h"
#include "document/TDatei.h"
#include "document/container/TQRXMainFileText.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// Follows one range from the text to the clipboard: first the block that MarkedToQRXText builds,
// then the copy that must deliver the same block.
TEST(TDateiClipboard, RangeBecomesAContainerOnTheClipboard)
{
    TDocumentTest t;
    TRecordingClipboard& clipboard = t.Test().UseClipboard();
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    const int32_t A = text.Search(1, "omnis");
    const int32_t B = text.Search(1, " in ");
    QByteArray block;
    // The ends are passed in reverse, and the block still runs from "omnis" up to, but without,
    // the blank at which " in " was found.
    text.MarkedToQRXText(B, A, &block, 0);
    const auto container = TQRXMainFileText::CreateVirtual(block.constData(), int32_t(block.size()));
    EXPECT_EQ(container->ReadPart("Text"), QByteArray("omnis divisa"));

    ASSERT_TRUE(text.EditCopy(A, B, true));
    // The calls only announce the formats; the content is made when RenderFormat asks for it
    // below, and must equal the block built directly. The last argument of EditCopy shows up as
    // "cut" in both announcements.
    EXPECT_EQ(clipboard.FCalls.join(u'|'),
              "open|empty|announce application/x-qrx-text cut|announce text/plain cut|close");
    EXPECT_EQ(ClipboardState().RenderFormat(QRXTextFormat), block);
    EXPECT_TRUE(ClipboardState().Cut);
    D->CloseWithoutSaving();
}

TEST(TDateiClipboard, QueuedWordChangesGoFirstWhenEntriesComeAlong)
{
    TDocumentTest t;
    t.Test().UseClipboard();
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    // Flags 0 takes no entries along and leaves the queue as it is; 1 and 2 must empty it first,
    // since entries refer to words by number. Each pass queues a change of its own, so an empty
    // queue is due to that pass. No block is needed for this.
    for (const int32_t flags : {0, 1, 2}) {
        SCOPED_TRACE(flags);
        D->ChangeWords(TChangeWord{1, 1, 2});
        text.MarkedToQRXText(1, text.Search(1, " "), nullptr, flags);
        EXPECT_EQ(D->ChangeWordQueue().empty(), flags != 0);
    }
    D->CloseWithoutSaving();
}

// The entries that travel with a copy name the words the main text has
// now, although the words moved while their changes were still queued.
TEST(TDateiClipboard, CopyWithQueuedWordChangesCarriesCurrentEntryWords)
{
    TDocumentTest t;
    const TEditionFixture fixture(6);
    TDatei* D = TDatei::Open(t.Write("edition.qrx", TextContainer(fixture.Parts())), nullptr, true);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    // Two words before everything else shift the number of every later word by two, and the
    // assertion below makes sure that this is still waiting in the queue when the copy is made.
    text.Insert(0, 1, "new words ");
    ASSERT_FALSE(D->ChangeWordQueue().empty());
    // Searched after the insertion, because that moved the positions. The range ends before marker
    // 4, so it covers markers 1 to 3, hence the three entries expected below.
    const int32_t A = text.Search(1, MarkerName(1));
    const int32_t B = text.Search(1, MarkerName(4));
    QByteArray block;
    text.MarkedToQRXText(A, B, &block, 1);
    EXPECT_TRUE(D->ChangeWordQueue().empty());

    const auto container = TQRXMainFileText::CreateVirtual(block.constData(), int32_t(block.size()));
    const QByteArray entries = container->ReadPart("Notes1") + container->ReadPart("Apparatus1");
    // Captures the word number and the marker's name from the head of an entry; the number is then
    // compared with where that marker stands in the main text now.
    static const QRegularExpression tag(u"\\{W\u0080(\\d+)\\\\(m\\d{4})"_qs);
    QStringList markers;
    for (const auto& match : tag.globalMatch(QString::fromUtf8(entries))) {
        SCOPED_TRACE(match.captured(2).toStdString());
        markers.append(match.captured(2));
        EXPECT_EQ(match.captured(1).toInt(), MarkerWord(text, match.captured(2).toUtf8()));
    }
    EXPECT_EQ(markers.size(), 3) << entries.constData();
    D->CloseWithoutSaving();
}

TEST(TDateiClipboard, ClipboardThatCannotBeOpenedBeeps)
{
    TDocumentTest t;
    t.Test().UseClipboard().FCanOpen = false;
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    EXPECT_FALSE(text.EditCopy(1, 5, false));
    EXPECT_EQ(t.UI().FBeeps, 1);
    // An end before the start makes an empty range, which is given up before the clipboard
    // matters, so the count of beeps stays at 1.
    EXPECT_FALSE(text.EditCopy(1, -1, false)) << "nothing to copy: no beep";
    EXPECT_EQ(t.UI().FBeeps, 1);
    D->CloseWithoutSaving();
}
