/*
 * Checks the character format: its set operations, text form, clamping, compatibility rules and
 * conversion to platform fonts. Each field has its own not-set value, and the set operations treat
 * on, off and not set as three separate states. The text form writes only set fields that differ
 * from a reference, and reading changes only the fields named in the text, so writing against an
 * object and reading over it belong together. The last test proves this with random pairs. Tests
 * that use font names need a TTestContext first, because NID is an index into the shared font
 * list.
 */
#include "core/format/TFontList.h"
#include "core/format/TSchrift.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/core/TFakeDateiFormat.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// INT32_MIN itself stays an ordinary value, as the smallest-integer case below shows.
constexpr int32_t SchriftTestNotSet = int32_t(0x80000001);

// Start is a copy that the text is read over: fields the text does not name keep their value from
// it.
TSchrift SchriftTestRead(const QByteArray& text, TSchrift start = TSchrift())
{
    start.FromString(text, nullptr, nullptr, false);
    return start;
}

// Without a format, fonts are written by name and not by number, so the text can be read without
// one as well.
QByteArray Write(const TSchrift& s, const TSchrift* reference = nullptr)
{
    return s.ToAnsiString(nullptr, reference, 0);
}

void PrintTo(const TSchrift& s, std::ostream* out)
{
    *out << "TSchrift{" << Write(s).toStdString() << " nid " << s.NID << "}";
}

}  // namespace

// Each operation against each combination of attribute states and of set
// and not-set Integer fields.
TEST(TSchrift, AlgebraOnAttributesAndMarkers)
{
    TTestContext test;
    // Each table gives the state of the result as want[here][other]. In Modify, row 1 column 2 is
    // 2: the other's off replaces on. NoUndefined keeps 1 in the same place, Schnitt gives 0
    // because the two differ, and Subtract keeps 1 for that same reason.
    struct { const char* name; void (*op)(TSchrift&, const TSchrift&); uint32_t want[3][3]; } ops[] = {
        // rows: state here (0 not set, 1 on, 2 off); columns: the other's
        {"Modify", [](TSchrift& a, const TSchrift& b) { a.Modify(b); }, {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}}},
        {"NoUndefined", [](TSchrift& a, const TSchrift& b) { a.NoUndefined(b); }, {{0, 1, 2}, {1, 1, 1}, {2, 2, 2}}},
        {"Schnitt", [](TSchrift& a, const TSchrift& b) { a.Schnitt(b); }, {{0, 0, 0}, {0, 1, 0}, {0, 0, 2}}},
        {"Subtract", [](TSchrift& a, const TSchrift& b) { a.Subtract(b); }, {{0, 0, 0}, {1, 0, 1}, {2, 2, 0}}},
    };
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        for (uint32_t here = 0; here < 3; ++here) {
            for (uint32_t other = 0; other < 3; ++other) {
                // Attribute 2 is the reserved one; it has to follow the same rules as the others.
                for (const int32_t attribute : {0, 2, 10}) {
                    TSchrift a, b;
                    a.SetSchriftFlag(attribute, here);
                    b.SetSchriftFlag(attribute, other);
                    op.op(a, b);
                    EXPECT_EQ(a.GetSchriftFlag(attribute), op.want[here][other])
                        << "attribute " << attribute << " here " << here << " other " << other;
                    // Starts afresh, so that the attribute just tested cannot affect the feature.
                    a = TSchrift();
                    b = TSchrift();
                    a.OTFlags.SetOTFlag(17, here);
                    b.OTFlags.SetOTFlag(17, other);
                    op.op(a, b);
                    EXPECT_EQ(a.OTFlags.GetOTFlag(17), op.want[here][other]) << "feature 17";
                }
                // The same table for an Integer field, a font id, the style.
                const int32_t values[] = {SchriftTestNotSet, 10, 20};
                // The arrays are indexed by state, with the not-set value of the type first: -1
                // for a font id and -128 for the style. The state from the table therefore picks
                // the expected value directly.
                const int16_t ids[] = {-1, 1, 2};
                const int8_t styles[] = {-128, 1, 2};
                TSchrift a, b;
                a.Size = values[here];
                b.Size = values[other];
                a.NID = ids[here];
                b.NID = ids[other];
                a.OTFlags.FStyle = styles[here];
                b.OTFlags.FStyle = styles[other];
                op.op(a, b);
                const uint32_t want = op.want[here][other];
                EXPECT_EQ(a.Size, values[want]) << "Size " << here << "/" << other;
                EXPECT_EQ(a.NID, ids[want]) << "NID " << here << "/" << other;
                EXPECT_EQ(a.OTFlags.FStyle, styles[want]) << "FStyle " << here << "/" << other;
            }
        }
    }
}

