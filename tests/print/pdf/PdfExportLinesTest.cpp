// The exports number the lines as the page layout printed them: a TEI line
// milestone and an HTML line anchor stand before the first word of the
// printed line whose number they carry, as pdftotext reads the program's
// own PDF of the document.
#include "PdfHarness.h"

#include "app/TPrintLineLayout.h"
#include "convert/html/THtmlExport.h"
#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QStringList ExportLinesWords(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Whether a word of the PDF is the main text's word want: a footnote mark
// may follow it.
bool ExportLinesSameWord(const QString& pdfWord, const QString& want)
{
    return pdfWord == want || (pdfWord.startsWith(want) && pdfWord.mid(want.size()).toInt() > 0);
}

// The first word of every main-text line of the PDF, page by page (pages
// from 1, lines from 1). A main-text line goes on with the main text's next
// word, after the line number the margin may print.
std::map<std::pair<int, int>, QString> ExportLinesOfPdf(const QString& pdfText, const QStringList& mainWords)
{
    std::map<std::pair<int, int>, QString> first;
    qsizetype next = 0;
    const QStringList pages = pdfText.split(u'\f');
    for (qsizetype p = 0; p < pages.size(); ++p) {
        int line = 0;
        for (const QString& text : pages[p].split(u'\n')) {
            QStringList words = ExportLinesWords(text);
            if (words.size() > 1 && words[0].toInt() > 0 && next < mainWords.size() &&
                ExportLinesSameWord(words[1], mainWords[next]))
                words.removeFirst();
            if (words.isEmpty() || next >= mainWords.size() || !ExportLinesSameWord(words[0], mainWords[next]))
                continue;
            first[{int(p) + 1, ++line}] = words[0];
            for (const QString& word : words)
                if (next < mainWords.size() && ExportLinesSameWord(word, mainWords[next]))
                    ++next;
        }
    }
    return first;
}

// The first word of the text after position at: readings and notes, which
// stand in the text, are left out, as are tags and blanks.
QString ExportLinesFirstWordAfter(const QString& markup, qsizetype at)
{
    static const QRegularExpression inserted(QStringLiteral("<(app|note)\\b.*?</\\1>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = markup.mid(at);
    text.remove(inserted).replace(tag, QStringLiteral(" ")).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    const QStringList words = ExportLinesWords(text);
    return words.isEmpty() ? QString() : words[0];
}

}  // namespace

// Regression: a page's line records held where each line ended, and the
// stored lines were read as where they start, so line k was numbered from
// the start of line k + 1: the TEI milestone of line 1 stood before the
// first word of printed line 2, and the HTML export gave lines 1 and 2 one
// label.
TEST(PdfExportLines, MilestonesAndAnchorsStandBeforeTheirPrintedLines)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    TPdfEdition E(QStringLiteral("Sample"), QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx"));
    ASSERT_NE(E.D, nullptr);
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target)) << E.T.Boxes().toStdString();
    TDCFile& text = *E.D->TxtFile();
    const QStringList mainWords = ExportLinesWords(text.GetPlainWideString(1, text.PosLast() - 5, 0));
    const auto printed = ExportLinesOfPdf(RunTool("pdftotext", {E.Target, "-"}).Out, mainWords);
    ASSERT_GE(printed.size(), 4u);
    ASSERT_EQ(printed.rbegin()->first.first, 1) << "the sample fits one page, where chapter and page lines agree";

    Preferences().XMLMilestones = 2;
    const QString tei = E.T.Docs() + QStringLiteral("/Sample.xml");
    ASSERT_TRUE(ExportTEIFile(*E.D, tei, 1));
    const QString body = QString::fromUtf8(ReadAll(tei));
    int page = 1;
    int milestones = 0;
    static const QRegularExpression milestone(QStringLiteral("<milestone n=\"([^\"]*)\" unit=\"(page|line)\"[^>]*>"));
    for (const auto& m : milestone.globalMatch(body)) {
        if (m.captured(2) == QStringLiteral("page")) {
            page = m.captured(1).toInt();
            continue;
        }
        const std::pair<int, int> line{page, m.captured(1).toInt()};
        SCOPED_TRACE("TEI page " + std::to_string(line.first) + " line " + std::to_string(line.second));
        ASSERT_TRUE(printed.count(line));
        EXPECT_EQ(ExportLinesFirstWordAfter(body, m.capturedEnd()).toStdString(), printed.at(line).toStdString());
        ++milestones;
    }
    EXPECT_EQ(milestones, int(printed.size()));

    const QString site = E.T.Docs() + QStringLiteral("/Sample.htm");
    ASSERT_TRUE(ExportHTMLPages(*E.D, site));
    const QString main = QString::fromUtf8(ReadAll(site));
    int anchors = 0;
    static const QRegularExpression anchor(QStringLiteral("<a name=\"line(\\d+)\"[^>]*>.*?</a>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (const auto& m : anchor.globalMatch(main)) {
        const std::pair<int, int> line{1, m.captured(1).toInt()};
        SCOPED_TRACE("HTML line " + std::to_string(line.second));
        ASSERT_TRUE(printed.count(line));
        EXPECT_EQ(ExportLinesFirstWordAfter(main, m.capturedEnd()).toStdString(), printed.at(line).toStdString());
        ++anchors;
    }
    EXPECT_EQ(anchors, int(printed.size()));
    TLineLayout::Install(nullptr);
}
