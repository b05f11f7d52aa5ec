// An index built over the page layout cites the pages the PDF of the same
// document prints, pdftotext being the judge, also when the main text was
// edited since the entries' word numbers were last brought up to date.
#include "PdfHarness.h"

#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "print/pages/TDateiPrint.h"
#include "document/text/part/TDCFile.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TIndexBuilder.h"
#include "reference/index/TIndexOutputText.h"
#include "reference/index/build/TPrintOutsIndexBuilder.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

constexpr uint32_t IndexPagesNeedPages = 8;  // as a table of contents asks

// Verse lines of three words "w1 w2 w3", each with an apparatus entry on
// its first word long enough to take two lines at the page's foot: an
// entry that meets the wrong line moves a line of text to another page.
QList<std::pair<QByteArray, QByteArray>> IndexPagesEdition(int32_t Lines)
{
    QByteArray text;
    QByteArray apparatus;
    for (int32_t line = 0; line < Lines; ++line) {
        const int32_t w = 3 * line;
        text += "w" + QByteArray::number(w + 1) + " w" + QByteArray::number(w + 2) + " w" +
                QByteArray::number(w + 3) + "\r\n";
        apparatus += "{W" + TDCFile::FlagToStr(0x80) + QByteArray::number(w) +
                     "\\lemma\\W} lectio varia codicis alterius scribae manu correcta atque in margine "
                     "iterum scripta\r\n";
    }
    return {
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nApparatus=1"},
        {"Text", text},
        {"Apparatus1", apparatus},
    };
}

// The full-text index of the main text, one page number after another.
std::map<QString, std::set<int32_t>> IndexPagesBuild(TPdfEdition& E, const QString& Path)
{
    TIndexBuildFields b;
    b.SetDocuments({E.D});
    b.Docs.front().Txt.Complete = 1;
    b.RGLinesItemIndex = 1;
    b.BuildRanges = false;
    b.Separator = QStringLiteral(", ");
    b.AfterLemma = QStringLiteral("\t");
    b.Indent = QStringLiteral("\t");
    b.ToApparatus = QStringLiteral("%s");
    TIndexBuilder::Install(std::make_unique<TPrintOutsIndexBuilder>());
    {
        std::unique_ptr<TTextFile> file = TTextFile::CreateWrite(Path, typUTF8);
        TIndexOutputText out(b, *file);
        b.OutFile = &out;
        RunIndexBuild(b);
        b.OutFile = nullptr;
        file->Close();
    }
    TIndexBuilder::Install(nullptr);
    std::map<QString, std::set<int32_t>> index;
    const QString text = QString::fromUtf8(ReadAll(Path)).remove(QChar(0xFEFF));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(u'\t');
        if (cells.size() != 2)
            continue;
        for (const QString& page : cells[1].split(QStringLiteral(", ")))
            index[cells[0]].insert(page.toInt());
    }
    return index;
}

// Where pdftotext finds each word "w<n>" and "Qzzq", page by page.
std::map<QString, std::set<int32_t>> IndexPagesOfPdf(const QString& Pdf, int32_t Pages)
{
    static const QRegularExpression word(QStringLiteral("(?<![\\w])(w\\d+|Qzzq)(?![\\w])"));
    std::map<QString, std::set<int32_t>> found;
    for (int32_t page = 1; page <= Pages; ++page) {
        const QString n = QString::number(page);
        const QString text = RunTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, Pdf, "-"}).Out;
        for (const auto& m : word.globalMatch(text))
            found[m.captured()].insert(page);
    }
    return found;
}

void IndexPagesTypeVerses(TPdfEdition& E)
{
    TDCFile& text = *E.D->TxtFile();
    const int32_t first = E.At("w1 ");
    QByteArray verses;
    for (int i = 0; i < 10; ++i)
        verses += "Qzzq Qzzq Qzzq\r\n";
    text.Insert(first - 1, first, verses.constData());
    ASSERT_FALSE(E.D->ChangeWordQueue().empty());
}

QStringList IndexPagesTexts(const QString& Pdf)
{
    QStringList pages;
    for (int32_t page = 1;; ++page) {
        const QString n = QString::number(page);
        const TToolRun run = RunTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, Pdf, "-"});
        if (run.Code != 0)
            return pages;
        pages << run.Out;
    }
}

}  // namespace

