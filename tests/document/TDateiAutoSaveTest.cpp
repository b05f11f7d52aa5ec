#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/files/TempFiles.h"
#include "support/TEnvironmentOverride.h"
#include "document/TDateien.h"
#include "document/TRecentFiles.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "platform/storage/TFileOps.h"
#include "resources/StringTable.h"
#include "support/TFileSizeLimit.h"
#include "support/TestSupport.h"
#include "text/PartTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint32_t Minute = 60000;

void SwitchAutoSave(bool on, int32_t interval = 5)
{
    Preferences().AutoRecover = on;
    Preferences().AutoRecoverInterval = interval;
}

TDatei* OpenDoc(TDocumentTest& t, const QString& name = "Doc.qrx", bool shown = true)
{
    return TDatei::Open(t.Write(name, TextContainer(TEditionFixture(12).Parts())), nullptr, shown);
}

void Edit(TDatei& D)
{
    D.Format->TxtFile->Insert(0, 1, "fz ");
}

// An edit, the interval passing, and an AutoSave pass.
void EditAndAutoSave(TDocumentTest& t, TDatei& D)
{
    Edit(D);
    t.Test().Clock().Advance(5 * Minute);
    D.AutoSave();
}

QString CopyOf(const TDocumentTest& t, const QString& suffix = QString())
{
    return t.Docs() + QStringLiteral("/Doc") + LoadStr(104) + suffix + QStringLiteral(".qrx");
}

// The stored parts of a copy of either container kind.
QByteArray StoredPart(const QString& path, const QByteArray& name)
{
    std::unique_ptr<TQRXMainFile> C = TQRXMainFile::GetPhysical(path, true);
    C->StartDocument(QString());
    return C->ReadPart(name);
}

// A part's text as a text container stores it: without the framing bytes.
QByteArray PartContentOf(TDCFile& part)
{
    const QByteArray text = PartText(part);
    return text.mid(1, text.size() - 4);
}

// Message 106 boxes shown so far (a part's store reports its own failures too).
int AutoSaveBoxes(TDocumentTest& t)
{
    int n = 0;
    for (const auto& box : t.UI().FBoxes)
        n += box.caption == LoadStr(105) ? 1 : 0;
    return n;
}

QStringList DateiAutoSaveTestFilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The "AutoRecover" values as the settings file holds them, read by sqlite3.
QString StoredAutoRecover()
{
    const QString db = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Lectiora/settings.sqlite");
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {db, QStringLiteral("SELECT name || ' -> ' || value FROM settings WHERE section LIKE '%AutoRecover' "
                                     "ORDER BY name;")});
    sqlite.waitForFinished();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

// A crash of the run: the document goes without its clean-up, so its copy
// and the copy's listing stay as the run left them.
void CrashWith(TDatei& D)
{
    const QString copy = D.AutoSaveFile;
    const QByteArray stored = ReadAll(copy);
    const QString listing = Settings().ReadString(QStringLiteral("AutoRecover"), copy, QString());
    D.CloseWithoutSaving();
    WriteAll(copy, stored);
    Settings().WriteString(QStringLiteral("AutoRecover"), copy, listing);
}

}  // namespace

