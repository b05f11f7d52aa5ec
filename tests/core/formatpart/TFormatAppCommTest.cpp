#include "core/formatpart/TFormatAppComm.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Current = 100400;

TFormatAppComm Keywords()
{
    TFormatAppComm a;
    a.om = "om.";
    a.add = "add.";
    a.praem = "praem.";
    a.iter = "iter.";
    a.tr = "tr.";
    a.FSeparator = " | ";
    a.FontVorl = u"Schlüssel\\wort"_qs;
    return a;
}

}  // namespace

TEST(TFormatAppComm, TextRoundTrip)
{
    const TFormatAppComm a = Keywords();
    EXPECT_EQ(a.ToString(), "Oom.|Aadd.|Ppraem.|Ttr.|Iiter.|S^s^'^s|FSchl\xC3\xBCssel^/wort");
    TFormatAppComm back;
    back.FromString(Current, a.ToString());
    EXPECT_EQ(back, a);

    TFormatAppComm blank;
    blank.FSeparator = "  ";
    EXPECT_EQ(blank.Separator(), "; ");
    EXPECT_EQ(blank.SeparatorQRX(), "; ");
    EXPECT_EQ(blank.ToString(), "O|A|P|T|I|S;^s|F");
    TFormatAppComm blankBack;
    blankBack.FromString(Current, blank.ToString());
    EXPECT_EQ(blankBack.FSeparator, "; ");
}

TEST(TFormatAppComm, FromStringReadsEitherCaseUpToBackslashAndAdaptsOldTexts)
{
    TFormatAppComm a = Keywords();
    a.Preceding = "kept";
    a.FromString(Current, "o|x5|s-\\rest|tTR");
    EXPECT_EQ(a.om, "");
    EXPECT_EQ(a.FSeparator, "-");
    EXPECT_EQ(a.tr, "TR");
    EXPECT_EQ(a.add, "add.");
    EXPECT_EQ(a.Preceding, "kept");

    TFormatAppComm old;
    old.FromString(80000, "Oa\xC2\x85");  // U+0085 stood for the ellipsis
    EXPECT_EQ(old.om, u"a\u2026"_qs);

    TFormatAppComm damaged;
    EXPECT_NO_THROW(damaged.FromString(Current, QByteArray("O\xFF\xFE^|A^x|", 9)));
    EXPECT_FALSE(damaged.om.isEmpty());
}

TEST(TFormatAppComm, KeywordMarkupUsesTheFontTemplate)
{
    struct { const char* name; QString keyword; int32_t id; QByteArray want; } cases[] = {
        {"empty", "", 4, ""},
        {"no template", "om.", 0, "om."},
        {"unknown template", "om.", -3, "om."},
        {"template", "om.", 4, "{FP4\\om.\\F}"},
        {"escaped", "a{b}|", 2, "{FP2\\a^[b^]|\\F}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFormatAppComm::KeywordMarkup(c.keyword, c.id), c.want);
    }
}

TEST(TFormatAppComm, TransferChanges)
{
    const TFormatAppComm old = Keywords();
    TFormatAppComm neu = old;
    neu.om = "omisit";
    neu.tr = "transp.";
    TFormatAppComm mine = old;
    mine.tr = "trans.";
    mine.TransferChanges(old, neu);
    EXPECT_EQ(mine.om, "omisit");
    EXPECT_EQ(mine.tr, "trans.");
    EXPECT_EQ(mine.add, "add.");
}
