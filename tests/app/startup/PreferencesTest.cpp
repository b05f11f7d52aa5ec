/*
 * Checks that preferences survive the way between memory and the settings store. A table typed by
 * hand is compared entry by entry with PreferenceItems(), and that same list then drives generic
 * tests which read or change each field through its member pointer. ReadWritePreferences(true)
 * stores and ReadWritePreferences(false) loads; the tests look at the result in Preferences(), in
 * the shell globals or directly in Settings(). Between the two calls a test usually wipes or
 * spoils the values in memory, so that what it finds afterwards must have come from the store.
 * Entries of kind Special have no single field behind them and get tests of their own.
 */
#include "tests/app/AppTestSupport.h"
#include "app/startup/GlobalInitialisation.h"
#include "app/startup/Preferences.h"
#include "app/startup/ShellGlobals.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/text/TShortCuts.h"
#include "document/TRecentFiles.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every value as the preferences table lists it: section, key, kind and
// default, typed from the table by hand (not from the code's list).
struct TTyped {
    const char* section;
    const char* key;
    // Spelled as KindName returns it, since the two are compared as text.
    const char* kind;
    // Spelled as Shown returns it: true or false, decimal digits, six hex digits for a colour, and
    // empty for Special.
    const char* value;
};

// The tests pair row i with PreferenceItems()[i], so the order counts as much as the content. A
// new preference needs its row at the same position here as in the code's list.
const TTyped Typed[] = {
    {"Preferences", "ShowInactiveCarets", "Boolean", "true"},
    {"Preferences", "PopupGraphics", "Boolean", "true"},
    {"Preferences", "Caret", "Byte", "2"},
    {"Preferences", "HighlightSynchronized", "Boolean", "true"},
    {"Preferences", "MoveCaretOnActivation", "Boolean", "true"},
    {"Preferences", "ForegroundActiveDocument", "Boolean", "true"},
    {"Preferences", "VisualCursor", "Boolean", "false"},
    {"Preferences", "HighlightWords", "Boolean", "false"},
    {"Preferences", "TileMode", "Byte", "1"},
    {"Preferences", "DrawObjects", "Boolean", "true"},
    {"Preferences", "DragAndDrop", "Byte", "1"},
    {"Preferences", "UpdateFrequency", "Integer", "2"},
    {"Preferences", "BackgroundLayoutAC", "Byte", "1"},
    {"Preferences", "BackgroundLayoutBattery", "Byte", "2"},
    {"Preferences", "BackgroundReferencesAC", "Byte", "1"},
    {"Preferences", "BackgroundReferencesBattery", "Byte", "1"},
    {"Preferences", "MenuHideDisabled", "Boolean", "false"},
    {"Preferences", "Tab-stops", "Integer", "100"},
    {"Preferences", "SiglaWindowStaysOnTop", "Boolean", "true"},
    {"Preferences", "OverwriteBlock", "Byte", "0"},
    {"Preferences", "EnsureChapterLineNrs", "Boolean", "false"},
    {"Preferences", "MadeUpPageNumbers", "Boolean", "true"},
    {"Preferences", "PrintPreviewScrolls", "Boolean", "true"},
    {"Preferences", "UnderlineCapitals", "Boolean", "false"},
    {"Preferences", "UnderlineSpacing", "Boolean", "true"},
    {"Preferences", "SnapWindows", "Integer", "5"},
    {"Preferences", "ToolWndTransparency", "Integer", "0"},
    {"Preferences", "ShowSplashScreen", "Boolean", "true"},
    {"Preferences", "MaxTextFound", "Integer", "500"},
    {"Preferences", "AutoRecover", "Boolean", "false"},
    {"Preferences", "AutoRecoverInterval", "Integer", "5"},
    {"Preferences", "CleanUpOnSaving", "Integer", "0"},
    {"Preferences", "OpenExportedFile", "Boolean", "true"},
    {"Preferences", "WarnOnDirtyReferences", "Boolean", "true"},
    {"Preferences", "UndoAfterSave", "Boolean", "true"},
    {"Preferences", "RTFFootnotes", "Integer", "0"},
    {"Preferences", "RTFEndnotes", "Integer", "0"},
    {"Preferences", "RTFReadMVZ", "Boolean", "false"},
    {"Preferences", "RTFLemmata", "Boolean", "false"},
    {"Preferences", "RTFTableCellsAsTabs", "Boolean", "true"},
    {"Preferences", "RTFUseColors", "Boolean", "false"},
    {"Preferences", "RTFFootnoteAtStart", "Boolean", "false"},
    {"Preferences", "RTFFootnotesToLemmata", "Boolean", "false"},
    {"Preferences", "RTFEndnotesToLemmata", "Boolean", "false"},
    {"Preferences", "RTFNotes", "Letters", "zyxwvu"},
    {"Preferences", "RTFApparatus", "Letters", "abcdef"},
    {"Preferences", "XMLUTF8", "Byte", "0"},
    {"Preferences", "XMLApparatus", "Integer", "0"},
    {"Preferences", "XMLRenderCSS", "Byte", "0"},
    {"Preferences", "XMLRendition", "Boolean", "true"},
    {"Preferences", "XMLRefXLS", "Boolean", "false"},
    {"Preferences", "XMLRefCSS", "Boolean", "false"},
    {"Preferences", "XMLAbsoluteBox", "Boolean", "false"},
    {"Preferences", "XMLHierarchicalWitnesses", "Boolean", "true"},
    {"Preferences", "XMLDPI", "Integer", "96"},
    {"Preferences", "XMLMilestones", "Byte", "0"},
    {"Preferences", "XMLFileImportTags", "String", ""},
    {"Preferences", "XMLPaths", "Byte", "0"},
    {"Preferences", "HTMLNoNamedEntities", "Boolean", "true"},
    {"Preferences", "HTMLSingleFiles", "Integer", "0"},
    {"Preferences", "HTMLFrames", "Boolean", "true"},
    {"Preferences", "HTMLReferencesColored", "Boolean", "true"},
    {"Preferences", "HTMLSiglaColored", "Boolean", "true"},
    {"Preferences", "HTMLChaptersColored", "Boolean", "true"},
    {"Preferences", "PrintPrevZoom", "Integer", "100"},
    {"Preferences", "CopyPasteWithNotes", "Boolean", "false"},
    {"Preferences", "BiblioQuickReferences", "Boolean", "false"},
    {"Preferences", "SearchWithin", "Integer", "2"},
    {"Paths", "Current", "Special", ""},
    {"Paths", "Documents", "String", ""},
    {"Paths", "Macros", "String", ""},
    {"Paths", "CSLStyles", "String", ""},
    {"Macros", "F1", "Special", ""},
    {"Tastovia", "Auto", "Integer", "0"},
    {"Keyboard", "Auto", "Integer", "0"},
    {"Keyboard", "NonBreakingHyphen", "Boolean", "false"},
    {"Keyboard", "OTAlternates", "Integer", "2048"},
    {"Keyboard", "TVAutoDisable", "Boolean", "true"},
    {"Colors", "HiddenText", "Colour", "b38692"},
    {"Colors", "InnerMarginBk", "Colour", "67fa05"},
    {"Colors", "OuterMarginBk", "Colour", "ecff00"},
    {"Colors", "ChapterBk", "Colour", "7ce6fc"},
    {"Colors", "ApparatusBk", "Colour", "f8c1fb"},
    {"Colors", "CommandBk", "Colour", "c1bfff"},
    {"Colors", "HTMLBg", "Colour", "c6ffff"},
    {"Colors", "HTMLText", "Colour", "000000"},
    {"Colors", "HTMLLinks", "Colour", "622dc6"},
    {"Colors", "HTMLActLinks", "Colour", "0000ff"},
    {"Colors", "HTMLVisitedLinks", "Colour", "8e027d"},
    {"Colors", "HTMLReferences", "Colour", "6aabd2"},
    {"Colors", "HTMLSigla", "Colour", "2d9534"},
    {"Colors", "HTMLChapters", "Colour", "076afe"},
    {"Window", "PrintPrevHScroll", "Integer", "0"},
    {"Window", "PrintPrevVScroll", "Integer", "0"},
    {"RecentFiles", "File0", "Special", ""},
    {"RecentFonts", "Font0", "Special", ""},
    {"RecentSearches", "Search0", "Special", ""},
    {"Shortcuts", "", "Special", ""},
    {"Tester", "Tester", "Integer", "0"},
};