TEST(TDateiAutoSave, WhenACopyIsWritten)
{
    struct {
        const char* name;
        bool on;
        uint32_t elapsedMs;
        bool dirty;
        bool wantCopy;
    } cases[] = {
        {"switched off", false, 60 * Minute, true, false},
        {"4 minutes after saving", true, 4 * Minute, true, false},
        {"5 minutes after saving", true, 5 * Minute, true, true},
        {"clean document", true, 60 * Minute, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        SwitchAutoSave(c.on);
        TDatei* D = OpenDoc(t);
        if (c.dirty)
            Edit(*D);
        t.Test().Clock().Advance(c.elapsedMs);
        const QStringList before = DateiAutoSaveTestFilesIn(t.Docs());
        D->AutoSave();
        D->AutoSave();
        EXPECT_EQ(QFileInfo::exists(CopyOf(t)), c.wantCopy);
        if (!c.wantCopy)
            EXPECT_EQ(DateiAutoSaveTestFilesIn(t.Docs()), before);
    }
}

TEST(TDateiAutoSave, CopyNameSkipsNamesInUse)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    WriteAll(CopyOf(t), "left by another run");
    // Another document's listing whose name differs only in letter case.
    Settings().WriteString(QStringLiteral("AutoRecover"), CopyOf(t, " [1]").toUpper(), QStringLiteral("/elsewhere"));
    TDatei* D = OpenDoc(t);
    EditAndAutoSave(t, *D);
    EXPECT_EQ(D->AutoSaveFile, CopyOf(t, " [2]"));
    EXPECT_TRUE(QFileInfo::exists(CopyOf(t, " [2]")));
    EXPECT_EQ(ReadAll(CopyOf(t)), "left by another run");
}

TEST(TDateiAutoSave, ContainerFollowsTheSavedVersion)
{
    struct {
        uint32_t saved;
        bool zip;
    } cases[] = {{0, false}, {90300, false}, {100400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        TDocumentTest t;
        SwitchAutoSave(true);
        TDatei* D = OpenDoc(t);
        D->Format->SetSavedVersion(c.saved);
        EditAndAutoSave(t, *D);
        const QByteArray bytes = ReadAll(CopyOf(t));
        EXPECT_EQ(bytes.startsWith("PK"), c.zip);
        if (c.zip)
            EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tq"), CopyOf(t)}), 0);
        else
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFQRX_"));
        EXPECT_TRUE(StoredPart(CopyOf(t), "Format").contains("IsAutoSaved"));
    }
}

TEST(TDateiAutoSave, CopyHoldsThePendingChangesAndLeavesTheDocument)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    const QString path = D->PathName();
    const QByteArray file = ReadAll(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    Edit(*D);
    D->UpdateWordChanges();
    t.Test().Clock().Advance(5 * Minute);
    D->AutoSave();
    EXPECT_EQ(StoredPart(CopyOf(t), "PendingChanges"), QByteArray());

    D->ChangeWords({30, 30, 32});
    D->ChangeWords({12, 14, 15});
    ASSERT_EQ(D->ChangeWordQueue(), (std::vector<TChangeWord>{{12, 14, 15}, {30, 30, 32}}));
    t.Test().Clock().Advance(5 * Minute);
    D->AutoSave();
    EXPECT_EQ(StoredPart(CopyOf(t), "PendingChanges"), QByteArray("12|14|15\\30|30|32\\"));
    const QString original = t.Write(QStringLiteral("original.bytes"), file);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), path, original}), 0);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_TRUE(D->IsDirty);
    EXPECT_FALSE(D->IsAutoBackup);
    EXPECT_EQ(Settings().ReadString(QStringLiteral("AutoRecover"), CopyOf(t), QString()), path);
    EXPECT_EQ(StoredAutoRecover(), CopyOf(t) + QStringLiteral(" -> ") + path);
}

