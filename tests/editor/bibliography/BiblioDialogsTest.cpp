/*
 * Drives the bibliography dialogs through their own widgets and checks what reaches the library,
 * the field in the text and the settings. TBiblioFieldScene supplies the document and the library
 * B, while fakes for the shell, the clock and the message boxes stand in for the user's
 * surroundings. Dialogs are mostly built directly and their buttons clicked; where the code under
 * test runs a dialog modally, WhenModal is given its steps beforehand, since the call returns only
 * after the dialog has closed. A theme throughout is that edits stay in the dialog until OK
 * accepts them.
 */
#include "tests/editor/bibliography/BiblioFieldTestSupport.h"

#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/bibliography/TBiblAuthDlg.h"
#include "dialogs/bibliography/TBiblioDlg.h"
#include "dialogs/bibliography/TBiblioListDlg.h"
#include "dialogs/bibliography/TBiblioRefDlg.h"
#include "dialogs/bibliography/TBiblioSelectDlg.h"
#include "dialogs/bibliography/TWindowedBiblioDialogs.h"
#include "document/format/TDateiFormat.h"
#include "editor/TEditorShell.h"
#include "editor/bibliography/TBiblioList.h"
#include "editor/bibliography/TBiblioReference.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSource.h"
#include "tests/editor/WidgetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The editor's shell with the open dialog answered from a queue.
class TAnsweringOpenShell : public TEditorShell {
public:
    // Records the request and takes the next queued answer. With an empty queue it returns an
    // empty string, that is, no file.
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        Requests.push_back(R);
        return Answers.isEmpty() ? QString() : Answers.takeFirst();
    }
    std::vector<TOpenDialogRequest> Requests;
    QStringList Answers;
};

// Installs the answering shell and hands its ownership to SetDateiShell. The reference is taken
// before the move and is good as long as that shell stays installed.
TAnsweringOpenShell& BiblioDialogsAnswerOpen()
{
    auto shell = std::make_unique<TAnsweringOpenShell>();
    TAnsweringOpenShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

// A clock that moves a second at every reading.
class TBiblioRacingClock : public TClock {
public:
    // The first reading gives 1000, the next 2000 and so on, so time passes by the number of
    // readings and not by real time.
    uint32_t GetTickCount() override { return FTicks += 1000; }
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); }
    uint32_t FTicks = 0;
};

QStringList BiblioDialogsTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

}  // namespace