// Gives a kind the spelling used in the table, so that a mismatch is reported as two readable
// words.
const char* KindName(TPreferenceKind kind)
{
    switch (kind) {
    case TPreferenceKind::Boolean: return "Boolean";
    case TPreferenceKind::Byte: return "Byte";
    case TPreferenceKind::Integer: return "Integer";
    case TPreferenceKind::Colour: return "Colour";
    case TPreferenceKind::String: return "String";
    case TPreferenceKind::Letters: return "Letters";
    case TPreferenceKind::Special: return "Special";
    }
    // No row carries this text, so a kind without a case above fails the comparison instead of
    // passing unnoticed.
    return "?";
}

// The value a field holds, written as the table writes defaults.
QString Shown(const TPreferences& p, const TPreferenceItem& item)
{
    // The item holds a pointer to a member of TPreferences, and the kind decides which type is
    // taken out of it. If kind and field type disagree, std::get throws and the test fails.
    const auto& f = item.Field;
    switch (item.Kind) {
    case TPreferenceKind::Boolean: return p.*std::get<bool TPreferences::*>(f) ? "true" : "false";
    // The byte is promoted to int here, so 2 is shown as the digit "2" and not as a character
    // code.
    case TPreferenceKind::Byte: return QString::number(p.*std::get<uint8_t TPreferences::*>(f));
    case TPreferenceKind::Integer: return QString::number(p.*std::get<int32_t TPreferences::*>(f));
    case TPreferenceKind::Colour: return ColourText(p.*std::get<uint32_t TPreferences::*>(f));
    case TPreferenceKind::String: return p.*std::get<QString TPreferences::*>(f);
    case TPreferenceKind::Letters: {
        const TLetters& l = p.*std::get<TLetters TPreferences::*>(f);
        // The length is passed along, so the conversion does not search for a terminating zero.
        return QString::fromLatin1(l.data(), qsizetype(l.size()));
    }
    // There is no field to read. The empty text agrees with the empty default these rows have in
    // the table.
    case TPreferenceKind::Special: return QString();
    }
    return QString();
}