// Regression: restored copies queued the stored records again through
// ChangeWords, which mapped each back through the records before it and
// moved the bookmarks a second time, so entries landed on wrong words.
TEST(TDateiAutoSave, RestoredCopyHasTheSameQueueBookmarksAndEntries)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        TDocumentTest t;
        SwitchAutoSave(true);
        TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(TEditionFixture(30, seed).Parts())), nullptr, true);
        std::mt19937 rng(seed);
        D->Format->Lesezeichen.Pos = {int32_t(rng() % 40), int32_t(rng() % 40), 0, int32_t(rng() % 40)};
        for (int i = 0; i < 60; ++i)
            RandomMainTextEdit(*D->Format->TxtFile, rng);
        ASSERT_FALSE(D->ChangeWordQueue().empty());
        t.Test().Clock().Advance(5 * Minute);
        D->AutoSave();

        TDatei* copy = TDatei::Open(CopyOf(t), nullptr, false);
        ASSERT_TRUE(copy->IsAutoBackup);
        copy->ReadPendingChanges(*copy->MainFile);
        EXPECT_EQ(copy->ChangeWordQueue(), D->ChangeWordQueue());
        EXPECT_EQ(copy->Format->Lesezeichen, D->Format->Lesezeichen);

        copy->ShowWindows(nullptr);
        EXPECT_TRUE(copy->NeueDatei());
        EXPECT_TRUE(copy->IsDirty);
        EXPECT_TRUE(copy->ChangeWordQueue().empty());
        EXPECT_FALSE(TAppContext::Current().Global<TRecentFiles>().Items().contains(CopyOf(t)));
        D->UpdateWordChanges();
        EXPECT_EQ(PartText(*copy->Format->NotFile(1)), PartText(*D->Format->NotFile(1)));
        EXPECT_EQ(PartText(*copy->Format->AppFile(1)), PartText(*D->Format->AppFile(1)));
        EXPECT_EQ(PartText(*copy->Format->TxtFile), PartText(*D->Format->TxtFile));
    }
}

// Regression: one malformed record made the whole copy unopenable.
TEST(TDateiAutoSave, MalformedPendingRecordIsSkippedWithOneWarning)
{
    TDocumentTest t;
    auto parts = TEditionFixture(6).Parts();
    parts[1].second += "\\IsAutoSaved=1";
    parts.push_back({"PendingChanges", "2|2|3\\7|x|9\\20|20|21\\"});
    const QString copy = t.Write("Doc (AutoRestore).qrx", TextContainer(parts));
    TDatei* D = TDatei::Open(copy, nullptr, false);
    D->ReadPendingChanges(*D->MainFile);
    EXPECT_EQ(D->ChangeWordQueue(), (std::vector<TChangeWord>{{2, 2, 3}, {20, 20, 21}}));
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("7|x|9")));
}

TEST(TDateiAutoSave, CopiesAreCleanedUp)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    const QString path = D->PathName();
    EditAndAutoSave(t, *D);
    ASSERT_TRUE(QFileInfo::exists(CopyOf(t)));
    D->CloseWithoutSaving();
    EXPECT_FALSE(QFileInfo::exists(CopyOf(t)));
    EXPECT_EQ(StoredAutoRecover(), QString());

    // A crash leaves copy and listing; restoring opens the copy as new.
    D = TDatei::Open(path, nullptr, true);
    EditAndAutoSave(t, *D);
    const QString copy = D->AutoSaveFile;
    D->AutoSaveFile.clear();  // as after a crash: nothing removes it
    D->CloseWithoutSaving();
    ASSERT_TRUE(QFileInfo::exists(copy));

    Dateien().RestoreAutoSaveCopies();
    TDatei* restored = Dateien().DateiFromPath(copy);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->NeueDatei());
    ASSERT_TRUE(restored->M_SaveAs(path, true));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(StoredAutoRecover(), QString());
    EXPECT_TRUE(ReadAll(path).contains("fz "));

    // Closing a restored copy without saving removes copy and listing.
    EditAndAutoSave(t, *restored);
    const QString second = restored->AutoSaveFile;
    restored->AutoSaveFile.clear();
    restored->CloseWithoutSaving();
    Dateien().RestoreAutoSaveCopies();
    restored = Dateien().DateiFromPath(second);
    ASSERT_NE(restored, nullptr);
    restored->CloseWithoutSaving();
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(StoredAutoRecover(), QString());

    // A listed copy that is gone is reported once and forgotten.
    Settings().WriteString(QStringLiteral("AutoRecover"), t.Docs() + QStringLiteral("/Gone.qrx"), path);
    t.UI().FBoxes.clear();
    Dateien().RestoreAutoSaveCopies();
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("Gone.qrx")));
    EXPECT_EQ(StoredAutoRecover(), QString());
}

