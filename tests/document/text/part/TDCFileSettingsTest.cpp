/*
 * Checks how a part's settings are written as text, read back, upgraded from older versions and
 * passed between parts. FillSettings gives a part known values, SettingsToString writes them as
 * items behind a separator, and ReadSettingsString, or ParamToSettings for a single item, reads
 * them into another part. The version passed along with the text selects the upgrades an item
 * receives, so several tests run the same item with versions on either side of a change. The last
 * tests leave the text out and merge or copy settings directly from part to part.
 */
#include "tests/document/text/PartTestSupport.h"

#include "document/text/part/PartSettings.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Used where no upgrade is wanted: it is above 90200, the highest version in the upgrade tests, at
// which strings already read unchanged.
constexpr uint32_t Current = 100400;

// Every setting of the table set to a value that differs from a fresh part.
void FillSettings(TDCFile& part)
{
    part.ChapterAndLine = 3;
    part.Sequens = u" f."_qs;
    // The bar also separates items and the caret starts an escape, so this value comes back whole
    // only if writing escapes both. The en dash adds a character outside ASCII.
    part.BisZeichen = u"\u2013|^."_qs;  // a bar and a caret code
    part.NachQuerverweis = u")"_qs;
    part.CrossRefStrPage = u"p.^.x"_qs;
    part.CrossRefStrLine = u"l. "_qs;
    part.NumberNextLine = 1;
    // Fields not set below stay undefined, so the round trip has to carry a partly defined format.
    part.FIndices.Undefine();
    part.FIndices.Size = 80;
    part.FIndices.Color = 0x0000FF;
    part.FIndices.SetFontStyle(TSchrift::fsSuperscript, true);
    part.IndicesNrTyp = 4;
    part.SpaceZwischenSigla = 2;
    // The values are L, R, Abst and Breite in that order; ModifySettingsCopiesAllButTheWindow
    // relies on Abst being 25.
    part.Linie = {10, 600, 25, 3};
    // The negative left edge makes the round trip cover a minus sign.
    part.rectWnd = {-5, 20, 700, 480};
    part.WndOpen = true;
    part.HScroll = 31;
    part.ShowAbsatzmarken = true;
    part.WndZoom = 125;
    part.AnsichtModus = 2;
    part.ReadOnly = true;
}

// Compares one field at a time so that a failure names the setting. A setting added to
// FillSettings needs a line here too, otherwise its loss shows only as a differing text.
void ExpectSameSettings(TDCFile& got, TDCFile& want)
{
    EXPECT_EQ(got.ChapterAndLine, want.ChapterAndLine);
    EXPECT_EQ(got.Sequens, want.Sequens);
    EXPECT_EQ(got.BisZeichen, want.BisZeichen);
    EXPECT_EQ(got.NachQuerverweis, want.NachQuerverweis);
    EXPECT_EQ(got.CrossRefStrPage, want.CrossRefStrPage);
    EXPECT_EQ(got.CrossRefStrLine, want.CrossRefStrLine);
    EXPECT_EQ(got.NumberNextLine, want.NumberNextLine);
    EXPECT_TRUE(got.FIndices.IsEqual(want.FIndices));
    EXPECT_EQ(got.IndicesNrTyp, want.IndicesNrTyp);
    EXPECT_EQ(got.SpaceZwischenSigla, want.SpaceZwischenSigla);
    EXPECT_EQ(got.Linie.L, want.Linie.L);
    EXPECT_EQ(got.Linie.R, want.Linie.R);
    EXPECT_EQ(got.Linie.Abst, want.Linie.Abst);
    EXPECT_EQ(got.Linie.Breite, want.Linie.Breite);
    EXPECT_EQ(got.rectWnd, want.rectWnd);
    EXPECT_EQ(got.WndOpen, want.WndOpen);
    EXPECT_EQ(got.HScroll, want.HScroll);
    EXPECT_EQ(got.ShowAbsatzmarken, want.ShowAbsatzmarken);
    EXPECT_EQ(got.WndZoom, want.WndZoom);
    EXPECT_EQ(got.AnsichtModus, want.AnsichtModus);
    EXPECT_EQ(got.ReadOnly, want.ReadOnly);
}

// The item is a key with its value and no separator. The null format suits items that are read
// without one; the tests of upgraded strings and of font texts pass the document's format
// themselves.
void ReadItem(TDCFile& part, uint32_t version, const QByteArray& item)
{
    part.ParamToSettings(nullptr, version, item);
}

}  // namespace