// A value other than the default, of the field's kind.
void SetOther(TPreferences& p, const TPreferenceItem& item)
{
    // Each change below starts from the present value or uses one no default has, so a load that
    // merely left the defaults in place is noticed.
    const auto& f = item.Field;
    switch (item.Kind) {
    case TPreferenceKind::Boolean: p.*std::get<bool TPreferences::*>(f) ^= true; break;
    // Defaults of this kind are 0, 1 or 2, so the result is 3 to 5 and cannot wrap around.
    case TPreferenceKind::Byte: p.*std::get<uint8_t TPreferences::*>(f) += 3; break;
    // For example 100 becomes 107, and a default of 0 becomes 7.
    case TPreferenceKind::Integer: p.*std::get<int32_t TPreferences::*>(f) += 7; break;
    // XOR with a constant other than zero changes any colour, black included, and leaves the top
    // byte as it was.
    case TPreferenceKind::Colour: p.*std::get<uint32_t TPreferences::*>(f) ^= 0x0A0B0C; break;
    // The key is part of the value, so two paths stored under each other's key would show:
    // Documents gets "/x/Documents", Macros gets "/x/Macros".
    case TPreferenceKind::String: p.*std::get<QString TPreferences::*>(f) = QStringLiteral("/x/") + item.Key; break;
    // Six letters that differ from both defaults, "zyxwvu" and "abcdef".
    case TPreferenceKind::Letters: p.*std::get<TLetters TPreferences::*>(f) = {'q', 'p', 'o', 'n', 'm', 'l'}; break;
    // Left alone; a test that needs such an entry changed has to do it by hand.
    case TPreferenceKind::Special: break;
    }
}

}  // namespace

