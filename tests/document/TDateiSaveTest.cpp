/*
 * Runs saving on real files: a container is written to the test folder, opened as a document,
 * edited, saved, and the file is then read back part by part. A plain save replaces the document's
 * file and leaves the previous state beside it as the .~qr backup; backup files, restored copies
 * and refused old versions are led to Save As instead. Answers to message boxes and to the Save As
 * dialog are queued before the save that needs them. An edit has to come before M_Save unless the
 * document is already dirty, because a clean document is not written. The later tests compare the
 * document in memory as well, with its undo and redo lists and its queue of word changes.
 */
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "TRecordingFileOps.h"
#include "document/container/SafeFileExchange.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/undo/TDocUndos.h"
#include "document/container/TQRXMainFileText.h"
#include "document/TRecentFiles.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/container/TQRXMainFileZip.h"
#include "document/text/entries/TAppFile.h"
#include "document/container/TQRXMainFileText.h"
#include "document/TRecentFiles.h"
#include "core/files/TQRXIniFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

// Inserts at the very front of the main text and makes the document dirty. A second edit therefore
// lands before the first: "x" and then "y" gives "yx" ahead of the old text.
void DateiSaveTestEdit(TDatei& D, const char* text)
{
    D.Format->TxtFile->Insert(0, 1, text);
}

// The exit code of cmp is 0 for identical files. A difference, a missing file or a cmp that cannot
// be started gives another code and so false.
bool SameBytes(const QString& a, const QString& b)
{
    return QProcess::execute(QStringLiteral("cmp"), {a, b}) == 0;
}

// Keeps the order in which the parts stand in the file, which the tests on part order compare.
QStringList PartNames(const QString& path)
{
    QStringList names;
    for (const auto& part : ContainerParts(path))
        names << QString::fromLatin1(part.first);
    return names;
}

// A missing part gives "(absent)", so that it cannot be mistaken for a part that is there but
// empty.
QByteArray Part(const QString& path, const QByteArray& name)
{
    for (const auto& part : ContainerParts(path))
        if (part.first == name)
            return part.second;
    return "(absent)";
}

// The \\n is a backslash followed by the first letter of nNotes or nApparatus, not a line break.
// Version 90300 gives \Version=90300\nNotes=1\nApparatus=1.
QByteArray FormatWithVersion(uint32_t version)
{
    return "\\Version=" + QByteArray::number(version) + "\\nNotes=1\\nApparatus=1";
}

// Entry 1 of GoldenParts is the Format part; the others stay as they are.
QList<std::pair<QByteArray, QByteArray>> WithFormat(const QByteArray& format)
{
    auto parts = GoldenParts();
    parts[1].second = format;
    return parts;
}

}  // namespace

TEST(TDateiSave, SavingTwiceKeepsThePreviousStateAsBackup)
{
    TDocumentTest t;
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    // A backup already in place must be replaced, not kept and not a reason for the save to fail.
    WriteAll(t.Docs() + QStringLiteral("/Doc.~qr"), "an earlier backup");
    TDatei* D = TDatei::Open(path, nullptr, false);
    DateiSaveTestEdit(*D, "Caesar: ");
    EXPECT_TRUE(D->IsDirty);
    ASSERT_TRUE(D->M_Save());
    EXPECT_FALSE(D->IsDirty);
    // The second save moves the backup on by one state: it must hold the result of the first save,
    // not the document as opened.
    DateiSaveTestEdit(*D, "Liber I. ");
    ASSERT_TRUE(D->M_Save());
    EXPECT_TRUE(SameBytes(path, TestData("document/saved-state2.qrx")));
    EXPECT_TRUE(SameBytes(t.Docs() + QStringLiteral("/Doc.~qr"), TestData("document/saved-state1.qrx")));
    // The folder holds exactly these two files, so neither save left a temporary file.
    EXPECT_EQ(QDir(t.Docs()).entryList(QDir::Files), (QStringList{"Doc.qrx", "Doc.~qr"}));
    EXPECT_EQ(t.Boxes(), QString());
}

TEST(TDateiSave, PartsAreWrittenInTheirBindingOrder)
{
    TDocumentTest t;
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    DateiSaveTestEdit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    // GoldenParts has Format as its second entry, yet it is written first: the order of the file
    // that was read does not carry over.
    EXPECT_EQ(PartNames(D->PathName()), (QStringList{"Format", "Description", "Fonts", "Sigla", "Text",
                                                     "HeaderFooter", "Notes1", "Apparatus1"}));
    EXPECT_EQ(Part(D->PathName(), "Text"), "x" + GoldenParts()[3].second);
    // The edit touched word 0: its note is marked as needing a new reference.
    EXPECT_EQ(Part(D->PathName(), "Notes1"), "{W\xC2\x88" "0-0\\Gallia\xE2\x80\xA1\\W} the land of the Gauls\r\n");
}

