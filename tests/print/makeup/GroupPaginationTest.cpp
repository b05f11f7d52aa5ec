// The pages of whole editions: the checked-in page dump of the fixture
// edition and its two-document group, and what must hold of any
// pagination, on the fixture and on random editions.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

void ExpectGolden(const QString& Dump, const QString& Name)
{
    const QString path = TestData(QStringLiteral("layout/") + Name);
    if (qEnvironmentVariableIsSet("LECTIORA_UPDATE_GOLDENS")) {
        WriteAll(path, Dump.toUtf8());
        return;
    }
    ASSERT_TRUE(QFile::exists(path)) << "no golden file " << path.toStdString();
    EXPECT_EQ(Dump.toStdString(), QString::fromUtf8(ReadAll(path)).toStdString());
}

// The page of document 1 whose main text holds position A; 0 for none.
int32_t PageOf(const TMakeupGroup& G, int32_t A)
{
    for (const auto& r : G.Records)
        if (A >= r.StA && A < r.StB)
            return r.Page;
    return 0;
}

// The entries of a part: the place of each tag and its first word.
std::map<int32_t, int32_t> EntryWords(TAppNotFile& AN)
{
    std::map<int32_t, int32_t> words;
    for (int32_t p = AN.Search(0, "{W"); p >= 0; p = AN.Search(p + 2, "{W")) {
        TAppEintrag e;
        if (AN.ReadEintrag(p, e, nullptr))
            words[p] = e.W1;
    }
    return words;
}

// The line cited by an entry's reference: the last number in a font span
// of the page text before it; 0 when it cites none (it shares the line of
// the entry before it).
int32_t CitedLine(const QByteArray& Reference)
{
    static const QRegularExpression span(QStringLiteral("\\{F[^\\\\]*\\\\([^\\\\{]*)\\\\F\\}"));
    static const QRegularExpression digits(QStringLiteral("(\\d+)\\D*$"));
    int32_t line = 0;
    for (const auto& m : span.globalMatch(QString::fromUtf8(Reference))) {
        const auto n = digits.match(m.captured(1));
        if (n.hasMatch())
            line = n.captured(1).toInt();
    }
    return line;
}

// The page or chapter line of the main text at A; 0 when no page holds it.
int32_t LineAt(const TMakeupGroup& G, int32_t A, bool PageLines)
{
    for (const auto& r : G.Records)
        if (A >= r.StA && A < r.StB)
            for (const auto& l : r.Lines)
                if (A < l.End)
                    return PageLines ? l.PageLine : l.ChapterLine;
    return 0;
}

// Every entry's reference cites the page or chapter line of its lemma's
// first word; an entry citing none shares the line of the entry before it
// on the same page.
void ExpectLineReferences(TMakeupGroup& G)
{
    TDateiPrint& P = G.P(1);
    const std::map<int32_t, int32_t> words = EntryWords(*P.TlApp[0]->AN());
    const bool pageLines = P.TlApp[0]->AN()->GetUsePageLines();
    TTxtFile& text = *P.TxtFile();
    int32_t checked = 0;
    int32_t lastTag = -1;
    for (const auto& r : G.Records) {
        int32_t cited = 0;
        for (const auto& e : r.Entries) {
            if (!e.Starts)
                continue;
            auto tag = std::prev(words.upper_bound(e.Source));
            SCOPED_TRACE("page " + std::to_string(r.Page) + ", entry at " + std::to_string(tag->first) + ": "
                         + e.Reference.toStdString());
            if (const int32_t line = CitedLine(e.Reference); line > 0)
                cited = line;
            EXPECT_GT(cited, 0) << "the page's first entry cites its line";
            EXPECT_EQ(cited, LineAt(G, text.Wort2Pos(tag->second), pageLines)) << "cites its lemma's line";
            EXPECT_GT(tag->first, lastTag) << "entries start in their order";
            lastTag = tag->first;
            ++checked;
        }
    }
    EXPECT_EQ(checked, int32_t(words.size())) << "every entry starts once";
}

