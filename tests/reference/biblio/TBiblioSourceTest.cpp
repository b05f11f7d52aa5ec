/*
 * Runs bibliography sources against library files, a local cache, a scripted remote library and a
 * loopback web server. A test builds TSourceTest first, which sets the data folder and the
 * recording processor, then asks a TBiblioSource for its item count, and that question triggers
 * the load. Messages a load shows land in FBoxes of the test context, so the number of boxes tells
 * how often a load failed aloud. For remote sources UseFakeLibrary installs a factory whose
 * libraries share one TFakeLibraryScript: the test sets the answers there beforehand and reads the
 * order of calls from it afterwards. The last two tests work on the key store and the Zotero
 * connector directly.
 */
#include "BiblioTestSupport.h"

#include "support/KeptApplication.h"

#include "core/TPreferences.h"
#include "platform/FormattedMessages.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/RemoteLibrary.h"
#include "reference/biblio/sources/TBiblioAuthStore.h"
#include "reference/biblio/sources/TBiblioSourceList.h"
#include "reference/biblio/sources/TZoteroLibrary.h"
#include "resources/StringTable.h"
#include "platform/Errors.h"
#include "support/TFileSizeLimit.h"
#include "support/TLoopbackServer.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A context whose data folder lies in its temporary folder.
class TSourceTest {
public:
    TSourceTest()
    {
        KeepApplication();
        FTest.Context().SetDataFolder(FTest.TempFolder() + QStringLiteral("/data"));
        QDir().mkpath(FTest.TempFolder() + QStringLiteral("/data"));
        UseRecordingProcessor();
    }
    // Puts a writable copy of a fixture into the temporary folder. QFile::copy refuses to
    // overwrite, so an earlier copy goes first; it also carries over the fixture's permissions,
    // which may be read-only, hence the explicit owner rights.
    QString Library(const QString& fixture)
    {
        const QString path = FTest.TempFolder() + u'/' + fixture;
        QFile::remove(path);
        QFile::copy(BiblioData(fixture), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    TTestContext FTest;
};

// What the fake library does: a list of answers for the id fetches (true:
// succeed), the items it holds, and a record of the calls.
struct TFakeLibraryScript {
    // Taken from the front, one per id fetch. Once the list is used up, further fetches are
    // refused, so a test lists just the fetches it expects.
    QList<bool> FFetches;
    QMap<QString, QJsonObject> FItems;
    QString FAddress = QStringLiteral("https://example.org/grant");
    QStringList FCalls;
};

// Keeps no state of its own: answers and calls live in the script, so the record goes on even when
// a source asks the factory for a new library. The script must outlive the library.
class TFakeRemoteLibrary : public RemoteLibrary {
public:
    explicit TFakeRemoteLibrary(TFakeLibraryScript& script) : FScript(script) {}
    QStringList GetItemIDs() override
    {
        FScript.FCalls << QStringLiteral("ids");
        // The call is recorded before the refusal, so failed attempts show in FCalls too. The
        // emptiness check comes first because takeFirst must not run on an empty list.
        if (FScript.FFetches.isEmpty() || !FScript.FFetches.takeFirst())
            throw ERemoteAuthorization("refused");
        return FScript.FItems.keys();
    }
    QString GetAuthorizationURL() override
    {
        FScript.FCalls << QStringLiteral("address");
        return FScript.FAddress;
    }
    // Accepts whatever code it gets; whether the authorisation helped is decided by the next entry
    // of FFetches.
    void Authorize(const QString& code) override { FScript.FCalls << "authorize " + code; }
    // Records how many ids were asked for but returns the whole of FItems, whatever the ids are.
    QMap<QString, QJsonObject> GetItems(const QStringList& ids) override
    {
        FScript.FCalls << "items " + QString::number(ids.size());
        return FScript.FItems;
    }

private:
    TFakeLibraryScript& FScript;
};

// The factory holds the script by reference and ignores the source type and the key store it is
// given. The script therefore has to live as long as a source may still ask for a library.
void UseFakeLibrary(TFakeLibraryScript& script)
{
    RemoteLibrary::Install([&script](int32_t, TBiblioAuthStore&) { return std::make_unique<TFakeRemoteLibrary>(script); });
}

QJsonObject SourceTestItem(const QString& id, const QString& title)
{
    return {{"id", id}, {"type", "book"}, {"title", title}};
}

}  // namespace

// Two bibliographies with the same source type and path get the same source object, so the
// addresses are compared rather than the contents.
TEST(TBiblioSource, BibliographiesShareSources)
{
    TSourceTest t;
    const QString library = t.Library(QStringLiteral("ten-items.json"));
    TBiblio a(nullptr), b(nullptr);
    for (TBiblio* x : {&a, &b}) {
        x->SetSourceType(5);
        x->SetSourcePath(library);
    }
    EXPECT_EQ(&a.Src(), &b.Src());
    EXPECT_EQ(a.Src().GetItemCount(), 10);
    // Moving b to another path must not disturb a: the JSON source stays for a and b gets a second
    // one, which makes the count 2.
    b.SetSourcePath(t.Library(QStringLiteral("ten-items.bib")));
    EXPECT_NE(&a.Src(), &b.Src());
    EXPECT_EQ(BiblioSources().Count(), 2);
    EXPECT_EQ(b.GetItemCaption(QStringLiteral("smith1999")), "Smith/Jones 1999, On Collation");
    EXPECT_EQ(b.GetItemCaption(QStringLiteral("none")), QString());
}

// A failed load shows its message once and is not tried again until Refresh.
TEST(TBiblioSource, FailedLoadWaitsForRefresh)
{
    TSourceTest t;
    const QString path = t.FTest.TempFolder() + QStringLiteral("/gone.json");
    TBiblioSource source(5, path);
    EXPECT_EQ(source.GetItemCount(), 0);
    // The second question must not load again; the single box checked below proves it.
    EXPECT_EQ(source.GetItemCount(), 0);
    ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.FTest.UI().FBoxes[0].text, FmtLoadStr(493, {LoadStr(695) + QStringLiteral(": ") + path}));
    EXPECT_EQ(t.FTest.UI().FBoxes[0].caption, LoadStr(447));
    EXPECT_EQ(t.FTest.UI().FBoxes[0].timeoutMs, 5000u);
    // Refresh lifts the block after a failure and tries again. The file is still absent, so it
    // returns false and a second box appears.
    EXPECT_FALSE(source.Refresh());
    EXPECT_EQ(t.FTest.UI().FBoxes.size(), 2u);
    EXPECT_EQ(source.SourceTypeCaption(), "Library file");
}

