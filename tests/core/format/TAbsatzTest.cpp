/*
 * Checks the whole paragraph format, which holds three parts in A, as it is read from and written
 * to text of entries separated by bars. Part 0 stands directly in the text, while parts 1 and 2
 * follow RI and RO in groups closed by a double bar and count only when the mrg argument is true.
 * Small tables check single entries, a template test checks how P entries mix with direct ones,
 * and random parts check that long texts come back whole. The last test feeds cut and random texts
 * to the readers and expects only that they end.
 */
#include "core/format/TAbsatz.h"
#include "core/format/TFontList.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/core/TFakeDateiFormat.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int32_t AbsatzTestNotSet = int32_t(0x80000001);

// Reads into a fresh object with neither a format nor a template record, so whatever is set
// afterwards came from the text.
TAbsatz AbsatzTestRead(const QByteArray& text, bool mrg = true)
{
    TAbsatz a;
    a.FromString(text, mrg, nullptr, nullptr);
    return a;
}

}  // namespace

TEST(TAbsatz, ReadingEntries)
{
    TTestContext test;
    // The member pointer lets each row name the field it checks. Where the not-set value is
    // wanted, the reader must drop the entry and not clamp it. Rounding goes to the even
    // neighbour: 99.50 gives 100 and -2.5 gives -2.
    struct { const char* name; QByteArray text; int32_t TAbsatzTeil::*field; int32_t want; } ints[] = {
        {"offset", "S150.00", &TAbsatzTeil::VonRand, 150},
        {"negative offset ignored", "S-5", &TAbsatzTeil::VonRand, AbsatzTestNotSet},
        {"offset too large ignored", "S25000", &TAbsatzTeil::VonRand, AbsatzTestNotSet},
        {"zero width ignored", "B0", &TAbsatzTeil::Breite, AbsatzTestNotSet},
        {"width rounded", "B99.50", &TAbsatzTeil::Breite, 100},
        {"half to even", "I-2.5", &TAbsatzTeil::Einzug, -2},
        {"space above", "SB12.0", &TAbsatzTeil::AbstVor, 12},
        {"space below", "sa6", &TAbsatzTeil::AbstNach, 6},
        {"margin right", "mr300.00", &TAbsatzTeil::Right, 300},
        {"justify above", "SJ40.0", &TAbsatzTeil::maxAddAbove, 40},
        {"line spacing", "L-140.0", &TAbsatzTeil::Zeile, -140},
        {"margin numbers", "G261", &TAbsatzTeil::MarginNr, 261},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AbsatzTestRead(c.text).A[0].*c.field, c.want);
    }
    // Plus and minus are short forms of the numbers 3 and 1; a digit is taken as it stands.
    EXPECT_EQ(AbsatzTestRead("H+").A[0].AutoHyph, 3);
    EXPECT_EQ(AbsatzTestRead("H-").A[0].AutoHyph, 1);
    EXPECT_EQ(AbsatzTestRead("H2").A[0].AutoHyph, 2);
    EXPECT_EQ(AbsatzTestRead("JK40").A[0].KashidaRatio, 40);
    EXPECT_EQ(AbsatzTestRead("Jk40").A[0].KashidaRatio, -32768);  // the K must be a capital
    // W+ sets both controls at once, while WO and WW further down set one each: WO goes to
    // Witwenkontr and WW to Waisenkontr.
    const TAbsatzTeil w = AbsatzTestRead("W+|U1|c-|~+").A[0];
    EXPECT_EQ(w.Waisenkontr, 1);
    EXPECT_EQ(w.Witwenkontr, 1);
    EXPECT_EQ(w.Seitenumbruch, 1);
    EXPECT_EQ(w.SpaltenUmbruch, 0);
    EXPECT_EQ(w.GreekPoetry, 1);
    const TAbsatzTeil wo = AbsatzTestRead("WO+|WW-").A[0];
    EXPECT_EQ(wo.Witwenkontr, 1);
    EXPECT_EQ(wo.Waisenkontr, 0);
    // Tx50 comes last in the text but lands in slot 0, because reading keeps the stops sorted. The
    // fill is hexadecimal, so 002e is a full stop.
    const TAbsatzTeil tabs = AbsatzTestRead("TL100|TR200~002e|Tx50").A[0];
    EXPECT_EQ(tabs.Tabs[0].T, 'x');
    EXPECT_EQ(tabs.Tabs[2].Fill, u'.');
}

