#include "document/container/SafeFileExchange.h"

#include "tests/document/TRecordingFileOps.h"
#include "core/files/TempFiles.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The two texts differ in length as well as content (23 and 34 bytes), so a truncated or mixed
// document equals neither.
const QByteArray OldBytes = "old document, complete\n";
const QByteArray NewBytes = "new document, complete and longer\n";

// Gives 0 for a file that cannot be examined, so a missing file fails a comparison with 0640. The
// mask 07777 strips the file type and keeps the permission, setuid, setgid and sticky bits.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// A folder holding Doc.qrx (old, mode 0640) and a finished temporary file.
struct TSaveFolder {
    explicit TSaveFolder(const TTestContext& test)
        : Folder(test.TempFolder() + QStringLiteral("/docs"))
    {
        QDir().mkpath(Folder);
        Doc = Folder + QStringLiteral("/Doc.qrx");
        Backup = Folder + QStringLiteral("/Doc.~qr");
        WriteAll(Doc, OldBytes);
        ::chmod(QFile::encodeName(Doc).constData(), 0640);
        // The temporary file lies in the document's own folder because a rename replaces its
        // target in one step only within one file system.
        Temp = NewTempFileNameIn(Folder);
        WriteAll(Temp, NewBytes);
    }
    // Sorted by name, so expected lists put Doc.qrx before Doc.~qr ('q' sorts before '~'). A
    // leftover temporary file shows up as an additional entry.
    QStringList Files() const { return QDir(Folder).entryList(QDir::Files, QDir::Name); }

    QString Folder, Doc, Backup, Temp;
};

}  // namespace

TEST(SafeFileExchange, BackupNameReplacesTheExtension)
{
    // Only what follows the last dot of the file name is replaced: Doc.v2.qrx keeps its ".v2", and
    // the dot in the folder /a.b is not taken for the start of an extension, so Doc there simply
    // gains ".~qr".
    struct { const char* path; const char* want; } cases[] = {
        {"/a/Doc.qrx", "/a/Doc.~qr"},
        {"/a.b/Doc", "/a.b/Doc.~qr"},
        {"Doc.QRX", "Doc.~qr"},
        {"/a/Doc.v2.qrx", "/a/Doc.v2.~qr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BackupFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.want));
    }
}

TEST(SafeFileExchange, SyncsTheNewFileBeforeTheRenameAndTheFolderAfter)
{
    TTestContext test;
    TSaveFolder folder(test);
    auto& files = test.UseFiles(std::make_unique<TRecordingFileOps>());
    ExchangeSavedFile(folder.Temp, folder.Doc, folder.Backup);

    EXPECT_EQ(ReadAll(folder.Doc), NewBytes);
    EXPECT_EQ(ReadAll(folder.Backup), OldBytes);
    // The fixture sets 0640 on the old document alone; the new file has to take these bits over.
    EXPECT_EQ(ModeOf(folder.Doc), mode_t(0640));
    EXPECT_EQ(folder.Files(), (QStringList{"Doc.qrx", "Doc.~qr"}));

    const QString temp = QFileInfo(folder.Temp).fileName();
    const int sync = files.Find(QStringLiteral("fsync docs/") + temp, test.TempFolder());
    const int rename = files.Find(QStringLiteral("rename docs/") + temp + QStringLiteral(" -> docs/Doc.qrx"),
                                  test.TempFolder());
    const int folderSync = files.Find(QStringLiteral("syncfolder docs"), test.TempFolder());
    // This one assertion covers all three lookups: with sync at 0 or above, a negative rename
    // index fails the first comparison below, and a negative folderSync fails the second.
    ASSERT_GE(sync, 0) << files.Log(test.TempFolder()).join(u'\n').toStdString();
    // Were the rename to reach the disk before the data, a power cut could leave the document's
    // name on an empty or partial file. The folder's sync afterwards makes the rename itself
    // durable.
    EXPECT_LT(sync, rename);
    EXPECT_LT(rename, folderSync);
    // The link must be a hard one, since the backup still reads as the old bytes after the rename.
    // Linking also leaves the name Doc.qrx in place meanwhile, which moving the old file away
    // would not.
    EXPECT_GE(files.Find(QStringLiteral("link docs/Doc.qrx"), test.TempFolder()), 0);
}

TEST(SafeFileExchange, CopiesTheBackupWhereLinksAreMissing)
{
    TTestContext test;
    TSaveFolder folder(test);
    test.UseFiles(std::make_unique<TRecordingFileOps>()).FLinksFail = true;
    ExchangeSavedFile(folder.Temp, folder.Doc, folder.Backup);
    EXPECT_EQ(ReadAll(folder.Doc), NewBytes);
    EXPECT_EQ(ReadAll(folder.Backup), OldBytes);
    // A hard link shares the old file's access bits by nature, but a copy is a new file and has to
    // be given them.
    EXPECT_EQ(ModeOf(folder.Backup), mode_t(0640));
    EXPECT_EQ(folder.Files(), (QStringList{"Doc.qrx", "Doc.~qr"}));
}

TEST(SafeFileExchange, NewDocumentGetsTheDefaultAccessBitsAndNoBackup)
{
    TTestContext test;
    TSaveFolder folder(test);
    QFile::remove(folder.Doc);
    // With this mask the default bits are 0666 & ~027 = 0640. The temporary file was created
    // before the mask changed, so the exchange itself must apply it. The mask belongs to the whole
    // process and is put back right after the call.
    const mode_t oldMask = ::umask(027);
    ExchangeSavedFile(folder.Temp, folder.Doc, folder.Backup);
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(folder.Doc), mode_t(0640));
    EXPECT_EQ(folder.Files(), QStringList{"Doc.qrx"});
}