TEST(TSchrift, TransferChangesTakesTheNewValueOnlyWhereUnchanged)
{
    TSchrift orig, ref, here;
    orig.Size = here.Size = 100;
    ref.Size = 120;
    orig.Color = 5;
    here.Color = 7;  // changed locally: kept
    ref.Color = 9;
    orig.SetFontStyle(TSchrift::fsBold, true);
    here.SetFontStyle(TSchrift::fsBold, true);  // ref leaves bold not set
    // The arguments are the old value, the new value and the old reference. Size still has the old
    // 100 and becomes 120, and bold goes back to not set because the new value does not set it.
    here.TransferChanges(orig, ref, orig);
    EXPECT_EQ(here.Size, 120);
    EXPECT_EQ(here.Color, 7);
    // GetFontStyle counts differently from GetSchriftFlag: 2 means not set, 1 on and 0 off, while
    // the flag uses 0 for not set and 2 for off.
    EXPECT_EQ(here.GetFontStyle(TSchrift::fsBold), 2);

    TSchrift unchangedOrigRef = orig;
    unchangedOrigRef.Size = 90;  // orig and its reference disagree: no transfer
    TSchrift other = orig;
    other.TransferChanges(orig, ref, unchangedOrigRef);
    EXPECT_EQ(other.Size, 100);
}

TEST(TSchrift, TextFormExamples)
{
    TTestContext test;
    TSchrift s;
    s.SetFontStyle(TSchrift::fsBold, true);
    EXPECT_EQ(Write(s), "b+");
    s.SetFontStyle(TSchrift::fsItalic, false);
    EXPECT_EQ(Write(s), "b+|i-");
    s.SetFontStyle(TSchrift::fsItalic, true);
    s.SetFontStyle(TSchrift::fsStrikeOut, false);
    // With three attributes set, one number replaces the single letters. Each attribute has two
    // bits: bold and italic give 1 in fields 0 and 1, strike-out gives 2 in field 3, so 1 + 4 +
    // 128 = 133.
    EXPECT_EQ(Write(s), "l133");
    TSchrift reference = s;
    EXPECT_EQ(Write(s, &reference), "");
    reference.SetFontStyle(TSchrift::fsBold, false);
    // Only bold differs from the reference, so a single letter is enough again.
    EXPECT_EQ(Write(s, &reference), "b+");

    TSchrift all;
    // The space in the name is written as the byte 2, and Underline -1 as u-.
    all.SchriftSetFontName("Gentium Plus");
    all.Size = 120;
    all.Pos = -30;
    all.Underline = -1;
    all.Lang = 1032;
    EXPECT_EQ(Write(all), "gNGentium\x02Plus|s120|h-30|u-|n1032");
    EXPECT_EQ(Write(TSchrift()), "");
    // The template id is written even when no field is set.
    EXPECT_EQ(TSchrift().ToAnsiString(nullptr, nullptr, 7), "P7");
}

