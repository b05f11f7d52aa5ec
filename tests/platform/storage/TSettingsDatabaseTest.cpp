/*
 * Tests the settings store, an SQLite file of keys and typed values, and the lookup of the paths
 * where the user's and the machine's stores lie. Each store test works in a temporary folder of
 * its own and reads back through TSettingsDatabase. Where the stored rows matter, OutsideView asks
 * the sqlite3 shell, which as a separate process sees committed data only. Without the shell those
 * checks are skipped.
 */
#include "platform/storage/TSettingsDatabase.h"
#include "platform/storage/TSettingsLocations.h"
#include "support/TEnvironmentOverride.h"
#include "support/TStoreHolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// In a fresh temporary folder the two folders above the file do not exist yet, so the first write
// also has to create them.
QString StorePath(const QTemporaryDir& folder)
{
    return folder.filePath("config/Lectiora/settings.sqlite");
}

bool HasSqliteShell()
{
    return !QStandardPaths::findExecutable("sqlite3").isEmpty();
}

// The store as the sqlite3 shell sees it, one row a line.
QString OutsideView(const QString& path, const QString& sql)
{
    QProcess shell;
    shell.start("sqlite3", {"-readonly", "-separator", "|", path, sql});
    // A failure comes back as text rather than as an empty string, so it shows up in the message
    // of the comparison that fails.
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0)
        return "sqlite3 failed: " + QString::fromUtf8(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput());
}

}  // namespace