// One literal pins both the set of keys and their order. An empty string setting still writes its
// bare key, such as SS, and a number or flag at zero writes its 0, such as WO0.
TEST(TDCFileSettings, FreshPartWritesEveryKeyInOrder)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc);
    // These two are set so that the expected text does not depend on their starting values: the
    // undefined format gives a bare FI, the edges give WL1 to WB4.
    part->FIndices.Undefine();
    part->rectWnd = {1, 2, 3, 4};
    EXPECT_EQ(part->SettingsToString(), "|N0|SS|ST|SC|SRP|SRL|20|FI|FN0|_0|LL0|LR0|LD0|LW0"
                                        "|WL1|WT2|WR3|WB4|WO0|WH0|WP0|WZ0|WM0|W#0");
}

TEST(TDCFileSettings, WrittenStringReadsBackEveryField)
{
    TTestContext test;
    TFakeDatei doc;
    auto written = TDCFile::CreateVirtual(&doc);
    FillSettings(*written);
    const QByteArray text = written->SettingsToString();

    auto read = TDCFile::CreateVirtual(&doc);
    read->FIndices.Size = 999;     // reading starts from an undefined format
    doc.FFormat.Version = 70000;   // the text's own version decides how it reads
    // The last argument presets the view mode to 0, yet AnsichtModus must come out as 2, so a
    // value in the text wins over the preset.
    ReadSettingsString(*read, doc.DateiFormat(), Current, text, 0);
    ExpectSameSettings(*read, *written);
    // Writing the copy again also catches differences that the field comparison does not look at.
    EXPECT_EQ(read->SettingsToString(), text);
}

// The text has no item for the view mode or the paragraph marks, so their values afterwards come
// from the reset: the mode from the last argument, the marks switched off.
TEST(TDCFileSettings, ReadingResetsViewModeAndMarksThenApplies)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc);
    TFakeWindow window(*part);
    part->ShowAbsatzmarken = true;
    ReadSettingsString(*part, nullptr, Current, "|WL10|WT20|WR110|WB220", 3);
    EXPECT_EQ(part->AnsichtModus, 3);
    EXPECT_FALSE(part->ShowAbsatzmarken);
    // The part already has a window, and the edges must reach it as one complete rectangle, which
    // requires all four items to be read before it is placed.
    EXPECT_EQ(window.FPlace, (TRect{10, 20, 110, 220}));
}

TEST(TDCFileSettings, KeysReadInEitherCase)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        QByteArray item;
        uint8_t mode;
        bool open;
    } cases[] = {
        {"upper-case N", "N3", 3, false},
        {"lower-case n", "n3", 3, false},
        {"WO 0 closed", "WO0", 0, false},
        {"wo 2 open", "wo2", 0, true},
        {"Wo 1 open", "Wo1", 0, true},
    };
    // A new part for each case means that the field the item does not address must still show its
    // default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc);
        ReadItem(*part, Current, c.item);
        EXPECT_EQ(part->ChapterAndLine, c.mode);
        EXPECT_EQ(part->WndOpen, c.open);
    }
    auto part = TDCFile::CreateVirtual(&doc);
    // Only the key ignores case: SrlL. keeps the capital L of its value, and srp without a value
    // gives an empty string. The items address different fields, so one part can take them all.
    for (const char* item : {"srp", "SrlL.", "ss*", "fn5", "lw7", "w#1"})
        ReadItem(*part, Current, item);
    EXPECT_EQ(part->CrossRefStrPage, "");
    EXPECT_EQ(part->CrossRefStrLine, "L.");
    EXPECT_EQ(part->Sequens, "*");
    EXPECT_EQ(part->IndicesNrTyp, 5);
    EXPECT_EQ(part->Linie.Breite, 7);
    EXPECT_TRUE(part->ReadOnly);
}

// Before 20200 a 1 becomes 2 and a 4 becomes 5; before 50500 a 5 becomes 6 while a 3 stays. The
// last case matters most: the 5 made from a 4 must not be raised again to 6 by the second rule.
TEST(TDCFileSettings, ChapterAndLineModesOfOlderFilesAreUpgraded)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        uint32_t version;
        QByteArray item;
        uint8_t want;
    } cases[] = {
        {"1 before 20200", 20100, "N1", 2},
        {"1 from 20200", 20200, "N1", 1},
        {"5 before 50500", 50400, "N5", 6},
        {"5 from 50500", 50500, "N5", 5},
        {"3 before 50500", 50400, "N3", 3},
        {"4 before 20200", 20100, "N4", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc);
        ReadItem(*part, c.version, c.item);
        EXPECT_EQ(part->ChapterAndLine, c.want);
    }
}

