/*
 * Checks the paragraph part on its own: its sorted tab stops in a fixed set of slots, the set
 * operations on them, the text form, the limits on geometry and the packed margin number. The
 * builders fill parts through AddTab, and Tabs() joins the used slots into one string, so a single
 * comparison covers order, kind, position and fill. Operations work in place, which is why most
 * tests copy a part before changing it. Only the test that deals with font names creates a
 * TTestContext, and it must do so before the first font lookup.
 */
#include "core/format/FormatFields.h"
#include "core/format/TAbsatzTeil.h"
#include "core/format/TFontList.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The literal does not fit a signed 32-bit integer, hence the cast; the value is -2147483647, one
// above the smallest integer.
constexpr int32_t NotSet = int32_t(0x80000001);

TTab Tab(char kind, int32_t x, char16_t fill = 0)
{
    TTab tab;
    tab.T = kind;
    tab.X = x;
    tab.Fill = fill;
    return tab;
}

// "L100 R200~002e" for the used slots.
std::string Tabs(const TAbsatzTeil& part)
{
    // Unused slots are skipped by IsUsed and not by position, because an emptied slot keeps its
    // old X.
    std::string text;
    for (const TTab& tab : part.Tabs) {
        if (!tab.IsUsed())
            continue;
        if (!text.empty())
            text += ' ';
        // T is a character, so the plus joins it to the string and adds no numbers.
        text += tab.T + std::to_string(tab.X);
        // The fill appears here as a decimal number, so a full stop gives ~46, while ToString of
        // the part writes four hex digits.
        if (tab.Fill)
            text += '~' + std::to_string(tab.Fill);
    }
    return text;
}

// Builds through AddTab, so the stops may be given in any order: L300 followed by R100 is stored
// as R100, L300.
TAbsatzTeil WithTabs(std::initializer_list<TTab> tabs)
{
    TAbsatzTeil part;
    for (const TTab& tab : tabs)
        part.AddTab(tab);
    return part;
}

// Fills every slot, at 100, 200 up to 2500, so that one more stop must either be refused or push
// another out.
TAbsatzTeil Full25()
{
    TAbsatzTeil part;
    for (int32_t i = 1; i <= 25; ++i)
        part.AddTab(Tab('L', i * 100));
    return part;
}

}  // namespace

TEST(TAbsatzTeil, TabStops)
{
    struct { const char* name; TAbsatzTeil part; TTab add; std::string want; } cases[] = {
        {"sorted insert", WithTabs({Tab('L', 300), Tab('R', 100)}), Tab('C', 200), "R100 C200 L300"},
        {"same position replaces", WithTabs({Tab('L', 100), Tab('L', 200)}), Tab('R', 200, 46), "L100 R200~46"},
        {"empty kind ignored", WithTabs({Tab('L', 100)}), Tab(0, 50), "L100"},
    };
    // The reference is not const because AddTab changes the part stored in the case itself.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.part.AddTab(c.add);
        EXPECT_EQ(Tabs(c.part), c.want);
    }

    TAbsatzTeil full = Full25();
    full.AddTab(Tab('R', 2550));  // after all 25: not added
    EXPECT_EQ(full.Tabs[24].X, 2500);
    // 24 stops, 100 to 2400, lie before 2450, so it takes index 24 and the stop at 2500 is lost.
    full.AddTab(Tab('R', 2450));  // before the last: the 25th is pushed out
    EXPECT_EQ(full.Tabs[23].X, 2400);
    EXPECT_EQ(full.Tabs[24].X, 2450);
    EXPECT_EQ(full.Tabs[24].T, 'R');
}

TEST(TAbsatzTeil, TabsUnderSchnittSubtractAndModify)
{
    TAbsatzTeil part = WithTabs({Tab('L', 100), Tab('L', 200), Tab('R', 300), Tab('L', 400)});
    TAbsatzTeil other = WithTabs({Tab('L', 100), Tab('L', 400), Tab('C', 900)});
    TAbsatzTeil schnitt = part;
    schnitt.Schnitt(other);  // 200 and 300 are neighbours: both go
    EXPECT_EQ(Tabs(schnitt), "L100 L400");
    TAbsatzTeil none = part;
    // No stop is shared, so all four must go, the first and the last included.
    none.Schnitt(WithTabs({Tab('C', 50)}));
    EXPECT_EQ(Tabs(none), "");
    TAbsatzTeil subtract = part;
    // Subtract removes the stops that both sides have; C900 has no counterpart here and must not
    // appear in the result.
    subtract.Subtract(other);
    EXPECT_EQ(Tabs(subtract), "L200 R300");

    TAbsatzTeil modify = part;
    // Kind X marks a removed stop. Modify lets it replace L200 and keeps it as an entry, so that a
    // later step can still cancel the stop below it.
    modify.Modify(WithTabs({Tab('X', 200), Tab('C', 250)}), false);
    EXPECT_EQ(Tabs(modify), "L100 X200 C250 R300 L400");

    TAbsatzTeil basic = WithTabs({Tab('L', 100)});
    // The part's own stop at 100 wins over R100, the removal mark at 150 is not taken over, and
    // only C500 is new.
    basic.IncludeBasicTabs(WithTabs({Tab('R', 100), Tab('X', 150), Tab('C', 500)}));
    EXPECT_EQ(Tabs(basic), "L100 C500");
    basic.DeleteTabs();
    EXPECT_EQ(Tabs(basic), "");
    EXPECT_EQ(basic.Tabs[0].X, 100);  // positions of emptied slots stay
}