TEST(TDateiSave, DocumentWithoutSiglaGetsAnEmptySiglaPart)
{
    TDocumentTest t;
    auto parts = GoldenParts();
    // Entry 2 is the Sigla part.
    parts.removeAt(2);
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(parts)), nullptr, false);
    DateiSaveTestEdit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    // Part would return "(absent)" if the part had been left out, so this demands a part that
    // exists and is empty.
    EXPECT_EQ(Part(D->PathName(), "Sigla"), QByteArray());
}

TEST(TDateiSave, DocumentReadFromAZipContainerIsWrittenAsText)
{
    TDocumentTest t;
    const QString path = t.Docs() + QStringLiteral("/Zipped.qrx");
    {
        // The zip writer is handed live parts for the marked-up text, so a document with the same
        // content is opened to supply them. The block closes it and releases the zip object before
        // the new file is opened.
        TDatei* golden = TDatei::Open(t.Write("Golden.qrx", TextContainer(GoldenParts())), nullptr, false);
        auto zip = TQRXMainFileZip::CreatePhysical(path, false);
        for (const auto& [name, content] : GoldenParts().mid(0, 3))
            zip->WritePart(name, content);
        zip->WritePart("Text", TMarkedUpPart{*golden->Format->TxtFile, {}});
        zip->WritePart("HeaderFooter", TMarkedUpPart{*golden->Format->HdlFile(), {}});
        zip->WritePart("Notes1", TMarkedUpPart{*golden->Format->NotFile(1), {}});
        zip->WritePart("Apparatus1", TMarkedUpPart{*golden->Format->AppFile(1), {}});
        ASSERT_TRUE(zip->CheckSaved());
        golden->M_Close(true);
    }
    TDatei* D = TDatei::Open(path, nullptr, false);
    EXPECT_EQ(PartContent(*D->Format->AppFile(1)), GoldenParts()[6].second);
    DateiSaveTestEdit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    // A text container starts with the UTF-8 byte order mark followed by QRX_.
    EXPECT_TRUE(ReadAll(path).startsWith("\xEF\xBB\xBFQRX_"));
    EXPECT_EQ(Part(path, "Apparatus1"), GoldenParts()[6].second);
    // The backup is the old file as it was, still a zip, whose signature is PK.
    EXPECT_TRUE(ReadAll(t.Docs() + QStringLiteral("/Zipped.~qr")).startsWith("PK"));
}

TEST(TDateiSave, CleanDocumentIsNotWritten)
{
    TDocumentTest t;
    const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
    TDatei* D = TDatei::Open(path, nullptr, false);
    // False here means that nothing was written, not that an error occurred; the file stays as it
    // is and no backup appears.
    EXPECT_FALSE(D->M_Save());
    EXPECT_EQ(ReadAll(path), TextContainer(GoldenParts()));
    EXPECT_FALSE(QFile::exists(t.Docs() + QStringLiteral("/Doc.~qr")));
}

TEST(TDateiSave, BackupFileGoesThroughSaveAsProposingTheDocumentName)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    const QString backup = t.Write("Doc.~qr", TextContainer(GoldenParts()));
    TDatei* D = TDatei::Open(backup, nullptr, false);
    DateiSaveTestEdit(*D, "x");
    EXPECT_FALSE(D->M_Save());  // the dialog is cancelled
    // The proposed name is that of the document the backup belongs to, in the same folder.
    EXPECT_EQ(shell.FProposed, QStringList{t.Docs() + QStringLiteral("/Doc.qrx")});
    // The document is still dirty after the cancelled dialog, so a second M_Save reaches the
    // dialog again and gets this answer.
    shell.FAnswer = t.Docs() + QStringLiteral("/Doc.qrx");
    EXPECT_TRUE(D->M_Save());
    EXPECT_EQ(D->PathName(), shell.FAnswer);
    // The backup the document was opened from keeps its content, even though its neighbour Doc.qrx
    // was written.
    EXPECT_EQ(ReadAll(backup), TextContainer(GoldenParts()));
}