TEST(TAbsatz, MarginPartsOnlyWithMrg)
{
    TTestContext test;
    TAbsatz a;
    a.A[1].VonRand = 50;
    a.A[1].Schrift.Size = 80;
    const QByteArray text = a.ToAnsiString(nullptr, nullptr, 0, true);
    // RI opens the group of part 1, and the double bar closes it, so that the next entry belongs
    // to part 0 again.
    EXPECT_EQ(text, "RIS50.00|Fs80||");
    EXPECT_EQ(AbsatzTestRead(text, true).A[1].VonRand, 50);
    EXPECT_EQ(AbsatzTestRead(text, true).A[1].Schrift.Size, 80);
    // Without mrg the whole group must be passed over; if only its opening were skipped, S50.00
    // would end up in part 0.
    const TAbsatz without = AbsatzTestRead(text, false);
    EXPECT_TRUE(without.IsUndefined(nullptr, true));

    TAbsatz plain;
    plain.A[2].Breite = 40;
    EXPECT_EQ(plain.ToAnsiString(nullptr, nullptr, 0, true), "ROB40.00||");
    EXPECT_EQ(plain.ToAnsiString(nullptr, nullptr, 0, false), "");
    EXPECT_EQ(AbsatzTestRead("ROB40.00||S20.00", true).A[0].VonRand, 20);  // part 0 goes on after it
}

TEST(TAbsatz, TemplateEntry)
{
    TTestContext test;
    TFakeDateiFormat format;
    TParaVorl vorlage;
    vorlage.ID = 4;
    vorlage.Name = "Heading 1";
    vorlage.A.A[0].Align = 'C';
    vorlage.A.A[0].AddTab(TTab{300, 'R', 0});
    format.ParaVorl.push_back(vorlage);

    TAbsatz a;
    a.A[0].AddTab(TTab{100, 'L', 0});
    TParaVorl got;
    // Entries work in order: P4 replaces the own tabs and brings alignment C, !2 goes only to the
    // template record, and AB then overrides the C.
    a.FromString("P4|!2|AB", true, &format, &got);
    EXPECT_EQ(a.A[0].Align, 'B');
    EXPECT_EQ(a.A[0].Tabs[0].X, 300);  // own tabs deleted first
    EXPECT_FALSE(a.A[0].Tabs[1].IsUsed());
    EXPECT_EQ(got.ID, 4);
    EXPECT_EQ(got.Name, QStringLiteral("Heading 1"));
    EXPECT_EQ(got.BasedOn, 2);
    // The id passed in is written first as P4. With no reference, every set field follows, even
    // the tab that equals the template's.
    EXPECT_EQ(a.ToAnsiString(&format, nullptr, 4, false), "P4|AB|TR300");
}

namespace {

// Fills a part with values the reader accepts and the writer keeps, so that a round trip can be
// compared field by field. Breite gets + 1 because a width of 0 is ignored on reading.
TAbsatzTeil RandomPart(std::mt19937& rng, const QString& fontName)
{
    TAbsatzTeil part;
    part.VonRand = int32_t(rng() % 2000);
    part.Breite = int32_t(rng() % 19000) + 1;
    part.Left = int32_t(rng() % 300);
    part.Right = int32_t(rng() % 3000);
    part.Einzug = int32_t(rng() % 600) - 300;
    part.Zeile = int32_t(rng() % 400) - 200;
    part.AbstVor = int32_t(rng() % 100);
    part.AbstNach = int32_t(rng() % 100);
    part.maxAddInter = int32_t(rng() % 50);
    part.maxAddAbove = int32_t(rng() % 50);
    // The modulus must match the number of letters, here 11; a larger one could pick the
    // terminating zero, which means not set.
    part.Align = "BLRCIOSDJPA"[rng() % 11];
    part.Seitenumbruch = uint8_t(rng() % 2);
    part.Waisenkontr = uint8_t(rng() % 2);
    part.Witwenkontr = uint8_t(rng() % 2);
    part.AbsNichtTrennen = uint8_t(rng() % 2);
    part.ZeilenNichtTrennen = uint8_t(rng() % 2);
    part.GreekPoetry = uint8_t(rng() % 2);
    part.SpaltenUmbruch = uint8_t(rng() % 2);
    part.AutoHyph = int16_t(rng() % 4);
    part.KashidaRatio = int16_t(rng() % 101);
    part.MarginNr = int32_t(rng() % 0x7FFF);
    // Stop i lies between i * 97 and i * 97 + 89, so no two share a position and every slot is
    // filled. Kind X is not among the letters, because without a reference the writer may leave it
    // out.
    for (int32_t i = 0; i < TAbsatzTeil::TabCount; ++i)
        part.AddTab(TTab{int32_t(i * 97 + rng() % 90), "LRCV"[rng() % 4], char16_t(rng() % 3 == 0 ? 0xB7 : 0)});
    part.Schrift.SchriftSetFontName(fontName);
    part.Schrift.Size = int32_t(rng() % 500) + 1;
    part.Schrift.SetFontStyle(TSchrift::fsItalic, rng() % 2 == 0);
    part.Schrift.SetSchriftOTFlag(int32_t(rng() % 20), 1);
    part.DropCap.Lines = 3;
    // The name must differ from the paragraph font, or writing would drop the entry and reset the
    // id to -1.
    part.DropCap.NID = int16_t(FontList().GetID(fontName + " Display"));
    part.DropCap.Flags = 0x4;
    part.DropCap.OTFlags.SetOTFlag(17, 2);
    part.DropCap.Wide = 15;
    return part;
}

}  // namespace

