/*
 * Checks how a format comes by its values: ReadIni takes them from the settings section "Standard"
 * or replaces them by built-in ones, and UpgradeFormat adapts a format that carries an older
 * version. Store and ReadIni meet only in the settings reached through Settings(), so each test
 * makes its TTestContext first, which starts with an empty section. WriteTo(nullptr, 3) goes the
 * other way and fills the section from a format, so that writing and reading are checked against
 * each other too.
 */
#include "FormatTestSupport.h"

#include "core/files/TQRXIniFile.h"
#include "core/numbers/Units.h"
#include "document/format/FormatDefaults.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString Standard = QStringLiteral("Standard");

void Store(const QString& name, const QString& value)
{
    Settings().WriteString(Standard, name, value);
}

void Store(const QString& name, int32_t value)
{
    Settings().WriteInteger(Standard, name, value);
}

// Starts from an undefined paragraph format, so that a field missing in the text cannot pass for a
// value the constructor left there.
TAbsatz Read(const QByteArray& text)
{
    TAbsatz ab;
    ab.Undefine();
    ab.FromString(text, true, nullptr, nullptr);
    return ab;
}

}  // namespace

TEST(TDateiFormatDefaults, EmptySectionGivesTheBuiltInValues)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // The tests here that expect user templates back pass true; those that look only at page
    // values, parts and texts pass false.
    f.ReadIni(true);
    EXPECT_EQ(f.Version, 100400u);
    EXPECT_EQ(f.MinVersion(), 90300u);
    EXPECT_EQ(f.PageTop, 300);
    EXPECT_EQ(f.PageBottom, 2500);
    EXPECT_EQ(f.Headline, 200);
    EXPECT_EQ(f.Footline, 2600);
    EXPECT_EQ(f.Int0, 100);
    EXPECT_EQ(f.Int1, 75);
    EXPECT_EQ(f.Int2, 40);
    EXPECT_EQ(f.maxApparatAbstand, 300);
    EXPECT_EQ(f.MaxAddSpacing, 500);
    EXPECT_EQ(f.Spacing, 2);
    EXPECT_EQ(f.nNot(), 1);
    EXPECT_EQ(f.nApp(), 1);
    EXPECT_EQ(f.NotesOrder, "N1A1");
    EXPECT_EQ(f.MrgTrennung, " | ");
    EXPECT_EQ(f.KapitelBeistrich, ",");
    EXPECT_EQ(f.InterpunktPlus, "|");
    EXPECT_EQ(f.Mirror, 1);
    EXPECT_EQ(f.QuotationMarks, 1);
    EXPECT_EQ(f.PDFBookmarks, 3);
    EXPECT_TRUE(f.ShiftMargins);
    EXPECT_TRUE(f.OpenCombFiles);
    EXPECT_TRUE(f.HTMLWriteChapter);
    EXPECT_EQ(f.HTMLChapterAndLine, 3);
    EXPECT_EQ(f.FileSyncStrictness, 1);
    EXPECT_TRUE(f.HasAssocOption(aoMaster));
    EXPECT_TRUE(f.HasAssocOption(aoCommands));
    EXPECT_TRUE(f.HasAssocOption(aoParagraphs));
    EXPECT_FALSE(f.HasAssocOption(aoLines));
    EXPECT_EQ(f.AppComm.om, "om.");
    EXPECT_EQ(f.AppComm.Separator(), "; ");
    EXPECT_EQ(f.Silbentrennung.ToString(), "W80|LB2|LA3");
    EXPECT_EQ(f.Guidelines.ToString(), "U0|T50|H2800|M50|W1900");
    EXPECT_EQ(f.PageNr.X, 1600);
    EXPECT_EQ(f.PageNr.Y, 200);
    EXPECT_EQ(f.nParaVorl(), 0);
}