TEST(TDateiSave, VersionQuestions)
{
    struct {
        const char* name;
        uint32_t version;
        // Replies to the message boxes, used up in order.
        std::vector<int32_t> answers;
        const char* boxes;        // captions shown, in order
        bool saveAsAsked;
        // A save that changes the version writes 100400. The empty string marks the row that ends
        // in Save As, where no answer is set and the dialog counts as cancelled.
        const char* written;      // version in the saved Format part; "" none written
    } cases[] = {
        {"9.03 kept on No", 90300, {MsgBox::IdNo}, "442", false, "90300"},
        {"9.03 raised on Yes", 90300, {MsgBox::IdYes}, "442", false, "100400"},
        {"8.x overwritten on Yes", 80000, {MsgBox::IdYes}, "418", false, "100400"},
        {"8.x to Save As on No", 80000, {MsgBox::IdNo}, "418", true, ""},
        {"10.02 raised silently", 100200, {}, "", false, "100400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TRecordingDateiShell& shell = UseShell();
        const QString path = t.Write("Doc.qrx", TextContainer(WithFormat(FormatWithVersion(c.version))));
        TDatei* D = TDatei::Open(path, nullptr, false);
        DateiSaveTestEdit(*D, "x");
        t.UI().FAnswers.assign(c.answers.begin(), c.answers.end());
        const bool saved = D->M_Save();
        QStringList boxes;
        // A box is recognised by its text; whatever does not look like the overwrite question is
        // listed as 442.
        for (const auto& box : t.UI().FBoxes)
            boxes << (box.text.startsWith(QStringLiteral("This is a QRX v.")) && box.text.contains(QStringLiteral("Overwrite"))
                          ? QStringLiteral("418")
                          : QStringLiteral("442"));
        EXPECT_EQ(boxes.join(u' '), QString::fromUtf8(c.boxes));
        EXPECT_EQ(!shell.FProposed.isEmpty(), c.saveAsAsked);
        EXPECT_EQ(saved, QByteArray(c.written) != "");
        if (saved) {
            // The closing backslash belongs to the comparison: without it 90300 would also match a
            // longer number such as 903001.
            EXPECT_TRUE(Part(path, "Format").startsWith("\\Version=" + QByteArray(c.written) + "\\"))
                << Part(path, "Format").left(40).toStdString();
        }
    }
}

TEST(TDateiSave, KeptOldVersionIsNotAskedAgain)
{
    TDocumentTest t;
    const QString path = t.Write("Doc.qrx", TextContainer(WithFormat(FormatWithVersion(90300))));
    TDatei* D = TDatei::Open(path, nullptr, false);
    DateiSaveTestEdit(*D, "x");
    // One answer is queued and used up by the first save; the choice must then hold for the
    // second.
    t.UI().FAnswers = {MsgBox::IdNo};
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(D->Format->SavedVersion(), 90300u);
    DateiSaveTestEdit(*D, "y");
    // Removes the question of the first save, so that an empty list proves the second save asked
    // nothing.
    t.UI().FBoxes.clear();
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(t.Boxes(), QString());
    EXPECT_TRUE(Part(path, "Format").startsWith("\\Version=90300\\"));
}

TEST(TDateiSave, TemporaryApparatusKeptOrDropped)
{
    for (const int32_t answer : {MsgBox::IdYes, MsgBox::IdNo}) {
        SCOPED_TRACE(answer);
        TDocumentTest t;
        TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
        // Parts 2 to 4 are added to the one apparatus of the file and marked temporary.
        D->Format->SetNApp(4);
        for (int32_t n = 2; n <= 4; ++n)
            D->Format->AppFile(n)->Temporary = true;
        DateiSaveTestEdit(*D, "x");
        t.UI().FAnswers = {answer};
        ASSERT_TRUE(D->M_Save());
        // A single box is expected although three parts are temporary: the question is put once
        // for all of them.
        EXPECT_EQ(t.Boxes(), LoadStr(294) + QStringLiteral(": ") + LoadStr(295));
        // Yes keeps all four parts, No goes back to the single one from the file. The loop after
        // it checks that no remaining part is still marked temporary.
        EXPECT_EQ(D->Format->nApp(), answer == MsgBox::IdYes ? 4 : 1);
        for (int32_t n = 1; n <= D->Format->nApp(); ++n)
            EXPECT_FALSE(D->Format->AppFile(n)->Temporary);
        EXPECT_EQ(PartNames(D->PathName()).filter(QStringLiteral("Apparatus")).size(), D->Format->nApp());
    }
}

TEST(TDateiSave, SaveAsOfANewDocumentReplacesAnExistingFileWithoutBackup)
{
    TDocumentTest t;
    const QString target = t.Write("Target.qrx", "an unrelated file");
    TDatei* D = TDatei::M_New(false);
    // A new document has a file of its own from the start. Its path is noted now, because after
    // SaveAs PathName gives the target.
    const QString untitled = D->PathName();
    DateiSaveTestEdit(*D, "Gallia");
    ASSERT_TRUE(D->SaveAs(target, true));
    // No Target.~qr appears: the file replaced was not an earlier state of this document.
    EXPECT_EQ(QDir(t.Docs()).entryList(QDir::Files), QStringList{"Target.qrx"});
    EXPECT_FALSE(QFile::exists(untitled));
    EXPECT_FALSE(D->NeueDatei());
    EXPECT_TRUE(Part(target, "Text").startsWith("Gallia"));
}

// Save As failing used to lose the untitled file or recovery copy first.
TEST(TDateiSave, FailedSaveAsKeepsTheFileTheDocumentCameFrom)
{
    TDocumentTest t;
    TDatei* D = TDatei::M_New(false);
    const QString untitled = D->PathName();
    DateiSaveTestEdit(*D, "Gallia");
    // The folder does not exist, so the new file cannot be written. The document must then keep
    // its path, its untitled state and its unsaved changes.
    EXPECT_FALSE(D->SaveAs(t.Docs() + QStringLiteral("/missing/folder/Doc.qrx"), true));
    EXPECT_TRUE(QFile::exists(untitled));
    EXPECT_EQ(D->PathName(), untitled);
    EXPECT_TRUE(D->NeueDatei());
    EXPECT_TRUE(D->IsDirty);
    EXPECT_TRUE(t.Boxes().endsWith(LoadStr(22)));
}

// A save failing at any file operation leaves the old document whole and
// no temporary file; the new file is synced before it takes the name.
TEST(TDateiSave, FailureAtEveryFileOperationLeavesOldOrNewDocument)
{
    const QByteArray original = TextContainer(GoldenParts());
    // Each round makes the next file operation fail, starting with the first. The loop ends with
    // the first save that finishes before reaching the chosen operation, as it then ran without a
    // failure.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TDocumentTest t;
        const QString path = t.Write("Doc.qrx", original);
        TDatei* D = TDatei::Open(path, nullptr, false);
        DateiSaveTestEdit(*D, "x");
        // Installed after opening and editing, so operation 1 is the first one of the save itself.
        auto& files = t.Test().UseFiles(std::make_unique<TRecordingFileOps>(failAt));
        bool saved = false;
        // SaveToFile has to report a failure through its result; an exception that gets out fails
        // the test.
        try {
            saved = D->SaveToFile(false);
        } catch (const EQrxError& e) {
            ADD_FAILURE() << "threw " << e.what();
        }
        const QStringList stray = QDir(t.Docs()).entryList({"QRX*"}, QDir::Files);
        EXPECT_EQ(stray, QStringList());
        // After a failed save the file must be the old one byte for byte, and the document must
        // still count as unsaved.
        if (!saved) {
            EXPECT_EQ(ReadAll(path), original);
            EXPECT_TRUE(D->IsDirty);
            // The document is still whole in memory: the next save succeeds.
            t.Test().UseFiles(std::make_unique<TRecordingFileOps>());
            EXPECT_TRUE(D->SaveToFile(false));
            EXPECT_EQ(Part(path, "Text"), "x" + GoldenParts()[3].second);
            continue;
        }
        EXPECT_EQ(Part(path, "Text"), "x" + GoldenParts()[3].second);
        EXPECT_EQ(ReadAll(t.Docs() + QStringLiteral("/Doc.~qr")), original);
        if (files.Fired())
            continue;  // a failure the save may survive, such as the folder sync
        // From here on the save ran without a failure, and the order of its operations can be read
        // from the log.
        const QStringList log = files.Log(t.Docs());
        int rename = -1;
        for (int i = 0; i < log.size() && rename < 0; ++i)
            if (log[i].startsWith(QStringLiteral("rename QRX")) && log[i].endsWith(QStringLiteral("-> Doc.qrx")))
                rename = i;
        ASSERT_GE(rename, 0) << log.join(u'\n').toStdString();
        // The second word of the log line is the temporary name: in "rename QRX1A01.TMP ->
        // Doc.qrx" it is QRX1A01.TMP.
        const QString temp = log[rename].section(u' ', 1, 1);
        // The content must be synced before the rename. In the other order a crash could leave the
        // document's name on a file whose bytes never reached the disk.
        const int sync = files.Find(QStringLiteral("fsync ") + temp, t.Docs());
        EXPECT_GE(sync, 0);
        EXPECT_LT(sync, rename);
        // The search starts at the rename, so a folder sync done earlier does not count; it is the
        // later one that makes the new name last.
        EXPECT_GT(files.Find(QStringLiteral("syncfolder"), t.Docs(), rename), rename);
        break;
    }
}