TEST(SafeFileExchange, ReplacingWithoutBackupKeepsNoCopyOfTheOldFile)
{
    TTestContext test;
    TSaveFolder folder(test);
    // An empty backup name turns the backup off.
    ExchangeSavedFile(folder.Temp, folder.Doc, QString());
    EXPECT_EQ(ReadAll(folder.Doc), NewBytes);
    EXPECT_EQ(folder.Files(), QStringList{"Doc.qrx"});
}

// Every file operation of the exchange fails once, in turn: the document
// stays old and whole until the one rename that puts the new one in place,
// and no temporary file is left behind.
TEST(SafeFileExchange, FailureAtEveryFileOperationLeavesOldOrNewDocument)
{
    for (const bool earlierBackup : {false, true}) {
        // The loop has no fixed end: failAt grows until it exceeds the number of operations the
        // exchange performs. If there were six, runs 1 to 6 would each meet a failure and run 7
        // would end the loop.
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(testing::Message() << "failAt " << failAt << " earlier backup " << earlierBackup);
            TTestContext test;
            TSaveFolder folder(test);
            if (earlierBackup)
                WriteAll(folder.Backup, "an earlier backup\n");
            auto& files = test.UseFiles(std::make_unique<TRecordingFileOps>(failAt));
            bool failed = false;
            try {
                ExchangeSavedFile(folder.Temp, folder.Doc, folder.Backup);
            } catch (const EFileError&) {
                failed = true;
            }
            const QByteArray doc = ReadAll(folder.Doc);
            if (failed) {
                EXPECT_EQ(doc, OldBytes);
                // The exchange removes the temporary file itself when it throws, so its caller has
                // nothing to clean up.
                EXPECT_FALSE(QFile::exists(folder.Temp));
                const QByteArray backup = QFile::exists(folder.Backup) ? ReadAll(folder.Backup) : QByteArray();
                // Which backup is found depends on how far the exchange came: before the backup
                // step it is the earlier one, or none, which reads as empty here; after it, the
                // old document.
                EXPECT_TRUE(backup == OldBytes || backup == (earlierBackup ? "an earlier backup\n" : ""))
                    << backup.toStdString();
                EXPECT_EQ(folder.Files().size(), QFile::exists(folder.Backup) ? 2 : 1) << folder.Files().join(u' ').toStdString();
                continue;
            }
            // Reached also when an operation failed but the exchange got round it without
            // throwing; the result must then be as complete as without a failure.
            EXPECT_EQ(doc, NewBytes);
            EXPECT_EQ(ReadAll(folder.Backup), OldBytes);
            if (!files.Fired())
                break;
        }
    }
}

namespace {

// A state whose bytes tell whether the file holds all of it.
QByteArray StateBytes(uint32_t state)
{
    // The generator is seeded with the state number, so the same number gives the same 40000
    // letters and a reader can rebuild the whole file from its first line.
    QByteArray body;
    std::mt19937 rng(state);
    for (int i = 0; i < 40000; ++i)
        body.append(char('a' + rng() % 26));
    return "STATE " + QByteArray::number(state) + "\n" + body + "\nEND\n";
}

bool IsWholeState(const QByteArray& bytes)
{
    if (!bytes.startsWith("STATE "))
        return false;
    // For "STATE 17\n..." the newline is at index 8, so mid(6, 2) gives "17". A damaged number
    // turns into some other state, whose bytes then fail the comparison.
    const uint32_t state = bytes.mid(6, bytes.indexOf('\n') - 6).toUInt();
    return bytes == StateBytes(state);
}

[[noreturn]] void SaveForever(const QString& folder, const QString& doc)
{
    // Starts at 2 because the parent has already written state 1. Each exchange moves the previous
    // state into the backup, so both files keep changing until the process is killed.
    for (uint32_t state = 2;; ++state) {
        const QString temp = NewTempFileNameIn(folder);
        WriteAll(temp, StateBytes(state));
        ExchangeSavedFile(temp, doc, BackupFileName(doc));
    }
}

}  // namespace

// A saving process killed at random points: the document is always one
// whole state, never a mix, and the backup is whole when it exists.
TEST(SafeFileExchange, KilledSaveLeavesAWholeDocument)
{
    TTestContext test;
    const QString folder = test.TempFolder();
    const QString doc = folder + QStringLiteral("/Doc.qrx");
    // The fixed seed repeats the same waits of 500 to 20499 microseconds, though where a kill
    // lands still depends on scheduling.
    std::mt19937 rng(7);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        WriteAll(doc, StateBytes(1));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child is a copy of the test process and must leave through _exit, even after an
        // exception. Otherwise it would go on running the remaining tests and destroy its copy of
        // the context.
        if (child == 0) {
            try {
                SaveForever(folder, doc);
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(useconds_t(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. Waiting for it ensures
        // that nothing writes to the files while they are checked.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Fails if the child left by itself through _exit(1), which would mean that a save had
        // thrown rather than been interrupted.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(IsWholeState(ReadAll(doc)));
        const QString backup = BackupFileName(doc);
        // In the first round the kill may come before any exchange has made a backup.
        if (QFile::exists(backup)) {
            EXPECT_TRUE(IsWholeState(ReadAll(backup)));
        }
        // A save killed before its rename leaves its temporary file behind; removing it keeps such
        // files from piling up over the rounds.
        for (const QString& name : QDir(folder).entryList({"QRX*.TMP"}, QDir::Files))
            QFile::remove(folder + u'/' + name);
    }
}