// The hint follows the usual failure message in the same box, so the text is checked for its start
// and then for the mention of EndNote XML.
TEST(TBiblioSource, EndNoteLibraryFileGetsAHint)
{
    TSourceTest t;
    const QString path = t.FTest.TempFolder() + QStringLiteral("/My Library.enl");
    WriteAll(path, "binary");
    TBiblioSource source(0, path);
    EXPECT_EQ(source.GetItemCount(), 0);
    ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(t.FTest.UI().FBoxes[0].text.startsWith(FmtLoadStr(493, {QStringLiteral("EndNote: ") + path})));
    EXPECT_TRUE(t.FTest.UI().FBoxes[0].text.contains(QStringLiteral("EndNote XML")));
}

// A damaged entry does not cost the sound ones; the load names it.
TEST(TBiblioSource, DamagedBibTexEntryIsToldAndTheOthersLoad)
{
    TSourceTest t;
    const QString path = t.FTest.TempFolder() + QStringLiteral("/lib.bib");
    WriteAll(path, "@book{first,\n  title = {An {Unbalanced Title},\n  year = 2000\n}\n\n"
                   "@book{second,\n  title = {Sound},\n  year = 2001\n}\n");
    TBiblioSource source(5, path);
    EXPECT_EQ(source.GetItemCount(), 1);
    EXPECT_NE(source.GetItemFromKey(QStringLiteral("second")), nullptr);
    ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(t.FTest.UI().FBoxes[0].text.contains(QStringLiteral("first (line 1)"))) << t.FTest.UI().FBoxes[0].text.toStdString();
}

