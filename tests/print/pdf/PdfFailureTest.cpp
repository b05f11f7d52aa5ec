// A PDF job that fails, is aborted or cancelled leaves no file behind,
// says so, and keeps the status line; an existing file is replaced only
// by a complete new one. The dialog keeps its choices for the run.
#include "PdfHarness.h"


#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks Abort on every progress display.
class TAbortingInteraction : public TRecordingInteraction {
public:
    class TClicked : public TProgress {
    public:
        void SetProzent(double) override {}
        void SetText(const QString&) override {}
        void Check() override { FAborted = true; }
        bool Aborted() const override { return FAborted; }
        void ClearAborted() override { FAborted = false; }

    private:
        bool FAborted = false;
    };
    std::unique_ptr<TProgress> OpenProgress(const QString&, const QString&, bool) override
    {
        return std::make_unique<TClicked>();
    }
};

// Once armed, fails the FailAt-th write, sync or rename with ENOSPC, as a
// full disk does, or every new file in Folder with EACCES, as a read-only
// folder does.
class TArmedDisk : public TFileOps {
public:
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override
    {
        return Fails() ? -1 : TFileOps::PWrite(fd, buffer, count, offset);
    }
    int FSync(int fd) override { return Fails() ? -1 : TFileOps::FSync(fd); }
    int Rename(const QString& from, const QString& to) override { return Fails() ? -1 : TFileOps::Rename(from, to); }
    int Open(const QString& path, int flags, mode_t mode) override
    {
        if (Armed && !Folder.isEmpty() && path.startsWith(Folder) && (flags & O_CREAT) != 0) {
            errno = EACCES;
            return -1;
        }
        return TFileOps::Open(path, flags, mode);
    }
    bool Armed = false;
    int FailAt = 0;  // 0: no write fails
    QString Folder;  // empty: new files may be made
    bool Fired = false;

private:
    bool Fails()
    {
        if (!Armed || Fired || FailAt <= 0 || ++FCalls < FailAt)
            return false;
        Fired = true;
        errno = ENOSPC;
        return true;
    }
    int FCalls = 0;
};

std::unique_ptr<TArmedDisk> Disk(TArmedDisk*& Ref)
{
    auto disk = std::make_unique<TArmedDisk>();
    Ref = disk.get();
    return disk;
}

}  // namespace

// Every write, sync and rename of the file fails in turn, as on a full
// disk, until the job gets through.
TEST(PdfFailure, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TArmedDisk* disk = nullptr;
        TPdfEdition E(QByteArray(), 16, Disk(disk));
        ASSERT_GT(E.PageCount(), 1);
        QFile old(E.Target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        disk->FailAt = failAt;
        disk->Armed = true;
        E.Make();
        if (!disk->Fired) {
            EXPECT_TRUE(Read(E.Target).startsWith("%PDF-"));
            EXPECT_EQ(E.Files(), QStringList({"Edition.pdf"}));
            EXPECT_EQ(E.T.UI().FBoxes.size(), 0u);
            break;
        }
        EXPECT_EQ(Read(E.Target), QByteArray("old"));
        EXPECT_EQ(E.Files(), QStringList({"Edition.pdf"})) << "no temporary file stays";
        ASSERT_EQ(E.T.UI().FBoxes.size(), 1u);
        EXPECT_EQ(E.T.UI().FBoxes[0].caption, QStringLiteral("PDF Error"));
        EXPECT_TRUE(E.T.UI().FBoxes[0].text.contains(E.Target));
        EXPECT_FALSE(E.Shell->Status.contains(QString())) << "the status line is not cleared as after success";
        ASSERT_LT(failAt, 20);
    }
}