TEST(TAbsatzTeil, RemovedStopsAreWrittenOnlyWhereTheyCancelOne)
{
    TAbsatzTeil part = WithTabs({Tab('L', 100), Tab('X', 200)});
    QByteArray text;
    part.ToString(nullptr, nullptr, text, false);
    EXPECT_EQ(text, "TL100|");
    // Text is reused between calls: ToString replaces what it held. Without an underlying part,
    // the last argument decides whether the removal mark is written.
    part.ToString(nullptr, nullptr, text, true);
    EXPECT_EQ(text, "TL100|TX200|");
    const TAbsatzTeil underlying = WithTabs({Tab('R', 200, 46)});
    part.ToString(nullptr, &underlying, text, false);
    EXPECT_EQ(text, "TL100|TX200|");
    const TAbsatzTeil same = WithTabs({Tab('L', 100), Tab('C', 300)});
    // With an underlying part the flag does not force X200 out, since nothing lies at 200 to be
    // cancelled. L100 is equal on both sides and is left out too.
    part.ToString(nullptr, &same, text, true);
    EXPECT_EQ(text, "");
    TAbsatzTeil filled = WithTabs({Tab('R', 50, 0xB7)});
    filled.ToString(nullptr, nullptr, text, false);
    EXPECT_EQ(text, "TR50~00b7|");
}

TEST(TAbsatzTeil, DropCapFollowingTheParagraphFontWritesNoFont)
{
    TTestContext test;
    TAbsatzTeil part;
    part.Schrift.SchriftSetFontName("Gentium Plus");
    part.DropCap.Lines = 3;
    part.DropCap.NID = part.Schrift.NID;
    // Writing changes the part: a drop-cap font equal to the paragraph font is reset to -1, so it
    // follows the paragraph from then on.
    const QByteArray text = part.ToAnsiString(nullptr, nullptr);
    EXPECT_EQ(text, "DL3|FgNGentium\x02Plus||");
    EXPECT_EQ(part.DropCap.NID, -1);

    part.DropCap.NID = int16_t(FontList().GetID("Noto Serif"));
    part.DropCap.Wide = 20;
    part.DropCap.Flags = 0x4;  // bold
    // Each feature takes two bits, so value 1 for feature 1 is 1 << 2, written as Ot4 below.
    part.DropCap.OTFlags.SetOTFlag(1, 1);
    const QByteArray own = part.ToAnsiString(nullptr, nullptr);
    EXPECT_EQ(own, "DL3^'FNNNoto\x02Serif^'FF4^'FOt4^'FW20|FgNGentium\x02Plus||");

    // Inside the D entry the separators are escaped as ^', so the first plain bar ends it. The mid
    // call drops the D and that bar, and unescaping restores the inner bars.
    TDropCap read;
    read.FromString(UnescapeFormatStr(own.mid(1, own.indexOf('|') - 1)), nullptr);
    EXPECT_TRUE(read.Equals(part.DropCap));
}

TEST(TDropCap, NoUndefinedLeavesWideZero)
{
    TDropCap here, other;
    other.Wide = 40;
    other.Lines = 2;
    other.NID = 0;
    // Only fields not set are filled. Wide starts at 0, which counts as a value here, while font
    // id 0 is a real font and is taken over.
    here.NoUndefined(other);
    EXPECT_EQ(here.Wide, 0);
    EXPECT_EQ(here.Lines, 2);
    EXPECT_EQ(here.NID, 0);
    EXPECT_TRUE(TDropCap().IsUndefined());
    TDropCap zero;
    zero.Lines = 0;
    EXPECT_TRUE(zero.IsUndefined());
    const TSchrift s = other.ToSchrift();
    EXPECT_EQ(s.Wide, 40);
    EXPECT_EQ(s.Size, NotSet);
}

