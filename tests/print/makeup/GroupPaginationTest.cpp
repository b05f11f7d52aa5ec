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

// What must hold of the pages of any edition laid out alone: every entry
// starts once, on the page of its lemma's first word, and goes on only to
// the next page and only when it was split there; pages follow each other
// in text and number, and none is empty.
void ExpectSoundPages(TMakeupGroup& G, int32_t Entries)
{
    TDateiPrint& P = G.P(1);
    TAppNotFile& AN = *P.TlApp[0]->AN();
    TTxtFile& text = *P.TxtFile();
    std::map<int32_t, std::vector<int32_t>> starts;
    std::map<int32_t, std::vector<int32_t>> continued;
    int32_t expectedStart = -1;
    for (size_t k = 0; k < G.Records.size(); ++k) {
        const auto& r = G.Records[k];
        SCOPED_TRACE("page " + std::to_string(r.Page));
        EXPECT_GT(r.StB, r.StA) << "an empty page";
        if (expectedStart >= 0)
            EXPECT_EQ(r.StA, expectedStart) << "pages must follow each other";
        expectedStart = r.StB;
        EXPECT_EQ(r.Number, r.Page);
        for (const auto& e : r.Entries) {
            if (e.Starts)
                starts[e.Source].push_back(r.Page);
            else
                continued[e.Source].push_back(r.Page);
        }
    }
    EXPECT_EQ(int32_t(starts.size()), Entries) << "every entry once";
    for (const auto& [source, pages] : starts) {
        SCOPED_TRACE("entry at " + std::to_string(source));
        ASSERT_EQ(pages.size(), 1u);
        TAppEintrag e;
        ASSERT_TRUE(AN.ReadEintrag(source, e, nullptr));
        EXPECT_EQ(pages[0], PageOf(G, text.Wort2Pos(e.W1))) << "on the page of its lemma";
        const auto cont = continued.find(source);
        if (cont == continued.end())
            continue;
        for (int32_t p : cont->second) {
            EXPECT_EQ(p, pages[0] + 1) << "goes on on the next page only";
            bool splitThere = false;
            for (const auto& on : G.Records[size_t(pages[0]) - 1].Entries)
                splitThere = splitThere || (on.Source == source && on.Continues);
            EXPECT_TRUE(splitThere);
        }
    }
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
    ExpectSoundPages(group, edition.EntryCount);
    bool someSplit = false;
    for (const auto& r : group.Records)
        for (const auto& e : r.Entries)
            someSplit = someSplit || e.Continues;
    EXPECT_TRUE(someSplit) << "the long entry is split across a page break";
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
        const TMakeupEdition edition(seed, 4 + int32_t(rng() % 30), 1 + int32_t(rng() % 40), int32_t(rng() % 8));
        TMakeupGroup group(edition.Open(), 12 + int32_t(rng() % 30));
        group.LayOutAll();
        ExpectSoundPages(group, edition.EntryCount);
    }
}