// What must hold of the pages of any edition laid out alone: every entry
// is laid out, first on the page of its lemma's first word, and goes on
// only on the pages right after where it was split; pages follow each
// other in text and number, and none is empty. With CarryOver an entry may
// also start on the next page, when the apparatus block of its lemma's page
// ran out of room while the page let entries go on: the line of the lemma
// stays and the entry's first line does not fit below it.
void ExpectSoundPages(TMakeupGroup& G, bool CarryOver = false)
{
    TDateiPrint& P = G.P(1);
    const std::map<int32_t, int32_t> words = EntryWords(*P.TlApp[0]->AN());
    TTxtFile& text = *P.TxtFile();
    // Per entry tag: the pages it is on, and whether it goes on after each.
    std::map<int32_t, std::vector<std::pair<int32_t, bool>>> onPages;
    int32_t expectedStart = -1;
    for (const auto& r : G.Records) {
        SCOPED_TRACE("page " + std::to_string(r.Page));
        EXPECT_GT(r.StB, r.StA) << "an empty page";
        if (expectedStart >= 0) {
            EXPECT_EQ(r.StA, expectedStart) << "pages must follow each other";
        }
        expectedStart = r.StB;
        EXPECT_EQ(r.Number, r.Page);
        for (const auto& e : r.Entries) {
            auto tag = words.upper_bound(e.Source);
            ASSERT_NE(tag, words.begin());
            auto& pages = onPages[std::prev(tag)->first];
            if (!pages.empty() && pages.back().first == r.Page)
                pages.back().second = e.Continues;
            else
                pages.push_back({r.Page, e.Continues});
        }
    }
    EXPECT_EQ(onPages.size(), words.size()) << "every entry is laid out";
    for (const auto& [tag, pages] : onPages) {
        SCOPED_TRACE("entry at " + std::to_string(tag));
        const int32_t lemmaPage = PageOf(G, text.Wort2Pos(words.at(tag)));
        ASSERT_GT(lemmaPage, 0);
        const auto& lemmaRecord = G.Records[size_t(lemmaPage - 1)];
        const bool carried = CarryOver && pages[0].first == lemmaPage + 1 && lemmaRecord.BlockSplit
                             && lemmaRecord.SplitsAllowed;
        EXPECT_TRUE(pages[0].first == lemmaPage || carried)
            << "first on the page of its lemma " << lemmaPage << ", not " << pages[0].first;
        for (size_t k = 1; k < pages.size(); ++k) {
            EXPECT_EQ(pages[k].first, pages[k - 1].first + 1) << "goes on on the next page only";
            EXPECT_TRUE(pages[k - 1].second) << "only when split";
        }
    }
}

// Whether some entry goes on on the next page.
bool SomeEntrySplit(const TMakeupGroup& G)
{
    for (const auto& r : G.Records)
        for (const auto& e : r.Entries)
            if (e.Continues)
                return true;
    return false;
}

}  // namespace

TEST(TPrintOutsPagination, FixtureEditionMatchesItsGoldenPages)
{
    TDocumentTest t;
    const TMakeupEdition edition;
    TMakeupGroup group(edition.Open(), 30);
    const int32_t pages = group.LayOutAll();
    EXPECT_GT(pages, 5);
    ExpectGolden(group.Pages.join("\n") + "\n", QStringLiteral("makeup-single.txt"));
    ExpectSoundPages(group);
    ExpectLineReferences(group);
    EXPECT_TRUE(SomeEntrySplit(group)) << "the long entry is split across a page break";
}

TEST(TPrintOutsPagination, ReferencesCountLinesPerPageWhereThePartAsks)
{
    TDocumentTest t;
    const TMakeupEdition edition;
    TMakeupGroup group(edition.Open(), 30);
    group.P(1).TlApp[0]->AN()->SetUsePageLines(true);
    EXPECT_GT(group.LayOutAll(), 5);
    ExpectSoundPages(group);
    ExpectLineReferences(group);
}

TEST(TPrintOutsPagination, FixtureGroupMatchesItsGoldenPages)
{
    TDocumentTest t;
    const TMakeupEdition edition;
    const TMakeupEdition translation(84, 50, 40, 6);
    TDatei* master = OpenNamed(t, "Master", edition.Parts("\\CombineFiles=6"), {"Translation"});
    OpenNamed(t, "Translation", translation.Parts());
    TMakeupGroup group(master, 30);
    ASSERT_EQ(group.Outs().nPO(), 2);
    EXPECT_GT(group.LayOutAll(), 5);
    ExpectGolden(group.Pages.join("\n") + "\n", QStringLiteral("makeup-group.txt"));
}

TEST(TPrintOutsPagination, RandomEditionsPaginateSoundly)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        TDocumentTest t;
        // At most two entries a paragraph (of about five lines), as editions
        // have them.
        const int32_t paragraphs = 4 + int32_t(rng() % 30);
        const TMakeupEdition edition(seed, paragraphs, 1 + int32_t(rng() % uint32_t(2 * paragraphs)), int32_t(rng() % 8), 0);
        TMakeupGroup group(edition.Open(), 20 + int32_t(rng() % 26));
        group.LayOutAll();
        // Seed 7 carries an entry over: its only line does not fit below the
        // page's last line, and the page lets entries go on.
        ExpectSoundPages(group, true);
        ExpectLineReferences(group);
    }
}

// The benchmarks' dense edition has two apparatus parts; a part left out of
// the print order is not printed, so both must be listed, or the second's
// entries silently vanish from every page.
TEST(TPrintOutsPagination, TheDenseEditionPrintsBothApparatusParts)
{
    TDocumentTest t;
    UseStatusShell();
    TMakeupGroup group(TMakeupEdition::Dense(2).Open(), 30);
    ASSERT_GE(group.LayOutAll(), 1);
    for (const auto& part : group.P(1).TlApp) {
        SCOPED_TRACE(part->AN()->IDStr().toStdString());
        EXPECT_TRUE(part->AN()->IsPrinted());
        EXPECT_GT(part->PageTextLength(), 100) << "its entries are on the pages";
    }
    EXPECT_EQ(group.P(1).TlApp.size(), 2u);
}