// Gives each test its own context and freshly made globals. FContext is a member, so it exists
// before SetUp runs and is destroyed only after TearDown has finished.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // Loading can change the current folder of the whole process, so it is noted before the
        // globals are made and before a test loads anything.
        FCurrent = QDir::currentPath();
        InitGlobals();
    }
    void TearDown() override
    {
        DoneGlobals();
        // Without this, a folder set by one test would still be current in the next one.
        QDir::setCurrent(FCurrent);
    }
    // Stores, forgets every value and loads again.
    void StoreAndLoad()
    {
        ReadWritePreferences(true);
        // This resets the TPreferences record only. Recent files, fonts, search histories and
        // shortcuts live elsewhere and keep their contents, so their tests clear or spoil them
        // separately.
        Preferences() = TPreferences();
        ReadWritePreferences(false);
    }
    // Makes a real file in the test's folder and returns its path. Loading drops recent files that
    // do not exist, so an invented name would not do.
    QString File(const QString& name)
    {
        const QString path = FContext.TempFolder() + u'/' + name;
        WriteAll(path, "x");
        return path;
    }
    TTestContext FContext;
    QString FCurrent;
};

TEST_F(PreferencesTest, TheListIsTheTableInItsOrder)
{
    const auto items = PreferenceItems();
    // Has to be an ASSERT: with lists of different length the loop would read past the end of
    // Typed.
    ASSERT_EQ(items.size(), std::size(Typed));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(std::string(Typed[i].section) + "/" + Typed[i].key);
        EXPECT_STREQ(items[i].Section, Typed[i].section);
        EXPECT_STREQ(items[i].Key, Typed[i].key);
        EXPECT_STREQ(KindName(items[i].Kind), Typed[i].kind);
    }
}

// Nothing is written to the settings here, so the values seen are those a start without stored
// preferences has.
TEST_F(PreferencesTest, FirstStartGivesEveryDefault)
{
    const auto items = PreferenceItems();
    ASSERT_EQ(items.size(), std::size(Typed));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(std::string(Typed[i].section) + "/" + Typed[i].key);
        EXPECT_EQ(Shown(Preferences(), items[i]), QString::fromLatin1(Typed[i].value));
    }
    EXPECT_TRUE(FContext.Context().Global<TRecentFiles>().Items().isEmpty());
    // Twelve empty strings, not an empty list: each quick macro key has its slot from the start.
    EXPECT_EQ(Preferences().QuickMacroFiles, QStringList(12));
    EXPECT_TRUE(ShellGlobals().Macros().RecentFonts.isEmpty());
    EXPECT_EQ(ShortCuts().Count(), 0);
    // These two fields have no row in the table, so the loop above does not cover them.
    EXPECT_FALSE(Preferences().RasterizeSVGs);
    EXPECT_EQ(Preferences().PreferencesPage, 0);
}

TEST_F(PreferencesTest, StoringThenLoadingKeepsEveryValue)
{
    TPreferences& p = Preferences();
    for (const TPreferenceItem& item : PreferenceItems())
        SetOther(p, item);
    // The macro files belong to a Special entry, which SetOther skips. Each slot gets its own
    // name, "/macros/1.qxm" for index 0, so a shift by one would show.
    for (int32_t i = 0; i < TPreferences::QuickMacroKeys; ++i)
        p.QuickMacroFiles[i] = QStringLiteral("/macros/%1.qxm").arg(i + 1);
    // Must be a copy: p refers to the live record, which StoreAndLoad overwrites.
    const TPreferences set = p;
    StoreAndLoad();
    for (const TPreferenceItem& item : PreferenceItems()) {
        SCOPED_TRACE(std::string(item.Section) + "/" + item.Key);
        // Entries that are read but not stored come back as defaults and would fail this
        // comparison.
        if (item.Stored)
            EXPECT_EQ(Shown(Preferences(), item), Shown(set, item));
    }
    EXPECT_EQ(Preferences().QuickMacroFiles, set.QuickMacroFiles);
    // SetOther made it 7. As that is not written, the load after the reset finds no key and leaves
    // 0.
    EXPECT_EQ(Preferences().Tester, 0) << "read, never stored";
    EXPECT_FALSE(Settings().SectionValueExists("Tester", "Tester"));
}

