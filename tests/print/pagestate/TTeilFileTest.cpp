#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTeilFile.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "document/TDatei.h"
#include "document/text/entries/TNotFile.h"
#include "print/PrintTestSupport.h"

#include <gtest/gtest.h>

TEST(TTeilFile, HyphenRangeNarrowedToOneMapEntry)
{
    TDocumentTest test;
    TTeil part(nullptr, true);
    part.Fl->Insert(0, 1, QByteArray(50, 'a').constData());
    part.Fl->ApparatusMap = {{10, 20, 100}, {30, 40, 300}};
    struct {
        const char* name;
        int32_t min, max;
        int32_t wantMin, wantMax, wantDiff;
    } cases[] = {
        {"range starting before the entry", 5, 15, 10, 15, 90},
        {"range inside the entry", 12, 15, 12, 15, 90},
        {"range end in no entry", 12, 25, 12, -1, 0},
        {"nothing left of the range", 35, 30, 35, -1, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t actMin = c.min, actMax = c.max, diff = 0;
        part.Fl->GetHyphenMinMax(actMin, actMax, diff);
        EXPECT_EQ(actMin, c.wantMin);
        EXPECT_EQ(actMax, c.wantMax);
        EXPECT_EQ(diff, c.wantDiff);
    }
}

// The page text is made again from its part, so a hyphen set in it must
// go into the part, at the place the map names.
TEST(TTeilFile, HyphenLandsInTheSourcePart)
{
    TDocumentTest test;
    TDatei* D = TEditionFixture(4).Open();
    TNotFile* notes = FirstPartOf<TNotFile>(*D);
    const QByteArray source = notes->GetAnsiString(0, notes->PosLast() - 1);
    const int32_t on = int32_t(source.indexOf(" on ")) + 2;  // inside "on", outside the tag
    ASSERT_GT(on, 2);
    TTeil part(notes);
    part.Fl->Insert(0, 1, "xx on yy");
    part.Fl->ApparatusMap = {{1, 8, on - 4}};  // the page text's "n" at 5 stands for the part's at on

    part.Fl->Hyphenate(5, "^-");
    EXPECT_EQ(notes->GetAnsiString(on, on + 1), "^-");
    EXPECT_EQ(part.Fl->GetAnsiString(1, 8), "xx on yy");
}
