// Save and the file on disk: a version another program put at the
// document's name since it was read or last written is replaced only when
// the user says so; a file another holder locks is never replaced.
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

void EditOnDisk(TDatei& D, const char* text)
{
    D.Format->TxtFile->Insert(0, 1, text);
}

// Another program's ways of writing its version of the document.
void RenamedOver(const QString& path, const QByteArray& bytes)
{
    const QString other = path + QStringLiteral(".other");
    WriteAll(other, bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
}

void OverwrittenInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.resize(bytes.size()));
}

ino_t InodeOf(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The other program's version: the document's bytes with one of them
// changed, so that its size is the same and only the bytes tell.
QByteArray ForeignVersion(const QByteArray& ours)
{
    QByteArray bytes = ours;
    const qsizetype at = bytes.indexOf("Lorem");
    bytes[at >= 0 ? at : bytes.size() / 2] = 'X';
    return bytes;
}

struct TForeignWrite {
    const char* name;
    std::function<void(const QString&, const QByteArray&)> write;
};

const TForeignWrite ForeignWrites[] = {
    {"renamed over", RenamedOver},
    {"overwritten in place with as many bytes", OverwrittenInPlace},
};

}  // namespace

// Save wrote over a version another program had put in place since the
// document was read, without a word; that version survived only as the
// backup, until the next save. Save asks: Yes replaces it, No goes to Save
// As, Cancel keeps it; nothing is asked once the document's own version
// stands again.
TEST(TDateiFileOnDisk, SaveAsksBeforeReplacingAnotherProgramsVersion)
{
    const struct { const char* name; int32_t answer; bool replaced; int proposed; } answers[] = {
        {"Yes replaces", MsgBox::IdYes, true, 0},
        {"No saves under another name", MsgBox::IdNo, false, 1},
        {"Cancel keeps it", MsgBox::IdCancel, false, 0},
    };
    for (const TForeignWrite& how : ForeignWrites) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(how.name) + ", " + a.name);
            TDocumentTest t;
            TRecordingDateiShell& shell = UseShell();
            const QByteArray ours = TextContainer(GoldenParts());
            const QString path = t.Write("Doc.qrx", ours);
            TDatei* D = TDatei::Open(path, nullptr, false);
            EditOnDisk(*D, "Ours ");
            const QByteArray foreign = ForeignVersion(ours);
            how.write(path, foreign);
            t.UI().FAnswers.push_back(a.answer);
            const bool saved = D->M_Save();
            ASSERT_EQ(t.UI().FBoxes.size(), 1u) << t.Boxes().toStdString();
            EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("changed by another program")));
            EXPECT_EQ(t.UI().FBoxes[0].flags & MsgBox::ButtonMask, MsgBox::YesNoCancel);
            EXPECT_EQ(saved, a.replaced);
            EXPECT_EQ(shell.FProposed.size(), a.proposed);
            if (!a.replaced) {
                EXPECT_EQ(ReadAll(path), foreign);
                EXPECT_TRUE(D->IsDirty);
                continue;
            }
            EXPECT_TRUE(ReadAll(path).contains("Ours "));
            EXPECT_EQ(ReadAll(t.Docs() + QStringLiteral("/Doc.~qr")), foreign);
            t.UI().FBoxes.clear();
            EditOnDisk(*D, "Again ");
            EXPECT_TRUE(D->M_Save());
            EXPECT_EQ(t.Boxes(), QString()) << "the program's own save is no foreign version";
        }
    }
}

// Where nobody can be asked (a client's call, a batch run) the save fails
// with the reason and leaves the other version in place.
TEST(TDateiFileOnDisk, SaveNobodyCanBeAskedAboutFailsWithTheReason)
{
    for (const TForeignWrite& how : ForeignWrites) {
        SCOPED_TRACE(how.name);
        TDocumentTest t;
        UseShell();
        const QByteArray ours = TextContainer(GoldenParts());
        const QString path = t.Write("Doc.qrx", ours);
        TDatei* D = TDatei::Open(path, nullptr, false);
        EditOnDisk(*D, "Ours ");
        const QByteArray foreign = ForeignVersion(ours);
        how.write(path, foreign);
        t.UI().FCanAsk = false;
        try {
            D->M_Save();
            ADD_FAILURE() << "saved over the other version";
        } catch (const EQrxError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("was changed by another program"))) << e.what();
        }
        EXPECT_EQ(ReadAll(path), foreign);
        EXPECT_TRUE(D->IsDirty);
    }
}