TEST(TSettingsDatabase, KeepsValueKinds)
{
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    ASSERT_TRUE(store.WriteValue("Colors", "Back", TSettingValue::OfInteger(-255)));
    // Digits written as a string must come back as a string; the kind is stored, not worked out
    // from the content.
    ASSERT_TRUE(store.WriteValue("Colors", "Name", TSettingValue::OfString("42")));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    ASSERT_TRUE(store.WriteValue("Colors", "Stamp", TSettingValue::OfBinary(QByteArray("\0\x01\xFF", 3))));
    ASSERT_TRUE(store.WriteValue("Colors", "Empty", TSettingValue::OfBinary({})));

    const std::optional<TSettingValue> back = store.ReadValue("Colors", "Back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, TSettingKind::Integer);
    EXPECT_EQ(back->integer, -255);
    const std::optional<TSettingValue> name = store.ReadValue("Colors", "Name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, TSettingKind::String);
    EXPECT_EQ(name->text, QString("42"));
    const std::optional<TSettingValue> stamp = store.ReadValue("Colors", "Stamp");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->kind, TSettingKind::Binary);
    EXPECT_EQ(stamp->binary, QByteArray("\0\x01\xFF", 3));
    // An empty binary value still exists, unlike the missing ones below, which give no value at
    // all.
    EXPECT_EQ(store.ReadValue("Colors", "Empty")->kind, TSettingKind::Binary);
    EXPECT_FALSE(store.ReadValue("Colors", "Missing"));
    EXPECT_FALSE(store.ReadValue("Missing", "Back"));
}

TEST(TSettingsDatabase, NamesCompareWithoutCaseAndKeepFirstSpelling)
{
    if (!HasSqliteShell())
        GTEST_SKIP() << "sqlite3 is not installed";
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    store.WriteValue("Colors", "Back", TSettingValue::OfInteger(1));
    store.WriteValue("Colors", "Ärger", TSettingValue::OfInteger(2));
    store.WriteValue("COLORS", "BACK", TSettingValue::OfString("two"));
    store.WriteValue("colors", "ärger", TSettingValue::OfInteger(3));

    EXPECT_EQ(store.ValueNames("cOlOrS"), (QStringList{"Back", "Ärger"}));
    EXPECT_EQ(store.ReadValue("colors", "back")->text, QString("two"));
    EXPECT_EQ(store.ReadValue("Colors", "ÄRGER")->integer, 3);
    // Two rows for four writes: the later ones replaced value and kind under the first spelling.
    // The Ä pair shows that case folding goes beyond ASCII, where SQLite's built-in NOCASE stops.
    EXPECT_EQ(OutsideView(store.Path(), "SELECT section, name, kind, value FROM settings ORDER BY rowid"),
              QString("Colors|Back|string|two\nColors|Ärger|integer|3\n"));
}

TEST(TSettingsDatabase, NestedKeysCreateAndDeleteTheirTree)
{
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    store.WriteValue("Print\\Last\\Pages", "From", TSettingValue::OfInteger(3));
    store.WriteValue("Print\\Lastly", "Keep", TSettingValue::OfInteger(4));
    store.WriteValue("Print", "Copies", TSettingValue::OfInteger(2));

    EXPECT_TRUE(store.KeyExists("print\\last"));
    EXPECT_TRUE(store.KeyExists("\\Print\\\\Last\\"));  // stray separators do not count
    // Print\Last exists only because a key below it was written, so it has no values of its own.
    EXPECT_TRUE(store.ValueNames("Print\\Last").isEmpty());
    EXPECT_EQ(store.ReadValue("PRINT\\last\\pages", "from")->integer, 3);

    ASSERT_TRUE(store.DeleteKey("Print\\Last"));
    EXPECT_FALSE(store.KeyExists("Print\\Last\\Pages"));
    EXPECT_FALSE(store.ReadValue("Print\\Last\\Pages", "From"));
    EXPECT_TRUE(store.KeyExists("Print\\Lastly"));  // a sibling sharing the prefix stays
    EXPECT_EQ(store.ReadValue("Print", "Copies")->integer, 2);
}

TEST(TSettingsDatabase, MoveKeyCopiesTheTreeOnlyToANewKey)
{
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    store.WriteValue("Old", "A", TSettingValue::OfInteger(1));
    store.WriteValue("Old\\Sub", "B", TSettingValue::OfString("b"));
    store.WriteValue("Taken", "C", TSettingValue::OfInteger(3));

    // Both moves must fail and leave the source alone: the first target already exists, the second
    // lies inside the tree that is to be moved.
    EXPECT_FALSE(store.MoveKey("Old", "Taken", true));
    EXPECT_FALSE(store.MoveKey("Old", "Old\\Sub\\Deeper", true));
    EXPECT_TRUE(store.KeyExists("Old"));

    // The last argument decides about the source: false leaves Old in place, so this is a copy,
    // and Old can still be moved to Moved below.
    ASSERT_TRUE(store.MoveKey("Old", "New\\Place", false));
    EXPECT_EQ(store.ReadValue("New\\Place", "A")->integer, 1);
    EXPECT_EQ(store.ReadValue("new\\place\\sub", "b")->text, QString("b"));
    EXPECT_TRUE(store.KeyExists("Old\\Sub"));

    ASSERT_TRUE(store.MoveKey("Old", "Moved", true));
    EXPECT_FALSE(store.KeyExists("Old"));
    EXPECT_FALSE(store.KeyExists("Old\\Sub"));
    EXPECT_EQ(store.ReadValue("Moved\\Sub", "B")->text, QString("b"));
}

TEST(TSettingsDatabase, ReadOnlyStoreNeverWritesNorCreatesItsFile)
{
    QTemporaryDir folder;
    const QString path = StorePath(folder);
    {
        TSettingsDatabase missing(path, TSettingsAccess::ReadOnly);
        EXPECT_FALSE(missing.WriteValue("Paths", "AppData", TSettingValue::OfString("/srv")));
        EXPECT_FALSE(missing.CreateKey("Paths"));
        EXPECT_FALSE(missing.ReadValue("Paths", "AppData"));
    }
    // Even failed writes and reads must not have left an empty database file behind.
    EXPECT_FALSE(QFile::exists(path));

    // The temporary store is destroyed at the end of this statement, so it is gone before the
    // file's bytes are read.
    TSettingsDatabase(path, TSettingsAccess::ReadWrite).WriteValue("Paths", "AppData", TSettingValue::OfString("/srv"));
    const QByteArray before = ReadAll(path);
    TSettingsDatabase machine(path, TSettingsAccess::ReadOnly);
    EXPECT_EQ(machine.ReadValue("Paths", "AppData")->text, QString("/srv"));
    EXPECT_FALSE(machine.WriteValue("Paths", "AppData", TSettingValue::OfString("/elsewhere")));
    EXPECT_FALSE(machine.DeleteKey("Paths"));
    EXPECT_FALSE(machine.MoveKey("Paths", "Other", true));
    EXPECT_EQ(ReadAll(path), before);
}

TEST(TSettingsDatabase, ReadingAMissingUserStoreCreatesNothing)
{
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    EXPECT_FALSE(store.KeyExists("Preferences"));
    EXPECT_TRUE(store.ValueNames("Preferences").isEmpty());
    // Opening for writing is not enough to create the folder; that waits for the first write.
    EXPECT_FALSE(QDir(folder.filePath("config")).exists());
}

TEST(TSettingsDatabase, UncommittedTransactionLeavesNoTrace)
{
    if (!HasSqliteShell())
        GTEST_SKIP() << "sqlite3 is not installed";
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    store.WriteValue("Colors", "Back", TSettingValue::OfInteger(1));
    {
        // The destructor at the end of this block, with no commit before it, undoes both writes.
        TSettingsDatabase::TTransaction transaction(store);
        ASSERT_TRUE(transaction.IsWritable());
        store.WriteValue("Colors", "Back", TSettingValue::OfInteger(2));
        store.WriteValue("Colors\\New", "Text", TSettingValue::OfInteger(3));
        // The shell still sees the one row from before the transaction: neither the new value 2
        // nor the row of the new key is committed.
        EXPECT_EQ(OutsideView(store.Path(), "SELECT value FROM settings"), QString("1\n"));
    }
    EXPECT_EQ(store.ReadValue("Colors", "Back")->integer, 1);
    EXPECT_FALSE(store.KeyExists("Colors\\New"));
    EXPECT_EQ(OutsideView(store.Path(), "SELECT count(*) FROM keys"), QString("1\n"));
}

TEST(TSettingsDatabase, NamesAreBoundNotSpliced)
{
    if (!HasSqliteShell())
        GTEST_SKIP() << "sqlite3 is not installed";
    QTemporaryDir folder;
    TSettingsDatabase store(StorePath(folder), TSettingsAccess::ReadWrite);
    const QString hostile = "x'); DROP TABLE settings; --";
    // The text serves as section, name and value in turn. Pasted into a statement, its quote would
    // end the literal; as a bound parameter it is plain data and comes back unchanged.
    ASSERT_TRUE(store.WriteValue(hostile, hostile, TSettingValue::OfString(hostile)));
    EXPECT_EQ(store.ReadValue(hostile, hostile)->text, hostile);
    EXPECT_EQ(OutsideView(store.Path(), "SELECT count(*) FROM settings"), QString("1\n"));
}

// A damaged file read as empty without a word, and the first write threw
// at close. It is kept aside now, a new store takes the writes, and the
// user is told once.
TEST(TSettingsDatabase, DamagedFileIsKeptAsideForANewStore)
{
    QTemporaryDir folder;
    const QString path = StorePath(folder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray damage(4096, '\0');
    // A fixed pattern keeps the test repeatable. It starts with the bytes 13 and 151, so it cannot
    // pass for a database file, which begins with the text SQLite format 3.
    for (qsizetype i = 0; i < damage.size(); ++i)
        damage[i] = char((i * 7919 + 13) % 251);
    WriteAll(path, damage);
    TSettingsDatabase store(path, TSettingsAccess::ReadWrite);
    std::vector<TSettingsTrouble> told;
    store.SetTroubleReport([&](TSettingsTrouble trouble, const QString&) { told.push_back(trouble); });
    EXPECT_FALSE(store.ReadValue("Colors", "Back"));
    EXPECT_TRUE(store.WriteValue("Colors", "Back", TSettingValue::OfInteger(1)));
    EXPECT_EQ(store.ReadValue("Colors", "Back")->integer, 1);
    EXPECT_EQ(told, std::vector<TSettingsTrouble>{TSettingsTrouble::Damaged});
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"settings.sqlite.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(QFileInfo(path).dir().filePath(aside[0])), damage);
    if (HasSqliteShell()) {
        EXPECT_EQ(OutsideView(path, "SELECT section, name, value FROM settings"), "Colors|Back|1\n");
    }
}

// Another program held the store locked: every read waited the busy
// timeout. After the first, reads give nothing at once until the lock has
// gone; the user is told once.
TEST(TSettingsDatabase, LockedStoreIsWaitedForOnce)
{
    QTemporaryDir folder;
    const QString path = StorePath(folder);
    {
        // The value is in the file before the lock is taken, so an empty answer later comes from
        // the lock and not from a missing value.
        TSettingsDatabase writer(path, TSettingsAccess::ReadWrite);
        ASSERT_TRUE(writer.WriteValue("Colors", "Back", TSettingValue::OfInteger(7)));
    }
    TSettingsDatabase store(path, TSettingsAccess::ReadWrite);
    std::vector<TSettingsTrouble> told;
    store.SetTroubleReport([&](TSettingsTrouble trouble, const QString&) { told.push_back(trouble); });
    {
        TStoreHolder other(path);
        if (!other.Held())
            GTEST_SKIP() << "python3 with sqlite3 is not at hand";
        for (int read = 0; read < 30; ++read)  // each waiting would take a minute
            ASSERT_FALSE(store.ReadValue("Colors", "Back"));
        EXPECT_FALSE(store.KeyExists("Colors"));
        EXPECT_EQ(store.ValueNames("Colors"), QStringList());
    }
    // The holder has gone out of scope, and the same store object finds the value again without
    // being made anew.
    EXPECT_EQ(store.ReadValue("Colors", "Back")->integer, 7);
    EXPECT_EQ(told, std::vector<TSettingsTrouble>{TSettingsTrouble::Locked});
}

TEST(TSettingsLocations, FollowTheXdgVariables)
{
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("second/Lectiora"));
    // An empty file is enough, since the lookup goes by the file's existence and not its content.
    // With no such file in first, the search goes on to second.
    WriteAll(folder.filePath("second/Lectiora/settings.sqlite"), "");
    const QByteArray dirs = "relative/ignored:" + folder.filePath("first").toUtf8() + ":" +
                            folder.filePath("second").toUtf8();
    // A relative or empty XDG_CONFIG_HOME falls back to .config in the home folder, and an empty
    // XDG_CONFIG_DIRS to /etc/xdg, as the XDG specification lays down. When no listed folder holds
    // a store, the first one is named all the same, so the path may point to a file that does not
    // exist.
    struct { const char* name; QByteArray home; QByteArray dirs; QString wantUser; QString wantMachine; } cases[] = {
        {"both set", folder.filePath("home").toUtf8(), dirs, folder.filePath("home/Lectiora/settings.sqlite"),
         folder.filePath("second/Lectiora/settings.sqlite")},
        {"relative home ignored", "relative/config", "", QDir::homePath() + "/.config/Lectiora/settings.sqlite",
         "/etc/xdg/Lectiora/settings.sqlite"},
        {"none holds a store", "", folder.filePath("first").toUtf8(), QDir::homePath() + "/.config/Lectiora/settings.sqlite",
         folder.filePath("first/Lectiora/settings.sqlite")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEnvironmentOverride home("XDG_CONFIG_HOME", c.home);
        TEnvironmentOverride machine("XDG_CONFIG_DIRS", c.dirs);
        EXPECT_EQ(UserSettingsPath(), c.wantUser);
        EXPECT_EQ(MachineSettingsPath(), c.wantMachine);
    }
}