TEST(TDCFileSettings, MalformedNumbersAndUnknownKeysDoNotFail)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc);
    // Starts above zero so that the 0 expected at the end shows that a bare WH sets the field.
    part->HScroll = 5;
    // Reading takes the leading number and ignores the rest, so WT-12abc gives -12, and no digits
    // give 0, as for WLx and WR. Unknown keys, an empty item and cut-off keys must not stop the
    // items after them.
    ReadSettingsString(*part, nullptr, Current,
                       "|WLx|WT-12abc|WR|ZZ9||W|S|SR|F|WZ99999999999|N300|X1|FIzz|WH", 0);
    EXPECT_EQ(part->rectWnd.Left, 0);
    EXPECT_EQ(part->rectWnd.Top, -12);
    EXPECT_EQ(part->rectWnd.Right, 0);
    // The mode is kept in eight bits, so 300 wraps to 300 - 256 = 44.
    EXPECT_EQ(part->ChapterAndLine, uint8_t(300));
    EXPECT_EQ(part->HScroll, 0);
}

// Before 80800 the first character of the text is the separator, whatever it is. From 80800 only
// the bar separates, so ;N3;WZ80 is one unknown item and both fields keep their 0.
TEST(TDCFileSettings, OlderTextsUseTheirFirstCharacterAsSeparator)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        uint32_t version;
        QByteArray text;
        uint8_t mode;
        int32_t zoom;
    } cases[] = {
        {"semicolon before 80800", 80700, ";N3;WZ80", 3, 80},
        {"bar before 80800", 80700, "|N3|WZ80", 3, 80},
        {"bar from 80800: a semicolon is text", 80800, ";N3;WZ80", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc);
        ReadSettingsString(*part, nullptr, c.version, c.text, 0);
        EXPECT_EQ(part->ChapterAndLine, c.mode);
        EXPECT_EQ(part->WndZoom, c.zoom);
    }
}

// Two upgrades end at different versions: at 80500 both apply, at 90000 only the one for C1
// controls, at 90200 neither. U+0080 stays as it is in all three cases.
TEST(TDCFileSettings, StringsOfOlderFormatsAreUpgraded)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray item = "SS" + (u"\u200B\u0093\u0085\u0080"_qs).toUtf8();
    struct {
        const char* name;
        uint32_t version;
        QString want;
    } cases[] = {
        {"zero-width space and C1 controls", 80500, u"\u2060\u201C\u2026\u0080"_qs},
        {"C1 controls only", 90000, u"\u200B\u201C\u2026\u0080"_qs},
        {"current", 90200, u"\u200B\u0093\u0085\u0080"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc);
        part->ParamToSettings(doc.DateiFormat(), c.version, item);
        EXPECT_EQ(part->Sequens, c.want);
    }
}

// python3's cp1252 codec judges the characters the C1 controls stand for.
TEST(TDCFileSettings, C1ControlsBecomeTheirWindows1252Characters)
{
    TTestContext test;
    TFakeDatei doc;
    QProcess python;
    // Prints one hexadecimal code per byte, 32 lines in all. For a byte that cp1252 leaves
    // undefined, such as 0x81, decoding raises an error and the byte's own value is printed,
    // meaning that the control is expected to stay.
    python.start("python3", {"-c", "import sys\n"
                                   "for b in range(0x80, 0xA0):\n"
                                   "    try: print('%04X' % ord(bytes([b]).decode('cp1252')))\n"
                                   "    except UnicodeDecodeError: print('%04X' % b)\n"});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        GTEST_SKIP() << "python3 is not available";
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 32);
    QString controls;
    for (char16_t u = 0x80; u < 0xA0; ++u)
        controls += QChar(u);
    auto part = TDCFile::CreateVirtual(&doc);
    // At 90000 the C1 upgrade still applies while the zero-width space is already left alone.
    part->ParamToSettings(doc.DateiFormat(), 90000, "ST" + controls.toUtf8());
    // Must be an assertion, because the loop below indexes 32 characters.
    ASSERT_EQ(part->BisZeichen.size(), 32);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(0x80 + i);
        char16_t want = char16_t(lines[i].trimmed().toUInt(nullptr, 16));
        // Python prints 20AC for this byte, so its answer has to be overridden here.
        if (i == 0)
            want = 0x80;    // stays
        if (i == 5)
            want = 0x2026;  // the ellipsis, as cp1252 has it too
        EXPECT_EQ(part->BisZeichen[i].unicode(), want);
    }
}