// The program's own saves (a temporary file, the backup, a rename) give the
// file a new identity each time: none of them counts as another program's,
// nor does a file of the same bytes put in place by another.
TEST(TDateiFileOnDisk, OwnSavesAndSameBytesAskNothing)
{
    TDocumentTest t;
    UseShell();
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    TDatei* D = TDatei::Open(path, nullptr, false);
    t.UI().FCanAsk = false;
    for (const char* text : {"One ", "Two ", "Three "}) {
        EditOnDisk(*D, text);
        const ino_t before = InodeOf(path);
        ASSERT_TRUE(D->M_Save());
        EXPECT_NE(InodeOf(path), before);
    }
    RenamedOver(path, ReadAll(path));
    EditOnDisk(*D, "Four ");
    EXPECT_TRUE(D->M_Save());
    EXPECT_TRUE(ReadAll(path).contains("Four Three Two One "));
    EXPECT_EQ(t.Boxes(), QString());
}

// After another program renamed its file over the document's, the lock
// stayed on the old file, and a second instance could hold the new one
// while this document still saved as the only writer. Save now finds the
// file held: it replaces nothing, says why, and the document is read-only
// (Save As); a caller nobody watches gets the reason as an error.
TEST(TDateiFileOnDisk, FileRenamedOverAndHeldByAnotherIsNotReplaced)
{
    for (const bool canAsk : {true, false}) {
        SCOPED_TRACE(canAsk ? "in the window" : "nobody to ask");
        TDocumentTest t;
        TRecordingDateiShell& shell = UseShell();
        const QByteArray ours = TextContainer(GoldenParts());
        const QString path = t.Write("Doc.qrx", ours);
        TDatei* D = TDatei::Open(path, nullptr, false);
        EditOnDisk(*D, "Ours ");
        const QByteArray foreign = ForeignVersion(ours);
        RenamedOver(path, foreign);
        const std::unique_ptr<TFileLock> second = TFileLock::Acquire(path);
        ASSERT_NE(second, nullptr) << "the renamed file is nobody's";
        EXPECT_TRUE(D->IsTakenSaveTarget(path)) << "the document's lock does not cover the new file";
        t.UI().FCanAsk = canAsk;
        if (canAsk) {
            EXPECT_FALSE(D->M_Save());
            EXPECT_EQ(t.Boxes(), LoadStr(19) + QStringLiteral(": ") +
                                     QString::fromStdString(TakenTargetError(path).what()) +
                                     QStringLiteral("\n\nSave the document under another name."));
            EXPECT_EQ(shell.FProposed, QStringList{path});
        } else {
            EXPECT_THROW(D->M_Save(), EFileError);
        }
        EXPECT_TRUE(D->IsReadOnly());
        EXPECT_THROW(D->SaveAs(path, false), EFileError);
        EXPECT_EQ(ReadAll(path), foreign);
    }
}

// Renamed over but held by nobody: the document takes the new file's lock,
// so a second opening finds it in use, and asks before replacing it.
TEST(TDateiFileOnDisk, FileRenamedOverAndFreeIsHeldAgainBeforeTheQuestion)
{
    TDocumentTest t;
    UseShell();
    const QByteArray ours = TextContainer(GoldenParts());
    const QString path = t.Write("Doc.qrx", ours);
    TDatei* D = TDatei::Open(path, nullptr, false);
    EditOnDisk(*D, "Ours ");
    RenamedOver(path, ForeignVersion(ours));
    EXPECT_NE(TFileLock::Acquire(path), nullptr) << "before the save the new file is free";
    t.UI().FAnswers.push_back(MsgBox::IdCancel);
    EXPECT_FALSE(D->M_Save());
    EXPECT_EQ(TFileLock::Acquire(path), nullptr);
    EXPECT_FALSE(D->IsReadOnly());
    t.UI().FAnswers.push_back(MsgBox::IdYes);
    EXPECT_TRUE(D->M_Save());
    EXPECT_TRUE(ReadAll(path).contains("Ours "));
    EXPECT_EQ(TFileLock::Acquire(path), nullptr);
}

// Save As onto a file another holder locks came back to the dialog without
// a word: the user is told why before it asks again.
TEST(TDateiFileOnDisk, SaveAsOntoAHeldFileSaysWhyBeforeAskingAgain)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    const QString held = t.Write("Held.qrx", TextContainer(GoldenParts()));
    const QByteArray heldBytes = ReadAll(held);
    const std::unique_ptr<TFileLock> holder = TFileLock::Acquire(held);
    ASSERT_NE(holder, nullptr);
    TDatei* D = TDatei::Open(path, nullptr, false);
    shell.FAnswer = held;
    shell.FAnswerAfter = {QString()};
    EXPECT_FALSE(D->M_SaveAs(QString(), false));
    EXPECT_EQ(shell.FProposed.size(), 2);
    EXPECT_EQ(t.Boxes(), LoadStr(19) + QStringLiteral(": ") + QString::fromStdString(TakenTargetError(held).what()));
    EXPECT_EQ(ReadAll(held), heldBytes);
}