// A reload takes changed and new items and keeps the ones the file lost.
TEST(TBiblioSource, ReloadUpdatesAndAddsButNeverRemoves)
{
    TSourceTest t;
    const QString path = t.FTest.TempFolder() + QStringLiteral("/lib.json");
    const auto write = [&path](const QJsonArray& items) { WriteAll(path, QJsonDocument(items).toJson()); };
    write({SourceTestItem("a", "First"), SourceTestItem("b", "Second")});
    TBiblioSource source(5, path);
    ASSERT_EQ(source.GetItemCount(), 2);
    // The second version of the file drops a, changes b and adds c. After the reload a is still at
    // 0, b has its new title at 1 and c is appended at 2, so known items keep their places.
    write({SourceTestItem("b", "Second, revised"), SourceTestItem("c", "Third")});
    ASSERT_TRUE(source.Refresh());
    ASSERT_EQ(source.GetItemCount(), 3);
    EXPECT_EQ(source.GetItem(0)->Key, "a");
    EXPECT_EQ(source.GetItem(1)->title, "Second, revised");
    EXPECT_EQ(source.GetItem(2)->Key, "c");
}

// Type -1 yields no items and stays silent, while type 9, past the known types, yields none and
// shows a message. The box count therefore goes from 0 to 1 between the two.
TEST(TBiblioSource, TypesWithoutLoader)
{
    TSourceTest t;
    TBiblioSource none(-1, QString());
    EXPECT_EQ(none.GetItemCount(), 0);
    EXPECT_TRUE(t.FTest.UI().FBoxes.empty());
    TBiblioSource beyond(9, QString());
    EXPECT_EQ(beyond.GetItemCount(), 0);
    ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.FTest.UI().FBoxes[0].text, LoadStr(448));
}

// The cache holds one ToString line per item in the order they were stored. The titles contain a
// bar and a non-ASCII letter, and the one with the bar must come back with the same fields.
TEST(TBiblioSource, CacheRoundTrip)
{
    TSourceTest t;
    TBiblioSource source(3, QString());
    TBiblioItemData a, b;
    a.FromCSLItemData(SourceTestItem("a", "A | with bar"));
    b.FromCSLItemData(SourceTestItem("b", "Zweite \u00DCberschrift"));
    source.StoreSourceItem(a);
    source.StoreSourceItem(b);
    source.SaveCache();
    // The source type is part of the file name: type 3 gives bc3.
    EXPECT_TRUE(source.CachePath().endsWith(QStringLiteral("/Biblio/cache/bc3")));
    const QList<QByteArray> lines = ReadAll(source.CachePath()).split('\n');
    EXPECT_EQ(lines.value(0), a.ToString());
    EXPECT_EQ(lines.value(1), b.ToString());
    TBiblioSource other(3, QString());
    // The second source already holds b when it loads a cache with a and b, so LoadCache must cope
    // with a key it knows and still bring in a.
    other.StoreSourceItem(b);
    ASSERT_TRUE(other.LoadCache());
    ASSERT_EQ(other.GetItemFromKey(QStringLiteral("a")) != nullptr, true);
    EXPECT_TRUE(other.GetItemFromKey(QStringLiteral("a"))->SameFields(a));
}

// Regression: the cache's writes went unchecked, so on a full file system a
// cut cache took the place of the whole one. Now the earlier cache stays.
TEST(TBiblioSource, CacheOnAFullFileSystemKeepsTheEarlierCache)
{
    TSourceTest t;
    TBiblioSource source(3, QString());
    TBiblioItemData a;
    a.FromCSLItemData(SourceTestItem("a", "A"));
    source.StoreSourceItem(a);
    source.SaveCache();
    const QByteArray earlier = ReadAll(source.CachePath());
    TBiblioItemData b;
    b.FromCSLItemData(SourceTestItem("b", "B"));
    source.StoreSourceItem(b);
    {
        // With a limit of zero bytes no write can grow a file, which stands for a full disk. The
        // inner block ends the limit before the checks.
        const TFileSizeLimit limit(0);
        EXPECT_THROW(source.SaveCache(), EFileError);
    }
    EXPECT_EQ(ReadAll(source.CachePath()), earlier);
    // The failed save must also leave no half-written file beside the cache.
    EXPECT_EQ(QDir(QFileInfo(source.CachePath()).path()).entryList(QDir::Files), QStringList{QStringLiteral("bc3")});
}

