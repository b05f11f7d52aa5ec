/*
 * Checks the settings store behind Settings() and MachineSettings(), and the one-time import of an
 * old INI file into it. The fixture points both stores at files in a temporary folder, so each
 * test begins with no stored values. Values go in through the typed Write methods and come back
 * through the typed Read methods, often with another type than was written, to pin the conversions
 * and the defaults. The import tests first put an INI file beside the user's store, then call
 * ImportLegacyIniFile and read the outcome through the same store. Where the stored form matters,
 * the file is compared byte for byte or read by the sqlite3 program.
 */
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Both stores in the test's own folder; the machine's file is made through
// a writable store first where a test needs machine values.
class TQRXIniFileTest : public ::testing::Test {
protected:
    // Must run before a test first uses Settings() or MachineSettings(), because both work on the
    // paths given here.
    void SetUp() override { FTest.Context().Global<TSettingsStores>().Relocate(UserPath(), MachinePath()); }

    QString UserPath() const { return FTest.TempFolder() + "/user/Lectiora/settings.sqlite"; }
    QString MachinePath() const { return FTest.TempFolder() + "/machine/Lectiora/settings.sqlite"; }
    // The INI file shares the folder of the user's store; ImportLegacyIniFile takes no path and
    // has to find it there.
    QString LegacyIniPath() const { return FTest.TempFolder() + "/user/Lectiora/QRX.ini"; }

    // Copies a fixture byte for byte, so characters in the legacy code page reach the import
    // unconverted. The folder is made first because no store has been written yet and it may not
    // exist.
    void PlaceLegacyIni(const QString& fixture)
    {
        QDir().mkpath(QFileInfo(LegacyIniPath()).absolutePath());
        WriteAll(LegacyIniPath(), ReadAll(TestData("settings/" + fixture)));
    }

    // GoogleTest builds a new fixture object for each test, so this context and its folder are
    // never shared between tests.
    TTestContext FTest;
};

// Runs one query through the sqlite3 program, which shows what is really in the file and not what
// the class under test reports. Columns are joined with "|" and each row ends with a line break. A
// failure comes back as text, so the caller's comparison fails and prints the reason.
QString OutsideView(const QString& path, const QString& sql)
{
    QProcess shell;
    shell.start("sqlite3", {"-readonly", "-separator", "|", path, sql});
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0)
        return "sqlite3 failed: " + QString::fromUtf8(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput());
}

}  // namespace

// Every test context keeps the stores in its own folder, so no test reads or
// writes the user's real settings.
TEST(TQRXIniFile, TestContextsKeepTheStoresInTheirOwnFolder)
{
    // Taken before the context exists, to prove at the end that its destruction leaves the
    // variable as it was.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    {
        TTestContext test;
        EXPECT_TRUE(Settings().FileName().startsWith(test.TempFolder() + u'/')) << Settings().FileName().toStdString();
        EXPECT_TRUE(MachineSettings().FileName().startsWith(test.TempFolder() + u'/')) << MachineSettings().FileName().toStdString();
        Settings().WriteInteger("Preferences", "Probe", 1);
        EXPECT_TRUE(QFileInfo::exists(Settings().FileName()));
    }
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), before);
}

