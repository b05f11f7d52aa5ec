/*
 * Tests how a footnote is written as text entries and read from them. ToString appends to text
 * already there, and SetCh and ChText give access to the mark.
 */
#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TFootnote, ToStringAppends)
{
    TFootnote f;
    f.Ref = 77;
    f.Undefine();
    EXPECT_EQ(f.Ref, 0);
    QByteArray pc = "{ x";
    f.ToString(pc);
    EXPECT_EQ(pc, "{ x|I0|Z1");

    // ^+ is a known code and stays, while the caret in ^q begins none and becomes ^". A mark that
    // begins with a space is not written.
    struct { const char* name; QString ch; QByteArray want; } cases[] = {
        {"plain", u"*"_qs, "|I4|Z2|C*"},
        {"escaped bar and braces", u"|{\\"_qs, "|I4|Z2|C^'^[^/"},
        {"caret code kept", u"^+a"_qs, "|I4|Z2|C^+a"},
        {"lone caret escaped", u"^q"_qs, "|I4|Z2|C^\"q"},
        {"non-ASCII and a pair", QString::fromUtf16(u"\u2020\U0001D11E"), "|I4|Z2|C\xE2\x80\xA0\xF0\x9D\x84\x9E"},
        {"first character not above space", u" *"_qs, "|I4|Z2"},
        {"cut to six", u"1234567"_qs, "|I4|Z2|C123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFootnote n;
        n.ActNr = 4;
        n.NrTyp = 2;
        n.SetCh(c.ch);
        QByteArray text;
        n.ToString(text);
        EXPECT_EQ(text, c.want);
    }
}

TEST(TFootnote, FromString)
{
    TFootnote f;
    // The empty entry before the first bar is skipped. In the mark, ^' is a bar and ^2020; a
    // character given by its hex code. D takes letters as well as digits: AB reads as 1.
    f.FromString("|a5|I12|z3|R|C\xE2\x80\xA0^'^2020;|DAB");
    EXPECT_EQ(f.Typ, 'A');
    EXPECT_EQ(f.Nr, 5);
    EXPECT_EQ(f.ActNr, 12);
    EXPECT_EQ(f.NrTyp, 3);
    EXPECT_EQ(f.IsRef, 1);  // "R" without a digit
    EXPECT_EQ(f.ChText(), QString::fromUtf16(u"\u2020|\u2020"));
    EXPECT_EQ(f.Ref, 1);

    // Reads into the same object. "Rx" has no digit, so it sets 1 over the 7 before it.
    f.FromString("N-2|R7|D123456789012|Rx|C1234567890");
    EXPECT_EQ(f.Typ, 'N');
    EXPECT_EQ(f.Nr, -2);
    EXPECT_EQ(f.IsRef, 1);
    EXPECT_EQ(f.Ref, 123456789012);
    EXPECT_EQ(f.ChText(), u"123456"_qs);

    const int64_t id = 987654321;
    f.FromString("D" + IdToLetters(id));
    EXPECT_EQ(f.Ref, id);
    f.FromString("R7");
    EXPECT_EQ(f.IsRef, 7);
}

// A mark text read back as written, a typed bar included.
TEST(TFootnote, MarkCharactersRoundTrip)
{
    const QString marks[] = {u"*"_qs, u"a|b"_qs, u"^/x"_qs, QString::fromUtf16(u"\u00A7\U0001D11E")};
    for (const QString& mark : marks) {
        SCOPED_TRACE(mark.toStdString());
        TFootnote f;
        f.SetCh(mark);
        QByteArray text;
        f.ToString(text);
        TFootnote back;
        back.FromString(text);
        EXPECT_EQ(back.ChText(), mark);
    }
}