// With a fresh cache the library is not asked; Refresh asks it anyway.
TEST(TBiblioSource, RemoteFreshCacheServesWithoutRequest)
{
    TSourceTest t;
    Preferences().UpdateFrequency = 7;
    TFakeLibraryScript script;
    script.FFetches = {true};
    script.FItems.insert("fresh", SourceTestItem("fresh", "From the library"));
    UseFakeLibrary(script);
    {
        // The writer lives in its own block, so the source below can get the item from the cache
        // file and not from a shared object.
        TBiblioSource writer(3, QString());
        TBiblioItemData cached;
        cached.FromCSLItemData(SourceTestItem("cached", "From the cache"));
        writer.StoreSourceItem(cached);
        writer.SaveCache();
    }
    TBiblioSource source(3, QString());
    ASSERT_EQ(source.GetItemCount(), 1);
    EXPECT_EQ(source.GetItem(0)->Key, "cached");
    EXPECT_TRUE(script.FCalls.isEmpty());
    ASSERT_TRUE(source.Refresh());
    // Refresh makes one id fetch and asks for the single id it got. The fetched item joins the
    // cached one, which makes two.
    EXPECT_EQ(script.FCalls, QStringList({"ids", "items 1"}));
    EXPECT_EQ(source.GetItemCount(), 2);
    EXPECT_TRUE(t.FTest.UI().FBoxes.empty());
}

// Three failed fetches with an authorisation after each of the first two
// end with the message, or with the cache's items when there is a cache.
TEST(TBiblioSource, RemoteAuthorisationAttempts)
{
    for (const bool withCache : {false, true}) {
        SCOPED_TRACE(withCache);
        TSourceTest t;
        Preferences().UpdateFrequency = 0;  // never serve from the cache first
        TFakeLibraryScript script;
        // Traced: refused, code1, refused, code2, refused. The third refusal ends the load without
        // asking for another address, so "address" appears twice and "ids" three times.
        script.FFetches = {false, false, false};
        UseFakeLibrary(script);
        TScriptedBiblioDialogs& dialogs = UseScriptedDialogs();
        dialogs.FCodes = {"code1", "code2"};
        if (withCache) {
            TBiblioSource writer(3, QString());
            TBiblioItemData cached;
            cached.FromCSLItemData(SourceTestItem("cached", "C"));
            writer.StoreSourceItem(cached);
            writer.SaveCache();
        }
        TBiblioSource source(3, QString());
        // After the last refusal the cached item is used if there is one, and then no box is
        // shown.
        EXPECT_EQ(source.GetItemCount(), withCache ? 1 : 0);
        EXPECT_EQ(script.FCalls, QStringList({"ids", "address", "authorize code1", "ids", "address",
                                              "authorize code2", "ids"}));
        EXPECT_EQ(dialogs.FAddresses, QStringList({script.FAddress, script.FAddress}));
        if (withCache) {
            EXPECT_TRUE(t.FTest.UI().FBoxes.empty());
        } else {
            ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
            EXPECT_EQ(t.FTest.UI().FBoxes[0].text, "Could not authenticate with Zotero.");
        }
    }
}

TEST(TBiblioSource, RemoteCancelledAuthorisation)
{
    TSourceTest t;
    TFakeLibraryScript script;
    // The second answer would succeed, so a load that carried on after the cancelled dialog would
    // betray itself by another "ids" in the calls.
    script.FFetches = {false, true};
    UseFakeLibrary(script);
    UseScriptedDialogs();  // no codes: the dialog is cancelled
    TBiblioSource source(3, QString());
    EXPECT_EQ(source.GetItemCount(), 0);
    EXPECT_EQ(script.FCalls, QStringList({"ids", "address"}));
    ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.FTest.UI().FBoxes[0].text, "Could not authenticate with Zotero.");
}