// A saving process killed at random points: the document is the old or
// the new state, whole, every time.
TEST(TDateiSave, KilledSaveLeavesAWholeDocument)
{
    TDocumentTest t;
    const QByteArray original = TextContainer(GoldenParts());
    const QString path = t.Docs() + QStringLiteral("/Doc.qrx");
    // The fixed seed gives the same delays on each run, between 2000 and 61999.
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Each round starts from the original and without a backup, so what an earlier killed
        // process left there cannot decide the result.
        WriteAll(path, original);
        QFile::remove(t.Docs() + QStringLiteral("/Doc.~qr"));
        KillSavingProcessAfter(path, 2000 + rng() % 60000);
        const QByteArray text = Part(path, "Text");
        const QByteArray golden = GoldenParts()[3].second;
        // An unchanged file is the old state and needs no further check. A changed one must be
        // complete: it ends with the closing byte, and its text is the old text behind a run of x.
        if (ReadAll(path) != original) {
            EXPECT_TRUE(ReadAll(path).endsWith("\x01"));
            // The added length must consist of x alone. If the old text were "axb" and the new one
            // "xxaxb", there would be 3 x in all, which is 5 - 3 added and 1 from before.
            EXPECT_TRUE(text.endsWith(golden) && text.count('x') == text.size() - golden.size() + golden.count('x'))
                << text.left(60).toStdString();
        }
    }
}