// Pins which stored kinds each Read method accepts. Integers and Booleans can be read as text and
// as Booleans, but text is not parsed into a number, and a float is readable only as a float.
// Whatever does not fit gives the caller's default, not an error.
TEST_F(TQRXIniFileTest, ReadsGiveTheDefaultForMissingOrMistypedValues)
{
    TQRXIniFile& settings = Settings();
    settings.WriteInteger("Typed", "Number", 42);
    settings.WriteString("Typed", "Text", "42");
    settings.WriteBool("Typed", "Flag", false);
    settings.WriteFloat("Typed", "Float", 2.5);
    settings.WriteString("Typed", "Empty", "");

    // The reads run while the table is built; the loop only compares. "TYPED" and "text" find the
    // value written as "Typed" and "Text", so names ignore case. The default "d" differs from
    // every stored text, which tells a default from a value.
    struct { const char* name; QString got; QString want; } texts[] = {
        {"string of an integer", settings.ReadString("Typed", "Number", "d"), "42"},
        {"string of a string", settings.ReadString("TYPED", "text", "d"), "42"},
        {"empty string is no default", settings.ReadString("Typed", "Empty", "d"), ""},
        {"string of a Boolean", settings.ReadString("Typed", "Flag", "d"), "0"},
        {"string of a float", settings.ReadString("Typed", "Float", "d"), "d"},
        {"missing value", settings.ReadString("Typed", "Missing", "d"), "d"},
        {"missing section", settings.ReadString("Missing", "Text", "d"), "d"},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    // Boolean results are widened to 0 or 1 here, so the stored 42 read as a Boolean is compared
    // as 1.
    struct { const char* name; int32_t got; int32_t want; } numbers[] = {
        {"integer", settings.ReadInteger("Typed", "Number", -1), 42},
        {"integer of a string", settings.ReadInteger("Typed", "Text", -1), -1},
        {"integer of a float", settings.ReadInteger("Typed", "Float", -1), -1},
        {"Boolean of a string", settings.ReadBool("Typed", "Text", true), true},
        {"Boolean stored", settings.ReadBool("Typed", "Flag", true), false},
        {"Boolean of an integer", settings.ReadBool("Typed", "Number", false), true},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(settings.ReadFloat("Typed", "Float", 0), 2.5);
    // An integer is not widened to a float: the stored 42 gives the default -1.
    EXPECT_EQ(settings.ReadFloat("Typed", "Number", -1), -1);
    EXPECT_EQ(settings.ReadDate("Typed", "Text", QDateTime()), QDateTime());
}

// A date is stored as a float that counts days from 1899-12-30, with the time of day as the
// fraction. ReadFloat therefore sees the raw number, and ReadDate must turn it back into the same
// date and time.
TEST_F(TQRXIniFileTest, DatesAreStoredAsDayNumbers)
{
    TQRXIniFile& settings = Settings();
    // In the last case the whole part is the day, -1, and the fraction is the time, 6/24 = 0.25,
    // written after the sign: -1.25. Plain arithmetic from day zero would give -0.75.
    struct { const char* name; QDateTime date; double dayNumber; } cases[] = {
        {"noon of a day", QDateTime(QDate(2026, 1, 1), QTime(12, 0)), 46023.5},
        {"day zero", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {"before day zero, time counts forward", QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.WriteDate("Update", "Checked", c.date);
        EXPECT_EQ(settings.ReadFloat("Update", "Checked", 99), c.dayNumber);
        EXPECT_EQ(settings.ReadDate("Update", "Checked", QDateTime()), c.date);
    }
}

// The limit is 65535 characters. A longer text is dropped without an exception and is not cut, so
// the value stored before stays.
TEST_F(TQRXIniFileTest, OverlongTextIsNotWritten)
{
    TQRXIniFile& settings = Settings();
    settings.WriteString("History", "Find", "old");
    settings.WriteString("History", "Find", QString(65536, u'x'));
    EXPECT_EQ(settings.ReadString("History", "Find", "d"), QString("old"));
    settings.WriteString("History", "Find", QString(65535, u'x'));
    EXPECT_EQ(settings.ReadString("History", "Find", "d").size(), 65535);
}

// A backslash in a section name makes a path. The test separates what looks at a section's own
// values from what also covers the sections below it.
TEST_F(TQRXIniFileTest, SectionsNestWithBackslash)
{
    TQRXIniFile& settings = Settings();
    settings.WriteInteger("Print\\Last", "Copies", 2);
    settings.WriteString("Print\\Last\\Range", "Pages", "1-3");

    EXPECT_EQ(settings.ReadInteger("print\\LAST", "copies", 0), 2);
    // SectionExists asks for values held directly in the section, while OpenSectionKey also
    // succeeds for one that is merely the parent of others.
    EXPECT_FALSE(settings.SectionExists("Print"));  // holds only sub-sections
    EXPECT_TRUE(settings.OpenSectionKey("Print", false));
    EXPECT_TRUE(settings.SectionExists("Print\\Last"));
    EXPECT_TRUE(settings.SectionValueExists("Print\\Last\\Range", "PAGES"));
    EXPECT_FALSE(settings.SectionValueExists("Print\\Last", "Pages"));

    // The move takes sub-sections along: "Range" is found under the new name, and the old path can
    // no longer be opened.
    settings.MoveKey("Print\\Last", "Print\\Previous", true);
    EXPECT_EQ(settings.ReadString("Print\\Previous\\Range", "Pages", "d"), QString("1-3"));
    EXPECT_FALSE(settings.OpenSectionKey("Print\\Last", false));

    // "Copies" was the last value held directly, so the section stops existing for SectionExists
    // although "Range" below it still has one.
    settings.DeleteKey("Print\\Previous", "Copies");
    EXPECT_FALSE(settings.SectionExists("Print\\Previous"));
    // Erasing reaches the whole tree, even from "Print", which has no values of its own.
    settings.EraseSection("Print");
    EXPECT_FALSE(settings.OpenSectionKey("Print\\Previous\\Range", false));
    EXPECT_EQ(settings.ReadString("Print\\Previous\\Range", "Pages", "d"), QString("d"));
}

// Lists follow the order of writing, not the alphabet, which is why "File2" is written first.
TEST_F(TQRXIniFileTest, SectionListsKeepOrderAndRejectNonText)
{
    TQRXIniFile& settings = Settings();
    settings.WriteString("Recent", "File2", "b.qrx");
    settings.WriteString("Recent", "File1", "a.qrx");
    EXPECT_EQ(settings.ReadSection("Recent"), (QStringList{"File2", "File1"}));
    EXPECT_EQ(settings.ReadSectionValues("recent"), (QStringList{"File2=b.qrx", "File1=a.qrx"}));

    // The two lists are treated differently: keys are replaced, so "stale" goes, while values are
    // appended after "kept". A caller that reuses the values list must clear it to keep both in
    // step.
    QStringList keys{"stale"};
    QStringList values{"kept"};
    settings.ReadSectionValues("Recent", keys, values);
    EXPECT_EQ(keys, (QStringList{"File2", "File1"}));
    EXPECT_EQ(values, (QStringList{"kept", "b.qrx", "a.qrx"}));
    settings.ReadSectionValues("Missing", keys, values);
    EXPECT_TRUE(keys.isEmpty());

    // One value that is not text makes the whole read throw, although the two texts in the section
    // are still fine.
    settings.WriteInteger("Recent", "Count", 2);
    EXPECT_THROW(settings.ReadSectionValues("Recent"), ESettingsError);
}

// Writes, deletions and section creation on the machine's store do nothing and raise nothing, so
// callers need not ask first whether they may write.
TEST_F(TQRXIniFileTest, MachineStoreIsSilentlyReadOnly)
{
    {
        // The inner scope closes this writable store before the file is read as bytes and opened
        // again read-only.
        TQRXIniFile administrator(MachinePath(), TSettingsAccess::ReadWrite);
        administrator.WriteString("Paths", "AppData", "/srv/lectiora");
    }
    const QByteArray before = ReadAll(MachinePath());
    TQRXIniFile& machine = MachineSettings();
    EXPECT_EQ(machine.ReadString("Paths", "AppData", "d"), QString("/srv/lectiora"));

    EXPECT_NO_THROW(machine.WriteString("Paths", "AppData", "/tmp"));
    EXPECT_NO_THROW(machine.WriteInteger("Paths", "Count", 1));
    EXPECT_NO_THROW(machine.WriteFloat("Paths", "Scale", 1.5));
    // The false result is the one sign a caller gets that no section was made.
    EXPECT_FALSE(machine.OpenSectionKey("New", true));
    machine.EraseSection("Paths");
    machine.DeleteKey("Paths", "AppData");
    EXPECT_EQ(machine.ReadString("Paths", "AppData", "d"), QString("/srv/lectiora"));
    EXPECT_EQ(ReadAll(MachinePath()), before);
    EXPECT_FALSE(QFile::exists(UserPath()));  // the user's store was not touched
}

// The byte E9 is "é" in the legacy code page. The Ansi methods convert between such bytes and the
// stored Unicode text, so both kinds of read see the same value.
TEST_F(TQRXIniFileTest, AnsiTextsUseTheLegacyCodePage)
{
    TQRXIniFile& settings = Settings();
    settings.WriteAnsiString("Fonts", "Name", "Caf\xE9");
    EXPECT_EQ(settings.ReadString("Fonts", "Name", "d"), QStringLiteral(u"Café"));
    EXPECT_EQ(settings.ReadAnsiString("Fonts", "Name", "d"), QByteArray("Caf\xE9"));
    settings.WriteString("Fonts", "Arrow", QStringLiteral(u"a\u2192b"));
    // The arrow has no place in the code page and comes back as "?".
    EXPECT_EQ(settings.ReadAnsiString("Fonts", "Arrow", "d"), QByteArray("a?b"));
    // A default is handed back as the bytes given.
    EXPECT_EQ(settings.ReadAnsiString("Fonts", "Missing", "\xE9"), QByteArray("\xE9"));
}

TEST_F(TQRXIniFileTest, LegacyIniIsImportedOnce)
{
    PlaceLegacyIni("colors.ini");
    ImportLegacyIniFile();
    TQRXIniFile& settings = Settings();
    EXPECT_EQ(settings.ReadInteger("Colors", "Back", 0), 255);
    EXPECT_EQ(settings.ReadString("Colors", "Name", "d"), QString("abc"));
    // The letters a, b and c are hexadecimal digits, but "abc" without a prefix does not become a
    // number.
    EXPECT_EQ(settings.ReadInteger("Colors", "Name", -1), -1);  // kept as text
    if (!QStandardPaths::findExecutable("sqlite3").isEmpty()) {
        // Reading by rowid shows the order of import, and the kind column shows that 255 was
        // stored as an integer and not as text. Without the sqlite3 program only this check is
        // left out.
        EXPECT_EQ(OutsideView(UserPath(), "SELECT section, name, kind, value FROM settings ORDER BY rowid"),
                  QString("Colors|Back|integer|255\nColors|Name|string|abc\n"));
    }

    // The file held no "Preferences" section; a second start must still not
    // copy it over what the user changed since.
    settings.WriteInteger("Colors", "Back", 7);
    settings.DeleteKey("Colors", "Name");
    ImportLegacyIniFile();
    EXPECT_EQ(settings.ReadInteger("Colors", "Back", 0), 7);
    EXPECT_FALSE(settings.SectionValueExists("Colors", "Name"));
}

// An existing "Preferences" section alone stops the import, even if none ever ran. The value must
// therefore be written before the call.
TEST_F(TQRXIniFileTest, LegacyIniIsIgnoredOncePreferencesExist)
{
    Settings().WriteBool("Preferences", "AutoRecover", true);
    PlaceLegacyIni("colors.ini");
    ImportLegacyIniFile();
    EXPECT_FALSE(Settings().OpenSectionKey("Colors", false));
}

TEST_F(TQRXIniFileTest, NoLegacyIniLeavesTheStoreUnmade)
{
    ImportLegacyIniFile();
    // Looks at the path itself, since going through Settings() would bring the store into play.
    EXPECT_FALSE(QFile::exists(UserPath()));
}

// Each value is read both as text and as an integer to show which kind the import chose. An entry
// taken as a number is stored as one, so its text is decimal: the "$" form reads back as "255".
// The integer default -1 marks entries kept as text, such as 4294967296, which is 2 to the power
// of 32 and one too large even for 32 unsigned bits.
TEST_F(TQRXIniFileTest, LegacyIniReadAsTheProfileFunctionsDid)
{
    PlaceLegacyIni("mixed.ini");
    ImportLegacyIniFile();
    TQRXIniFile& settings = Settings();
    struct { const char* name; const char* ident; QString wantText; int32_t wantInteger; } cases[] = {
        {"blanks and quotes stripped", "Documents", "/home/ed/Editions", -1},
        {"negative integer", "Offset", "-12", -12},
        {"hexadecimal with $", "Mask", "255", 255},
        {"hexadecimal with 0x", "Hex", "16", 16},
        {"beyond 32 bits stays text", "Big", "4294967296", -1},
        {"empty text", "Empty", "", -1},
        {"legacy code page", "Caf\u00E9", QStringLiteral(u"na\u00EFve"), -1},
        {"repeated section merges", "Extra", "7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings.ReadString("Paths", QString::fromUtf8(c.ident), "missing"), c.wantText);
        EXPECT_EQ(settings.ReadInteger("Paths", QString::fromUtf8(c.ident), -1), c.wantInteger);
    }
    EXPECT_EQ(settings.ReadSection("Paths").size(), 8);  // the repeated Offset and the line without "=" are not idents
    EXPECT_FALSE(settings.SectionValueExists("", "Orphan"));
}
