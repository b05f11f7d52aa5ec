// Printing a document into a PDF file through the print dialog: pages and
// their order as poppler reads them, copies, reverse order with its page
// files, facing pages, the imposed page format, Cancel and the job title.
#include "PrintingFixture.h"
#include "support/TestSupport.h"

#include "../makeup/MakeupHarness.h"
#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "platform/TUserInteraction.h"
#include "print/printing/PrintDocument.h"
#include "print/printing/TPrintDevicePrinter.h"
#include "print/printing/TQRXPrintDialog.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The text on each page of the file, "Page n side s" or "" for a blank one.
QStringList PageTexts(const QString& Pdf)
{
    QStringList texts;
    const int32_t n = PdfPageCount(Pdf);
    for (int32_t k = 1; k <= n; ++k)
        texts << PdfPageText(Pdf, k);
    return texts;
}

QStringList Numbered(std::initializer_list<int32_t> pages)
{
    QStringList texts;
    for (int32_t p : pages)
        texts << QStringLiteral("Page %1 side 1").arg(p);
    return texts;
}

// The program's temporary files; the documents' stores are among them.
QStringList TempFiles()
{
    QStringList ours;
    for (const QString& name : QDir(GetTempFolder()).entryList(QDir::Files))
        if (IsTempFileName(name))
            ours << name;
    return ours;
}

#define REQUIRE_PDF_TOOLS()                                     \
    if (!HasPdfTools())                                         \
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) missing"

}  // namespace

TEST(PrintDocument, PagesInOrderWithTheFileNameAsTitle)
{
    REQUIRE_PDF_TOOLS();
    TPrintingFixture F(40);
    ASSERT_EQ(F.PageCount(), 4);
    F.Print();
    EXPECT_EQ(F.Shell().Shown, 1);
    EXPECT_EQ(PageTexts(F.Pdf), Numbered({1, 2, 3, 4}));
    EXPECT_EQ(PdfInfo(F.Pdf, QStringLiteral("Title")), "Doc.qrx");
}

TEST(PrintDocument, CollatedCopiesArePassesAndTheCountComesBack)
{
    REQUIRE_PDF_TOOLS();
    for (const bool collate : {true, false}) {
        SCOPED_TRACE(collate ? "collated" : "uncollated");
        TPrintingFixture F(20);
        ASSERT_EQ(F.PageCount(), 2);
        F.Dialog().Printer().setCopyCount(3);
        F.Dialog().Printer().setCollateCopies(collate);
        QList<int> seen;
        F.Drawer->OnDraw = [&] { seen << F.Dialog().Printer().copyCount(); };
        F.Print();
        EXPECT_EQ(PageTexts(F.Pdf), collate ? Numbered({1, 2, 1, 2, 1, 2}) : Numbered({1, 2}));
        EXPECT_EQ(seen.first(), collate ? 1 : 3);
        // The next job starts from the user's count.
        EXPECT_EQ(F.Dialog().Printer().copyCount(), 3);
    }
}

TEST(PrintDocument, ReverseOrderLeavesNoPageFiles)
{
    REQUIRE_PDF_TOOLS();
    TPrintingFixture F(50);
    ASSERT_EQ(F.PageCount(), 5);
    F.Shell().Edit = [](TQRXPrintDialog& D) { D.Reverse = true; };
    const QStringList before = TempFiles();
    QStringList recorded;
    F.Drawer->OnDraw = [&] { recorded = TempFiles(); };
    TStatusShell& status = UseStatusShell();
    F.Print();
    // Counted as sent: 1 while the last page goes, 5 while the first.
    EXPECT_EQ(status.Status.filter(QStringLiteral("Sending")),
              (QStringList{"Sending page 1 to printer...", "Sending page 2 to printer...", "Sending page 3 to printer...",
                           "Sending page 4 to printer...", "Sending page 5 to printer..."}));
    EXPECT_EQ(status.Status.last(), QString());
    EXPECT_TRUE(PrintReverse());
    EXPECT_EQ(recorded.size() - before.size(), 5);  // while the last page was drawn
    EXPECT_EQ(PageTexts(F.Pdf), Numbered({5, 4, 3, 2, 1}));
    EXPECT_EQ(TempFiles(), before);
}

TEST(PrintDocument, AbortInReverseOrderDeletesThePageFiles)
{
    TPrintingFixture F(50);
    auto ui = std::make_unique<TClickingInteraction>();
    TClickingInteraction& clicks = *ui;
    F.Test().Test().Context().SetUI(std::move(ui));
    clicks.AbortAt = 3;  // while page 3 goes out
    clicks.FAnswers = {MsgBox::IdYes};
    F.Shell().Edit = [](TQRXPrintDialog& D) { D.Reverse = true; };
    const QStringList before = TempFiles();
    F.Print();
    EXPECT_EQ(F.Drawer->Drawn.join(u' '), "1.1 2.1 3.1");
    EXPECT_EQ(TempFiles(), before);
    ASSERT_EQ(clicks.FBoxes.size(), 1u);
    EXPECT_EQ(clicks.FBoxes[0].text, "Abort printing?");
}

