/*
 * Checks the text form of the settings of notes and apparatus parts: writing it, reading it back
 * under different format versions, and carrying changed settings from one part to another. The
 * round trip fills a part with Randomize, writes it with SettingsToString, reads the text into a
 * fresh part through ReadInto and compares the two by Dump. The transfer tests use three parts,
 * the old state, the new state and the receiver, to tell a local change from an untouched value.
 */
#include "document/text/entries/TAppNotFile.h"

#include "tests/document/text/PartTestSupport.h"
#include "document/format/PartSettingsDefaults.h"
#include "document/text/part/PartSettings.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// For tests where no rule for older formats may apply; those rules are tested with lower numbers,
// the highest being 90001.
constexpr uint32_t AppNotFileSettingsTestCurrent = 100400;

// Marked-up text: markup, escapes, "|", non-ASCII.
QString RandomText(std::mt19937& rng)
{
    // The "|" also separates the items of a settings string, so a value holding it comes back
    // whole only if the writer escapes it. With no piece drawn the value is empty, which must
    // survive as well.
    static const char* const pieces[] = {"a", "|", "^_", "^[", "^]", "^/", "\xC3\xA9", "\xCE\xA9", " ", "x y",
                                         "\xF0\x9F\x98\x80", "{F\\b\\F}", ";", "0", "\xE2\x81\xA0"};
    QString s;
    const int n = int(rng() % 5);
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf8(pieces[rng() % std::size(pieces)]);
    return s;
}

TSchrift RandomFont(std::mt19937& rng)
{
    TSchrift f;
    // Fields not set below stay undefined, as does the colour in about half of the fonts, so the
    // round trip covers partly defined fonts too. Underline runs from -1 to 2.
    f.Undefine();
    f.Size = 100 + int32_t(rng() % 2000);
    f.Wide = int32_t(rng() % 50);
    if (rng() % 2 == 0)
        f.Color = int32_t(rng() % 0xFFFFFF);
    f.Underline = int32_t(rng() % 4) - 1;
    return f;
}

QByteArray FontText(const TSchrift& f)
{
    return f.ToAnsiString(nullptr, nullptr, 0);
}

// A title or a file name: plain text.
QString RandomPlain(std::mt19937& rng)
{
    static const char* const pieces[] = {"a", "|", "\xC3\xA9", " ", "x y", "\xF0\x9F\x98\x80", ";", "0", "/", "\\"};
    QString s;
    const int n = int(rng() % 5);
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf8(pieces[rng() % std::size(pieces)]);
    return s;
}

void Randomize(TAppNotFile& p, std::mt19937& rng)
{
    // The title loses its backslashes, while TransLitFile below keeps them: the round trip is
    // tested for a backslash in a file name but not in a title.
    p.Bezeichnung = RandomPlain(rng).remove(u'\\');
    for (TSchrift* f : {&p.FLemma, &p.FLineNrs, &p.FEndLine, &p.FFootnotes, &p.FFootnotesRef})
        *f = RandomFont(rng);
    p.MinAbstVor = int32_t(rng() % 100000) - 50;
    p.PrintAs = uint8_t(1 << (rng() % 5));
    p.FootnoteStyle = uint8_t(rng() % 4);
    for (uint8_t* b : {&p.SpaceVorKlammer, &p.RestartFootnotes, &p.PageInitialChapter, &p.AbstandFixed, &p.DontFloat})
        *b = uint8_t(rng() % 5);
    // Each of these settings gets a value from 0 to 3. afMssListe, afMssListeVerbose and
    // afCriticus are left unset; the test of older settings reads Criticus and MssListe through a
    // TAppFile.
    for (auto bit : {TAppNotFile::afUseTextFont, TAppNotFile::afBreakOnNextPage, TAppNotFile::afHeader,
                     TAppNotFile::afRefStartLineWord2, TAppNotFile::afRefLargerFirst, TAppNotFile::afUsePageLines,
                     TAppNotFile::afProcessParagraphs, TAppNotFile::afDontEmbedLemma, TAppNotFile::afLineBreakAtChapter})
        p.SetAppNotFlag(bit, uint8_t(rng() % 4));
    p.DefaultFlag = uint16_t(rng());
    p.DefaultFlagRaster = uint16_t(rng());
    for (QString* s : {&p.CharKlammer, &p.NachFussnote, &p.EintraegeEnde, &p.EintraegeTrennung,
                       &p.EintragZeilenTrennung, &p.EintragNachZeilenNr, &p.AppVerbindungsZeichen})
        *s = RandomText(rng);
    p.TransLitFile = RandomPlain(rng);
}