TEST(TAbsatzTeil, SanitizeClampsGeometry)
{
    TAbsatzTeil part;
    part.VonRand = -5;
    part.Breite = 30000;
    part.Left = 500;
    part.Right = 400;
    part.Einzug = -900;
    part.Zeile = -2000;
    part.AbstVor = 5000;
    // Values are pulled to the nearest limit, some depending on others: Right must end beyond
    // Left, here 500 + 25, and a negative Einzug may not reach further than Left, here -500. A
    // field not set stays so.
    part.Sanitize();
    EXPECT_EQ(part.VonRand, 0);
    EXPECT_EQ(part.Breite, 20000);
    EXPECT_EQ(part.Right, 525);
    EXPECT_EQ(part.Einzug, -500);
    EXPECT_EQ(part.Zeile, -1600);
    EXPECT_EQ(part.AbstVor, 3000);
    EXPECT_EQ(part.AbstNach, NotSet);

    // Right to left: the indent stays within [R - W, R - L].
    TAbsatzTeil rtl;
    rtl.Schrift.SetFontStyle(TSchrift::fsRTL, true);
    // With these numbers the range is 800 - 1000 = -200 to 800 - 100 = 700, which gives both
    // results below.
    rtl.Breite = 1000;
    rtl.Left = 100;
    rtl.Right = 800;
    rtl.Einzug = -900;
    rtl.Sanitize();
    EXPECT_EQ(rtl.Einzug, -200);
    rtl.Einzug = 900;
    rtl.Sanitize();
    EXPECT_EQ(rtl.Einzug, 700);
    EXPECT_TRUE(rtl.IsRTL());
}

TEST(TAbsatzTeil, GeometryRepairAfterTransfer)
{
    TAbsatzTeil orig, ref, here;
    orig.Left = here.Left = 100;
    ref.Left = -50;
    orig.Breite = here.Breite = 1000;
    ref.Breite = -3;
    here.Right = 1200;
    here.Einzug = 2000;
    // Left and Breite still equal orig, so they take -50 and -3 and are then repaired to 0 and 10.
    // Right and Einzug are repaired as well, because they must fit the new width.
    here.TransferChanges(orig, ref, orig);
    EXPECT_EQ(here.Left, 0);
    EXPECT_EQ(here.Breite, 10);
    EXPECT_EQ(here.Right, 10);
    EXPECT_EQ(here.Einzug, 0);

    TAbsatzTeil noLeft;
    noLeft.Right = 50;
    // With Left not set, the repair neither invents a Left nor touches Right.
    noLeft.TransferChanges(TAbsatzTeil(), TAbsatzTeil(), TAbsatzTeil());
    EXPECT_EQ(noLeft.Left, NotSet);
    EXPECT_EQ(noLeft.Right, 50);

    // Page breaks are not carried by the transfer.
    TAbsatzTeil breaks, newBreaks;
    breaks.Seitenumbruch = 1;
    newBreaks.Seitenumbruch = 0;
    TAbsatzTeil target = breaks;
    // The target still equals the old state, so an ordinary field would take the new value 0 here.
    target.TransferChanges(breaks, newBreaks, breaks);
    EXPECT_EQ(target.Seitenumbruch, 1);
}

TEST(TAbsatzTeil, MarginNumbering)
{
    TAbsatzTeil part;
    // With MarginNr not set the getters return at least 256, more than the four-bit fields can
    // hold, so callers can tell the two apart.
    EXPECT_GE(part.MarginNrLines(), 256);
    EXPECT_GE(part.MarginNrLeadingSpaces(), 256);
    part.MarginNr = 0;
    part.SetMarginNrLineNr(5);
    // 0x1F needs five bits but must not spill into the leading spaces, which start at bit 12; it
    // ends as 15, that is 0xF00.
    part.SetMarginNrLines(0x1F);
    part.SetMarginNrLeadingSpaces(3);
    EXPECT_EQ(part.MarginNr, 5 | 0xF00 | 0x3000);
    EXPECT_EQ(part.MarginNrLineNr(), 5);
    EXPECT_EQ(part.MarginNrLines(), 15);
    EXPECT_EQ(part.MarginNrLeadingSpaces(), 3);
}

TEST(TAbsatzTeil, AlignmentAndHyphenation)
{
    TAbsatzTeil part;
    // The first letter of each string tells its group: the letters listed with B are justified,
    // the others are not.
    for (const char* letters : {"BSDJPA", "LRCIO"}) {
        for (const char* c = letters; *c; ++c) {
            part.Align = *c;
            EXPECT_EQ(part.IsJustifiedAlign(), letters[0] == 'B') << *c;
        }
    }
    part.AutoHyph = 2;
    EXPECT_TRUE(part.AutoHyphenation());
    EXPECT_FALSE(part.ManualHyphenation());
    // -32768 is the not-set value of this 16-bit field and must not count as switched on.
    part.AutoHyph = -32768;
    EXPECT_FALSE(part.AutoHyphenation());
}