// The three parts of the default paragraph format are read whole: the byte
// E1 inside the font flags does not end a part early.
TEST(TDateiFormatDefaults, DefaultParagraphFormatHasItsThreeParts)
{
    TTestContext context;
    const TAbsatz ab = Read(TDateiFormat::DefaultParagraphFormat());
    // The expected value comes from reading the single item alone, so the test does not depend on
    // how FromString converts line heights and indents.
    EXPECT_EQ(ab.A[0].Zeile, Read("L-140").A[0].Zeile);
    EXPECT_EQ(ab.A[0].Einzug, Read("I85").A[0].Einzug);
    EXPECT_EQ(ab.A[0].Align, 'B');
    EXPECT_EQ(ab.A[1].Align, 'O');
    EXPECT_EQ(ab.A[2].Align, 'I');
    EXPECT_EQ(ab.A[0].Schrift.Size, 115);
    EXPECT_EQ(ab.A[1].Schrift.Size, 100);
    EXPECT_EQ(ab.A[2].Schrift.Size, 100);
    EXPECT_EQ(ab.A[1].VonRand, Read("||RIS300").A[1].VonRand);
    EXPECT_EQ(ab.A[2].VonRand, Read("||ROS1600").A[2].VonRand);
    for (const TAbsatzTeil& part : ab.A)
        EXPECT_EQ(part.Schrift.SchriftFontName(), "Times New Roman");
}

TEST(TDateiFormatDefaults, PartsTakeTheirDefaultTexts)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.ReadIni(false);
    EXPECT_TRUE(f.TxtFile->WndOpen);
    EXPECT_FALSE(f.HdlFile()->WndOpen);
    EXPECT_EQ(f.TxtFile->WndZoom, 200);
    EXPECT_EQ(f.NotFile(1)->PrintAs, 2);
    EXPECT_EQ(f.AppFile(1)->PrintAs, 2);
    EXPECT_EQ(f.NotFile(1)->SpaceVorKlammer, 0);
    EXPECT_TRUE(f.NotFile(1)->SettingsToString().contains("|AX0"));
    EXPECT_TRUE(f.AppFile(1)->SettingsToString().contains("|A(( )"));
    EXPECT_EQ(f.TxtFile->Ab.A[0].Schrift.Size, 115);
    EXPECT_EQ(f.HdlFile()->BasedOn, -256);
    EXPECT_EQ(f.HdlFile()->Ab.A[0].Schrift.Size, 100);
    EXPECT_EQ(f.NotFile(1)->BasedOn, -256);
    EXPECT_EQ(f.NotFile(1)->Ab.A[0].Schrift.Size, 95);
    EXPECT_EQ(f.AppFile(1)->Ab.A[0].Schrift.Size, 95);
}

