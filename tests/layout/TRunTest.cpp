#include "RunHarness.h"

#include "layout/PrintLine.h"

#include <gtest/gtest.h>

TEST(TRun, ReadsPlainText)
{
    TRunHarness h("ab cd\r\nef");
    h.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(h.Dump(), "T:ab T:  T:cd T:");
    EXPECT_EQ(h.Last().Absatz, 10u);
}
