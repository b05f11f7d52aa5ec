// How a group shares its pages: the sides of a spread, which document
// fills the page next, balancing a spread whose notes float, and the page
// numbers of the further documents.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pages/PageDriver.h"
#include "print/pages/TDateiPrint.h"

#include <gtest/gtest.h>

namespace {

// Plain text of n paragraphs of Words words, closed by a section tag of S.
QList<std::pair<QByteArray, QByteArray>> TextParts(int32_t n, int32_t Words, const QByteArray& FormatExtra = {},
                                                   const TAbschnitt& S = TAbschnitt())
{
    QByteArray text = Paragraphs(n, Words);
    // The section tag goes in ahead of the text's last two bytes, so it stands inside the last
    // paragraph and not after its line break.
    text.insert(text.size() - 2, SectionTag(S));
    // The edition only lends its fonts, format and sigla; text, headers and entries are replaced
    // below. The header part is cut to one block because this text has a single section tag, where
    // the edition's own text has two.
    TMakeupEdition edition(1, 2, 0, 0);
    auto parts = edition.Parts(FormatExtra);
    for (auto& part : parts) {
        if (part.first == "Text")
            part.second = text;
        else if (part.first == "HeaderFooter")
            part.second = "Edition\r\n\r\n\r\n{S\\\\S}\r\n";
        else if (part.first == "Notes1" || part.first == "Apparatus1")
            part.second.clear();
    }
    return parts;
}

// A group of n documents, document 1 the master with FormatExtra.
TDatei* OpenGroup(TDocumentTest& T, int32_t n, const QByteArray& FormatExtra,
                  const std::vector<QList<std::pair<QByteArray, QByteArray>>>& Parts = {})
{
    QStringList others;
    for (int32_t i = 2; i <= n; ++i)
        others << "Doc" + QString::number(i);
    // Documents beyond the given Parts get the default text of 20 paragraphs of 6 words: with n =
    // 4 and two Parts, documents 3 and 4 are defaults. A given list ignores extra, which is why
    // the master's Format is extended below.
    auto partsOf = [&](int32_t i, const QByteArray& extra) {
        return size_t(i) <= Parts.size() ? Parts[size_t(i) - 1] : TextParts(20, 6, extra);
    };
    auto master = partsOf(1, FormatExtra);
    // Only a given list needs this: the default one already has FormatExtra from TextParts, and a
    // second pass would repeat the settings. The master list is a copy, so the caller's Parts stay
    // as they were.
    if (size_t(1) <= Parts.size())
        for (auto& part : master)
            if (part.first == "Format")
                part.second += FormatExtra;
    TDatei* M = OpenNamed(T, "Doc1", master, others);
    for (int32_t i = 2; i <= n; ++i)
        OpenNamed(T, "Doc" + QString::number(i), partsOf(i, QByteArray()));
    return M;
}

TAbschnitt PageNumbering(int32_t PageNr)
{
    TAbschnitt s;
    s.Weiter = 'P';
    s.PageNr = PageNr;
    return s;
}

// The main-text lines laid out in order, by document: "1", "2" ...
class TLineLog {
public:
    explicit TLineLog(TMakeupGroup& G)
    {
        for (int32_t i = 1; i <= G.Outs().nPO(); ++i) {
            FMeasures.push_back(std::make_unique<TLogged>(i, Lines));
            // The document's print gets a bare pointer while the log owns the measure, so the log
            // must live as long as pages are laid out. Holding the measures by unique_ptr keeps
            // their addresses fixed when the vector grows.
            G.P(i).LineMeasure = FMeasures.back().get();
        }
    }
    QString Lines;

private:
    class TLogged : public TFakeMainLineMeasure {
    public:
        TLogged(int32_t Doc, QString& Log)
            : TFakeMainLineMeasure(TMakeupGroup::LineWidth, TMakeupGroup::LineHeight), FDoc(Doc), FLog(Log)
        {
        }
        TLineHeight Measure(TDCFile& F, TTextStatus& S, const TAbsatz& Def, THeaderRefs& Refs) override
        {
            // The digit is noted for each call before the measuring, so a line measured twice
            // shows twice.
            FLog += QString::number(FDoc);
            return TFakeMainLineMeasure::Measure(F, S, Def, Refs);
        }