TEST(TBiblioDlg, StyleTitle)
{
    // Hyphens become blanks and a folder before the slash is dropped. Words get a capital, but
    // single letters after the first word stay small, as in "A b c", and so does "x1". Capitals
    // already inside a word are kept.
    struct {
        const char* name;
        const char* want;
    } cases[] = {
        {"chicago-author-date", "Chicago Author Date"},
        {"harvard-cite-them-right", "Harvard Cite Them Right"},
        {"apa", "Apa"},
        {"the-lancet", "The Lancet"},
        {"a-b-c", "A b c"},
        {"dependent/nature-genetics", "Nature Genetics"},
        {"de-ÄBC x1-2", "De ÄBC x1 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TBiblioDlg::StyleTitle(QString::fromUtf8(c.name)), QString::fromUtf8(c.want));
    }
}

TEST(TBiblioDlg, OkNeedsANameAndAStyle)
{
    TBiblioFieldScene s("Gallia\r\n");
    auto& ui = s.t.fx.Context().UI();
    // The library holds the style's file name, while the box shows the title made from it.
    s.B->SetStyleName(QStringLiteral("chicago-author-date"));
    TBiblioDlg dlg(nullptr, *s.B);
    EXPECT_EQ(dlg.CBStyle->currentText(), QStringLiteral("Chicago Author Date"));
    EXPECT_EQ(dlg.EName->text(), QStringLiteral("Main"));
    dlg.EName->clear();
    dlg.OKBtnClick();
    EXPECT_EQ(ui.FBeeps, 1);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.EName->setText(QStringLiteral("Renamed"));
    // The box is editable and keeps a text of its own, so both the index and the text are cleared
    // to leave it without a style.
    dlg.CBStyle->setCurrentIndex(-1);
    dlg.CBStyle->setEditText(QString());
    dlg.OKBtnClick();
    EXPECT_EQ(ui.FBeeps, 2);
    // The new name was valid, yet the missing style keeps it from being written: OK checks both
    // before it changes the library.
    EXPECT_EQ(s.B->Name(), QStringLiteral("Main"));

    // Entry 0 is "apa"; the library gets that name and not the title "Apa".
    dlg.CBStyle->setCurrentIndex(0);
    dlg.RBStructured->setChecked(true);
    dlg.CBLang->setCurrentIndex(2);
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(s.B->Name(), QStringLiteral("Renamed"));
    EXPECT_EQ(s.B->StyleName(), QStringLiteral("apa"));
    EXPECT_FALSE(s.B->XMLAsText());
    EXPECT_NE(s.B->Lang(), TBiblio::LangUndefined);
    EXPECT_EQ(s.B->GetParaVorlID(0), -1);
}

TEST(TBiblioDlg, StyleFromAFile)
{
    TBiblioFieldScene s("Gallia\r\n");
    TAnsweringOpenShell& shell = BiblioDialogsAnswerOpen();
    const QString file = s.t.fx.Context().TempFolder() + QStringLiteral("/my-house.csl");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<style>house</style>");
    out.close();

    // The answer has to be queued before the click, because the dialog asks for the file during
    // it.
    shell.Answers << file;
    {
        TBiblioDlg dlg(nullptr, *s.B);
        dlg.BOpen->click();
        ASSERT_EQ(shell.Requests.size(), 1u);
        EXPECT_EQ(shell.Requests[0].DefaultExt, QStringLiteral("csl"));
        EXPECT_EQ(shell.Requests[0].Filter, QStringLiteral("Citation Styles (*.csl)|*.csl"));
        EXPECT_EQ(shell.Requests[0].Title, QStringLiteral("Select Citation Style"));
        // A style from a file shows its bare file name, without the capitals a listed style would
        // get.
        EXPECT_EQ(dlg.CBStyle->currentText(), QStringLiteral("my-house"));
        dlg.OKBtnClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // The library keeps the text of the file and not just its path.
    EXPECT_EQ(s.B->Style(), QStringLiteral("<style>house</style>"));
    EXPECT_EQ(s.B->StyleName(), QStringLiteral("my-house"));

    {
        // Opened again, the file's style shows by name and stays.
        TBiblioDlg dlg(nullptr, *s.B);
        EXPECT_EQ(dlg.CBStyle->currentText(), QStringLiteral("my-house"));
        // Still the one request from before: neither opening the dialog again nor showing the
        // file's style asks for a file.
        EXPECT_EQ(shell.Requests.size(), 1u);
        dlg.OKBtnClick();
    }
    EXPECT_EQ(s.B->Style(), QStringLiteral("<style>house</style>"));
    EXPECT_EQ(s.B->StylePath(), file);

    {
        // A listed style chosen afterwards drops the file's text.
        TBiblioDlg dlg(nullptr, *s.B);
        dlg.CBStyle->setCurrentIndex(1);
        // setCurrentIndex does not send activated, which Qt keeps for choices made by the user, so
        // the test sends it itself.
        emit dlg.CBStyle->activated(1);
        dlg.OKBtnClick();
    }
    EXPECT_EQ(s.B->Style(), QString());
    // The path has to go together with the text, or the library would still point to the file
    // whose style was dropped.
    EXPECT_EQ(s.B->StylePath(), QString());
    EXPECT_EQ(s.B->StyleName(), QStringLiteral("chicago-author-date"));
}

TEST(TBiblioDlg, LibraryFileStartsWhereTheLastOneWasChosen)
{
    TBiblioFieldScene s("Gallia\r\n");
    TAnsweringOpenShell& shell = BiblioDialogsAnswerOpen();
    s.B->SetSourceType(3);
    s.B->SetSourcePath(QString());
    // The last library file is remembered under a key that belongs to the source type; this is the
    // one used for entry 0 of the box.
    Settings().WriteString(QStringLiteral("Biblio"), QStringLiteral("Library5"), QStringLiteral("/srv/libraries/old.bib"));
    const QString chosen = s.t.fx.Context().TempFolder() + QStringLiteral("/new.json");
    shell.Answers << chosen;
    TBiblioDlg dlg(nullptr, *s.B);
    EXPECT_EQ(dlg.ESrcPath->text(), QString());
    dlg.CBSrcType->setCurrentIndex(0);
    // Choosing a file-based source while no path is set asks for the file at once, without a click
    // on the button.
    emit dlg.CBSrcType->activated(0);
    ASSERT_EQ(shell.Requests.size(), 1u);
    // The request starts in the folder of the remembered file; the name "old.bib" is cut off and
    // the slash stays.
    EXPECT_EQ(shell.Requests[0].FileName, QStringLiteral("/srv/libraries/"));
    EXPECT_EQ(shell.Requests[0].Title, QStringLiteral("Select Library File"));
    EXPECT_EQ(dlg.ESrcPath->text(), chosen);
    // The new choice is remembered straight away, before OK and independent of it.
    EXPECT_EQ(Settings().ReadString(QStringLiteral("Biblio"), QStringLiteral("Library5"), QString()), chosen);
    // An online library has no path; "..." only beeps.
    dlg.CBSrcType->setCurrentIndex(1);
    emit dlg.CBSrcType->activated(1);
    EXPECT_EQ(dlg.ESrcPath->text(), QString());
    dlg.BSrcPath->click();
    EXPECT_EQ(s.t.fx.Context().UI().FBeeps, 1);
    dlg.OKBtnClick();
    // Entry 1 of the box goes with source type 3, so the position in the box must not be taken for
    // the type number.
    EXPECT_EQ(s.B->SourceType(), 3);
}

TEST(TBiblioDlg, EditIsOneUndoStep)
{
    TBiblioFieldScene s("Gallia\r\n");
    // Edit reaches the real dialog through the installed TBiblioDialogs, so this comes before the
    // call.
    TBiblioDialogs::Install(std::make_unique<TWindowedBiblioDialogs>());
    s.t.D->SetUndo(1100, false);
    // Queued ahead of Edit, which does not return until the dialog is closed.
    WhenModal([](QWidget* modal) {
        auto* dlg = dynamic_cast<TBiblioDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->EName->setText(QStringLiteral("Sources"));
        dlg->OKBtnClick();
    });
    EXPECT_TRUE(s.B->Edit());
    EXPECT_EQ(s.B->Name(), QStringLiteral("Sources"));
    // The newest undo step is the edit's own 1170 and no longer the 1100 set above, so undoing the
    // edit leaves earlier work alone.
    EXPECT_EQ(s.t.D->GetUndoID(0), 1170);
}

TEST(TBiblAuthDlg, OkBecomesTheDefaultOnceACodeIsTyped)
{
    TBiblioFieldScene s("Gallia\r\n");
    QString code = QStringLiteral("old");
    // The dialog works on the caller's string: code changes when OK is clicked, not while typing.
    TBiblAuthDlg dlg(nullptr, code, QStringLiteral("https://example.org/grant"));
    dlg.show();
    EXPECT_TRUE(dlg.BOpenURL->isDefault());
    EXPECT_FALSE(dlg.BOK->isDefault());
    QTest::keyClicks(dlg.ECode, QStringLiteral("4711"));
    EXPECT_TRUE(dlg.BOK->isDefault());
    EXPECT_FALSE(dlg.BOpenURL->isDefault());
    // Makes the shell fail to open the address. The attempt is still recorded, and the user gets a
    // message box.
    s.t.fx.Context().Shell().FSucceeds = false;
    dlg.BOpenURL->click();
    EXPECT_EQ(s.t.fx.Context().Shell().FOpened, QStringList({"https://example.org/grant"}));
    ASSERT_EQ(s.t.fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(s.t.fx.Context().UI().FBoxes[0].caption, QStringLiteral("Browser not available"));
    // "4711" has been typed by now, but the caller's string still holds the old code.
    EXPECT_EQ(code, QStringLiteral("old"));
    dlg.BOK->click();
    EXPECT_EQ(code, QStringLiteral("4711"));
}

TEST(TBiblioRefDlg, NewCitationStartsWithTheSearch)
{
    TBiblioFieldScene s("Gallia\r\n");
    TBiblioReference field(s.t.F(), -1);
    // Starts as false, so the test also fails if the dialog never appears.
    bool shown = false;
    WhenModal([&shown](QWidget* modal) {
        auto* dlg = dynamic_cast<TBiblioRefDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        // All conditions are read before HideSearch, which would change them. The ten rows are the
        // whole source, listed while nothing has been typed.
        shown = !dlg->EPopup->isHidden() && dlg->SearchShown() && dlg->LBPopup->count() == 10;
        dlg->HideSearch();
        // OK without an item counts as cancelling, which is why Execute returns false.
        dlg->OKBtn->click();
    });
    EXPECT_FALSE(TBiblioRefDlg::Execute(field, *s.B));
    EXPECT_TRUE(shown);
}

TEST(TBiblioRefDlg, SearchListsUsedItemsFirst)
{
    TBiblioFieldScene s("Gallia\r\n");
    // Both items are in use in the library, but only doe2005 is in the field, so smith1999 can be
    // found in two places.
    s.B->UseItem(QStringLiteral("smith1999"));
    s.B->UseItem(QStringLiteral("doe2005"));
    TBiblioReference field(s.t.F(), -1);
    field.AddItem(QStringLiteral("doe2005"));
    TBiblioRefDlg dlg(nullptr, field, *s.B);
    dlg.show();
    dlg.ShowSearch();
    // The two words must both match but need not stand side by side. smith1999 comes up twice, as
    // the used item and as the source's own.
    QTest::keyClicks(dlg.EPopup, QStringLiteral("smith 1999"));
    const QStringList results = BiblioDialogsTexts(*dlg.LBPopup);
    ASSERT_EQ(results.size(), 2) << results.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg.LBPopup->item(0)->data(Qt::UserRole).toInt(), -2);  // the used item
    EXPECT_GE(dlg.LBPopup->item(1)->data(Qt::UserRole).toInt(), 0);   // the source's
    for (const QString& r : results)
        EXPECT_TRUE(r.toUpper().contains(QStringLiteral("SMITH")) && r.contains(QStringLiteral("1999")));

    // Enter in the edit takes the highlighted result and refills the list.
    dlg.LBPopup->setCurrentRow(0);
    QTest::keyClick(dlg.EPopup, Qt::Key_Return);
    EXPECT_FALSE(dlg.SearchShown());
    // The chosen item goes to the end of the working copy, behind doe2005, and becomes the current
    // row.
    EXPECT_EQ(dlg.WorkingCopy().ItemKeys(), QStringList({"doe2005", "smith1999"}));
    EXPECT_EQ(dlg.LBItems->count(), 2);
    EXPECT_EQ(dlg.LBItems->currentRow(), 1);
    EXPECT_EQ(field.GetCount(), 1);  // the field changes only on OK
}

TEST(TBiblioRefDlg, SourceListingStopsAfterThreeSeconds)
{
    TBiblioFieldScene s("Gallia\r\n");
    TBiblioReference field(s.t.F(), -1);
    field.AddItem(QStringLiteral("doe2005"));
    TBiblioRefDlg dlg(nullptr, field, *s.B);
    // The source is used once under the normal clock, so that clock readings made by a first
    // access do not eat into the three seconds measured below.
    s.B->Src().GetItemCount();
    // With the start read at 1000, the items are read at 2000, 3000 and 4000, which is up to 3 s
    // later; a fourth at 5000 would be past the limit.
    s.t.fx.Context().Context().SetClock(std::make_unique<TBiblioRacingClock>());
    dlg.EPopup->setText(QStringLiteral(" "));
    dlg.Search();
    // No word and no used item: every source item would show. The start is
    // read, then every item costs a second: three pass the limit's check.
    EXPECT_EQ(dlg.LBPopup->count(), 3);
    s.t.fx.Context().Context().SetClock(std::make_unique<TFakeClock>());
}

TEST(TBiblioRefDlg, ItemsAndTheirSettings)
{
    TBiblioFieldScene s("Gallia\r\n");
    // Starts switched off so that the click on BQuickInsert has something to switch on.
    Preferences().BiblioQuickReferences = false;
    TBiblioReference field(s.t.F(), -1);
    for (const char* key : {"doe2005", "smith1999", "kim2012"})
        field.AddItem(QString::fromLatin1(key));
    TBiblioRefDlg dlg(nullptr, field, *s.B);
    // Row 1 is smith1999; the settings that follow belong to this item and have to travel with it.
    dlg.LBItems->setCurrentRow(1);
    dlg.EPrefix->setText(QStringLiteral("cf."));
    dlg.ELoc->setText(QStringLiteral("7"));
    dlg.CBLocType->setCurrentIndex(1);
    dlg.RBSuppress->click();
    // One step down gives doe, kim, smith; two steps up give smith, doe, kim. The selection
    // follows the item each time.
    dlg.BDown->click();
    EXPECT_EQ(dlg.LBItems->currentRow(), 2);
    dlg.BUp->click();
    dlg.BUp->click();
    EXPECT_EQ(dlg.LBItems->currentRow(), 0);
    EXPECT_EQ(dlg.EPrefix->text(), QStringLiteral("cf."));
    EXPECT_TRUE(dlg.RBSuppress->isChecked());
    // Replaces the suppress choice made before the move: the two buttons exclude each other, so
    // the item ends with authorOnly alone.
    dlg.RBOnly->click();
    dlg.BQuickInsert->click();
    dlg.BUnsorted->click();
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(field.Keys(), QStringList({"smith1999", "doe2005", "kim2012"}));
    const TBiblioReferenceItem& moved = *field.Item(0);
    EXPECT_EQ(moved.Loc, QStringLiteral("7"));
    EXPECT_EQ(moved.LocType, 1);
    EXPECT_FALSE(moved.suppressAuthor);
    EXPECT_TRUE(moved.authorOnly);
    EXPECT_TRUE(field.Properties.unsorted);
    EXPECT_TRUE(Preferences().BiblioQuickReferences);
    // The preference is also written to the settings, not just changed in memory.
    EXPECT_TRUE(Settings().ReadBool(QStringLiteral("Preferences"), QStringLiteral("BiblioQuickReferences"), false));
    // Preferences are shared beyond this dialog, so the value is put back for the tests that
    // follow.
    Preferences().BiblioQuickReferences = false;
}

TEST(TBiblioRefDlg, DeletingTheLastItemCancels)
{
    TBiblioFieldScene s("Gallia\r\n");
    TBiblioReference field(s.t.F(), -1);
    field.AddItem(QStringLiteral("doe2005"));
    TBiblioRefDlg dlg(nullptr, field, *s.B);
    dlg.show();
    dlg.LBItems->setCurrentRow(0);
    QTest::keyClick(dlg.LBItems, Qt::Key_Delete);
    EXPECT_EQ(dlg.LBItems->count(), 0);
    // OK on an emptied list rejects instead of writing an empty citation, so the field keeps its
    // item.
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(field.GetCount(), 1);
}

TEST(TBiblioListDlg, MassSelectionOnlyAddsKeys)
{
    TBiblioFieldScene s("Gallia\r\n");
    TBiblioList field(s.t.F(), -1);
    field.AddItem(QStringLiteral("doe2005"));
    TBiblioListDlg dlg(nullptr, field, *s.B);
    bool listed = false;
    // Prepared before the click on BMassSelect, which opens the selection dialog modally.
    WhenModal([&listed](QWidget* modal) {
        auto* select = dynamic_cast<TBiblioSelectDlg*>(modal);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->windowTitle(), QStringLiteral("Select Bibliography Items"));
        listed = select->LBBib->count() == 10;
        int checked = 0;
        for (int i = 0; i < select->LBBib->count(); ++i)
            checked += select->LBBib->item(i)->checkState() == Qt::Checked;
        // The one item checked at the start is doe2005, the one already in the field.
        EXPECT_EQ(checked, 1);
        // Clears the check of doe2005 too. It must still be in the field at the end, since
        // unchecking does not remove keys.
        select->CheckAll(false);
        // Rows are matched by the key in their user data, and the double click checks the row for
        // kim2012.
        for (int i = 0; i < select->LBBib->count(); ++i)
            if (select->LBBib->item(i)->data(Qt::UserRole).toString() == QLatin1String("kim2012"))
                emit select->LBBib->itemDoubleClicked(select->LBBib->item(i));
        select->OKBtnClick();
    });
    dlg.BMassSelect->click();
    EXPECT_TRUE(listed);
    // The list dialog closes as accepted without its own OK being clicked: accepting the selection
    // is enough.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(field.Keys(), QStringList({"doe2005", "kim2012"}));
}
