// Properties of the walker over random well-formed texts: the cached area
// stack agrees with a plain scan, before and after edits, and stepping right
// then left comes back to an equivalent place.
#include "tests/document/text/MarkupTextSupport.h"
#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TFile.h"
#include "document/text/markup/TFlagCache.h"
#include "document/text/markup/TMarkupWalker.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Random marked-up texts, made from small seed numbers so that a failing one can be run again, go
// through the walker, and two routes to the same answer are compared. The area stack found through
// the flag cache must match a plain scan of the bytes, also after edits that are announced to the
// cache and then made. Steps left must undo steps right, and a stack carried along by the steps
// must match one worked out afresh at the place reached.
constexpr int Seeds = 8;
constexpr int PartSize = 12000;  // several cache blocks

// Caret places reached by stepping right from the first content position.
std::vector<int32_t> CaretPlaces(TMarkupWalker& walker, int32_t last)
{
    std::vector<int32_t> places;
    for (int32_t A = 1; A < last;) {
        places.push_back(A);
        const int32_t next = walker.Right(A);
        if (next <= A)
            break;
        A = next;
    }
    return places;
}

// Asks at 400 random positions before the rising sweep, so the cache has to answer out of order as
// well as in order. The cache belongs to the caller and outlives the walker made here, so entries
// stored by one call are still in use after the next edit.
void ExpectCacheAgreesWithScan(TFile& text, TFlagCache& cache, TMarkupTextGenerator& gen, const char* when)
{
    SCOPED_TRACE(when);
    const std::vector<std::vector<int>> naive = NaiveAreaKinds(TextOf(text));
    TMarkupWalker cached(text, &cache);
    for (int i = 0; i < 400; ++i) {
        const int32_t A = gen.Random(int(naive.size()));
        ASSERT_EQ(LevelsOf(cached.Pos2Flag(A)), naive[size_t(A)]) << "at " << A;
    }
    for (int32_t A = 0; A <= text.PosLast(); A += 11)
        ASSERT_EQ(LevelsOf(cached.Pos2Flag(A)), naive[size_t(A)]) << "at " << A;
}

}  // namespace

TEST(TMarkupWalker, CachedAreaStackAgreesWithPlainScanThroughEdits)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE(seed);
        TMarkupTextGenerator gen(seed);
        const QByteArray start = gen.Part(PartSize);
        std::unique_ptr<TFile> text = MakeStore(seed % 2 ? TStoreFlavour::Virtual : TStoreFlavour::PhysicalPieces,
                                                start, test.TempFolder());
        TFlagCache cache;
        ExpectCacheAgreesWithScan(*text, cache, gen, "as made");
        ASSERT_FALSE(cache.Entries().empty());
        for (int edit = 0; edit < 40; ++edit) {
            // This walker gets no cache, so the choice of place and depth neither relies on the
            // entries under test nor adds to them.
            TMarkupWalker walker(*text);
            const std::vector<int32_t> places = CaretPlaces(walker, text->PosLast() - 4);
            const int32_t at = places[size_t(gen.Random(int(places.size())))];
            const int32_t unitEnd = walker.Right(at);
            const int depth = int(LevelsOf(walker.Pos2Flag(at)).size());
            QByteArray insert;
            // Insert replaces what lies strictly between N and M: with at = 10, N = 9 and M = 10
            // remove nothing, while M = 13 would remove bytes 10 to 12.
            int32_t N = at - 1, M = at;
            switch (gen.Random(3)) {
            case 0:
                insert = gen.Fragment(depth);
                break;
            case 1:
                insert = gen.FontSpan();
                break;
            default:
                // Delete one character or one whole atomic area, never a tag
                // of a span alone.
                if (walker.Pos2RightChar(at) == at && text->GetChar(at) != '\r' && unitEnd > at)
                    M = unitEnd;
                insert = gen.Fragment(depth);
            }
            // The cache is told the range and the new bytes while the text still has its old
            // content. The comparison after the insertion then shows an entry left out of date.
            cache.BeforeInsert(*text, N, M, insert.constData(), int32_t(insert.size()));
            text->Insert(N, M, insert.constData());
            ExpectCacheAgreesWithScan(*text, cache, gen, "after an edit");
            // An ASSERT inside the helper returns from the helper alone, so the test looks for the
            // failure itself to stop and name the edit.
            if (::testing::Test::HasFatalFailure())
                FAIL() << "edit " << edit << " at " << at << ": " << insert.constData();
        }
    }
}

TEST(TMarkupWalker, LeftOfRightIsAnEquivalentPlace)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE(seed);
        TMarkupTextGenerator gen(seed);
        const QByteArray bytes = gen.Part(4000);
        auto text = TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        TFlagCache cache;
        TMarkupWalker walker(*text, &cache);
        for (const int32_t A : CaretPlaces(walker, text->PosLast())) {
            const int32_t right = walker.Right(A);
            const int32_t back = walker.Left(right);
            ASSERT_LE(back, A) << "at " << A << " in " << bytes.mid(A - 10, 30).toHex(' ').constData();
            // back may lie before A when only tags stand between them. In x{F\yz\F}, with x at 1,
            // a step right from y at 5 gives 6 and a step left from there gives the brace at 2;
            // both 2 and 5 lead on to y.
            ASSERT_EQ(walker.Pos2RightChar(back), walker.Pos2RightChar(A))
                << "at " << A << ", right " << right << ", back " << back;
        }
    }
}

// The caret stack kept by the steps equals the stack at the place reached,
// as far as the caret can be: atomic areas are passed whole.
TEST(TMarkupWalker, CaretFlagsFollowTheSteps)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE(seed);
        TMarkupTextGenerator gen(seed + 100);
        const QByteArray bytes = gen.Part(3000);
        auto text = TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        TMarkupWalker walker(*text);
        TTextFlags flags;
        int32_t A = 1;
        std::vector<int32_t> places;
        while (A < text->PosLast()) {
            places.push_back(A);
            // The stack is not set anew between steps: each one changes what the step before left,
            // so a missed opening or closing shows at the place reached.
            const int32_t next = walker.Right(A, &flags);
            ASSERT_GT(next, A);
            A = next;
            ASSERT_TRUE(flags.Equals(walker.Pos2Flag(A))) << "right to " << A;
        }
        while (A > 1) {
            A = walker.Left(A, &flags);
            ASSERT_TRUE(flags.Equals(walker.Pos2Flag(A))) << "left to " << A;
        }
    }
}

// The character walkers are each other's inverse on the places they reach.
TEST(TMarkupWalker, CharacterWalkersRetraceEachOther)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE(seed);
        TMarkupTextGenerator gen(seed + 200);
        const QByteArray bytes = gen.Part(3000);
        auto text = TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        TMarkupWalker walker(*text);
        std::vector<int32_t> forward;
        int32_t A = 1;
        TTextFlags flags;
        do {
            // A place is recorded before the next move is tried, so the failed move at the end
            // adds nothing. The list has at least one entry, and size() - 1 below cannot wrap.
            forward.push_back(A);
        } while (walker.CharRightP(A, &flags));
        for (size_t i = forward.size() - 1; i > 0; --i) {
            int32_t back = forward[i];
            ASSERT_TRUE(walker.CharLeftP(back));
            ASSERT_EQ(back, forward[i - 1]) << "from " << forward[i];
        }
    }
}
