#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/textops/PrintWindow.h"
#include "print/printing/TPrintDialogShell.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class PrintWindowTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
    // The window printed to a small PDF page, read back by pdftotext; the
    // pages are split at form feeds.
    QStringList Printed(TDChild& W, const PrintWindow::TRange& range)
    {
        const QString path = Folder.filePath(QStringLiteral("window.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A6));
            PrintWindow::Print(W, writer, range);
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!pdftotext.waitForStarted())
            return {};
        pdftotext.waitForFinished(60000);
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // The words of the first page as pdftotext -bbox places them, in
    // millimetres from the page's top left corner.
    struct TWordBox {
        QString Text;
        double Left, Top, Right, Bottom;
    };
    std::vector<TWordBox> FirstPageWords(TDChild& W)
    {
        const QString path = Folder.filePath(QStringLiteral("boxes.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A6));
            PrintWindow::Print(W, writer, {});
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                         QStringLiteral("1"), path, QStringLiteral("-")});
        if (!pdftotext.waitForStarted())
            return {};
        pdftotext.waitForFinished(60000);
        static const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        const double mm = 25.4 / 72.0;
        std::vector<TWordBox> words;
        for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(pdftotext.readAllStandardOutput())))
            words.push_back({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                             m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
        return words;
    }

    TDChildFixture Fx;
    QTemporaryDir Folder;
};

QString Words(const QString& page)
{
    return page.simplified();
}

}  // namespace

// The whole text goes out with a page number above it; a selection made
// from right to left prints what the same one made from left to right does.
TEST_F(PrintWindowTest, PrintsTheTextOrTheSelectionsLines)
{
    TDatei* D = Fx.MakeDocument("alpha beta\r\ngamma delta\r\nepsilon zeta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    const QStringList all = Printed(W, {});
    if (all.isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(Words(all[0]), QStringLiteral("1 alpha beta gamma delta epsilon zeta"));

    const int32_t from = D->Format->TxtFile->Search(1, "gamma") + 2;
    const int32_t to = D->Format->TxtFile->Search(1, "zeta") + 1;
    W.SetCaretMark(to, from);
    const QStringList forwards = Printed(W, {true, 0, 0});
    W.SetCaretMark(from, to);
    const QStringList backwards = Printed(W, {true, 0, 0});
    ASSERT_EQ(forwards.size(), 1);
    EXPECT_EQ(Words(forwards[0]), QStringLiteral("1 gamma delta epsilon zeta"));
    EXPECT_EQ(backwards, forwards);
}

// A page range prints only its pages, with their own numbers.
TEST_F(PrintWindowTest, PageRangePrintsOnlyItsPages)
{
    TDatei* D = Fx.MakeDocument(NumberedParagraphs(120));
    TDChild& W = TDChildFixture::Window(*D);
    const QStringList all = Printed(W, {});
    if (all.isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    ASSERT_GE(all.size(), 3);
    const QStringList second = Printed(W, {false, 2, 2});
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0], all[1]);
    EXPECT_TRUE(Words(second[0]).startsWith(QStringLiteral("2 "))) << second[0].toStdString();
}

// The page number stands centred with its baseline 10 mm below the page's
// top; the first line starts 20 mm below it.
TEST_F(PrintWindowTest, PageNumberAndFirstLineSitWhereTheyBelong)
{
    TDatei* D = Fx.MakeDocument("alpha beta\r\ngamma\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    const auto words = FirstPageWords(W);
    if (words.empty())
        GTEST_SKIP() << "pdftotext not installed";
    ASSERT_GE(words.size(), 2u);
    const TWordBox& number = words[0];
    const TWordBox& first = words[1];
    ASSERT_EQ(number.Text, QStringLiteral("1"));
    ASSERT_EQ(first.Text, QStringLiteral("alpha"));
    const double halfWidth = QPageSize(QPageSize::A6).size(QPageSize::Millimeter).width() / 2;
    EXPECT_NEAR((number.Left + number.Right) / 2, halfWidth, 0.5);
    // The glyph's bottom is the baseline plus a little descent.
    EXPECT_LT(number.Top, 10.0);
    EXPECT_NEAR(number.Bottom, 10.0, 1.0);
    EXPECT_GE(first.Top, 20.0 - 0.2);
    EXPECT_LT(first.Top, 22.0);
}

namespace {

class TNoPrinterShell : public TPrintDialogShell {
public:
    bool HasPrinter() override { return false; }
};

}  // namespace

// Without a printer the print dialog came up empty and printing then failed
// to paint; now the user hears that no printer is there, as File > Print says.
TEST_F(PrintWindowTest, WithoutAPrinterSaysSo)
{
    TDatei* D = Fx.MakeDocument("alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TPrintDialogShell::Install(std::make_unique<TNoPrinterShell>());
    // A dialog of its own watch, gone with the test: an armed WhenModal
    // would answer the next test's box.
    bool dialogShown = false;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&dialogShown] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            modal->reject();
        }
    });
    closer.start();
    EXPECT_FALSE(PrintWindow::PrintWithDialog(W));
    closer.stop();
    TPrintDialogShell::Install(std::make_unique<TPrintDialogShell>());
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, LoadStr(103));
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].caption, LoadStr(102));
}
