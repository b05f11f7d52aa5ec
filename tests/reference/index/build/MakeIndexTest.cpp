#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "tests/reference/index/build/IndexBuildSupport.h"

#include <gtest/gtest.h>

TEST(MakeIndex, CommandsOfTheListedNumbersBecomeEntries)
{
    TIndexBuildTest t;
    TDatei* D = t.NewDocument("Arma virumque {Q\\i:Vergil\\Q}cano\r\n"
                              "Troiae qui {Q\\i3:Homer\\Q}primus {Q\\i4:Hesiod\\Q}ab oris\r\n");
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Txt.EntriesNr = ".0.3.";
    EXPECT_EQ(t.Build(b), QStringLiteral("Homer\t1\nVergil\t1\n"));
}