TEST(TDCFileSettings, FontTextsOfOlderVersionsAreRead)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        uint32_t version;
        QByteArray item;
    } cases[] = {
        {"escaped field", 80505, "FIS80^'Q255^'"},
        {"plain text before 80505", 80504, "FIS80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc);
        // With the format undefined beforehand, the size of 80 can only come from the item.
        part->FIndices.Undefine();
        part->ParamToSettings(doc.DateiFormat(), c.version, c.item);
        EXPECT_EQ(part->FIndices.Size, 80);
    }
}

// A three-way merge: where the part still equals oldAF it takes the value of newAF, otherwise it
// keeps its own. It works field by field inside a format too: the size goes from 80 to 90, while
// the color, changed in the part, stays 0x00FF00.
TEST(TDCFileSettings, TransferSettingsChangesKeepsWhatThePartChanged)
{
    TTestContext test;
    TFakeDatei doc;
    auto oldAF = TDCFile::CreateVirtual(&doc);
    FillSettings(*oldAF);
    auto newAF = TDCFile::CreateVirtual(&doc);
    FillSettings(*newAF);
    newAF->ChapterAndLine = 4;
    newAF->Sequens = "ff.";
    newAF->BisZeichen = "-";
    newAF->FIndices.Size = 90;
    newAF->FIndices.Color = 0xFF0000;
    newAF->Linie = {11, 601, 26, 4};
    newAF->WndZoom = 50;
    newAF->ReadOnly = false;

    auto part = TDCFile::CreateVirtual(&doc);
    FillSettings(*part);
    part->BisZeichen = "--";       // changed here: kept
    part->FIndices.Color = 0x00FF00;
    part->Linie.R = 500;
    part->TransferSettingsChanges(*oldAF, *newAF, false);

    EXPECT_EQ(part->ChapterAndLine, 4);
    EXPECT_EQ(part->Sequens, "ff.");
    EXPECT_EQ(part->BisZeichen, "--");
    EXPECT_EQ(part->FIndices.Size, 90);
    EXPECT_EQ(part->FIndices.Color, 0x00FF00);
    EXPECT_EQ(part->Linie.L, 11);
    EXPECT_EQ(part->Linie.R, 500);
    EXPECT_EQ(part->Linie.Breite, 4);
    EXPECT_EQ(part->WndZoom, 125);   // window settings are not merged
    EXPECT_TRUE(part->ReadOnly);
}

// Left is 100 in both the old format and the part, so it follows the new 150. AbstVor differs only
// in the part, so its 40 stays. NumberNextLine shows that the same call also merges the settings.
TEST(TDCFileSettings, TransferChangesMergesTheParagraphFormatToo)
{
    TTestContext test;
    TFakeDatei doc;
    auto oldAF = TDCFile::CreateVirtual(&doc);
    auto newAF = TDCFile::CreateVirtual(&doc);
    auto part = TDCFile::CreateVirtual(&doc);
    oldAF->Ab.A[0].Left = part->Ab.A[0].Left = 100;
    newAF->Ab.A[0].Left = 150;
    oldAF->Ab.A[0].AbstVor = newAF->Ab.A[0].AbstVor = 30;
    part->Ab.A[0].AbstVor = 40;
    newAF->NumberNextLine = 1;
    part->TransferChanges(*oldAF, *newAF, false);
    EXPECT_EQ(part->Ab.A[0].Left, 150);
    EXPECT_EQ(part->Ab.A[0].AbstVor, 40);
    EXPECT_EQ(part->NumberNextLine, 1);
}

// The source has an open window, a scroll position of 31 and the read-only flag set; the target
// must keep its own defaults for these.
TEST(TDCFileSettings, ModifySettingsCopiesAllButTheWindow)
{
    TTestContext test;
    TFakeDatei doc;
    auto source = TDCFile::CreateVirtual(&doc);
    FillSettings(*source);
    source->FootnoteStyle = 2;
    auto part = TDCFile::CreateVirtual(&doc);
    part->ModifySettings(*source);
    EXPECT_EQ(part->FootnoteStyle, 2);
    EXPECT_EQ(part->BisZeichen, source->BisZeichen);
    EXPECT_TRUE(part->FIndices.IsEqual(source->FIndices));
    EXPECT_EQ(part->Linie.Abst, 25);
    EXPECT_EQ(part->SpaceZwischenSigla, 2);
    EXPECT_FALSE(part->WndOpen);
    EXPECT_EQ(part->HScroll, 0);
    EXPECT_FALSE(part->ReadOnly);
}