namespace {

// An entry paragraph on word W, with the flag character U+0080 first.
QByteArray Entry(int32_t W, const char* lemma, const char* note)
{
    // The reference is a range of words, so a single word is written twice: word 3 becomes 3-3.
    const QByteArray word = QByteArray::number(W);
    return "{W\xC2\x80" + word + "-" + word + "\\" + lemma + "\\W}" + note + "\r\n";
}

// Main text words 0..6: "Gallia est omnis divisa in partes tres."; entries
// on words 0, 3 and 5 in the notes and 1 and 5 in the apparatus.
QList<std::pair<QByteArray, QByteArray>> EntryParts()
{
    auto parts = GoldenParts();
    // Entries 5 and 6 of the list are the notes and the apparatus.
    parts[5].second = Entry(0, "Gallia", " land") + Entry(3, "divisa", " split") + Entry(5, "partes", " parts");
    parts[6].second = Entry(1, "est", " om. B") + Entry(5, "partes", " partis A");
    return parts;
}

}  // namespace

TEST(TDateiSave, FragmentCarriesOnlyTheEntriesOfItsWords)
{
    // Both options copy the entry of the range into the fragment. With 3 it is also taken out of
    // the document's notes; with 1 the notes stay complete.
    for (const int32_t options : {1, 3}) {
        SCOPED_TRACE(options);
        TDocumentTest t;
        TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(EntryParts())), nullptr, false);
        TTxtFile& text = *D->Format->TxtFile;
        const int32_t A = text.Search(1, "omnis");
        // The range ends before the blank in front of "in", so it covers words 2 and 3.
        const int32_t B = text.Search(1, " in ");  // "omnis divisa"
        // A container without a file behind it; Rewrite is called before the parts are written
        // into it.
        auto C = TQRXMainFileText::CreateVirtual();
        C->Rewrite();
        D->WriteRangeToMainFile(text, A, B, options, *C);
        EXPECT_EQ(C->ReadPart("Text"), QByteArray("omnis divisa"));
        EXPECT_EQ(C->ReadPart("Notes1"), Entry(3, "divisa", " split"));
        // The apparatus has entries on words 1 and 5, both outside the range, so just the
        // paragraph end is written.
        EXPECT_EQ(C->ReadPart("Apparatus1"), QByteArray("\r\n"));
        const QByteArray notes = PartContent(*D->Format->NotFile(1));
        if (options == 3) {
            // The entry on word 3 is gone, while its neighbours on words 0 and 5 stay.
            EXPECT_EQ(notes, Entry(0, "Gallia", " land") + Entry(5, "partes", " parts"));
        } else {
            EXPECT_EQ(notes, EntryParts()[5].second);
        }
        EXPECT_EQ(PartContent(*D->Format->AppFile(1)), EntryParts()[6].second);
    }
}

// Save As of a restored AutoSave copy used to delete the copy and its
// "AutoRecover" entry before writing: a failed save lost the recovery.
TEST(TDateiSave, RecoveryCopyGoesOnlyAfterASuccessfulSaveAs)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    const QString original = t.Docs() + QStringLiteral("/Doc.qrx");
    const QString copy = t.Write("Doc (AutoRestore).qrx",
                                 TextContainer(WithFormat("\\Version=100400\\IsAutoSaved=1\\nNotes=1\\nApparatus=1")));
    // The entry has the copy's path as its key and the original's path as its value, which is
    // where the proposed name in Save As comes from.
    Settings().WriteString(QStringLiteral("AutoRecover"), copy, original);
    TDatei* D = TDatei::Open(copy, nullptr, true);
    // The copy counts as a new, unsaved document right after opening, so M_Save leads to Save As
    // without an edit.
    EXPECT_TRUE(D->NeueDatei());
    EXPECT_TRUE(D->IsDirty);
    // The copy must not turn up among the recent files.
    EXPECT_TRUE(TAppContext::Current().Global<TRecentFiles>().Items().isEmpty());

    // This folder does not exist, so the first attempt fails; the copy and its entry must both
    // outlive it.
    shell.FAnswer = t.Docs() + QStringLiteral("/missing/Doc.qrx");
    EXPECT_FALSE(D->M_Save());
    EXPECT_EQ(shell.FProposed.value(0), original);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(Settings().ReadString(QStringLiteral("AutoRecover"), copy, QString()), original);

    shell.FAnswer = original;
    EXPECT_TRUE(D->M_Save());
    EXPECT_FALSE(QFile::exists(copy));
    // The default "none" comes back only if the entry itself is gone; an entry left with an empty
    // value would show as different.
    EXPECT_EQ(Settings().ReadString(QStringLiteral("AutoRecover"), copy, QStringLiteral("none")), QStringLiteral("none"));
    // The mark of an automatic copy must not reach the saved file, or the document would open as a
    // restored copy again.
    EXPECT_FALSE(Part(original, "Format").contains("IsAutoSaved"));
}

