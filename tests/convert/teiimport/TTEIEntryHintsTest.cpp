// The import's entry lookups from a hint must find what the part's own
// lookups from its start find: two apparatus parts get the same entries,
// one placed from the start, the other from the hints, and must stay equal.
// With a paragraph end asked for, the new entry's CR LF is the answer.
#include "convert/teiimport/TTEIEntryHints.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <gtest/gtest.h>
#include <random>

TEST(TTEIEntryHints, LookupsFromTheHintsMatchLookupsFromTheStart)
{
    QByteArray text;
    for (int32_t w = 0; w < 120; ++w)
        text += "verbum ";
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TTeiEdition edition(TeiParts(text, "\r\n", "\r\n", 1, 2));
        TAppFile& plain = *edition.D().Format->AppFile(1);
        TAppFile& hinted = *edition.D().Format->AppFile(2);
        TTEIEntryHints hints;
        int32_t W = 1;
        for (int step = 0; step < 80; ++step) {
            // Mostly onwards, as an import meets the words; now and then a
            // step back or the same words again.
            const uint32_t move = rng() % 10;
            W = std::clamp(W + (move < 6 ? int32_t(rng() % 3) : move < 8 ? 0 : -int32_t(rng() % 4)), 1, 110);
            const int32_t W2 = rng() % 3 == 0 ? W + 1 : -1;
            if (rng() % 2 == 0) {
                // Without the reference texts, which the import leaves to its end.
                const int32_t a = plain.NewReference(0, W, W2, false, 0);
                const int32_t b = hints.NewReference(hinted, W, W2, false, 0);
                ASSERT_EQ(a, b) << "step " << step;
            } else {
                const int32_t a = plain.GetSynchronizePos(W);
                const int32_t b = hints.SynchronizePos(hinted, W);
                ASSERT_EQ(a, b) << "step " << step;
                const QByteArray head = "{W\xC2\x82" + QByteArray::number(W) + "\\\\W}\r\n";
                plain.Insert(a - 1, a, head.constData());
                hinted.Insert(b - 1, b, head.constData());
            }
            ASSERT_EQ(PartContent(hinted), PartContent(plain)) << "step " << step;
        }
    }
}

TEST(TTEIEntryHints, NewEntryWithItsParagraphEndAnswersItsCrLf)
{
    TTeiEdition edition(TeiParts("una duo tres quattuor quinque", "\r\n", "\r\n", 1, 1));
    TAppFile& part = *edition.D().Format->AppFile(1);
    TTEIEntryHints hints;
    for (const int32_t W : {2, 4, 1, 4}) {
        SCOPED_TRACE(W);
        const int32_t at = hints.NewReference(part, W, -1, true, 0);
        if (at < 0)
            continue;  // the same words again: the earlier entry
        EXPECT_EQ(part.GetAnsiString(at, at + 1), QByteArray("\r\n"));
        EXPECT_EQ(part.SearchBack(at, "\\W}"), at - 3);
    }
}
