// Saving when something goes wrong: failures are reported, another
// instance's lock is respected, and leftovers of killed saves go.
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Edit(TDatei& D, const char* text)
{
    D.Format->TxtFile->Insert(0, 1, text);
}

// A second process that takes the lock on a file when told, and holds it
// until it is destroyed.
class TLockingProcess {
public:
    explicit TLockingProcess(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::pipe(FGo) != 0 || ::pipe(FDone) != 0)
            return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(FGo[1]);
            ::close(FDone[0]);
            char c = 0;
            if (::read(FGo[0], &c, 1) == 1) {
                const int fd = ::open(name.constData(), O_RDWR);
                const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
                if (::write(FDone[1], &ok, 1) == 1 && ::read(FGo[0], &c, 1) < 0)
                    ::_exit(1);  // the read returns when the parent closes its end
            }
            ::_exit(0);
        }
        ::close(FGo[0]);
        ::close(FDone[1]);
    }
    ~TLockingProcess()
    {
        ::close(FGo[1]);
        ::close(FDone[0]);
        if (FPid > 0)
            ::waitpid(FPid, nullptr, 0);
    }
    bool Lock()
    {
        char ok = 0;
        return FPid > 0 && ::write(FGo[1], "l", 1) == 1 && ::read(FDone[0], &ok, 1) == 1 && ok == 'y';
    }

private:
    int FGo[2] = {-1, -1};
    int FDone[2] = {-1, -1};
    pid_t FPid = -1;
};

// Lets the second process take the file the moment the saver is about to
// lock it again, as another instance opening it right then would.
class TOvertakingFileOps : public TFileOps {
public:
    TOvertakingFileOps(const QString& target, TLockingProcess& other) : FTarget(target), FOther(other) {}
    int Open(const QString& path, int flags, mode_t mode) override
    {
        if (FArmed && path == FTarget && (flags & O_ACCMODE) == O_RDWR && (flags & O_CREAT) == 0) {
            FArmed = false;
            FOvertaken = FOther.Lock();
        }
        return TFileOps::Open(path, flags, mode);
    }
    bool FArmed = true;
    bool FOvertaken = false;

private:
    QString FTarget;
    TLockingProcess& FOther;
};

// The document's file made write-protected while it is open: no holder
// gets it for writing any more, readers still do.
class TWriteProtectedFileOps : public TFileOps {
public:
    explicit TWriteProtectedFileOps(const QString& target) : FTarget(target) {}
    int Open(const QString& path, int flags, mode_t mode) override
    {
        if (path == FTarget && (flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return TFileOps::Open(path, flags, mode);
    }

private:
    QString FTarget;
};

}  // namespace

// The save succeeded, but reopening the new file for writing failed after
// the exchange and was reported as "File not found". The document reads
// its saved file and is told to be read-only now.
TEST(TDateiSave, SavedFileThatCannotBeWrittenReopensReadOnlyWithoutAnError)
{
    TDocumentTest t;
    UseShell();
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    TDatei* D = TDatei::Open(path, nullptr, true);
    ASSERT_FALSE(D->IsReadOnly());
    t.UI().FBoxes.clear();
    t.Test().UseFiles(std::make_unique<TWriteProtectedFileOps>(path));
    Edit(*D, "Saved");
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(t.Boxes(), LoadStr(299) + QStringLiteral(": ") + LoadStr(298));
    EXPECT_TRUE(D->IsReadOnly());
    EXPECT_FALSE(D->IsDirty);
    EXPECT_TRUE(ReadAll(path).contains("Saved"));
    EXPECT_TRUE(QFileInfo::exists(t.Docs() + QStringLiteral("/Doc.~qr")));
    EXPECT_EQ(D->MainFile->PathName(), path);
}

// After a save the document took the lock on its new file and cleared its
// read-only state even when another instance had taken the file first;
// both could then save over each other. Without the lock it stays
// read-only: the next save goes through Save As.
TEST(TDateiSave, DocumentStaysReadOnlyWhenAnotherProcessTakesTheNewFileFirst)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    TDatei* D = TDatei::Open(path, nullptr, false);
    ASSERT_FALSE(D->IsReadOnly());
    TLockingProcess other(path);
    auto& files = t.Test().UseFiles(std::make_unique<TOvertakingFileOps>(path, other));
    Edit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    ASSERT_TRUE(files.FOvertaken);
    EXPECT_TRUE(D->IsReadOnly());
    const QByteArray saved = ReadAll(path);
    Edit(*D, "y");
    EXPECT_FALSE(D->M_Save());  // Save As, whose dialog is cancelled
    EXPECT_EQ(shell.FProposed, QStringList{path});
    EXPECT_EQ(ReadAll(path), saved);
}

// A failing sync or rename of the exchange used to drop its error text and
// turn the save silently into Save As: the reason comes first.
TEST(TDateiSave, FailedExchangeIsReportedWithTheSystemsReasonBeforeSaveAs)
{
    int reported = 0;
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TDocumentTest t;
        TRecordingDateiShell& shell = UseShell();
        const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
        TDatei* D = TDatei::Open(path, nullptr, false);
        Edit(*D, "x");
        auto& files = t.Test().UseFiles(
            std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kSync | TFailingFileOps::kRename, EIO));
        const bool saved = D->M_Save();
        if (!files.Fired())
            break;
        if (saved)
            continue;  // a failure the save survives, such as the folder sync
        ASSERT_FALSE(t.UI().FBoxes.empty());
        EXPECT_EQ(t.UI().FBoxes[0].caption, LoadStr(244));
        EXPECT_TRUE(t.UI().FBoxes[0].text.contains(SystemErrorText(EIO))) << t.Boxes().toStdString();
        EXPECT_EQ(shell.FProposed.size(), 1);
        EXPECT_EQ(ReadAll(path), TextContainer(GoldenParts()));
        ++reported;
    }
    EXPECT_GE(reported, 2);
}