// Verses typed before the first one move every later word's number while
// the entries keep theirs until the document applies its word changes
// (which also marks the first entry as needing an update); laid out against
// the new numbers, each entry would stand beside a later line. The index
// built in between cites the pages of the PDF printed afterwards.
TEST(PdfIndexPages, IndexAfterAnEditCitesThePrintedPages)
{
    if (RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    TPdfEdition E(QStringLiteral("Verses"), IndexPagesEdition(150));
    const QString path = E.T.Docs() + QStringLiteral("/index.txt");
    ASSERT_EQ(IndexPagesBuild(E, path).size(), 450u);
    IndexPagesTypeVerses(E);
    const std::map<QString, std::set<int32_t>> after = IndexPagesBuild(E, path);
    E.D->UpdateWordChanges();
    E.Make();
    const int32_t pages = E.PageCount();
    ASSERT_GT(pages, 3);
    const std::map<QString, std::set<int32_t>> printed = IndexPagesOfPdf(E.Target, pages);
    ASSERT_EQ(after.size(), 451u);
    for (const auto& [word, cited] : after)
        EXPECT_EQ(cited, printed.count(word) ? printed.at(word) : std::set<int32_t>()) << word.toStdString();
}

// The PDF made right after the edit, while the word changes wait, prints
// the pages a layout made afresh (which applies them first) prints.
TEST(PdfIndexPages, PdfAfterAnEditPrintsThePagesOfAFreshLayout)
{
    if (RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    TPdfEdition E(QStringLiteral("Verses"), IndexPagesEdition(150));
    ASSERT_GT(E.PageCount(), 3);
    IndexPagesTypeVerses(E);
    E.Make();
    const QStringList edited = IndexPagesTexts(E.Target);
    // The first entry needs an update now, and the PDF shows its mark: the
    // question before the PDF knew of it.
    ASSERT_EQ(E.T.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(E.T.UI().FBoxes.front().text.contains(QStringLiteral("\"dirty\" entries")));
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_TRUE(edited.front().contains(QChar(0x2021)));

    E.Outs = std::make_unique<TPrintOuts>(E.D);
    TPOManagerBasic::Install(std::make_unique<TPdfGroupManager>(E.Outs.get()));
    E.Target = E.T.Docs() + QStringLiteral("/fresh.pdf");
    E.Shell->Answer = E.Target;
    E.Make();
    const QStringList fresh = IndexPagesTexts(E.Target);
    ASSERT_GT(fresh.size(), 3);
    EXPECT_EQ(edited, fresh);
}

// The background lays the pages out while the word changes wait and calls
// the pagination complete; a table of contents then reads the page-break
// state. Each line's first word stands on the page the PDF prints it on.
TEST(PdfIndexPages, PageBreakStateAfterAnEditHoldsThePrintedPages)
{
    if (RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    TPdfEdition E(QStringLiteral("Verses"), IndexPagesEdition(150));
    ASSERT_GT(E.PageCount(), 3);
    IndexPagesTypeVerses(E);
    E.Outs->SetBackgroundActivity(true);
    for (int32_t page = 1; E.Outs->GetPage(page, false); ++page)
        E.Outs->PO(1).StoreUmbruchPage();
    E.Outs->SetBackgroundActivity(false);
    E.D->Umbruch->SetNeed(IndexPagesNeedPages);
    ASSERT_TRUE(E.D->Umbruch->Get());
    std::map<QString, int32_t> state;
    for (int32_t w = 1; w <= 448; w += 3) {
        const QByteArray word = "w" + QByteArray::number(w);
        const TUmbruchPage* page = E.D->Umbruch->GetCatPage(E.At("\n" + word + " "));
        ASSERT_NE(page, nullptr) << word.constData();
        state[QString::fromLatin1(word)] = page->Page;
    }
    E.Make();
    const std::map<QString, std::set<int32_t>> printed = IndexPagesOfPdf(E.Target, E.PageCount());
    for (const auto& [word, page] : state)
        EXPECT_EQ(std::set<int32_t>{page}, printed.at(word)) << word.toStdString();
}