    private:
        int32_t FDoc;
        QString& FLog;
    };
    std::vector<std::unique_ptr<TLogged>> FMeasures;
};

int32_t ParagraphsBefore(TDateiPrint& P, int32_t A)
{
    return int32_t(P.TxtFile()->GetAnsiString(0, A - 1).count("\r\n"));
}

}  // namespace

TEST(TPrintOutsGroups, AGroupOfOneHasNoSecondSide)
{
    for (int32_t fc = 0; fc <= 12; ++fc) {
        SCOPED_TRACE("layout " + std::to_string(fc));
        TDocumentTest t;
        TMakeupGroup group(OpenNamed(t, "Alone", TextParts(10, 6, "\\CombineFiles=" + QByteArray::number(fc))), 10);
        TPrintOuts& outs = group.Outs();
        ASSERT_EQ(outs.nPO(), 1);
        EXPECT_FALSE(outs.TwoPages());
        EXPECT_EQ(outs.POZweiteSeite(), 2);
        ASSERT_TRUE(outs.GetPage(1, false));
        EXPECT_TRUE(outs.Page2IsEmpty());
        EXPECT_FALSE(outs.Page1IsEmpty());
    }
}

TEST(TPrintOutsGroups, TheSecondSideStartsAfterTheLargerHalf)
{
    const struct {
        int32_t n;
        // The first side takes n / 2 rounded up: of 5 documents, 1 to 3 lie on side one and side
        // two starts at 4.
        int32_t side2;
    } cases[] = {{2, 2}, {3, 3}, {4, 3}, {5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " documents");
        TDocumentTest t;
        TMakeupGroup group(OpenGroup(t, c.n, "\\CombineFiles=5"), 10);
        TPrintOuts& outs = group.Outs();
        ASSERT_EQ(outs.nPO(), c.n);
        EXPECT_TRUE(outs.TwoPages());
        EXPECT_EQ(outs.POZweiteSeite(), c.side2);
        for (int32_t i = 1; i <= c.n; ++i)
            EXPECT_EQ(outs.nPOtoSeite(i), i < c.side2 ? 1 : 2);
    }
}

TEST(TPrintOutsGroups, ParallelDocumentsEndEveryPageAtTheSameParagraph)
{
    TDocumentTest t;
    // Paragraphs of 3 words against 30 would break pages at quite different paragraphs if each
    // document ran on its own, so equal counts must come from the synchronisation.
    const auto second = TextParts(20, 3);
    TDatei* M = OpenGroup(t, 2, "\\CombineFiles=1\\SyncFiles=1\\SyncStrictness=2", {TextParts(20, 30), second});
    TMakeupGroup group(M, 12);
    ASSERT_EQ(group.Outs().nPO(), 2);
    const int32_t pages = group.LayOutAll();
    EXPECT_GT(pages, 2);
    for (int32_t p = 1; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        ASSERT_TRUE(group.Outs().GetPage(p, false));
        EXPECT_EQ(ParagraphsBefore(group.P(1), group.P(1).StBActPos()),
                  ParagraphsBefore(group.P(2), group.P(2).StBActPos()));
    }
}

TEST(TPrintOutsGroups, TheDocumentBehindFillsFirstAndEqualValuesGoToTheLowerIndex)
{
    TDocumentTest t;
    TDatei* M = OpenGroup(t, 2, "\\CombineFiles=1\\SyncFiles=1\\SyncStrictness=2", {TextParts(6, 14), TextParts(40, 3)});
    TMakeupGroup group(M, 12);
    TLineLog log(group);
    ASSERT_TRUE(group.Outs().GetPage(1, false));
    EXPECT_TRUE(log.Lines.startsWith("1")) << log.Lines.toStdString();
    // Document 1 runs out of text first: from then on it takes no line.
    const int32_t pages = group.LayOutAll();
    // The search finds the first page that document 1 starts at the very end of its text. 0 means
    // none was found, which the ASSERT below rejects along with page 1, as the page before it is
    // needed.
    int32_t exhausted = 0;
    for (const auto& r : group.Records)
        if (exhausted == 0 && r.StA >= group.P(1).TxtFile()->PosLast() - 6)
            exhausted = r.Page;
    ASSERT_GT(exhausted, 1);
    ASSERT_LE(exhausted, pages);
    // The pages are made afresh up to the one before, then the log is cleared, so that it holds
    // only what the exhausted page itself measures.
    group.Outs().ResetPages();
    ASSERT_TRUE(group.Outs().GetPage(exhausted - 1, false));
    log.Lines.clear();
    ASSERT_TRUE(group.Outs().GetPage(exhausted, false));
    EXPECT_FALSE(log.Lines.isEmpty());
    EXPECT_FALSE(log.Lines.contains('1')) << log.Lines.toStdString();
}