// Without the program's object classes (as in the batch commands) the
// "OLE" records and the object data must come back byte for byte, after
// every other part.
TEST(TDateiSave, EmbeddedObjectsAreKeptByteForByte)
{
    TDocumentTest t;
    const QString path = t.Docs() + QStringLiteral("/Objects.qrx");
    QByteArray data;
    // Since 7 and 256 have no common factor, the bytes run through all 256 values, including zero,
    // line breaks and the byte that ends a text container.
    for (int i = 0; i < 5000; ++i)
        data += char(i * 7 % 256);
    const QString dataFile = t.Write("objects.bin", data);
    const QByteArray ole = "{ID1|%IMG||X9|Y9|N0|M1000|EPNG\\\\ID1}{ID2|%PIC||X1|y2|N1000|M5000|Other\\\\ID2}";
    {
        // The block releases the container before the document opens the same file.
        auto C = TQRXMainFileText::CreatePhysical(path, false);
        C->Rewrite();
        for (const auto& [name, content] : GoldenParts())
            C->WritePart(name, name == "Text" ? "a{L1|X9|Y9\\x\\L} b{L2|X9|Y9\\x\\L}{S\\\\S}\r\n" : content);
        C->WritePart("OLE", ole);
        // The data is handed over as the path of a file, not as bytes.
        C->WriteBinary(dataFile);
        ASSERT_TRUE(C->CheckSaved());
    }
    // With the source file removed, the data can come back from the container alone.
    QFile::remove(dataFile);
    TDatei* D = TDatei::Open(path, nullptr, false);
    DateiSaveTestEdit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    // The object records and the binary data follow the last apparatus part.
    EXPECT_EQ(PartNames(path), (QStringList{"Format", "Description", "Fonts", "Sigla", "Text", "HeaderFooter",
                                            "Notes1", "Apparatus1", "OLE", "ZIP"}));
    EXPECT_EQ(Part(path, "OLE"), ole);
    auto saved = TQRXMainFileText::CreatePhysical(path, true);
    QString binary;
    // GetBinary returns the path of a file holding the data; the test reads that file and removes
    // it afterwards.
    saved->GetBinary(binary);
    EXPECT_EQ(ReadAll(binary), data);
    QFile::remove(binary);
}

// A document opened read-only because another holder locks its file must
// not reach that file through Save As either: the dialog asks again.
TEST(TDateiSave, SaveAsOfAReadOnlyDocumentDoesNotOverwriteTheLockedFile)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    const QString path = t.Write("Golden.qrx", TextContainer(GoldenParts()));
    // The lock lives until the end of the test, so the file is still held while Save As runs.
    auto elsewhere = TFileLock::Acquire(path);
    TDatei* D = TDatei::Open(path, nullptr, false);
    ASSERT_TRUE(D->IsReadOnly());
    DateiSaveTestEdit(*D, "x");
    // The first answer names the locked file and has to be refused; FAnswerAfter supplies the
    // reply to the dialog that follows, which makes two proposals.
    shell.FAnswer = path;
    shell.FAnswerAfter = {t.Docs() + QStringLiteral("/Other.qrx")};
    EXPECT_TRUE(D->M_SaveAs(QString(), false));
    EXPECT_EQ(shell.FProposed.size(), 2);
    EXPECT_EQ(ReadAll(path), TextContainer(GoldenParts()));
    EXPECT_EQ(D->PathName(), t.Docs() + QStringLiteral("/Other.qrx"));
    // The document now belongs to the new file, which nobody else holds, so it can be written
    // again.
    EXPECT_FALSE(D->IsReadOnly());
}

// A Save As of a restored AutoSave copy that fails late (the new file
// cannot take its name) leaves the document a copy: the retry proposes the
// original name and, once it succeeds, removes the copy's entry.
TEST(TDateiSave, RestoredCopyStaysACopyAfterAFailedSaveAs)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    const QString original = t.Docs() + QStringLiteral("/Doc.qrx");
    const QString copy = t.Write("Doc (AutoRestore).qrx",
                                 TextContainer(WithFormat("\\Version=100400\\IsAutoSaved=1\\nNotes=1\\nApparatus=1")));
    Settings().WriteString(QStringLiteral("AutoRecover"), copy, original);
    TDatei* D = TDatei::Open(copy, nullptr, true);
    // A folder bearing the target's name: a file can be written beside it but cannot be renamed
    // onto it, which puts the failure at the end of the save.
    const QString folderInTheWay = t.Docs() + QStringLiteral("/Taken.qrx");
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));
    EXPECT_FALSE(D->SaveAs(folderInTheWay, false));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(D->IsDirty);
    // Still a new document after the failure, so the next M_Save opens the dialog again.
    EXPECT_TRUE(D->NeueDatei());

    shell.FAnswer = original;
    EXPECT_TRUE(D->M_Save());
    // The proposal is the original's path and not the folder tried last, which shows that the
    // document still knows which file it was restored for.
    EXPECT_EQ(shell.FProposed.value(0), original);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(Settings().ReadString(QStringLiteral("AutoRecover"), copy, QStringLiteral("none")), QStringLiteral("none"));
}