TEST(PrintDocument, FacingPagesStartWithABlankPageOnlyForAllPages)
{
    REQUIRE_PDF_TOOLS();
    for (const auto pages : {TQRXPrintDialogPages::All, TQRXPrintDialogPages::Odd}) {
        SCOPED_TRACE(int(pages));
        TPrintingFixture F(20, true);
        F.Shell().Edit = [pages](TQRXPrintDialog& D) { D.Pages = pages; };
        F.Print();
        const QStringList texts = PageTexts(F.Pdf);
        ASSERT_FALSE(texts.isEmpty());
        if (pages == TQRXPrintDialogPages::All) {
            EXPECT_EQ(texts[0], "");
            EXPECT_EQ(texts.mid(1, 2), (QStringList{"Page 1 side 1", "Page 1 side 2"}));
        } else {
            EXPECT_EQ(texts[0], "Page 1 side 1");
        }
    }
}

TEST(PrintDocument, ImposedPageFormatGivesThePaper)
{
    REQUIRE_PDF_TOOLS();
    const struct {
        const char* name;
        TPageFormat format;
        double widthMm, heightMm;
    } cases[] = {
        {"A4 portrait", TPageFormat{9, 0, 0, 1, true, false}, 210, 297},
        {"A4 landscape", TPageFormat{9, 0, 0, 2, true, false}, 297, 210},
        {"user-defined", TPageFormat{-1, 1000, 2000, 1, true, false}, 100, 200},
        {"user-defined landscape as laid out", TPageFormat{-1, 1000, 2000, 2, true, false}, 200, 100},
        // A PDF file written by the program is no printer named "PDF".
        {"only for PDF printers", TPageFormat{9, 0, 0, 2, false, true}, 215.9, 279.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintingFixture F(5);
        F.Dialog().Printer().setPageSize(QPageSize(QPageSize::Letter));
        F.Dialog().Printer().setPageOrientation(QPageLayout::Portrait);
        F.Master().Format->PageFormat = c.format;
        F.Print();
        // Qt's PDF writer gives the page box in whole points.
        const QStringList size = PdfInfo(F.Pdf, QStringLiteral("size"), 1).split(u' ');
        ASSERT_GE(size.size(), 3);
        EXPECT_NEAR(size[0].toDouble(), c.widthMm * 72 / 25.4, 0.5);
        EXPECT_NEAR(size[2].toDouble(), c.heightMm * 72 / 25.4, 0.5);
    }
}

TEST(PrintDocument, CancelPrintsNothing)
{
    // An entry whose reference text no longer matches the main text.
    const QByteArray dirty = "{W\xC2\x89" "1\\two\\W} x\r\n";
    const struct {
        const char* name;
        QByteArray apparatus;
        int32_t shown;
        QStringList status;  // the status line, cleared when the dialog was shown
    } cases[] = {
        {"references left outdated", dirty, 0, {}},
        {"print dialog", QByteArray(), 1, {QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintingFixture F(5, false, c.apparatus);
        TStatusShell& status = UseStatusShell();
        F.Test().UI().FAnswers = {MsgBox::IdCancel};
        F.Shell().Answer = false;
        F.Print();
        EXPECT_EQ(F.Shell().Shown, c.shown);
        EXPECT_FALSE(QFile::exists(F.Pdf));
        EXPECT_EQ(status.Status, c.status);
    }
}

// A file handed over to print goes out with the dialog's current
// settings, without showing it.
TEST(PrintDocument, WithoutTheDialogTheCurrentSettingsPrint)
{
    REQUIRE_PDF_TOOLS();
    TPrintingFixture F(20);
    ASSERT_EQ(F.PageCount(), 2);
    F.Dialog().Printer().setCopyCount(2);
    F.Dialog().Printer().setCollateCopies(true);
    PrintDocument(F.Master(), 0, 0, false);
    EXPECT_EQ(F.Shell().Shown, 0);
    EXPECT_EQ(PageTexts(F.Pdf), Numbered({1, 2, 1, 2}));
    EXPECT_EQ(PdfInfo(F.Pdf, QStringLiteral("Pages")), "4");
}

TEST(PrintDocument, NoPrinterIsToldAndNothingPrinted)
{
    TPrintingFixture F(5);
    SetQRXPrintDialog(nullptr);
    F.Shell().Printers = false;
    F.Print();
    EXPECT_EQ(F.Shell().Shown, 0);
    EXPECT_EQ(QRXPrintDialog(), nullptr);
    EXPECT_EQ(F.Test().Boxes(), "Printing Error: No printer seems to be available. Please install a printer and try again.");
}