namespace {

QString Leftover(const QString& folder, const char* name, const QByteArray& bytes, const QDateTime& changed)
{
    const QString path = folder + u'/' + QString::fromLatin1(name);
    WriteAll(path, bytes);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(changed, QFileDevice::FileModificationTime);
    return path;
}

QStringList TempFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("QRX*")}, QDir::Files, QDir::Name);
}

}  // namespace

// A killed save leaves its temporary file beside the document. The next
// save there removes such leftovers, but never a file a running save still
// holds, one too young to tell, or one that is not a save's.
TEST(TDateiSave, LeftoversOfKilledSavesGoOnTheNextSave)
{
    TDocumentTest t;
    const QDateTime now = t.Test().Clock().Now();
    const QByteArray container = TextContainer(GoldenParts()).left(200);
    const QString docs = t.Docs();
    Leftover(docs, "QRX1A01.TMP", container, now.addSecs(-120));
    Leftover(docs, "QRX1A02.TMP", QByteArray(), now.addDays(-3));
    Leftover(docs, "QRX1A03.TMP", container, now.addSecs(-10));
    Leftover(docs, "QRX1A04.TMP", "another program's data", now.addDays(-3));
    const QString held = Leftover(docs, "QRX1A05.TMP", container, now.addDays(-3));
    Leftover(docs, "QRX1A06.TMP", container.left(4), now.addDays(-3));  // killed within the first bytes
    // The user's own files, whatever they hold, are not the program's.
    Leftover(docs, "qrx-copy-of-edition.tmp", TextContainer(GoldenParts()), now.addDays(-3));
    Leftover(docs, "Qrx_Draft.Tmp", container, now.addDays(-3));
    Leftover(docs, "QRX-mine.TMP", container, now.addDays(-3));
    Leftover(docs, "qrx.tmp", QByteArray(), now.addDays(-3));
    Leftover(docs, "qrx1a07.tmp", QByteArray(), now.addDays(-3));
    TLockingProcess running(held);
    ASSERT_TRUE(running.Lock());

    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(docs + "/QRX-link.TMP").constData()), 0);
    TDatei* D = TDatei::Open(path, nullptr, false);
    Edit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(TempFilesIn(docs), (QStringList{"QRX-link.TMP", "QRX-mine.TMP", "QRX1A03.TMP", "QRX1A04.TMP",
                                              "QRX1A05.TMP", "Qrx_Draft.Tmp", "qrx-copy-of-edition.tmp", "qrx.tmp",
                                              "qrx1a07.tmp"}));
}

// A save killed between its two renames leaves the backup a second name of
// the document; the next save keeps that content as the backup and leaves
// no staging file behind.
TEST(TDateiSave, BackupThatIsASecondNameOfTheDocumentStaysTheBackup)
{
    TDocumentTest t;
    const QByteArray before = TextContainer(GoldenParts());
    const QString path = t.Write("Doc.qrx", before);
    const QString backup = t.Docs() + QStringLiteral("/Doc.~qr");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()), 0);
    TDatei* D = TDatei::Open(path, nullptr, false);
    Edit(*D, "y");
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(ReadAll(backup), before);
    EXPECT_NE(ReadAll(path), before);
    EXPECT_EQ(QDir(t.Docs()).entryList(QDir::Files), (QStringList{"Doc.qrx", "Doc.~qr"}));
}

// A backup that is a symbolic link to the document would follow the new
// document: it becomes a real copy of the old one.
TEST(TDateiSave, BackupThatLinksToTheDocumentBecomesACopy)
{
    TDocumentTest t;
    const QByteArray before = TextContainer(GoldenParts());
    const QString path = t.Write("Doc.qrx", before);
    const QString backup = t.Docs() + QStringLiteral("/Doc.~qr");
    ASSERT_TRUE(QFile::link(path, backup));
    TDatei* D = TDatei::Open(path, nullptr, false);
    Edit(*D, "y");
    ASSERT_TRUE(D->M_Save());
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    EXPECT_EQ(ReadAll(backup), before);
    EXPECT_EQ(QDir(t.Docs()).entryList(QDir::Files), (QStringList{"Doc.qrx", "Doc.~qr"}));
}

// Saves killed at random points, then a save a while later: whatever they
// left beside the document is gone.
TEST(TDateiSave, SaveAfterKilledSavesLeavesNoTemporaryFile)
{
    TDocumentTest t;
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    for (int round = 0; round < 6; ++round)
        KillSavingProcessAfter(path, 3000 + round * 7000);
    t.Test().Clock().FNow = QDateTime::currentDateTime().addSecs(300);
    TDatei* D = TDatei::Open(path, nullptr, false);
    Edit(*D, "y");
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(TempFilesIn(t.Docs()), QStringList());
}