TEST_F(PreferencesTest, TesterIsReadAndStylesFolderWrittenBackUnchanged)
{
    Settings().WriteInteger("Tester", "Tester", 2);
    Settings().WriteString("Paths", "CSLStyles", "/home/ed/styles");
    ReadWritePreferences(false);
    EXPECT_EQ(Preferences().Tester, 2);
    // The store must write the value loaded before, so this text has to be replaced by
    // "/home/ed/styles" again.
    Settings().WriteString("Paths", "CSLStyles", "changed meanwhile");
    ReadWritePreferences(true);
    EXPECT_EQ(Settings().ReadString("Paths", "CSLStyles", "?"), QString("/home/ed/styles"));
    EXPECT_EQ(Settings().ReadInteger("Tester", "Tester", 0), 2);
}

TEST_F(PreferencesTest, CurrentFolderIsSetOnLoadAndWrittenOnStore)
{
    // The system reports the current folder with links resolved, so the expected path must be
    // resolved too, or a temporary folder reached through a link would fail.
    const QString folder = QDir(FContext.TempFolder()).canonicalPath();
    Settings().WriteString("Paths", "Current", folder);
    ReadWritePreferences(false);
    EXPECT_EQ(QDir::currentPath(), folder);
    // Moving away shows that storing writes the folder current at that moment, not the one loaded
    // earlier.
    QDir::setCurrent(FCurrent);
    ReadWritePreferences(true);
    EXPECT_EQ(Settings().ReadString("Paths", "Current", "?"), FCurrent);
}

TEST_F(PreferencesTest, MachineDataFolderOverridesOnLoad)
{
    const QString machinePath = FContext.TempFolder() + "/machine.sqlite";
    {
        // The block ends the life of this writer before Relocate names the same file as the
        // machine's store.
        TQRXIniFile administrator(machinePath, TSettingsAccess::ReadWrite);
        administrator.WriteString("Paths", "AppData", "/srv/lectiora");
    }
    FContext.Context().Global<TSettingsStores>().Relocate(FContext.TempFolder() + "/user.sqlite", machinePath);
    // A different folder is set first, so the load has something to override.
    FContext.Context().SetDataFolder("/home/ed/data/");
    ReadWritePreferences(false);
    // The stored path has no slash at its end; the context returns it with one.
    EXPECT_EQ(FContext.Context().DataFolder(), QString("/srv/lectiora/"));
    ReadWritePreferences(true);
    // The machine's folder must not turn into a setting of the user through an ordinary store.
    EXPECT_FALSE(Settings().SectionValueExists("Paths", "AppData"));
}

TEST_F(PreferencesTest, RecentFilesDropMissingAndEmptyEntries)
{
    const QString a = File("a.qrx"), b = File("b.qrx");
    // The gaps lie between two good entries, so the test also shows that an empty or missing one
    // does not end the reading and that the order is kept.
    Settings().WriteString("RecentFiles", "File0", a);
    Settings().WriteString("RecentFiles", "File1", "");
    Settings().WriteString("RecentFiles", "File2", FContext.TempFolder() + "/gone.qrx");
    Settings().WriteString("RecentFiles", "File3", b);
    ReadWritePreferences(false);
    EXPECT_EQ(FContext.Context().Global<TRecentFiles>().Items(), QStringList({a, b}));
}