// Regression: the copy was rewritten in place, so a failure during a pass
// destroyed the last good copy.
TEST(TDateiAutoSave, FailedCopyKeepsThePreviousOne)
{
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TDocumentTest t;
        SwitchAutoSave(true);
        TDatei* D = OpenDoc(t);
        EditAndAutoSave(t, *D);
        const QByteArray previous = ReadAll(CopyOf(t));
        const QStringList files = DateiAutoSaveTestFilesIn(t.Docs());
        Edit(*D);
        t.Test().Clock().Advance(5 * Minute);
        t.UI().FBoxes.clear();
        TFailingFileOps& disk = t.Test().UseFiles(std::make_unique<TFailingFileOps>(failAt));
        D->AutoSave();
        if (!disk.Fired()) {
            EXPECT_NE(ReadAll(CopyOf(t)), previous);
            EXPECT_EQ(AutoSaveBoxes(t), 0);
            break;
        }
        EXPECT_EQ(DateiAutoSaveTestFilesIn(t.Docs()), files);
        if (AutoSaveBoxes(t) == 0) {
            // The failure hit a part's own store, which recovered: the
            // copy is new and whole.
            EXPECT_EQ(StoredPart(CopyOf(t), "Text"), PartContentOf(*D->Format->TxtFile));
            continue;
        }
        EXPECT_EQ(ReadAll(CopyOf(t)), previous);
        EXPECT_EQ(AutoSaveBoxes(t), 1) << t.Boxes().toStdString();
        t.Test().UseFiles(std::make_unique<TFileOps>());
    }
}

// Regression: message 106 came back every minute while copies failed.
TEST(TDateiAutoSave, FailuresAreReportedOnceUntilACopySucceeds)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    const QString unwritable = t.Docs() + QStringLiteral("/missing/Doc (AutoRestore).qrx");
    Edit(*D);
    t.Test().Clock().Advance(5 * Minute);
    D->AutoSaveFile = unwritable;
    D->AutoSave();
    EXPECT_EQ(AutoSaveBoxes(t), 1);
    const QDateTime saved = D->SaveTime;
    t.Test().Clock().Advance(Minute);
    D->AutoSave();
    EXPECT_EQ(AutoSaveBoxes(t), 1);
    EXPECT_EQ(D->SaveTime, saved);  // still due: every pass tries again

    D->AutoSaveFile.clear();
    D->AutoSave();
    EXPECT_TRUE(QFileInfo::exists(CopyOf(t)));
    EXPECT_EQ(AutoSaveBoxes(t), 1);

    Edit(*D);
    t.Test().Clock().Advance(5 * Minute);
    D->AutoSaveFile = unwritable;
    D->AutoSave();
    EXPECT_EQ(AutoSaveBoxes(t), 2);
}

// Regression: a failure in one document's AutoSave ended the whole pass,
// so the documents after it got no copy. Every document is tried, and each
// failure is reported once until a copy of that document succeeds.
TEST(TDateiAutoSave, PassGoesOnPastAFailingDocument)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* A = OpenDoc(t, "A.qrx");
    TDatei* B = OpenDoc(t, "B.qrx");
    A->AutoSaveFile = t.Docs() + QStringLiteral("/missing/A") + LoadStr(104) + QStringLiteral(".qrx");
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        Edit(*A);
        Edit(*B);
        t.Test().Clock().Advance(5 * Minute);
        Dateien().AutoSave();
        EXPECT_TRUE(QFileInfo::exists(B->AutoSaveFile)) << "the pass went on";
        EXPECT_EQ(AutoSaveBoxes(t), 1) << "the failing document told once";
    }
    A->AutoSaveFile.clear();
    t.Test().Clock().Advance(5 * Minute);
    Dateien().AutoSave();
    EXPECT_TRUE(QFileInfo::exists(A->AutoSaveFile));
    EXPECT_EQ(StoredAutoRecover().count(QStringLiteral(" -> ")), 2);
    EXPECT_EQ(AutoSaveBoxes(t), 1);
}

