// Taking a main-text line back restores every part exactly, and the
// witness list of an apparatus follows the pages, restored ones too.
#include "PartDriver.h"

#include "DocumentTestSupport.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "print/parts/TeilPageText.h"
#include "print/pagestate/TTeil.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <random>

namespace {

// What taking a line back must restore, byte for byte: the page text, its
// map, the counts and the part states in use.
struct TPartImage {
    QByteArray Text;
    std::vector<TApparatusMap> Map;
    int32_t nZeilen = 0;
    int32_t nAbstaende = 0;
    std::vector<QByteArray> States;

    friend bool operator==(const TPartImage&, const TPartImage&) = default;
};

QByteArray StateBytes(const TAppNotL& S)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    S.WriteToStream(buffer);
    return buffer.data();
}

TPartImage Image(const TDateiPrint& P, const TTeil& T, size_t States)
{
    TPartImage image;
    image.Text = T.Fl->GetAnsiString(0, T.Fl->PosLast() - 1);
    image.Map = T.Fl->ApparatusMap;
    image.nZeilen = T.nZeilen;
    image.nAbstaende = P.nAbstaende;
    for (size_t i = 0; i < States && i < T.L0.size(); ++i)
        image.States.push_back(StateBytes(T.L0[i]));
    return image;
}

QByteArray RandomText(std::mt19937& rng)
{
    QByteArray text;
    const int32_t words = 1 + int32_t(rng() % 12);
    for (int32_t w = 0; w < words; ++w) {
        text += ' ';
        text += QByteArray(1 + int32_t(rng() % 7), char('a' + rng() % 26));
    }
    if (rng() % 2 == 0)
        text += "\r\n";
    return text;
}

// One main-text line as the layout treats a part: its snapshot, the entries
// it brings (as the entry-text step appends them), the entry lines, and the
// move to the next entry.
void AddLine(TDateiPrint& P, TTeil& T, std::mt19937& rng)
{
    P.PushTeilLine(T);
    const int32_t entries = int32_t(rng() % 4);
    for (int32_t e = 0; e < entries; ++e) {
        const QByteArray text = RandomText(rng);
        const int32_t A1 = T.Fl->PosLast() - 5;
        TeilPageText::Append(*T.Fl, text);
        T.Fl->ApparatusMap.push_back({A1, A1 + int32_t(text.size()) - 1, int32_t(rng() % 1000)});
        T.L0[0].nApparatusMap = int32_t(T.Fl->ApparatusMap.size()) - 1;
        T.L0[0].FlPos = TeilPageText::AppendAfter(*T.Fl);
    }
    T.ZPos += 1 + int32_t(rng() % 50);
    TAppNotL& S = T.L0[0];
    T.L0[1].StB = S.StB;
    S.StB = T.lStB;
    S.SpBlock = T.LstSPBlock;
    if (!S.Unvollst)
        while (!P.LayoutTeilLine(T)) {
        }
    P.TeilNextSPos(T);
}

}  // namespace

// Lines pushed one upon another and taken back in reverse: after each take-
// back the part is what it was before that line, splits included.
TEST(TDateiPrintTeil, TakingLinesBackRestoresThePartExactly)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TDocumentTest test;
        TPartDriver driver(OpenEdition(Paragraphs(3, 3), "", ""), 6 + int32_t(rng() % 15));
        driver.SetPageLines(4 + int32_t(rng() % 30));
        TDateiPrint& P = *driver.P;
        TTeil& T = driver.Notes();
        P.BeginPage();
        P.BeginPageParts();
        // Pages already laid out leave text before this page's block.
        const int32_t earlier = int32_t(rng() % 3);
        for (int32_t i = 0; i < earlier; ++i)
            AddLine(P, T, rng);

        std::vector<TPartImage> before;
        const int32_t lines = 1 + int32_t(rng() % 8);
        for (int32_t i = 0; i < lines; ++i) {
            const size_t inUse = size_t(std::max(T.nZeilen, 0)) + 1;
            before.push_back(Image(P, T, inUse));
            AddLine(P, T, rng);
        }
        for (int32_t i = lines - 1; i >= 0; --i) {
            P.PopTeilLine(T);
            ASSERT_EQ(Image(P, T, before[size_t(i)].States.size()), before[size_t(i)]) << "line " << i;
        }
    }
}

// Each page of an apparatus with a witness list starts with the witnesses
// present where it starts, after the before-notes text; a page restored
// from the history has the list of a straight run.
TEST(TDateiPrintTeil, WitnessListOpensEveryPage)
{
    struct {
        const char* name;
        uint8_t verbosity;
    } cases[] = {{"entry form", 0}, {"list form", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        const QByteArray apparatus = Entry(1, " {Q\\bn:W: \\Q}om. [12, 13") + Entry(4, " add. 14")
                                     + Entry(7, " om. 13 ]") + Entry(10, " x 12");
        TDatei* D = OpenEdition(Paragraphs(5, 3), "", apparatus);
        TAppFile& app = *D->Format->AppFile(1);
        app.SetMssListe(1);
        app.SetMssListeVerbose(c.verbosity);
        TPartDriver driver(D, 40);
        driver.SetPageLines(2);
        driver.LayOutAll();
        ASSERT_GE(driver.AppBlocks.size(), 4u);
        EXPECT_EQ(driver.AppWitnesses[0], "");
        EXPECT_EQ(driver.AppWitnesses[1], "12, 13");
        EXPECT_EQ(driver.AppWitnesses[2], "12, 13");
        EXPECT_EQ(driver.AppWitnesses[3], "12");
        EXPECT_EQ(driver.AppBlocks[1], "W: 12, 13 add. 14");

        for (size_t page = 1; page + 1 < driver.AppWitnesses.size(); ++page) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(driver.P->GetPageFromHistory(int32_t(page)));
            EXPECT_EQ(WitnessList(driver.App()), driver.AppWitnesses[page]);
        }
    }
}

// Regression: a page text closed with a paragraph end lost it when the next
// page's first line was taken back, as the line's snapshot still pointed
// before that paragraph end; the next page's notes then ran on in the last
// page's paragraph.
TEST(TDateiPrintTeil, TakingBackTheFirstLineOfAPageKeepsTheLastPagesParagraphEnd)
{
    TDocumentTest test;
    TPartDriver driver(OpenEdition(Paragraphs(3, 3), "", ""), 40);
    driver.SetPageLines(20);
    TDateiPrint& P = *driver.P;
    TTeil& N = driver.Notes();
    auto addLine = [&P, &N](const QByteArray& text) {
        P.PushTeilLine(N);
        TeilPageText::Append(*N.Fl, text);
        N.L0[0].FlPos = TeilPageText::AppendAfter(*N.Fl);
        while (!P.LayoutTeilLine(N)) {
        }
        P.TeilNextSPos(N);
    };
    P.BeginPage();
    P.BeginPageParts();
    addLine("a note");
    P.ClosePage();
    ASSERT_EQ(PageText(N), "a note\r\n");

    P.BeginPage();
    P.BeginPageParts();
    addLine("the next");
    P.PopTeilLine(N);
    EXPECT_EQ(PageText(N), "a note\r\n");
}
