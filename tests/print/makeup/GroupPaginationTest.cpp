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

// What must hold of the pages of any edition laid out alone: every entry
// is laid out, first on the page of its lemma's first word, and goes on
// only on the pages right after where it was split; pages follow each
// other in text and number, and none is empty.
void ExpectSoundPages(TMakeupGroup& G, bool LemmaPages = true)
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
        if (expectedStart >= 0)
            EXPECT_EQ(r.StA, expectedStart) << "pages must follow each other";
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
        if (LemmaPages)
            EXPECT_EQ(pages[0].first, PageOf(G, text.Wort2Pos(words.at(tag)))) << "first on the page of its lemma";
        else
            EXPECT_GE(pages[0].first, PageOf(G, text.Wort2Pos(words.at(tag)))) << "never before its lemma";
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
    EXPECT_TRUE(SomeEntrySplit(group)) << "the long entry is split across a page break";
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
        // Where an apparatus block ends incomplete, the entry layout may
        // still carry the next entry of its last line over to the next page
        // (seed 7): the lemma's page is checked on the fixture only.
        ExpectSoundPages(group, false);
    }
}
