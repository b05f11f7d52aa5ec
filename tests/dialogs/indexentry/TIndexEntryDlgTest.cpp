/*
 * Drives the index entry dialog through its own widgets and checks what it lists, hands back and
 * stores. The fixture installs a shell that answers the file-open request, writes entry files into
 * the test's folder and holds one open document. A dialog draws its entries from the stored file
 * name, the document and the list kept by an earlier OK, so settings and document have to be in
 * place before it is constructed. Results leave by three ways: the caller's variables, the
 * settings section, and the global IndexEntryList, which outlives the dialog.
 */
#include "dialogs/indexentry/TIndexEntryDlg.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests read and write this section directly, so it has to name the section the dialog itself
// uses.
const QString EntryTestSection = QStringLiteral("IndexEntries");

// Answers the open dialog with the name given and keeps the request.
class TEntryFileShell : public TDateiShell {
public:
    // The request is recorded before the answer goes out, so a test can check title and filter
    // afterwards. An empty Answer plays the cancelled dialog.
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        Asked.push_back(R);
        return Answer;
    }
    QString Answer;
    std::vector<TOpenDialogRequest> Asked;
};

// Shares one document, one entries file and one fake shell among the steps of a test. Settings are
// not written here; each test sets the values it needs before it makes the dialog.
class IndexEntryDlg : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        auto shell = std::make_unique<TEntryFileShell>();
        // The raw pointer has to be taken before the move hands ownership to SetDateiShell. It
        // serves the tests until TearDown installs another shell.
        Shell = shell.get();
        SetDateiShell(std::move(shell));
    }
    void TearDown() override
    {
        // Tests that never called Document have nothing to close. The document goes first, while
        // the shell it was opened under is still installed.
        if (FD != nullptr)
            FD->CloseWithoutSaving();
        SetDateiShell(std::make_unique<TDateiShell>());
    }
    // Insert takes a zero-terminated string, so text must not contain a zero byte.
    TDatei* Document(const QByteArray& text)
    {
        FD = TDatei::M_New(false);
        FD->Format->TxtFile->Insert(0, 1, text.constData());
        // The inserted text shall not count as a change the user made.
        FD->IsDirty = false;
        return FD;
    }
    QString EntriesFile(const QByteArray& lines) const
    {
        // The name is fixed, so a second call within a test overwrites the first file.
        const QString path = Dialog.Docs() + QStringLiteral("/entries.txt");
        WriteAll(path, lines);
        return path;
    }

    TDialogTest Dialog;
    TEntryFileShell* Shell = nullptr;
    // Holds one document for TearDown to close, so a test may call Document just once.
    TDatei* FD = nullptr;
};

QStringList ListedEntries(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

}  // namespace

// The stored file's entries and the document's are listed; the entry text
// comes trimmed, the number and the range flag from the settings, the
// range box only where the caller has a range.
TEST_F(IndexEntryDlg, OpensWithTheStoredSettingsTheFileAndTheDocument)
{
    Settings().WriteString(EntryTestSection, "File", EntriesFile("2\tGallia\r\n2\tGermania\r\n"));
    Settings().WriteInteger(EntryTestSection, "Nr", 2);
    Settings().WriteBool(EntryTestSection, "Range", true);
    TDatei* D = Document("{Q\\i2:Britannia\\Q}insula\r\n");
    QString text = "  Gall  ";
    int32_t nr = 0;
    bool range = true;
    TIndexEntryDlg dlg(nullptr, D, &text, &nr, &range);
    EXPECT_EQ(dlg.windowTitle(), "Create Index Entry");
    EXPECT_EQ(dlg.property("HelpContext").toInt(), 5066);
    EXPECT_EQ(dlg.CBEntry->text(), "Gall");
    EXPECT_EQ(dlg.SEIndexNr->text(), "2");
    EXPECT_FALSE(dlg.BRange->isHidden());
    EXPECT_TRUE(dlg.BRange->isChecked());
    // The full list is sorted by letters, while the shorter one below goes by nearness to "Gall":
    // Gallia lacks only two letters and leads, Britannia comes last. All three belong to index 2,
    // so none is filtered out.
    EXPECT_EQ(ListedEntries(*dlg.LBAllEntries), QStringList({"Britannia", "Gallia", "Germania"}));
    EXPECT_EQ(ListedEntries(*dlg.CBEntryList), QStringList({"Gallia", "Germania", "Britannia"}));

    // On entry the caller's flag says whether there is a range at all. False hides the box, and OK
    // then leaves the flag false although the stored setting is true.
    bool noRange = false;
    TIndexEntryDlg plain(nullptr, D, &text, &nr, &noRange);
    EXPECT_TRUE(plain.BRange->isHidden());
    plain.OKBtn->click();
    EXPECT_FALSE(noRange);
}