// A process killed at random points of a copy leaves the old copy or the
// new one, whole.
TEST(TDateiAutoSave, KilledCopyLeavesAWholeCopy)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    EditAndAutoSave(t, *D);
    const QByteArray first = ReadAll(CopyOf(t));
    std::mt19937 rng(5);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        WriteAll(CopyOf(t), first);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (;;) {
                    EditAndAutoSave(t, *D);
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(useconds_t(2000 + rng() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const QByteArray copy = ReadAll(CopyOf(t));
        EXPECT_TRUE(copy.endsWith("\x01")) << copy.right(20).toStdString();
        const QByteArray text = StoredPart(CopyOf(t), "Text");
        EXPECT_TRUE(text.contains("fend{S")) << text.right(40).toStdString();
    }
}

// Regression: the copy of an untitled document lay beside it in the
// temporary folder, which a restart may empty, and went with it; the next
// start could only say that the copy was missing.
TEST(TDateiAutoSave, UntitledCopyOutlivesAnEmptiedTemporaryFolder)
{
    TDocumentTest t;
    const TEnvironmentOverride state("XDG_STATE_HOME", QFile::encodeName(t.Docs() + QStringLiteral("/state")));
    SwitchAutoSave(true);
    TDatei* D = TDatei::M_New(true);
    const QString untitled = D->PathName();
    ASSERT_EQ(QFileInfo(untitled).absolutePath(), GetTempFolder());
    EditAndAutoSave(t, *D);
    const QString copy = D->AutoSaveFile;
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(QFileInfo(copy).absolutePath(), t.Docs() + QStringLiteral("/state/Lectiora/AutoRestore"));
    EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(untitled).completeBaseName() + LoadStr(104) + ".qrx");
    EXPECT_EQ(DateiAutoSaveTestFilesIn(GetTempFolder()).filter(LoadStr(104)), QStringList());

    // The crash: the document goes without its clean-up, and the
    // temporary folder is emptied before the next start.
    const QByteArray stored = ReadAll(copy);
    D->CloseWithoutSaving();
    WriteAll(copy, stored);
    Settings().WriteString(QStringLiteral("AutoRecover"), copy, untitled);
    for (const QString& file : DateiAutoSaveTestFilesIn(GetTempFolder()))
        QFile::remove(GetTempFolder() + u'/' + file);
    const size_t boxes = t.UI().FBoxes.size();

    Dateien().RestoreAutoSaveCopies();
    EXPECT_EQ(t.UI().FBoxes.size(), boxes) << "nothing is reported missing";
    ASSERT_EQ(Dateien().Count(), 1);
    EXPECT_TRUE(PartText(*Dateien().Datei(0)->Format->TxtFile).contains("fz "));
}

// Regression: a document restored from its copy was never copied again
// (the pass passed over every document read from a copy), so a second
// crash lost everything typed since the first. It is copied into the same
// file, listed for the document it belongs to, and stays a copy.
TEST(TDateiAutoSave, RestoredCopyGoesOnBeingCopied)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TRecordingDateiShell& shell = UseShell();
    TDatei* D = OpenDoc(t);
    const QString path = D->PathName();
    D->Format->TxtFile->Insert(0, 1, "FIRSTSESSION ");
    t.Test().Clock().Advance(5 * Minute);
    D->AutoSave();
    const QString copy = CopyOf(t);
    ASSERT_EQ(D->AutoSaveFile, copy);
    CrashWith(*D);

    Dateien().RestoreAutoSaveCopies();
    TDatei* restored = Dateien().DateiFromPath(copy);
    ASSERT_NE(restored, nullptr);
    restored->Format->TxtFile->Insert(0, 1, "SECONDSESSION ");
    t.Test().Clock().Advance(5 * Minute);
    Dateien().AutoSave();
    const QByteArray text = StoredPart(copy, "Text");
    EXPECT_TRUE(text.contains("FIRSTSESSION")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("SECONDSESSION")) << text.left(80).toStdString();
    EXPECT_EQ(StoredAutoRecover(), copy + QStringLiteral(" -> ") + path);
    EXPECT_EQ(DateiAutoSaveTestFilesIn(t.Docs()), (QStringList{QFileInfo(copy).fileName(), QStringLiteral("Doc.qrx")}));
    EXPECT_FALSE(restored->M_SaveAs(QString(), true));  // the dialog is cancelled
    EXPECT_EQ(shell.FProposed, QStringList{path});

    CrashWith(*restored);
    Dateien().RestoreAutoSaveCopies();
    restored = Dateien().DateiFromPath(copy);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(PartText(*restored->Format->TxtFile).contains("SECONDSESSION"));
}

