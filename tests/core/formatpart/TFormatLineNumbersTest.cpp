#include "core/formatpart/TFormatLineNumbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TLineNumbers Margin(uint8_t art, const char* wieOft, int32_t shift)
{
    TLineNumbers n;
    n.Art = art;
    n.WieOft = wieOft;
    n.Shift = shift;
    return n;
}

TFormatLineNumbers Numbers(TLineNumbers inner, TLineNumbers outer, bool imApparat, int32_t nrTyp)
{
    return TFormatLineNumbers{inner, outer, imApparat, nrTyp};
}

QByteArray Dump(const TFormatLineNumbers& n)
{
    const auto margin = [](const TLineNumbers& m) {
        return QByteArray::number(m.Art) + "/" + m.WieOft + "/" + QByteArray::number(m.Shift);
    };
    return margin(n.Inner) + " " + margin(n.Outer) + " " + (n.ImApparat ? "app" : "-") + " " +
           QByteArray::number(n.NrTyp);
}

}  // namespace

TEST(TFormatLineNumbers, CurrentTextForm)
{
    const TFormatLineNumbers n = Numbers(Margin(1, "5", 0), Margin(3, "10", -2), true, 4);
    EXPECT_EQ(n.ToString(), "N4|W+|INP|IC5|IS0|ONS|OC10|OS-2");
    EXPECT_EQ(Numbers(Margin(0, "", 0), Margin(9, "1", 0), false, 0).ToString(), "N0|W-|IN-|IC|IS0|ON-|OC1|OS0");

    struct { const char* name; QByteArray text; QByteArray want; } cases[] = {
        {"round trip", n.ToString(), "1/5/0 3/10/-2 app 4"},
        {"lower case", "n2|w1|inc|ic3|os7", "2/3/0 0/x/7 app 2"},
        {"unknown kind letter", "INX|ON", "0/x/0 0/x/0 - 0"},
        {"interval cut at 8 and at a backslash", "IC123456789|OC12\\34", "0/12345678/0 0/12/0 - 0"},
        {"damaged", "|I|O|IQ5|W|N-|Z", "0/x/0 0/x/0 - 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatLineNumbers read = Numbers(Margin(0, "x", 0), Margin(0, "x", 0), false, 0);
        read.FromString(100400, c.text);
        EXPECT_EQ(Dump(read), c.want);
    }
}

TEST(TFormatLineNumbers, OldCommaForm)
{
    struct { const char* name; QByteArray text; QByteArray want; } cases[] = {
        {"both margins", "IC5,OS,N3,W", "2/5/0 3/1/0 app 3"},
        {"page numbering by default", "IX2", "1/2/0 0/x/0 - 1"},
        {"bare letter", "I", "1/1/0 0/x/0 - 1"},
        {"nothing", "", "0/x/0 0/x/0 - 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatLineNumbers read = Numbers(Margin(2, "x", 0), Margin(2, "x", 0), false, 0);
        read.FromString(80502, c.text);
        EXPECT_EQ(Dump(read), c.want);
    }
}

TEST(TFormatLineNumbers, TransferChanges)
{
    const TFormatLineNumbers old = Numbers(Margin(1, "5", 0), Margin(0, "", 0), false, 0);
    const TFormatLineNumbers neu = Numbers(Margin(2, "10", 0), Margin(1, "5", 0), true, 3);
    TFormatLineNumbers mine = Numbers(Margin(1, "3", 0), Margin(0, "", 0), false, 7);
    mine.TransferChanges(old, neu);
    EXPECT_EQ(Dump(mine), "2/3/0 1/5/0 app 7");
}