TEST(TPrintOutsGroups, WithoutSynchronisationTheDocumentsTakeTurns)
{
    TDocumentTest t;
    TMakeupGroup group(OpenGroup(t, 3, "\\CombineFiles=1"), 12);
    TLineLog log(group);
    ASSERT_TRUE(group.Outs().GetPage(1, false));
    EXPECT_TRUE(log.Lines.startsWith("123123")) << log.Lines.toStdString();
}

TEST(TPrintOutsGroups, FloatingNotesOfAFullSpreadFitAfterBalancing)
{
    TDocumentTest t;
    const TMakeupEdition edition(9, 30, 120, 0);
    // Document 2 has a single paragraph of three words, so its side soon runs out of text while
    // document 1 still has entries to place; only pages with an empty second side are checked.
    TDatei* M = OpenGroup(t, 2, "\\CombineFiles=6", {edition.Parts(), TextParts(1, 3)});
    TMakeupGroup group(M, 20);
    ASSERT_TRUE(group.Outs().TwoPages());
    for (int32_t p = 1; p <= 6 && group.Outs().GetPage(p, false); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        if (group.Outs().Page2IsEmpty())
            EXPECT_GE(group.Outs().GesamtHoehe, 0);
    }
}

TEST(TPrintOutsGroups, FurtherDocumentsNumberTheirPagesFromTheFirst)
{
    const int32_t own = 5;
    const struct {
        const char* name;
        // With the first document on page 7, -6 gives 6, -4 gives 7 and -3 gives 8. -5 repeats the
        // document just before, so in the row -5, -3, -5 document 2 takes 7 from document 1 and
        // document 4 takes 8 from document 3.
        int32_t codes[3];  // documents 2, 3, 4
        int32_t page1[3];
    } cases[] = {
        {"left page - 1", {-6, -6, -6}, {6, 6, 6}},
        {"left page", {-4, -4, -4}, {7, 7, 7}},
        {"left page + 1", {-3, -3, -3}, {8, 8, 8}},
        {"same number", {-5, -3, -5}, {7, 8, 8}},
        {"own numbers", {own, own, own}, {own, own, own}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        std::vector<QList<std::pair<QByteArray, QByteArray>>> parts{TextParts(20, 6, {}, PageNumbering(7))};
        for (int32_t code : c.codes)
            parts.push_back(TextParts(20, 6, {}, PageNumbering(code)));
        TMakeupGroup group(OpenGroup(t, 4, "\\CombineFiles=5", parts), 10);
        TPrintOuts& outs = group.Outs();
        ASSERT_EQ(outs.POZweiteSeite(), 3);
        ASSERT_TRUE(outs.GetPage(1, false));
        EXPECT_EQ(group.P(1).L0.nPageNr1, 7);
        for (int32_t i = 2; i <= 4; ++i)
            EXPECT_EQ(group.P(i).L0.nPageNr1, c.page1[i - 2]) << "document " << i;
        ASSERT_TRUE(outs.GetPage(2, false));
        EXPECT_EQ(group.P(1).L0.nPageNr1, 8);
        // Relative and own numbers alike go up by one with the page: -6 gives 6 and then 7, own
        // numbers give 5 and then 6.
        EXPECT_EQ(group.P(2).L0.nPageNr1, c.page1[0] + 1) << "page 2";
    }
}