TEST(TSchrift, ReadingEntries)
{
    TTestContext test;
    // A letter after u counts like a minus. A key without digits leaves its field alone, and an
    // unknown key is skipped up to the next bar, so the entries behind it still count.
    struct { const char* name; QByteArray text; int32_t TSchrift::*field; int32_t want; } cases[] = {
        {"underline minus", "u-", &TSchrift::Underline, -1},
        {"underline plus", "u+", &TSchrift::Underline, 0},
        {"underline letter", "ux", &TSchrift::Underline, -1},
        {"underline number", "U13", &TSchrift::Underline, 13},
        {"old Latin id", "n-256", &TSchrift::Lang, 1142},
        {"capital key", "S240", &TSchrift::Size, 240},
        {"no digits leaves the field", "s|", &TSchrift::Size, SchriftTestNotSet},
        {"unknown key skipped", "z99|s80", &TSchrift::Size, 80},
        {"smallest integer", "q-2147483648", &TSchrift::Color, INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SchriftTestRead(c.text).*c.field, c.want);
    }
    // 4194304 is 1 << 22, which is value 1 in field 11. The l entry only adds the fields it sets:
    // bold and the others read before it stay.
    const TSchrift attributes = SchriftTestRead("B+|i1|x-|>+|L4194304");
    EXPECT_EQ(attributes.GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(attributes.GetFontStyle(TSchrift::fsItalic), 1);
    EXPECT_EQ(attributes.GetFontStyle(TSchrift::fsStrikeOut), 0);
    EXPECT_EQ(attributes.GetFontStyle(TSchrift::fsSuperscript), 1);
    EXPECT_EQ(attributes.GetFontStyle(TSchrift::fsNoDiacritics), 2);  // "l" with field 11 only
    EXPECT_EQ(SchriftTestRead("").IsDefined(), false);
}

TEST(TSchrift, FontEntries)
{
    TTestContext test;
    // An entry with an empty name gives font 0, the first in the list, and not the -1 of a font
    // that is not set.
    EXPECT_EQ(SchriftTestRead("gN").NID, 0);
    EXPECT_EQ(SchriftTestRead("F|").NID, 0);
    const TSchrift named = SchriftTestRead("gNDejaVu\x02Sans|s100");
    EXPECT_EQ(named.SchriftFontName(), QStringLiteral("DejaVu Sans"));
    // A backslash ends the name just as a bar does.
    EXPECT_EQ(SchriftTestRead("FNoto Serif\\rest").SchriftFontName(), QStringLiteral("Noto Serif"));

    TFakeDateiFormat format;
    format.Version = 100400;
    format.FFonts = {"Liberation Serif", "Old.Font"};
    TSchrift byNumber;
    // Numbers in the text count from 1, so g2 means FFonts[1].
    byNumber.FromString("g2", &format, nullptr, false);
    EXPECT_EQ(byNumber.SchriftFontName(), QStringLiteral("Old.Font"));
    byNumber.Size = 100;
    EXPECT_EQ(byNumber.ToAnsiString(&format, nullptr, 0), "g2|s100");

    // Old files wrote spaces in font names as dots.
    format.Version = 80400;
    TSchrift old;
    // With the last argument true the dots are read as spaces, which gives Times New Roman and so
    // id 0. With false, A.B keeps its dot.
    old.FromString("FTimes.New.Roman", &format, nullptr, true);
    EXPECT_EQ(old.NID, 0);
    old.FromString("FA.B", &format, nullptr, false);
    EXPECT_EQ(old.SchriftFontName(), QStringLiteral("A.B"));
}

TEST(TSchrift, TemplateKeepsTheFontNamedBeforeIt)
{
    TTestContext test;
    TFakeDateiFormat format;
    format.Version = 100400;
    format.FFonts = {"Liberation Sans"};
    TFontVorl three;
    three.ID = 3;
    // Longer than the template record can hold: 31 characters are left after reading.
    three.Name = QString(40, u'n');
    three.S.SchriftSetFontName("Liberation Mono");
    three.S.Size = 140;
    format.FontVorl.push_back(three);

    TFontVorl vorlage;
    TSchrift s;
    // The order matters: g1 names a font before P3, so the template supplies the size but not its
    // own font. The !7 goes only to the template record.
    s.FromString("g1|P3|!7", &format, &vorlage, false);
    EXPECT_EQ(s.SchriftFontName(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(s.Size, 140);
    EXPECT_EQ(vorlage.ID, 3);
    EXPECT_EQ(vorlage.Name.size(), 31);
    EXPECT_EQ(vorlage.BasedOn, 7);

    // No font comes before P3 here, so the template's font is used.
    TSchrift plain;
    plain.FromString("P3", &format, &vorlage, false);
    EXPECT_EQ(plain.SchriftFontName(), QStringLiteral("Liberation Mono"));
}

TEST(TSchrift, OpenTypeWordOne)
{
    TTestContext test;
    TSchrift s;
    // A word holds 16 features of two bits each, so feature 17 is field 1 of word 1, and value 1
    // there gives 1 << 2 = 4.
    s.SetSchriftOTFlag(17, 1);
    // The literal is split because a hex escape takes in all hex digits that follow, and the 4
    // would become part of it.
    EXPECT_EQ(Write(s), "t\xC3\xA1" "4");
    // Both forms of the marker letter must be read: the single byte E1, and C3 A1, the same letter
    // in UTF-8.
    EXPECT_EQ(SchriftTestRead("t\xE1" "4").GetSchriftOTFlag(17), 1u);
    EXPECT_EQ(SchriftTestRead("t\xC3\xA1" "4").GetSchriftOTFlag(17), 1u);
    EXPECT_EQ(SchriftTestRead("t\xE2" "4").OTFlags.IsUndefined(), true);  // no word 2
    s.OTFlags.FStyle = 5;
    s.OTFlags.FAlternate = 1027;
    EXPECT_EQ(Write(s), "ts5|ta1027|t\xC3\xA1" "4");
    // Without digits FAlternate becomes 0, unlike a plain s entry, which leaves its field not set.
    EXPECT_EQ(SchriftTestRead("ta").OTFlags.FAlternate, 0);
    EXPECT_EQ(SchriftTestRead("TS3").OTFlags.FStyle, -128);  // the byte after "t" is case-sensitive
}

TEST(TSchrift, SanitizeClamps)
{
    TSchrift s = SchriftTestRead("S2000|h-5000|w1601|o4200");
    // Size is cut to its upper limit, but a Pos or Wide out of range falls back to 0 and not to
    // the nearest limit.
    s.Sanitize();
    EXPECT_EQ(s.Size, 1600);
    EXPECT_EQ(s.Pos, 0);
    EXPECT_EQ(s.Wide, 0);
    EXPECT_EQ(s.UnderlineOffset, 4200);
    TSchrift negative = SchriftTestRead("s-1");
    negative.Sanitize();
    EXPECT_EQ(negative.Size, SchriftTestNotSet);
    TSchrift empty;
    // The not-set value is itself far below every limit, so each field must be tested for it
    // before clamping, or an empty format would gain values.
    empty.Sanitize();
    EXPECT_TRUE(empty.IsEqual(TSchrift()));
}

TEST(TSchrift, CompatibilityWithNothingSet)
{
    // A null pointer stands for a format with nothing set.
    EXPECT_TRUE(TSchrift().IsCompatible(nullptr, true));
    // Charset 1 is the one value here that counts like not set. The zeros are real values: font 0,
    // for example, is the first font in the list.
    struct { const char* name; void (*set)(TSchrift&); bool want; } cases[] = {
        {"charset 1", [](TSchrift& s) { s.Charset = 1; }, true},
        {"charset 0", [](TSchrift& s) { s.Charset = 0; }, false},
        {"reserved attribute", [](TSchrift& s) { s.SetSchriftFlag(2, 2); }, false},
        {"feature", [](TSchrift& s) { s.SetSchriftOTFlag(19, 2); }, false},
        {"alternate", [](TSchrift& s) { s.OTFlags.FAlternate = 0; }, false},
        {"style", [](TSchrift& s) { s.OTFlags.FStyle = 0; }, false},
        {"font", [](TSchrift& s) { s.NID = 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift s;
        c.set(s);
        EXPECT_EQ(s.IsCompatible(nullptr, true), c.want);
    }
}

TEST(TSchrift, CompatibilityRules)
{
    TSchrift here, there;
    // Charset 1 fits any other from either side, while 0 and 161 are two different charsets and do
    // not match.
    here.Charset = 1;
    there.Charset = 161;
    EXPECT_TRUE(here.IsCompatible(&there, true));
    here.Charset = 161;
    there.Charset = 1;
    EXPECT_TRUE(here.IsCompatible(&there, true));
    there.Charset = 0;
    EXPECT_FALSE(here.IsCompatible(&there, true));

    // An attribute "off" here matches one not set there only without m.
    TSchrift off, unset;
    off.SetFontStyle(TSchrift::fsBold, false);
    EXPECT_TRUE(off.IsCompatible(&unset, false));
    EXPECT_TRUE(off.IsCompatible(nullptr, false));
    EXPECT_FALSE(off.IsCompatible(&unset, true));
    TSchrift on;
    on.SetFontStyle(TSchrift::fsBold, true);
    // The tolerance without m covers only off; an attribute that is on needs its counterpart to be
    // on as well.
    EXPECT_FALSE(on.IsCompatible(&unset, false));
    EXPECT_TRUE(on.IsCompatible(&on, true));
    EXPECT_FALSE(off.IsCompatible(&on, false));
}

TEST(TSchrift, DefaultAndPlatformFonts)
{
    TTestContext test;
    // These getters return 0 for not set, 1 for on and 2 for off.
    EXPECT_EQ(DefaultSchrift.GetSchriftOTFlag(2), 1u);
    EXPECT_EQ(DefaultSchrift.GetSchriftOTFlag(14), 1u);
    EXPECT_EQ(DefaultSchrift.GetSchriftOTFlag(3), 2u);
    EXPECT_EQ(DefaultSchrift.GetSchriftOTFlag(16), 0u);
    EXPECT_EQ(DefaultSchrift.GetSchriftFlag(2), 0u);
    EXPECT_EQ(DefaultSchrift.GetSchriftFlag(10), 0u);
    EXPECT_EQ(DefaultSchrift.GetSchriftFlag(9), 2u);

    TSchrift plain;
    // Size counts in tenths, and the platform size is a whole number with the rest cut off: 125
    // gives 12. The fields not set fall back to Times New Roman, black and normal weight.
    plain.Size = 125;
    TFontDescription font = plain.ToTFont();
    EXPECT_EQ(font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Color, 0u);
    EXPECT_FALSE(font.Underline);
    EXPECT_EQ(font.Weight, 400);

    TSchrift hidden;
    hidden.SetFontStyle(TSchrift::fsHidden, true);
    hidden.SetFontStyle(TSchrift::fsBold, true);
    hidden.Color = 255;
    hidden.Underline = 13;
    // Hidden text is shown by a colour of its own, which replaces the 255 set above.
    font = hidden.ToTFont();
    EXPECT_EQ(font.Color, 11765394u);
    EXPECT_EQ(font.Weight, 700);
    EXPECT_TRUE(font.Underline);

    TSchrift back;
    // The special colour is turned back into the hidden style, so Color must stay not set; taken
    // over as a colour, it would remain after the text is shown again.
    back.FromTFont(font);
    EXPECT_EQ(back.GetFontStyle(TSchrift::fsHidden), 1);
    EXPECT_EQ(back.GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(back.GetFontStyle(TSchrift::fsItalic), 2);  // nothing marked off
    EXPECT_EQ(back.Color, SchriftTestNotSet);
    EXPECT_EQ(back.Size, 100);

    TFontDescription logical;
    logical.Name = "Liberation Serif";
    logical.Weight = 600;
    // Unlike FromTFont, this also marks what is missing: italic becomes off and Underline becomes
    // -1. A weight of 600 is already bold.
    back.FromLogFont(logical);
    EXPECT_EQ(back.GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(back.GetFontStyle(TSchrift::fsItalic), 0);
    EXPECT_EQ(back.Underline, -1);
    EXPECT_EQ(back.Size, 0);
    EXPECT_EQ(back.ToLogFont().Name, QStringLiteral("Liberation Serif"));
}

namespace {

TSchrift RandomSchrift(std::mt19937& rng, bool withReserved)
{
    static const QString Names[] = {"Times New Roman", "Gentium Plus", "Noto Sans Coptic", "Liberation Serif"};
    TSchrift s;
    // Leaves about half of the fields not set, so that each pairing of set and not set turns up
    // over the rounds.
    auto chance = [&] { return rng() % 2 == 0; };
    if (chance())
        s.NID = int16_t(FontList().GetID(Names[rng() % 4]));
    for (int32_t TSchrift::*field : {&TSchrift::Size, &TSchrift::Pos, &TSchrift::Wide, &TSchrift::Charset,
                                     &TSchrift::UnderlineOffset, &TSchrift::Color}) {
        if (chance())
            s.*field = int32_t(rng()) == SchriftTestNotSet ? 0 : int32_t(rng());
    }
    if (chance())
        s.Underline = int32_t(rng() % 17) - 1;
    if (chance())
        s.Lang = int32_t(rng() % 20000) - 600;
    // On reading, -256 is turned into 1142, so it could not come back unchanged.
    if (s.Lang == -256)
        s.Lang = 1142;
    // The reserved attribute is left out on request, which the round trip does for the format it
    // writes; the one it reads over may carry it.
    for (int32_t n = 0; n < TSchrift::AttributeCount; ++n) {
        if (n != 2 || withReserved)
            s.SetSchriftFlag(n, rng() % 3);
    }
    for (int32_t n = 0; n < TOTFlags::FeatureCount; ++n)
        s.SetSchriftOTFlag(n, rng() % 3);
    // Gives -127 to 127 and so avoids -128, which would mean not set. The range of FAlternate
    // below leaves out -32768 likewise.
    if (chance())
        s.OTFlags.FStyle = int8_t(rng() % 255 - 127);
    if (chance())
        s.OTFlags.FAlternate = int16_t(rng() % 65535 - 32767);
    return s;
}

}  // namespace

// Reading the text of R against S over S gives S with R's set fields.
TEST(TSchrift, TextFormRoundTripsOverTheReference)
{
    TTestContext test;
    std::mt19937 rng(12);
    for (int round = 0; round < 10000; ++round) {
        const TSchrift r = RandomSchrift(rng, false);
        const TSchrift s = RandomSchrift(rng, true);
        // Half of the rounds write without a reference. The result must be the same, as fields
        // equal in both are then merely written as well.
        const bool withReference = round % 2 == 0;
        const QByteArray text = Write(r, withReference ? &s : nullptr);
        // Fields that r does not set keep the value of s, since the text form has no entry that
        // would clear them.
        TSchrift want = s;
        want.Modify(r);
        // ASSERT stops at the first mismatch, and the round and the text in the message are enough
        // to repeat it.
        ASSERT_PRED2([](const TSchrift& a, const TSchrift& b) { return a.IsEqual(b); }, SchriftTestRead(text, s), want)
            << "round " << round << " text " << text.toStdString();
    }
}