// Every setting of the part in one line, fonts by their text form.
QString Dump(TAppNotFile& p)
{
    // A setting that Randomize fills but this list leaves out could be lost in the round trip
    // unnoticed, so the two must grow together. AppNotFlags goes in as one number, so a change in
    // bits that no setter touched shows as well.
    QStringList items{p.Bezeichnung, QString::number(p.MinAbstVor), QString::number(p.PrintAs),
                      QString::number(p.FootnoteStyle), QString::number(p.SpaceVorKlammer),
                      QString::number(p.RestartFootnotes), QString::number(p.PageInitialChapter),
                      QString::number(p.AbstandFixed), QString::number(p.DontFloat),
                      QString::number(p.AppNotFlags, 16), QString::number(p.DefaultFlag),
                      QString::number(p.DefaultFlagRaster), p.CharKlammer, p.NachFussnote, p.EintraegeEnde,
                      p.EintraegeTrennung, p.EintragZeilenTrennung, p.EintragNachZeilenNr, p.AppVerbindungsZeichen,
                      p.TransLitFile};
    for (TSchrift* f : {&p.FLemma, &p.FLineNrs, &p.FEndLine, &p.FFootnotes, &p.FFootnotesRef})
        items << QString::fromLatin1(FontText(*f));
    return items.join(QStringLiteral(" # "));
}

// Listed in the order in which SettingsToString writes them, since the round-trip test looks for
// each key only behind the one before it. Items with other keys may stand between.
const char* const EntryKeys[] = {"C",  "O",  "0",  "]",  ")",  "E",  "SE", "SL", "SN", "T",  "RT",
                                 "AP", "AM", "Q",  "(",  "G",  "J",  "P",  "H",  "LB", "LF", "LS",
                                 "1",  ">",  "B",  "I",  "DF", "DR", "FW", "FL", "FE", "FF", "FR"};

// The items of a settings string, with the keys of the entry part in lower
// case (the first letter, and the second of a two-letter key).
QByteArray LowerEntryKeys(const QByteArray& settings)
{
    QList<QByteArray> items = settings.split('|');
    for (QByteArray& item : items) {
        for (const char* key : EntryKeys) {
            const QByteArray k(key);
            if (!item.startsWith(k))
                continue;
            // Only the key changes, not the value: "CTitle" becomes "cTitle". Keys such as "0" or
            // "]" have no lower case and stay.
            item = k.toLower() + item.mid(k.size());
            break;
        }
    }
    return items.join('|');
}

std::unique_ptr<TNotFile> ReadInto(TFakeDatei& doc, uint32_t vers, const QByteArray& settings)
{
    auto part = TNotFile::CreateVirtual(&doc, 1);
    ReadSettingsString(*part, nullptr, vers, settings, 0);
    return part;
}

}  // namespace

TEST(TAppNotFileSettings, RandomSettingsRoundTripInAnyLetterCase)
{
    TTestContext test;
    TFakeDatei doc;
    // The fixed seed gives the same 200 parts on every run, so a failing round can be repeated.
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        auto part = TNotFile::CreateVirtual(&doc, 1);
        Randomize(*part, rng);
        const QByteArray text = part->SettingsToString();

        const QList<QByteArray> items = text.split('|');
        qsizetype from = 0;
        for (const char* key : EntryKeys) {
            const auto at = std::find_if(items.begin() + from, items.end(),
                                         [key](const QByteArray& item) { return item.startsWith(key); });
            ASSERT_NE(at, items.end()) << key << " in order";
            from = at - items.begin() + 1;
        }

        EXPECT_EQ(Dump(*ReadInto(doc, AppNotFileSettingsTestCurrent, text)), Dump(*part));
        EXPECT_EQ(Dump(*ReadInto(doc, AppNotFileSettingsTestCurrent, LowerEntryKeys(text))), Dump(*part));
    }
}