// Three parts with 25 tab stops each and long font names need far more than
// the thousand bytes a fixed buffer gave; nothing may be cut.
TEST(TAbsatz, LongTextsRoundTripWhole)
{
    TTestContext test;
    // The fixed seed makes each run draw the same parts, so a failure can be repeated.
    std::mt19937 rng(7);
    TAbsatz a;
    for (int32_t i = 0; i < 3; ++i)
        a.A[i] = RandomPart(rng, QStringLiteral("Very Long Font Family Name %1 xy").arg(i));
    // Taken before writing, since writing may change the font id of a drop capital.
    const TAbsatz before = a;
    const QByteArray text = a.ToAnsiString(nullptr, nullptr, 0, true);
    EXPECT_GT(text.size(), 1023);
    TAbsatz back;
    back.FromString(text, true, nullptr, nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back.A[i].IsEqual(before.A[i])) << text.toStdString();
    }

    TFakeDateiFormat format;
    format.Version = 100400;
    QByteArray numbered;
    // With a format, fonts go into its FFonts list and the text holds only their numbers, so it
    // has to be read back with the same format.
    a.ToString(&format, nullptr, 0, numbered, true, false);
    EXPECT_EQ(format.FFonts.size(), 6);  // each part's font and drop-capital font
    TAbsatz viaFormat;
    viaFormat.FromString(numbered, true, &format, nullptr);
    EXPECT_TRUE(viaFormat.IsEqual(before, true));
}

// Every prefix of a real text and random bytes from the entry alphabet:
// reading ends without touching memory outside the text (checked by ASan).
TEST(TAbsatz, ReadersSurviveCutAndRandomTexts)
{
    TTestContext test;
    TFakeDateiFormat format;
    // Gives font numbers something to find, so that both known and unknown numbers occur in the
    // texts.
    format.FFonts = {"A"};
    std::mt19937 rng(3);
    TAbsatz a;
    for (int32_t i = 0; i < 3; ++i)
        a.A[i] = RandomPart(rng, "F");
    // The id 5 puts a P5 entry in front although the format holds no such template, so reading
    // must cope with a missing one.
    const QByteArray text = a.ToAnsiString(&format, nullptr, 5, true);
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        const QByteArray prefix = text.left(cut);  // its own buffer, so ASan sees the end
        TAbsatz back;
        back.FromString(prefix, true, &format, nullptr);
    }
    // Holds the separators, the escape sign, key letters and digits, so that noise often starts a
    // real entry. The bytes C3 A1 and E1 are the two forms of the letter that marks the second
    // OpenType word.
    static const char Alphabet[] = "|\\^FRIOSBMLTDGHJKNPWAU~+-!0123456789.\xC3\xA1\xE1tsaglnq";
    for (int round = 0; round < 3000; ++round) {
        QByteArray noise;
        // The text has 0 to 39 bytes, so the empty one occurs too; sizeof - 1 leaves out the
        // terminating zero.
        for (uint32_t n = rng() % 40; n > 0; --n)
            noise += Alphabet[rng() % (sizeof Alphabet - 1)];
        TAbsatz back;
        back.FromString(noise, true, &format, nullptr);
        // The nested readers get the same noise directly, without the paragraph reader having
        // split it first.
        TSchrift s;
        s.FromString(noise, &format, nullptr, false);
        TDropCap d;
        d.FromString(noise, &format);
    }
}