// The limits follow from the page. With the built-in top 300 and bottom 2500 the body is 2200
// high, so a space of 1100 is just taken, while 1101 gives way to the built-in 100. A top of 2400
// with no bottom stored moves the bottom to 2600 instead of 2500, and a footer of 0 under a bottom
// of 2700 becomes 2800, 100 below it as in the built-in pair 2500 and 2600.
TEST(TDateiFormatDefaults, StoredValuesAreTakenOrReplaced)
{
    struct {
        const char* name;
        std::vector<std::pair<QString, int32_t>> stored;
        // A pointer to member lets each row name the one field it checks, which need not be the
        // one it stores: "PageTop" is stored and PageBottom checked.
        int32_t TDateiFormat::*field;
        int32_t want;
    } cases[] = {
        {"page top without bottom", {{"PageTop", 2400}}, &TDateiFormat::PageBottom, 2600},
        {"bottom above the limit", {{"PageBottom", 20001}}, &TDateiFormat::PageBottom, 2500},
        {"bottom taken", {{"PageBottom", 2700}}, &TDateiFormat::PageBottom, 2700},
        {"footer below 1", {{"Footer", 0}, {"PageBottom", 2700}}, &TDateiFormat::Footline, 2800},
        {"space above half the body", {{"SpaceBeforeText", 1101}}, &TDateiFormat::Int0, 100},
        {"space at half the body", {{"SpaceBeforeText", 1100}}, &TDateiFormat::Int0, 1100},
        {"negative space", {{"SpaceNoteNote", -5}}, &TDateiFormat::Int2, 40},
        {"notes spacing above half", {{"MaxNotesSpacing", 1200}}, &TDateiFormat::MaxAddSpacing, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, because a stored value would otherwise last into the next one.
        // The top of 2400 from the first row would change the bottom expected in the second.
        TTestContext context;
        for (const auto& [name, value] : c.stored)
            Store(name, value);
        TFormatOwner owner;
        owner.Format->ReadIni(false);
        EXPECT_EQ((*owner.Format).*c.field, c.want);
    }
}

TEST(TDateiFormatDefaults, StoredPartsAndTextsAreRead)
{
    TTestContext context;
    Store("nNotes", 3);
    Store("nApparatus", 2);
    // The @ at either end marks where the text begins and ends. The reader takes both off, so the
    // blanks in " - " are kept.
    Store("MarginSep", "@ - @");
    Store("AfterChapter", "@.@");
    Store("Notes2", "!-256|I0|Fs80");
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.ReadIni(false);
    EXPECT_EQ(f.nNot(), 3);
    EXPECT_EQ(f.nApp(), 2);
    // No print order was stored, so it is built from the counts: first the three notes parts, then
    // the two apparatus parts.
    EXPECT_EQ(f.NotesOrder, "N1N2N3A1A2");
    EXPECT_EQ(f.MrgTrennung, " - ");
    EXPECT_EQ(f.KapitelBeistrich, ".");
    // Only part 2 has a stored text; part 3 falls back to the built-in size 95.
    EXPECT_EQ(f.NotFile(2)->Ab.A[0].Schrift.Size, 80);
    EXPECT_EQ(f.NotFile(3)->Ab.A[0].Schrift.Size, 95);
}

TEST(TDateiFormatDefaults, UserTemplatesAreDefined)
{
    TTestContext context;
    // A key holds the name and, after the comma, the ID; the value holds the format. An item such
    // as "!5" names the template it is based on by that ID, and "!0" stands for no parent.
    Store("User1:Ab,5", "!0|Fs130");
    Store("User2:X,6", "!0|Fs140");
    Store("User3:Gr\u00fc\u00dfe,7", "!5|Fs150");
    Store("FontUser1:Small,3", "s80");
    Store("FontUser2:Big,4", "!3|s200");
    Store("MarginUser1:Gloss,2", "H1");
    Store("User4:NoColon", "!0");
    Store("User5:Zero,0", "!0");
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.ReadIni(true);
    // Two of the five paragraph entries remain, Ab and the one with ID 7. The one-letter name X,
    // the key without a comma and the ID 0 are left out, and -2 is the answer for a name not
    // found.
    ASSERT_EQ(f.nParaVorl(), 2);
    EXPECT_EQ(f.ParaVorlageToID("Ab"), 5);
    EXPECT_EQ(f.ParaVorlageToID("X"), -2);
    EXPECT_EQ(f.ParaVorlageToID(QString::fromUtf8("Gr\u00fc\u00dfe")), 7);
    EXPECT_EQ(f.GetParagraphTemplate(7).A[0].Schrift.Size, 150);
    TParaVorl gruesse;
    ASSERT_TRUE(f.GetParaVorlage(7, &gruesse));
    EXPECT_EQ(gruesse.BasedOn, 5);
    EXPECT_EQ(f.FontVorlageToID("Small"), 3);
    TFontVorl big;
    ASSERT_TRUE(f.GetFontVorlage(4, &big));
    EXPECT_EQ(big.BasedOn, 3);
    EXPECT_EQ(f.MargVorlageToID("Gloss"), 2);
    // These entries are left out without a message, unlike an ID that is no number, which the test
    // of malformed templates expects to be reported.
    EXPECT_TRUE(context.UI().FBoxes.empty());
}

// What "Make Default" writes comes back through the defaults reader,
// templates with names of any characters included.
TEST(TDateiFormatDefaults, WrittenDefaultsReadBack)
{
    TTestContext context;
    TFormatOwner source;
    TDateiFormat& s = *source.Format;
    s.ReadIni(true);
    s.PageTop = 420;
    // The bar and the dots test the text itself: a bar separates values in other settings, and the
    // dot is not ASCII.
    s.MrgTrennung = QStringLiteral(" \u00b7|\u00b7 ");
    s.SetNNot(2);
    TAbsatz ab;
    ab.Undefine();
    ab.A[0].Schrift.Size = 133;
    // Colon and comma also delimit the name and the ID in a template key, so this name comes back
    // whole only if the reader does not stop at the first of them.
    s.NeueParaVorlage(QString::fromUtf8("K\u00f6pfe: a,b"), 9, 0, ab, false);
    // A null target sends the items to the settings section instead of a main file.
    s.WriteTo(nullptr, 3);
    TFormatOwner target;
    TDateiFormat& t = *target.Format;
    t.ReadIni(true);
    EXPECT_EQ(t.PageTop, 420);
    EXPECT_EQ(t.MrgTrennung, QStringLiteral(" \u00b7|\u00b7 "));
    EXPECT_EQ(t.nNot(), 2);
    EXPECT_EQ(t.ParaVorlageToID(QString::fromUtf8("K\u00f6pfe: a,b")), 9);
    EXPECT_EQ(t.GetParagraphTemplate(9).A[0].Schrift.Size, 133);
}

// A user template whose ID is no number used to raise out of the defaults
// reader, so no new document could be made at all; it is skipped now, the
// rest is read, and the user hears of it once per run.
TEST(TDateiFormatDefaults, MalformedUserTemplateIsSkippedAndReportedOnce)
{
    TTestContext context;
    Store("User1:Good,5", "!0|Fs130");
    Store("User2:Bad,x7", "!0|Fs140");
    Store("FontUser1:Bad,", "s80");
    Store("PageTop", "not a number");
    Store("Hyphenation", "W|LBx|LA");
    // Both rounds share one context and so the same bad entries. The second has to leave them out
    // again but must not show a second message.
    for (int run = 0; run < 2; ++run) {
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        f.ReadIni(true);
        EXPECT_EQ(f.ParaVorlageToID("Good"), 5);
        EXPECT_EQ(f.ParaVorlageToID("Bad"), -2);
        EXPECT_EQ(f.nFontVorl(), 0);
        EXPECT_EQ(f.PageTop, 300);
    }
    // A single box names both bad templates. The unreadable page top and hyphenation text add
    // none; the page top just falls back to 300.
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.contains("User2:Bad,x7"));
    EXPECT_TRUE(context.UI().FBoxes[0].text.contains("FontUser1:Bad,"));
}