TEST_F(PreferencesTest, ShrunkRecentListEmptiesTheKeysBeyondIt)
{
    TRecentFiles& recent = FContext.Context().Global<TRecentFiles>();
    // Seven entries fill File0 to File6; the later three must not leave File3 to File6 behind.
    for (int32_t i = 0; i < 7; ++i)
        recent.Append(File(QStringLiteral("%1.qrx").arg(i)));
    ReadWritePreferences(true);
    EXPECT_FALSE(Settings().ReadString("RecentFiles", "File6", "").isEmpty());
    recent.Clear();
    for (int32_t i = 0; i < 3; ++i)
        recent.Append(File(QStringLiteral("%1.qrx").arg(i)));
    ReadWritePreferences(true);
    for (int32_t i = 0; i < TRecentFiles::MaxEntries; ++i) {
        SCOPED_TRACE(i);
        // The default "?" tells a missing key from an emptied one: beyond the list the key must
        // exist and be empty.
        const QString stored = Settings().ReadString("RecentFiles", QStringLiteral("File%1").arg(i), "?");
        EXPECT_EQ(stored, i < 3 ? recent.Items()[i] : QString());
    }
    Preferences() = TPreferences();
    ReadWritePreferences(false);
    // The list still held its three entries when loading began, so this also shows that loading
    // replaces them rather than adding to them.
    EXPECT_EQ(recent.Items().size(), 3);
}

TEST_F(PreferencesTest, RecentFontsKeepKeysBeyondTheList)
{
    Settings().WriteString("RecentFonts", "Font0", "Gentium");
    Settings().WriteString("RecentFonts", "Font1", "Junicode");
    ReadWritePreferences(false);
    // A reference to the live list, so the assignment below changes what the next store writes.
    QStringList& fonts = ShellGlobals().Macros().RecentFonts;
    EXPECT_EQ(fonts, QStringList({"Gentium", "Junicode"}));
    fonts = QStringList{"Noto Serif"};
    ReadWritePreferences(true);
    EXPECT_EQ(Settings().ReadString("RecentFonts", "Font0", "?"), QString("Noto Serif"));
    // Unlike recent files, a shorter font list leaves the keys after its end as they were.
    EXPECT_EQ(Settings().ReadString("RecentFonts", "Font1", "?"), QString("Junicode"));
}

TEST_F(PreferencesTest, SearchHistoriesAreResetAndRoundTrip)
{
    TShellHistories& histories = ShellGlobals().Histories();
    TFindData& find = *histories.FindHistory[3];
    find.Str = QString::fromUtf8("\xE1\xBC\x80ndr|a^s");  // beyond Latin-1, a bar and a caret
    find.Flags = TFindData::MatchCase | TFindData::WholeWords;
    find.Template = QStringLiteral("Lemma");
    find.Schrift.SetFontStyle(TSchrift::fsBold, true);
    TSearchData& replace = *histories.ReplaceHistory[23];
    replace.Str = QStringLiteral("andra");
    replace.FontTemplate = QStringLiteral("Greek");
    // The text forms are taken before storing and serve as the standard, which compares string,
    // flags, template and font at once.
    const QByteArray findForm = find.ToString(), replaceForm = replace.ToString();
    ReadWritePreferences(true);
    // Spoils every slot, so each must be set by the load. The test goes on using find and replace,
    // which relies on loading into the existing records.
    for (auto& record : histories.FindHistory)
        record->Str = QStringLiteral("stale");
    for (auto& record : histories.ReplaceHistory)
        record->Str = QStringLiteral("stale");
    ReadWritePreferences(false);
    EXPECT_EQ(find.ToString(), findForm);
    EXPECT_EQ(replace.ToString(), replaceForm);
    // This slot was stored with its defaults and then spoiled, so it must come back as a default
    // record.
    EXPECT_EQ(histories.FindHistory[0]->ToString(), TFindData().ToString());

    Settings().EraseSection("RecentSearches");
    ReadWritePreferences(false);  // a missing record reads from " ": undefined
    // Both slots held loaded data a moment ago, so a load without stored records has to reset them
    // rather than skip them.
    EXPECT_EQ(find.ToString(), TFindData().ToString());
    EXPECT_EQ(replace.ToString(), TSearchData().ToString());
}

TEST_F(PreferencesTest, AutotextListIsLoadedAndStored)
{
    ShortCuts().Add("ms", "manuscript");
    ReadWritePreferences(true);
    // Emptied so that the entry can only come from the store; a count of exactly one also rules
    // out a doubled entry.
    ShortCuts().Clear();
    ReadWritePreferences(false);
    ASSERT_EQ(ShortCuts().Count(), 1);
    EXPECT_EQ(ShortCuts().SC[0].T, QByteArray("manuscript"));
}