TEST(TAppNotFileSettings, KeysReadAsTheFormatVersionSays)
{
    TTestContext test;
    TFakeDatei doc;
    // At 90000 the value is ")" whatever text stands behind the key, with or without a C item;
    // from 90001 on the text "abc" is the value.
    EXPECT_EQ(ReadInto(doc, 90000, "|)abc|C t")->NachFussnote, ")");
    EXPECT_EQ(ReadInto(doc, 90000, "|)abc")->NachFussnote, ")");
    EXPECT_EQ(ReadInto(doc, 90001, "|)abc")->NachFussnote, "abc");

    // At 30201 the line-number font is also taken for the footnotes; from 30202 on the footnote
    // font stays apart.
    auto old = ReadInto(doc, 30201, "|FLb+");
    EXPECT_EQ(FontText(old->FFootnotes), FontText(old->FLineNrs));
    auto newer = ReadInto(doc, 30202, "|FLb+");
    EXPECT_NE(FontText(newer->FFootnotes), FontText(newer->FLineNrs));

    // "D" and "R" with other letters are dropped; unknown keys are kept.
    auto part = ReadInto(doc, AppNotFileSettingsTestCurrent, "|DX5|RQ7|DF3|ZZ9");
    const QByteArray written = part->SettingsToString();
    EXPECT_FALSE(written.contains("|DX"));
    EXPECT_FALSE(written.contains("|RQ"));
    EXPECT_TRUE(written.endsWith("|ZZ9"));
    EXPECT_EQ(part->DefaultFlag, 3);

    // N5 and N4 are the settings with ranges, N2 the one without. At 80500 N5 together with the
    // sequence x gives both the next-line reference and the line-number font for the end line; at
    // 80501 N4 without a sequence brings only the font, and at 80502 neither comes.
    struct {
        const char* name;
        uint32_t vers;
        QByteArray settings;
        QString sequens;
        uint8_t numberNextLine;
        bool endLineFromLineNrs;
    } upgrades[] = {
        {"before 80500 the next-line reference clears the sequence", 80400, "|21|SSx|N2|FLi+", "", 1, false},
        {"at 80500 a sequence with ranges sets the next-line reference", 80500, "|SSx|N5|FLi+", "x", 1, true},
        {"at 80500 without ranges", 80500, "|SSx|N2|FLi+", "x", 0, false},
        {"before 80502 ranges take the line-number font", 80501, "|N4|FLi+", "", 0, true},
        {"from 80502 on nothing changes", 80502, "|N4|FLi+|SSx", "x", 0, false},
    };
    for (const auto& c : upgrades) {
        SCOPED_TRACE(c.name);
        auto p = ReadInto(doc, c.vers, c.settings);
        EXPECT_EQ(p->Sequens, c.sequens);
        EXPECT_EQ(p->NumberNextLine, c.numberNextLine);
        // FLi+ sets the line-number font apart from the default, so the two fonts are equal only
        // where reading copied one to the other.
        EXPECT_EQ(FontText(p->FEndLine) == FontText(p->FLineNrs), c.endLineFromLineNrs);
    }
}