// Regression: the rename put a plain file in the place of a link to the
// PDF, and the file it named kept the old PDF without a word.
TEST(PdfFailure, ALinkIsWrittenThrough)
{
    TPdfEdition E(QByteArray(), 16);
    const QString folder = E.T.Docs() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString real = folder + QStringLiteral("/Real.pdf");
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("out/Real.pdf"), E.Target));
    E.Make();
    EXPECT_EQ(E.T.UI().FBoxes.size(), 0u);
    EXPECT_TRUE(QFileInfo(E.Target).isSymLink());
    EXPECT_TRUE(Read(real).startsWith("%PDF-"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Real.pdf"})) << "no temporary file stays";
}

TEST(PdfFailure, AFolderThatCannotBeWrittenGetsNoFile)
{
    // The folder refuses new files, as a read-only one does (root, who
    // runs the tests here, ignores the access bits themselves).
    TArmedDisk* disk = nullptr;
    TPdfEdition E(QByteArray(), 16, Disk(disk));
    disk->Folder = E.T.Docs();
    disk->Armed = true;
    E.Make();
    EXPECT_TRUE(E.Files().isEmpty());
    ASSERT_EQ(E.T.UI().FBoxes.size(), 1u);
    EXPECT_EQ(E.T.UI().FBoxes[0].caption, QStringLiteral("PDF Error"));
    EXPECT_FALSE(E.Shell->Status.contains(QString()));
}

TEST(PdfFailure, AnAbortAnsweredYesWritesNothing)
{
    TPdfEdition E(QByteArray(), 16);
    auto ui = std::make_unique<TAbortingInteraction>();
    TAbortingInteraction& clicks = *ui;
    E.T.Test().Context().SetUI(std::move(ui));
    clicks.FAnswers = {MsgBox::IdYes};
    E.Make();
    ASSERT_EQ(clicks.FBoxes.size(), 1u);
    EXPECT_EQ(clicks.FBoxes[0].text, QStringLiteral("Abort printing?"));
    EXPECT_TRUE(E.Files().isEmpty());
    EXPECT_FALSE(E.Shell->Status.contains(QString()));
}

TEST(PdfFailure, WithoutLaidOutPagesTheUserIsTold)
{
    TPdfEdition E(QByteArray(), 16);
    TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
    E.Make();
    EXPECT_TRUE(E.Files().isEmpty());
    ASSERT_EQ(E.T.UI().FBoxes.size(), 1u);
    EXPECT_EQ(E.T.UI().FBoxes[0].caption, QStringLiteral("PDF Error"));
}

// Cancel in the dialog or in the file dialog writes nothing; the range
// and pages chosen stay for the next job, the file does not.
TEST(PdfDialog, CancelWritesNothingAndTheDialogKeepsItsChoices)
{
    TPdfEdition E(QByteArray(), 16);
    E.Dialogs->Edit = [](TMakePDFSettings& S) {
        S.PrintRange = TMakePDFSettings::RangePages;
        S.From = "2";
        S.To = "3";
        S.Pages = 1;
    };
    E.Dialogs->Ok = false;
    E.Make();
    EXPECT_TRUE(E.Files().isEmpty());

    E.Dialogs->Edit = nullptr;
    E.Dialogs->Ok = true;
    E.Dialogs->PressOptions = false;
    E.Shell->Answer.clear();
    E.Make();
    EXPECT_TRUE(E.Files().isEmpty()) << "the file dialog after OK was cancelled";
    ASSERT_EQ(E.Shell->Asked.size(), 2u);
    EXPECT_EQ(E.Shell->Asked[1].FileName, E.Target) << "the document's name with the extension pdf";

    ASSERT_EQ(E.Dialogs->Shown.size(), 2u);
    const TMakePDFSettings& kept = E.Dialogs->Shown[1];
    EXPECT_EQ(kept.PrintRange, TMakePDFSettings::RangePages);
    EXPECT_EQ(kept.From, QStringLiteral("2"));
    EXPECT_EQ(kept.To, QStringLiteral("3"));
    EXPECT_EQ(kept.Pages, 1);
    EXPECT_TRUE(kept.FileName.isEmpty());
    EXPECT_EQ(E.T.UI().FBoxes.size(), 0u);
}

// The folder of the file chosen is proposed for the next one in the run.
TEST(PdfDialog, TheChosenFolderIsProposedNext)
{
    TPdfEdition E(QByteArray(), 16);
    const QString other = E.T.Docs() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(other));
    E.Shell->Answer = other + QStringLiteral("/Mine.pdf");
    E.Make();
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/Mine.pdf")));
    E.Shell->Answer.clear();
    E.Make();
    ASSERT_GE(E.Shell->Asked.size(), 2u);
    EXPECT_EQ(E.Shell->Asked[1].FileName, other + QStringLiteral("/Edition.pdf"));
}