// A document opened through a symbolic link is saved into the file the
// link names; the link stays a link.
TEST(TDateiSave, SavingThroughALinkUpdatesTheLinkedFile)
{
    TDocumentTest t;
    const QString real = t.Write("Real.qrx", TextContainer(GoldenParts()));
    const QString link = t.Docs() + QStringLiteral("/Link.qrx");
    ASSERT_TRUE(QFile::link(real, link));
    TDatei* D = TDatei::Open(link, nullptr, false);
    DateiSaveTestEdit(*D, "x");
    ASSERT_TRUE(D->M_Save());
    // A rename onto the link's own path would have put a plain file in its place and left Real.qrx
    // at the old state.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Part(real, "Text"), "x" + GoldenParts()[3].second);
    // The backup takes its name and folder from the real file, not from the link.
    EXPECT_EQ(ReadAll(t.Docs() + QStringLiteral("/Real.~qr")), TextContainer(GoldenParts()));
    EXPECT_EQ(D->PathName(), link);
    // The second save checks that the document still finds the real file through the link after
    // the first exchange.
    DateiSaveTestEdit(*D, "y");
    ASSERT_TRUE(D->M_Save());
    EXPECT_EQ(Part(real, "Text"), "yx" + GoldenParts()[3].second);
}

// Both preferences are read from the preferences object at the moment of
// saving; nothing passes through the settings store.
TEST(TDateiSave, SaveFollowsThePreferencesObject)
{
    TDocumentTest t;
    // Opened as shown, because the test needs an undo store.
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, true);
    ASSERT_NE(D->Undos, nullptr);
    // With true the records must survive the save. They are still there when the second round
    // starts, and with false the save must empty the list.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        Preferences().UndoAfterSave = keep;
        DateiSaveTestEdit(*D, "x");
        ASSERT_FALSE(D->Undos->IsEmpty());
        ASSERT_TRUE(D->M_Save());
        EXPECT_EQ(D->Undos->IsEmpty(), !keep);
    }
    Preferences().CleanUpOnSaving = 1;
    EXPECT_EQ(D->CleanUpOnSaving(), 1);
    // The values set above must not have been written to the settings store on the way.
    EXPECT_FALSE(Settings().SectionExists("Preferences"));
}

namespace {

// Every part's text and the queue of word changes not yet in the entries.
QByteArray DateiSaveTestParts(TDatei& D)
{
    // The queue belongs to the dump: two states with equal part texts still differ if one of them
    // has word changes waiting to be brought into the entries.
    QByteArray dump;
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (TDCFile* part = D.GetDCFile(i))
            dump += "part " + QByteArray::number(i) + ": " + PartContent(*part) + '\n';
    for (const TChangeWord& c : D.ChangeWordQueue())
        dump += "queued " + QByteArray::number(c.W1) + '|' + QByteArray::number(c.W21) + '|' +
                QByteArray::number(c.W22) + '\n';
    return dump;
}

// The named steps each way, and whether records wait beyond the newest.
QByteArray DateiSaveTestLists(TDatei& D)
{
    QByteArray lists = "undo";
    // An ID below 0 marks the end of the list. A single step with ID 5 and nothing to redo gives
    // "undo 5; redo".
    for (int32_t i = 0; D.GetUndoID(i) >= 0; ++i)
        lists += ' ' + QByteArray::number(D.GetUndoID(i));
    lists += D.HasOpenUndoStep() ? ", open step; redo" : "; redo";
    for (int32_t i = 0; D.GetRedoID(i) >= 0; ++i)
        lists += ' ' + QByteArray::number(D.GetRedoID(i));
    return lists;
}

}  // namespace