// The settings of a document saved before every setting had its field
// (defaults and kept items in their old order) land in their fields, and
// writing them again is stable.
TEST(TAppNotFileSettings, OlderSettingsReadIntoFieldsAndWriteStably)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray old = QByteArray(PartSettingsDefaults::Notes) + "|CTitle|AP4|(3";
    auto part = ReadInto(doc, AppNotFileSettingsTestCurrent, old);
    EXPECT_EQ(part->CharKlammer, "]");
    EXPECT_EQ(part->SpaceVorKlammer, 3);
    EXPECT_EQ(part->PrintAs, 4);
    EXPECT_EQ(part->Bezeichnung, "Title");
    EXPECT_EQ(part->GetBreakOnNextPage(), 1);
    EXPECT_EQ(part->Purpose, 0);
    // An item both kept as read and written from its field would come out twice.
    EXPECT_FALSE(part->SettingsToString().contains("|Y0|Y0"));
    const QByteArray once = part->SettingsToString();
    // The first writing may order the items differently from the old text, so the second is
    // compared with the first and not with old.
    const QByteArray twice = ReadInto(doc, AppNotFileSettingsTestCurrent, once)->SettingsToString();
    EXPECT_EQ(twice, once);

    auto app = TAppFile::CreateVirtual(&doc, 1);
    ReadSettingsString(*app, nullptr, AppNotFileSettingsTestCurrent, QByteArray(PartSettingsDefaults::Apparatus) + "|AA1|M2", 0);
    EXPECT_EQ(app->GetCriticus(), 1);
    EXPECT_EQ(app->GetMssListe(), 2);
    auto again = TAppFile::CreateVirtual(&doc, 1);
    ReadSettingsString(*again, nullptr, AppNotFileSettingsTestCurrent, app->SettingsToString(), 0);
    EXPECT_EQ(again->SettingsToString(), app->SettingsToString());
    EXPECT_TRUE(app->SettingsToString().contains("|A(( )"));
}

TEST(TAppNotFileSettings, TransferKeepsLocalChanges)
{
    TTestContext test;
    TFakeDatei doc;
    auto o = TNotFile::CreateVirtual(&doc, 1);
    auto n = TNotFile::CreateVirtual(&doc, 1);
    auto p = TNotFile::CreateVirtual(&doc, 2);
    o->CharKlammer = p->CharKlammer = "a";
    n->CharKlammer = "b";
    p->CharKlammer = "local";
    o->EintraegeEnde = p->EintraegeEnde = "e";
    n->EintraegeEnde = "f";
    o->DefaultFlag = p->DefaultFlag = 1;
    o->DefaultFlagRaster = 1;
    p->DefaultFlagRaster = 3;
    n->DefaultFlag = 5;
    n->DefaultFlagRaster = 7;
    o->Bezeichnung = p->Bezeichnung = "t";
    n->Bezeichnung = "u";
    o->SetRefLargerFirst(0);
    n->SetRefLargerFirst(1);
    o->FLemma.Size = p->FLemma.Size = 200;
    n->FLemma.Size = 300;

    // A value is taken from n only where p still equals o: EintraegeEnde goes from e to f,
    // CharKlammer stays local. The title is held back although it is unchanged in p, until the
    // last argument is true.
    p->TransferSettingsChanges(*o, *n, false);
    EXPECT_EQ(p->CharKlammer, "local");
    EXPECT_EQ(p->EintraegeEnde, "f");
    EXPECT_EQ(p->DefaultFlag, 1);  // the pair differed: neither moves
    EXPECT_EQ(p->DefaultFlagRaster, 3);
    EXPECT_EQ(p->Bezeichnung, "t");
    EXPECT_EQ(p->GetRefLargerFirst(), 1);
    EXPECT_EQ(p->FLemma.Size, 300);

    // With the raster back at o's 1 the pair matches again and moves as one, to 5 and 7.
    p->DefaultFlagRaster = 1;
    p->TransferSettingsChanges(*o, *n, true);
    EXPECT_EQ(p->DefaultFlag, 5);
    EXPECT_EQ(p->DefaultFlagRaster, 7);
    EXPECT_EQ(p->Bezeichnung, "u");
}

TEST(TAppNotFileSettings, NotesPurposeTravelsOnlyWhenForced)
{
    TTestContext test;
    TFakeDatei doc;
    auto o = TNotFile::CreateVirtual(&doc, 1);
    auto n = TNotFile::CreateVirtual(&doc, 1);
    auto p = TNotFile::CreateVirtual(&doc, 2);
    n->Purpose = 1;
    p->TransferSettingsChanges(*o, *n, false);
    EXPECT_EQ(p->Purpose, 0);
    p->TransferSettingsChanges(*o, *n, true);
    EXPECT_EQ(p->Purpose, 1);
    p->Purpose = 3;  // changed here: kept
    n->Purpose = 2;
    o->Purpose = 1;
    // Forcing lets Purpose travel but does not overrule a local change: p has 3 where o has 1, so
    // n's 2 is not taken.
    p->TransferSettingsChanges(*o, *n, true);
    EXPECT_EQ(p->Purpose, 3);
}