// Regression: a second instance (a runtime folder of its own, so no
// hand-over) restored the copies of the instance still running, and closing
// one without saving deleted the copy that instance relied on. A running
// instance holds a lock on each of its copies; the lock of a document of
// this process stands here for the other instance's, as it does for the
// kernel.
TEST(TDateiAutoSave, CopiesOfARunningInstanceAreNeitherOfferedNorDeleted)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    EditAndAutoSave(t, *D);
    const QString live = D->AutoSaveFile;
    const QByteArray stored = ReadAll(live);
    const QString listings = StoredAutoRecover();
    ASSERT_NE(listings, QString());
    const int32_t count = Dateien().Count();
    t.UI().FBoxes.clear();

    Dateien().RestoreAutoSaveCopies();  // the other instance's start
    EXPECT_EQ(Dateien().Count(), count);
    EXPECT_EQ(t.Boxes(), QString());
    // Opened by hand it is another's: read-only, and closing it takes
    // neither the file nor its listing.
    TDatei* opened = TDatei::Open(live, nullptr, true);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsReadOnly());
    Edit(*opened);
    t.Test().Clock().Advance(5 * Minute);
    opened->AutoSave();
    opened->CloseWithoutSaving();
    EXPECT_EQ(ReadAll(live), stored);
    EXPECT_EQ(StoredAutoRecover(), listings);

    // Once its instance has gone the copy is offered, and the instance that
    // restored it holds it in turn, also after copying it again.
    CrashWith(*D);
    Dateien().RestoreAutoSaveCopies();
    TDatei* restored = Dateien().DateiFromPath(live);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->IsReadOnly());
    EXPECT_TRUE(TFileLock::IsHeld(live));
    EditAndAutoSave(t, *restored);
    EXPECT_TRUE(TFileLock::IsHeld(live));
}

// Regression: Save As of a restored untitled document proposed the gone
// run's untitled file in its temporary folder (and asked to replace it
// while it was still there). It proposes the name alone, in the folder a
// new document's Save As starts in.
TEST(TDateiAutoSave, RestoredUntitledDocumentIsSavedWhereANewOneIs)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TRecordingDateiShell& shell = UseShell();
    Preferences().Documents = t.Docs();
    TDatei* D = TDatei::M_New(true);
    const QString untitled = D->PathName();
    EditAndAutoSave(t, *D);
    CrashWith(*D);
    Dateien().RestoreAutoSaveCopies();
    ASSERT_EQ(Dateien().Count(), 1);
    TDatei* restored = Dateien().Datei(0);
    TDatei* fresh = TDatei::M_New(true);

    EXPECT_FALSE(restored->M_SaveAs(QString(), true));
    EXPECT_FALSE(fresh->M_SaveAs(QString(), true));
    EXPECT_EQ(shell.FProposed, (QStringList{QFileInfo(untitled).fileName(), QString()}));
    EXPECT_EQ(shell.FFolders, (QStringList{t.Docs(), t.Docs()}));
}

