// Pair counts made while a text is copied into a store, against the
// searches that count them otherwise.
#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TFile.h"
#include "document/text/store/TPairTally.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// What a reader counts without the tally: one search after the other
// from position 1.
int32_t SearchedCount(TFile& store, const char* pattern)
{
    int32_t n = 0;
    for (int32_t p = store.Search(1, pattern); p >= 0; p = store.Search(p + 2, pattern))
        ++n;
    return n;
}

QByteArray RandomText(std::mt19937& rng)
{
    static const char alphabet[] = {'\r', '\n', '{', 'W', 'S', '\\', 'a', '\x01'};
    QByteArray text(int(rng() % 400), 'a');
    for (char& c : text)
        c = alphabet[rng() % sizeof(alphabet)];
    return text;
}

void ExpectCountsOfTheSearches(TFile& store, const std::string& where)
{
    for (int pair = 0; pair < TPairTally::PairCount; ++pair) {
        const auto known = store.KnownPairCount(TPairTally::TPair(pair));
        ASSERT_TRUE(known.has_value()) << where;
        EXPECT_EQ(*known, SearchedCount(store, TPairTally::Patterns[size_t(pair)])) << where << " pair " << pair;
    }
}

}  // namespace

// Texts of pairs, half pairs and pairs at the first byte, in
// memory and in files with pending pieces, copied in blocks of every size:
// the kept counts are those of the searches, and any change drops them.
TEST(TPairTally, KeptCountsAreThoseOfTheSearchesUntilTheTextChanges)
{
    TTestContext test;
    std::mt19937 rng{89};
    for (int k = 0; k < 300; ++k) {
        const QByteArray text = RandomText(rng);
        for (TStoreFlavour from : AllFlavours) {
            const std::string where = std::to_string(k) + " from " + FlavourName(from);
            auto source = MakeStore(from, "xx" + text + "yy", test.TempFolder());
            auto store = rng() % 2 == 0 ? TFile::CreatePhysical() : TFile::CreateVirtual();
            TPairTally tally;
            // The first byte fed, and a cut between any two bytes.
            const QByteArray lead = text.left(int(rng() % 3));
            store->Append(lead);
            tally.Feed(lead.constData(), int32_t(lead.size()));
            const int32_t first = 2 + int32_t(lead.size());
            store->AppendFrom(*source, first, first + int32_t(text.size() - lead.size()) - 1, &tally);
            ASSERT_EQ(TextOf(*store), text) << where;
            store->KeepPairCounts(tally);
            ExpectCountsOfTheSearches(*store, where);

            switch (k % 3) {
            case 0:
                if (store->PosLast() >= 1)
                    store->Insert(0, 1, "{");
                else
                    store->Append("{");
                break;
            case 1: store->Append("W"); break;
            default: store->Rewrite(); break;
            }
            for (int pair = 0; pair < TPairTally::PairCount; ++pair)
                EXPECT_FALSE(store->KnownPairCount(TPairTally::TPair(pair)).has_value()) << where;
            source->Delete();
            store->Delete();
        }
    }
}

// A tally that did not see the whole text is not kept.
TEST(TPairTally, PartialTallyIsNotKept)
{
    TTestContext test;
    auto store = TFile::CreateVirtual("\r\n\r\n");
    TPairTally tally;
    tally.Feed("\r\n", 2);
    store->KeepPairCounts(tally);
    EXPECT_FALSE(store->KnownPairCount(TPairTally::ParagraphEnd).has_value());
}