// Typing a text close to a listed entry of the chosen index puts that one
// first; a click on a listed entry takes its text and number.
TEST_F(IndexEntryDlg, TypingOffersTheNearestEntriesOfTheChosenIndex)
{
    QByteArray lines;
    // With the consul line this makes 26 entries in index 1, more than the 20 the nearest list
    // takes, so the count below tests the limit as well.
    for (int i = 0; i < 25; ++i)
        lines += "1\tsenatus " + QByteArray::number(i) + "\r\n";
    lines += "1\tconsul\r\n4\tconsules\r\n";
    Settings().WriteString(EntryTestSection, "File", EntriesFile(lines));
    Settings().WriteInteger(EntryTestSection, "Nr", 1);
    QString text;
    int32_t nr = 0;
    bool range = false;
    TIndexEntryDlg dlg(nullptr, nullptr, &text, &nr, &range);
    // "consl" is one letter short of "consul". "consules" is listed under 4 and cannot appear
    // while the number is 1.
    QTest::keyClicks(dlg.CBEntry, "consl");
    ASSERT_EQ(dlg.CBEntryList->count(), 20);
    EXPECT_EQ(dlg.CBEntryList->item(0)->text(), "consul");
    EXPECT_EQ(dlg.CBEntry->text(), "consl");

    // A new number alone rebuilds the nearest list; the typed text stays the same.
    dlg.SEIndexNr->SetValue(4);
    EXPECT_EQ(ListedEntries(*dlg.CBEntryList), QStringList({"consules"}));

    const QList<QListWidgetItem*> found = dlg.LBAllEntries->findItems("senatus 7", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // The click handler is called directly. It has to bring the number back from 4 to 1 too, or
    // "senatus 7" could not head the nearest list.
    dlg.LBAllEntriesClick(found[0]);
    EXPECT_EQ(dlg.CBEntry->text(), "senatus 7");
    EXPECT_EQ(dlg.SEIndexNr->text(), "1");
    EXPECT_EQ(dlg.CBEntryList->item(0)->text(), "senatus 7");
}

// OK gives the trimmed text, the number and the range; it stores the
// number and the range flag and keeps the list for the next use, which
// then reads no file.
TEST_F(IndexEntryDlg, OkStoresTheChoiceAndKeepsTheList)
{
    Settings().WriteString(EntryTestSection, "File", EntriesFile("3\tword\r\nwhole line\r\n"));
    QString text = "word";
    int32_t nr = 0;
    bool range = true;
    {
        // The inner block destroys the dialog before the checks, so whatever they find has
        // outlived it.
        TIndexEntryDlg dlg(nullptr, nullptr, &text, &nr, &range);
        EXPECT_EQ(ListedEntries(*dlg.LBAllEntries), QStringList({"whole line", "word"}));
        dlg.CBEntry->setText("  verbum ");
        dlg.SEIndexNr->SetValue(3);
        dlg.BRange->setChecked(true);
        dlg.OKBtn->click();
    }
    EXPECT_EQ(text, "verbum");
    EXPECT_EQ(nr, 3);
    EXPECT_TRUE(range);
    EXPECT_EQ(Settings().ReadInteger(EntryTestSection, "Nr", 0), 3);
    EXPECT_TRUE(Settings().ReadBool(EntryTestSection, "Range", false));
    // Still the two lines of the file: the typed "verbum" is returned but not added to the list.
    EXPECT_EQ(IndexEntryList().Count(), 2);

    // The file now holds different lines. Had the second dialog read it, "other" would show up
    // among its entries.
    WriteAll(Settings().ReadString(EntryTestSection, "File", QString()), "0\tother\r\n");
    TDatei* D = Document("{Q\\i:verbum\\Q}x\r\n");
    TIndexEntryDlg again(nullptr, D, &text, &nr, &range);
    // "verbum" comes from the document, which is searched again even though the kept list replaces
    // the file.
    EXPECT_EQ(ListedEntries(*again.LBAllEntries), QStringList({"verbum", "whole line", "word"}));
    EXPECT_EQ(again.SEIndexNr->text(), "3");

    // Enter in the list acts as OK; the empty number box gives 0
    again.show();
    again.SEIndexNr->Clear();
    again.LBAllEntries->setCurrentRow(0);
    QTest::keyClick(again.LBAllEntries, Qt::Key_Return);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(nr, 0);
    // The entry found in the document has joined the two kept ones, since OK keeps the whole list
    // of the dialog.
    EXPECT_EQ(IndexEntryList().Count(), 3);
}

TEST_F(IndexEntryDlg, FromFileAddsAndRemembersTheFileClearForgetsBoth)
{
    QString text = "x";
    int32_t nr = 0;
    bool range = false;
    TIndexEntryDlg dlg(nullptr, nullptr, &text, &nr, &range);
    // Neither a stored file, a document nor a kept list is there to fill the dialog, so what
    // appears later comes from the button.
    EXPECT_EQ(dlg.LBAllEntries->count(), 0);

    Shell->Answer = EntriesFile("a\r\nb\r\n");
    dlg.BFromFile->click();
    ASSERT_EQ(Shell->Asked.size(), 1u);
    EXPECT_EQ(Shell->Asked[0].Title, "Retrieve Index entries");
    EXPECT_EQ(Shell->Asked[0].Filter, "Lectiora (*.qrx)|*.qrx|Text  (*.txt)|*.txt");
    EXPECT_EQ(Shell->Asked[0].HelpContext, 229);
    EXPECT_EQ(ListedEntries(*dlg.LBAllEntries), QStringList({"a", "b"}));
    EXPECT_EQ(Settings().ReadString(EntryTestSection, "File", QString()), Shell->Answer);

    Shell->Answer.clear();  // cancelled: nothing changes
    dlg.BFromFile->click();
    EXPECT_EQ(dlg.LBAllEntries->count(), 2);

    dlg.BClear->click();
    EXPECT_EQ(dlg.LBAllEntries->count(), 0);
    // The default passed here differs from the expected value, so the check fails if the key is
    // gone: Clear has to leave an emptied entry behind.
    EXPECT_EQ(Settings().ReadString(EntryTestSection, "File", "kept"), "");
    // OK is what carries the cleared list over to the global one.
    dlg.OKBtn->click();
    EXPECT_TRUE(IndexEntryList().IsEmpty());
}

TEST_F(IndexEntryDlg, LauncherWritesOnlyOnOk)
{
    QString text = "word";
    int32_t nr = 5;
    bool range = false;
    // The action has to be registered before the launcher runs, because the launcher does not
    // return until its dialog is closed.
    WhenOpen<TIndexEntryDlg>([](TIndexEntryDlg& dlg) {
        dlg.CBEntry->setText("other");
        dlg.CancelBtn->click();
    });
    EXPECT_FALSE(ExecuteIndexEntryDlg(nullptr, nullptr, text, nr, range));
    EXPECT_EQ(text, "word");
    EXPECT_EQ(nr, 5);

    WhenOpen<TIndexEntryDlg>([](TIndexEntryDlg& dlg) {
        dlg.CBEntry->setText("other");
        // Return in the entry box has to work like OK; this time the changed text reaches the
        // caller.
        QTest::keyClick(dlg.CBEntry, Qt::Key_Return);
    });
    EXPECT_TRUE(ExecuteIndexEntryDlg(nullptr, nullptr, text, nr, range));
    EXPECT_EQ(text, "other");
}