// A save adds no undo step and keeps both lists. Undo after it takes the
// edit back together with what the save did for it (entries brought up to
// date, a part completed by the clean-up); a step undone before it is
// redone after it. Under redo steps the document stays as it was, and only
// the file gets the entries brought up to date.
TEST(TDateiSave, ASaveKeepsTheUndoAndRedoLists)
{
    struct {
        const char* name;
        QByteArray notes;    // the notes part
        // One word goes in front per edit, so an edit that stays moves the note on Gallia from
        // word 0 to word 1.
        int32_t edits;       // words put before the text, one step each
        // Steps taken back before the save; where this is not 0, the save meets waiting redo
        // steps.
        int32_t undone;      // steps undone before the save
        QByteArray savedNote;  // in the file's notes part
    } cases[] = {
        {"an edit, then the save", GoldenParts()[5].second, 1, 0, "1\\Gallia"},
        {"an edit, then a save that completes a part", "", 1, 0, "\r\n"},
        {"an edit undone, then the save", GoldenParts()[5].second, 1, 1, "0-0\\Gallia"},
        {"two edits, the second undone, then the save", GoldenParts()[5].second, 2, 1, "1\\Gallia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        auto parts = GoldenParts();
        parts[5].second = c.notes;
        const QString path = t.Write("Doc.qrx", TextContainer(parts));
        TDatei* D = TDatei::Open(path, nullptr, true);
        ASSERT_NE(D->Undos, nullptr);
        // Index 0 is the document as opened and index k the state after k edits; the checks below
        // look up the neighbouring states here.
        std::vector<QByteArray> stages{DateiSaveTestParts(*D)};
        for (int32_t k = 0; k < c.edits; ++k) {
            D->Format->TxtFile->Insert(0, 1, k == 0 ? "Hic " : "Ibi ");
            // Closes the step, so that two edits can be undone one at a time.
            D->SetUndo(TUndoSteps::InsertText, false);
            stages.push_back(DateiSaveTestParts(*D));
        }
        for (int32_t k = 0; k < c.undone; ++k)
            D->Undo(false);
        // Both lists, the parts and the text are noted right before the save, as the yardstick for
        // what it may change.
        const QByteArray lists = DateiSaveTestLists(*D);
        const QByteArray unsaved = DateiSaveTestParts(*D);
        const QByteArray text = PartContent(*D->Format->TxtFile);

        ASSERT_TRUE(D->M_Save());
        EXPECT_EQ(DateiSaveTestLists(*D), lists);
        EXPECT_EQ(Part(path, "Text"), text);
        EXPECT_TRUE(Part(path, "Notes1").contains(c.savedNote)) << Part(path, "Notes1").constData();
        // Number of edits still in the document when it is saved, and so the index of its state in
        // stages.
        const int32_t kept = c.edits - c.undone;
        if (c.undone > 0) {
            // Under redo steps the save must leave the parts and the queue alone, since the
            // waiting steps were recorded against exactly this state. With two edits and one
            // undone, kept is 1 and the redo leads to stages[2].
            EXPECT_EQ(DateiSaveTestParts(*D), unsaved);
            ASSERT_TRUE(D->CanRedo());
            D->Undo(true);
            EXPECT_EQ(DateiSaveTestParts(*D), stages[size_t(kept + 1)]);
        } else {
            // Taken after the save, because bringing the entries up to date may change them. The
            // undo must go back past that to the state before the edit, and the redo must return
            // to this state, not to the one before the save.
            const QByteArray saved = DateiSaveTestParts(*D);
            D->Undo(false);
            EXPECT_EQ(DateiSaveTestParts(*D), stages[size_t(kept - 1)]);
            ASSERT_TRUE(D->CanRedo());
            D->Undo(true);
            EXPECT_EQ(DateiSaveTestParts(*D), saved);
        }
    }
}

// Undoing an edit inside a lemma gives the entry back as it was: saved,
// with or without a save between the edit and the undo, the file holds
// every part as the document held it before.
TEST(TDateiSave, AnUndoneEditInsideALemmaSavesEveryPartAsBefore)
{
    for (const bool saveBetween : {false, true}) {
        SCOPED_TRACE(saveBetween);
        TDocumentTest t;
        const QString path = t.Write("Doc.qrx", TextContainer(GoldenParts()));
        TDatei* D = TDatei::Open(path, nullptr, true);
        const QByteArray before = DateiSaveTestParts(*D);
        TTxtFile& text = *D->Format->TxtFile;
        // The offset puts the X inside the word divisa and not at its edge, so the lemma itself no
        // longer matches the text.
        const int32_t inLemma = text.Search(0, "divisa") + 3;
        text.Insert(inLemma, inLemma + 1, "X");
        // Closes the edit as one step, which the undo below takes back as a whole.
        D->SetUndo(TUndoSteps::Edit, false);
        if (saveBetween) {
            ASSERT_TRUE(D->M_Save());
            ASSERT_NE(Part(path, "Apparatus1"), GoldenParts()[6].second) << "the lemma's entry is marked";
        }
        D->Undo(false);
        EXPECT_EQ(DateiSaveTestParts(*D), before);
        // The edit marked the entry as needing a new reference; the undo has to remove that mark
        // too, also when a save has already written it to the file.
        EXPECT_FALSE(D->HasDirtyReferences());
        ASSERT_TRUE(D->M_Save());
        // The comparison is limited to these four parts; others, such as Format with its version
        // number, may be rewritten by a save.
        for (const auto& [name, content] : GoldenParts())
            if (name == "Text" || name == "HeaderFooter" || name == "Notes1" || name == "Apparatus1")
                EXPECT_EQ(Part(path, name), content) << name.constData();
    }
}