// Type 4 fails with its own message although no fake library is installed here.
TEST(TBiblioSource, MendeleyHasNoConnector)
{
    TSourceTest t;
    TBiblioSource source(4, QString());
    EXPECT_EQ(source.GetItemCount(), 0);
    ASSERT_EQ(t.FTest.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.FTest.UI().FBoxes[0].text, "Could not establish remote connection to Mendeley.");
}

// The key is readable by its owner alone, in a folder only the owner enters.
TEST(TBiblioAuthStore, FileIsPrivateAndReplacedWhole)
{
    TSourceTest t;
    const QString path = TBiblioAuthStore::PathOf(3);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Biblio/auth/Auth3.conf")));
    // With a zero umask nothing is masked out, so the modes checked below must come from the store
    // itself and not from the user's settings. The old mask is put back before the checks.
    const mode_t oldMask = ::umask(0);
    {
        // The block destroys the store before the file is examined, so both values must be on disk
        // by then.
        TBiblioAuthStore store(path);
        store.SetValue(QStringLiteral("key"), QStringLiteral("abc123"));
        store.SetValue(QStringLiteral("userID"), QStringLiteral("42"));
    }
    ::umask(oldMask);
    struct stat file{}, folder{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // No temporary file may remain once the real one is in place.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
    const TBiblioAuthStore again(path);
    EXPECT_EQ(again.Value(QStringLiteral("key")), "abc123");
    EXPECT_EQ(again.Value(QStringLiteral("userID")), "42");
}

// The Zotero connector against a local server: the key's user, the item
// keys, the items in CSL-JSON, a refused key.
TEST(TZoteroLibrary, SpeaksTheWebApi)
{
    TSourceTest t;
    TLoopbackServer server;
    server.FResponses["/keys/KEY12345"] = {"200 OK", "application/json", R"({"userID": 77, "key": "KEY12345"})"};
    // The decoded filter is "-attachment || note", which leaves out attachments and notes. The
    // answer has one key per line, and the malformed third line must be dropped from the ids.
    server.FResponses["/users/77/items?format=keys&itemType=-attachment%20%7C%7C%20note"] = {
        "200 OK", "text/plain", "AAAA1111\nBBBB2222\n<bad key>\n"};
    // The keys go into one request joined by commas. The ids in the answer carry the user number,
    // as in 77/BBBB2222, and must come out as the bare BBBB2222.
    server.FResponses["/users/77/items?format=csljson&itemKey=AAAA1111,BBBB2222"] = {
        "200 OK", "application/json",
        R"({"items":[{"id":"77/AAAA1111","type":"book","title":"One"},{"id":"77/BBBB2222","type":"book","title":"Two"}]})"};
    TBiblioAuthStore store(TBiblioAuthStore::PathOf(3));
    TZoteroLibrary zotero(store, server.Url(""));
    EXPECT_THROW(zotero.GetItemIDs(), ERemoteAuthorization);  // no key yet
    // A code that does not look like a key is refused at once, whereas surrounding spaces, as in
    // the next call, are trimmed.
    EXPECT_THROW(zotero.Authorize(QStringLiteral("not a key!")), ERemoteAuthorization);
    zotero.Authorize(QStringLiteral(" KEY12345 "));
    const QStringList ids = zotero.GetItemIDs();
    EXPECT_EQ(ids, QStringList({"AAAA1111", "BBBB2222"})) << server.FPaths.join(' ').toStdString();
    // The user number comes from the answer about the key and is kept in the store.
    EXPECT_EQ(store.Value(QStringLiteral("userID")), "77");
    const QMap<QString, QJsonObject> items = zotero.GetItems(ids);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.value("BBBB2222").value("title").toString(), "Two");
    EXPECT_EQ(items.value("BBBB2222").value("id").toString(), "BBBB2222");

    server.FResponses["/keys/REFUSED1"] = {"403 Forbidden", "text/plain", "Forbidden"};
    // Authorize accepts a well-formed key without an error; the 403 surfaces at the next id fetch.
    // The answers for user 77 are still on the server, so the exception shows that the new key is
    // looked up and the earlier user is not simply reused.
    zotero.Authorize(QStringLiteral("REFUSED1"));
    EXPECT_THROW(zotero.GetItemIDs(), ERemoteAuthorization);
}