// Each step has its own limit: 90200 is left alone, 90100 gets the compatibility bit, and 90000
// gets the mark as well. End notes move into the print order whatever the version, but only where
// they are missing: "N2N1" adds just N2 to "N1A1". Parts are compared as whole names, so "N12A1"
// does not yet contain N1 and becomes "N12A1N1".
TEST(TDateiFormatDefaults, UpgradesByVersion)
{
    TTestContext context;
    struct {
        const char* name;
        uint32_t version;
        QByteArray notesOrder, endNotesOrder;
        QByteArray wantOrder;
        bool wantMark;       // U+0085 before the additional punctuation
        bool wantRedirect;   // compatibility bit 0
    } cases[] = {
        {"current", 100400, "N1A1", "", "N1A1", false, false},
        {"90200", 90200, "N1A1", "", "N1A1", false, false},
        {"90100", 90100, "N1A1", "", "N1A1", false, true},
        {"90000", 90000, "N1A1", "", "N1A1", true, true},
        {"end notes appended", 100400, "N1A1", "N2N1", "N1A1N2", false, false},
        {"N1 is not N12", 100400, "N12A1", "N1N12", "N12A1N1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        f.SetNNot(12);
        f.InterpunktPlus = QStringLiteral("|");
        // Cleared first, so that a bit found set afterwards can only come from the upgrade.
        f.Compatibility.F = 0;
        f.Version = c.version;
        f.NotesOrder = c.notesOrder;
        f.EndNotesOrder = c.endNotesOrder;
        f.UpgradeFormat();
        EXPECT_EQ(f.NotesOrder, c.wantOrder);
        EXPECT_EQ(f.EndNotesOrder, QByteArray());
        EXPECT_EQ(f.InterpunktPlus.startsWith(QChar(0x85)), c.wantMark);
        EXPECT_EQ(f.Compatibility.GetRedirecting0901(), c.wantRedirect);
    }
}

TEST(TDateiFormatDefaults, UpgradesOfOldVersionsMoveSettings)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetNNot(2);
    f.NotesOrder = "N1A1N2";
    f.EndNotesOrder = "N2";
    f.Headline = 200;
    f.Footline = 2600;
    f.HdlFile()->Ab.A[0].Zeile = -100;  // 10 pt, fixed
    f.PageNr.Y = 200;
    f.PageNr.Schrift.Size = 100;
    f.NotFile(1)->ChapterAndLine = 3;
    f.NotFile(1)->Sequens = QStringLiteral("f.");
    f.TxtFile->Linie.Breite = 5;
    f.AppFile(1)->SpaceZwischenSigla = 7;
    f.NotFile(1)->SetProcessParagraphs(1);
    // Both notes parts get the same value, so that the 0 found later in part 2 can only come from
    // its place in EndNotesOrder.
    f.NotFile(2)->SetProcessParagraphs(1);
    f.Version = 50000;
    f.UpgradeFormat();
    // The amounts follow from the header's fixed line height of 10 pt: header and footer move down
    // by 80 percent of it, the page number by all of it. Multiplying before dividing matters, as
    // 80 / 100 alone would be 0 in whole numbers.
    const int32_t tenPt = DeciPtToTmm(100);
    EXPECT_EQ(f.Headline, 200 + tenPt * 80 / 100);
    EXPECT_EQ(f.Footline, 2600 + tenPt * 80 / 100);
    EXPECT_EQ(f.PageNr.Y, 200 + tenPt);
    EXPECT_EQ(f.NotFile(1)->PrintAs, 2);
    EXPECT_EQ(f.AppFile(1)->PrintAs, 2);
    EXPECT_EQ(f.NotFile(2)->PrintAs, 16);
    // N2 was already in the print order, so it is not added a second time, although PrintAs 16 now
    // marks it as end notes.
    EXPECT_EQ(f.NotesOrder, "N1A1N2");
    EXPECT_EQ(f.NotFile(2)->GetProcessParagraphs(), 0);
    EXPECT_EQ(f.NotFile(1)->GetProcessParagraphs(), 1);
    EXPECT_EQ(f.TxtFile->ChapterAndLine, 3);
    EXPECT_EQ(f.TxtFile->Sequens, "f.");
    EXPECT_EQ(f.TxtFile->Linie.Breite, 0);
    EXPECT_EQ(f.AppFile(1)->SpaceVorKlammer, 7);
}

TEST(TDateiFormatDefaults, PartsNotInThePrintOrderAreNotPrinted)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    f.SetNApp(2);
    // This is the current version, so PrintAs is matched to the print order at every upgrade and
    // not just for old documents. A1 is missing in "N1A2" and gets 1, while the two listed parts
    // get 2.
    f.Version = 100400;
    f.NotesOrder = "N1A2";
    f.UpgradeFormat();
    EXPECT_EQ(f.NotFile(1)->PrintAs, 2);
    EXPECT_EQ(f.AppFile(1)->PrintAs, 1);
    EXPECT_EQ(f.AppFile(2)->PrintAs, 2);
}