// Regression: the first copy of a document only its owner may read was
// made readable by everyone (the bits of a new file).
TEST(TDateiAutoSave, CopyIsNoMoreReadableThanItsDocument)
{
    TDocumentTest t;
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    ASSERT_TRUE(QFile::setPermissions(D->PathName(), QFile::ReadOwner | QFile::WriteOwner));
    EditAndAutoSave(t, *D);
    EXPECT_EQ(QFileInfo(CopyOf(t)).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EditAndAutoSave(t, *D);
    EXPECT_EQ(QFileInfo(CopyOf(t)).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

namespace {

// A folder on a read-only medium: no new file can be made in it.
class TReadOnlyFolderFiles : public TFileOps {
public:
    explicit TReadOnlyFolderFiles(const QString& folder) : FFolder(folder + u'/') {}
    int Open(const QString& path, int flags, mode_t mode) override
    {
        if ((flags & O_CREAT) != 0 && path.startsWith(FFolder) && !path.mid(FFolder.size()).contains(u'/')) {
            errno = EROFS;
            return -1;
        }
        return TFileOps::Open(path, flags, mode);
    }

private:
    QString FFolder;
};

}  // namespace

// Regression: on a full file system every AutoSave pass showed "Could not
// save document" from the copy's container, though the person saved
// nothing, and then once a message without the reason. Now one message
// says that the AutoSave copy could not be written, where and why, and
// comes back only after a copy has succeeded. The file-size limit makes
// every write of the copy fail as a full disk does.
TEST(TDateiAutoSave, AFullFileSystemIsToldOnceWithTheReasonAndThePlace)
{
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zip container" : "text container");
        TDocumentTest t;
        SwitchAutoSave(true);
        TDatei* D = OpenDoc(t);
        D->Format->SetSavedVersion(zip ? 100400 : 0);
        const QByteArray document = ReadAll(D->PathName());
        {
            const TFileSizeLimit full(64);
            EditAndAutoSave(t, *D);
            t.Test().Clock().Advance(Minute);
            D->AutoSave();
        }
        ASSERT_EQ(t.UI().FBoxes.size(), 1u) << t.Boxes().toStdString();
        const auto& box = t.UI().FBoxes[0];
        EXPECT_EQ(box.caption, LoadStr(105));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The AutoSave copy of \"Doc.qrx\" could not be written to\n")
                                        + CopyOf(t)))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("File too large"))) << box.text.toStdString();
        EXPECT_EQ(ReadAll(D->PathName()), document);
        EXPECT_FALSE(QFileInfo::exists(CopyOf(t)));

        t.Test().Clock().Advance(Minute);
        D->AutoSave();
        EXPECT_TRUE(QFileInfo::exists(CopyOf(t)));
        {
            const TFileSizeLimit full(64);
            EditAndAutoSave(t, *D);
        }
        EXPECT_EQ(t.UI().FBoxes.size(), 2u) << "told again after a copy succeeded";
    }
}

// Regression: the copy of a document in a read-only folder failed with
// one message without a reason, and the document went unprotected. The
// copy goes to the recovery folder, listed for the document.
TEST(TDateiAutoSave, ACopyThatCannotGoBesideItsDocumentGoesToTheRecoveryFolder)
{
    TDocumentTest t;
    const TEnvironmentOverride state("XDG_STATE_HOME", QFile::encodeName(t.Docs() + QStringLiteral("/state")));
    SwitchAutoSave(true);
    TDatei* D = OpenDoc(t);
    t.Test().UseFiles(std::make_unique<TReadOnlyFolderFiles>(t.Docs()));
    EditAndAutoSave(t, *D);
    EXPECT_TRUE(t.UI().FBoxes.empty()) << t.Boxes().toStdString();
    const QString copy = t.Docs() + QStringLiteral("/state/Lectiora/AutoRestore/Doc") + LoadStr(104) + ".qrx";
    EXPECT_EQ(D->AutoSaveFile, copy);
    EXPECT_EQ(StoredPart(copy, "Text"), PartContentOf(*D->Format->TxtFile));
    EXPECT_EQ(Settings().ReadString(QStringLiteral("AutoRecover"), copy, QString()), D->PathName());
    EXPECT_FALSE(QFileInfo::exists(CopyOf(t)));
}
