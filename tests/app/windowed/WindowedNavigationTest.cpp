// The go-to dialog and the document navigator in the windowed program, on
// the sample edition opened with its windows.
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/navigation/TDocNavigation.h"
#include "dialogs/navigation/TGotoDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/search/TLocationHistory.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "support/Fakes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The sample with two chapters, its main-text window active.
class WindowedNavigation : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use FD, FText and
    // FWindow without checking them again. The main text has a window only because the sample is
    // opened with windows.
    void SetUp() override
    {
        FD = Open(QStringLiteral("Sample.qrx"), true);
        ASSERT_NE(FD, nullptr);
        FText = FD->Format->TxtFile.get();
        FWindow = dynamic_cast<TDChild*>(FText->Wnd);
        ASSERT_NE(FWindow, nullptr);
        FStart.Form().ActivateMDIChild(FWindow);
    }
    void TearDown() override
    {
        // Closed before the deferred deletions run, so that any deletion the closing queues is
        // carried out while the program still exists. Instance() is null in tests that never show
        // the navigator.
        if (TDocNavigation* navigator = TDocNavigation::Instance())
            navigator->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A copy of the sample under name, opened with or without windows.
    TDatei* Open(const QString& name, bool withWindows)
    {
        const QString copy = FStart.Context().TempFolder() + u'/' + name;
        // QFile::copy does not overwrite, so a second call with the same name in one test returns
        // null.
        if (!QFile::copy(SamplePath(), copy))
            return nullptr;
        // The copy takes over the sample's permissions; this makes it writable even where the
        // sample is read-only.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return Dateien().Get(copy, withWindows, nullptr);
    }
    // The later chapter goes in first: inserting at the start of the text would shift "Hi omnes"
    // and leave second pointing at the wrong place.
    void AddChapters()
    {
        const int32_t second = FText->Search(0, "Hi omnes");
        ASSERT_GT(second, 0);
        FText->Insert(second - 1, second, "{C\\II\\C}");
        FText->Insert(0, 1, "{C\\I\\C}");
    }
    // Runs the dialog through the menu, with act as the user's part. The action is registered
    // before the trigger, and events are processed at the end so that nothing pending outlives the
    // caller's variables that act refers to.
    void RunGoto(const std::function<void(TGotoDlg&)>& act)
    {
        WhenOpen<TGotoDlg>([act](TGotoDlg& dlg) { act(dlg); });
        QAction* item = MenuAction(FStart.Form(), "MIGoto");
        ASSERT_NE(item, nullptr);
        // The enabled state is refreshed first, because triggering a disabled action does nothing.
        FStart.Form().UpdateMenuItems();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QApplication::processEvents();
    }
    // Uses EXPECT throughout, as ASSERT can't be used in a function that returns a value.
    TDocNavigation& ShowNavigator()
    {
        QAction* item = MenuAction(FStart.Form(), "MIDocNavigator");
        EXPECT_NE(item, nullptr);
        FStart.Form().UpdateMenuItems();
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_NE(TDocNavigation::Instance(), nullptr);
        return *TDocNavigation::Instance();
    }
    // Lists direct children only. The node must be valid, since an invalid index has no model to
    // ask.
    static QStringList Children(const QModelIndex& node)
    {
        QStringList names;
        for (int i = 0; i < node.model()->rowCount(node); ++i)
            names << node.model()->index(i, 0, node).data().toString();
        return names;
    }
    // Searches the whole tree from the first root and stops at the first exact match; without one
    // the index returned is invalid. Callers look nodes up anew each time because a model reset
    // invalidates indexes held from before.
    static QModelIndex Find(TDocNavigation& nav, const QString& text)
    {
        const QModelIndexList found = nav.TV->model()->match(nav.TV->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                              Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }

    TWindowedStart FStart;
    TDatei* FD = nullptr;
    TTxtFile* FText = nullptr;
    TDChild* FWindow = nullptr;
};

}  // namespace

// Find > Go to... lists the chapters, preselects by the caret and jumps to
// the line typed, storing the place left in the location history; a line
// that is no positive integer jumps to the chapter itself.
TEST_F(WindowedNavigation, ChapterAndLineFromTheFindMenu)
{
    AddChapters();
    TNotFile& notes = *FD->Format->NotFile(1);
    auto* notesWindow = dynamic_cast<TDChild*>(notes.OpenWindow());
    ASSERT_NE(notesWindow, nullptr);
    // Opening the notes window may have taken the activation, so the main text gets it back before
    // the menu is used.
    FStart.Form().ActivateMDIChild(FWindow);
    const int32_t tagII = FText->Search(0, "{C\\II");
    const int32_t line2 = FText->FindLocation(tagII, QStringLiteral("II"), 2);
    ASSERT_GT(line2, tagII);
    // Row 1 of the list, "II", is chosen in each case. Line "2" leads to line2, while "two" and
    // "0" both fall back to tagII, the position of the chapter's tag.
    struct {
        const char* name;
        const char* line;
        int32_t want;
    } cases[] = {
        {"line 2", "2", line2},
        {"no number", "two", tagII},
        {"zero", "0", tagII},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts again in chapter I, as the jump before left the caret in chapter II.
        // That is why row 0 is preselected and why start is the place the history must hold.
        const int32_t start = FText->Search(0, "Gallia");
        FWindow->SetCaretMark(start, -1);
        // The notes caret is put back too, so that its move is proved anew in every pass.
        notesWindow->SetCaretMark(notes.Search(0, "Gallia"), -1);
        QStringList listed;
        int preselected = -1;
        RunGoto([&](TGotoDlg& dlg) {
            dlg.SetActivePage(TGotoDlg::Chapters);
            for (int i = 0; i < dlg.LBChapters->count(); ++i)
                listed << dlg.LBChapters->item(i)->text();
            preselected = dlg.LBChapters->currentRow();
            dlg.LBChapters->setCurrentRow(1);
            dlg.EChapterLine->setText(QString::fromLatin1(c.line));
            dlg.OKBtn->click();
        });
        EXPECT_EQ(listed, QStringList({"I", "II"}));
        EXPECT_EQ(preselected, 0);
        EXPECT_EQ(FWindow->GetPosCaret(), c.want);
        EXPECT_LT(FWindow->GetPosMark(), 0);
        // ActSynchron1 is compared as a word number, not as a text position.
        EXPECT_EQ(FD->ActSynchron1, FText->Pos2Wort(c.want));
        EXPECT_GT(notesWindow->GetPosCaret(), notes.Search(0, "Belgae"))
            << "the notes follow to the place of the target word, after their last entry";
        // Fatal, because back() must not be called on an empty list.
        ASSERT_FALSE(LocationHistory().L.empty());
        EXPECT_EQ(LocationHistory().L.back().F, FText);
        EXPECT_EQ(LocationHistory().L.back().N, start);
    }
}

// The page used is kept in the format (the document becomes changed), and
// the dialog opens on it again; a page beyond the document beeps and keeps
// the dialog open; Cancel answers -1.
TEST_F(WindowedNavigation, PageSearchAndTheRememberedPage)
{
    auto recording = std::make_unique<TRecordingInteraction>();
    // The context takes ownership in the next line; this reference keeps the beep counter
    // readable.
    TRecordingInteraction& ui = *recording;
    TAppContext::Current().SetUI(std::move(recording));
    // Start from the other page and a clean document, so that the Pages mode and the dirty flag
    // checked below can only come from this run.
    FD->Format->NavigationMode = TGotoDlg::Chapters;
    FD->IsDirty = false;
    int32_t result = FWindow->GetPosCaret();
    int beeps = 0;
    WhenOpen<TGotoDlg>([&](TGotoDlg& dlg) {
        dlg.SetActivePage(TGotoDlg::Pages);
        dlg.EPage->setText(QStringLiteral("999"));
        dlg.OKBtn->click();
        // Copied between the two clicks, so that it counts only the beep for page 999 and not
        // anything the accepted click might add.
        beeps = ui.FBeeps;
        EXPECT_TRUE(dlg.isVisible());
        dlg.EPage->setText(QStringLiteral("1"));
        dlg.OKBtn->click();
    });
    EXPECT_EQ(ExecuteGotoDlg(FWindow, *FD, result), QDialog::Accepted);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(FD->Format->NavigationMode, TGotoDlg::Pages);
    EXPECT_TRUE(FD->IsDirty);

    int32_t opened = -2;
    WhenOpen<TGotoDlg>([&](TGotoDlg& dlg) {
        opened = dlg.ActivePage();
        dlg.CancelBtn->click();
    });
    // Reset to a real position, so that the -1 below must come from Cancel.
    result = FWindow->GetPosCaret();
    EXPECT_EQ(ExecuteGotoDlg(FWindow, *FD, result), QDialog::Rejected);
    EXPECT_EQ(opened, TGotoDlg::Pages);
    EXPECT_EQ(result, -1);
}

// Tools > Document navigator: the open document with its parts, the open
// one bold; a double click opens a part's window, a click activates it,
// and an activated window selects its node.
TEST_F(WindowedNavigation, NavigatorOpensAndActivatesPartWindows)
{
    TDocNavigation& nav = ShowNavigator();
    ASSERT_EQ(nav.TV->model()->rowCount(), 1);
    const QModelIndex root = nav.TV->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), FD->Caption());
    QStringList parts;
    for (int32_t i = 0; i < FD->Format->DCFileCount(); ++i)
        parts << FD->Format->DCFile(i)->Caption();
    EXPECT_EQ(Children(root), parts);

    TNotFile* notes = FD->Format->NotFile(1);
    ASSERT_NE(notes, nullptr);
    // The notes must start without a window, or the double click would have nothing to open.
    ASSERT_EQ(notes->Wnd, nullptr);
    EXPECT_TRUE(TDocNavigation::DrawnBold(Find(nav, FText->Caption())));
    EXPECT_FALSE(TDocNavigation::DrawnBold(Find(nav, notes->Caption())));

    nav.NodeDoubleClicked(Find(nav, notes->Caption()));
    ASSERT_NE(notes->Wnd, nullptr);
    EXPECT_TRUE(TDocNavigation::DrawnBold(Find(nav, notes->Caption()))) << "found again after the rebuild";
    EXPECT_EQ(nav.SelectedDCFile(), notes) << "the new window's part stays selected through the rebuild";

    nav.NodeClicked(Find(nav, FText->Caption()));
    EXPECT_EQ(FStart.Form().ActiveMDIChild(), FWindow);
    EXPECT_EQ(nav.SelectedDCFile(), FText) << "the activated window selects its part";
    FStart.Form().ActivateMDIChild(dynamic_cast<QWidget*>(notes->Wnd));
    EXPECT_EQ(nav.SelectedDCFile(), notes);

    // The notes window is active here, so hovering over the main text would show a change if the
    // switch were ignored.
    nav.BActivateOnHover->setChecked(false);
    nav.NodeHovered(Find(nav, FText->Caption()));
    EXPECT_EQ(FStart.Form().ActiveMDIChild(), dynamic_cast<QWidget*>(notes->Wnd)) << "hovering is switched off";
    nav.BActivateOnHover->setChecked(true);
    nav.NodeHovered(Find(nav, FD->Caption()));
    EXPECT_EQ(FStart.Form().ActiveMDIChild(), FWindow) << "a document node stands for its main text";
}

// Three windows opened between BeginUpdate and EndUpdate rebuild the tree
// once; a document loaded without windows is not listed; a document with
// two associated documents shows "Main" and both under its root.
TEST_F(WindowedNavigation, NavigatorTree)
{
    TDocNavigation& nav = ShowNavigator();
    int rebuilds = 0;
    QObject::connect(nav.TV->model(), &QAbstractItemModel::modelReset, [&] { ++rebuilds; });
    nav.BeginUpdate();
    FD->Format->HdlFile()->OpenWindow();
    FD->Format->AppFile(1)->OpenWindow();
    FD->Format->NotFile(1)->OpenWindow();
    // Gives a rebuild that was merely queued the chance to run, so that zero really means none
    // took place.
    QApplication::processEvents();
    EXPECT_EQ(rebuilds, 0);
    nav.EndUpdate();
    // Checked without processing events: EndUpdate itself must do the one rebuild for all three
    // windows.
    EXPECT_EQ(rebuilds, 1);

    TDatei* second = Open(QStringLiteral("Second.qrx"), false);
    TDatei* third = Open(QStringLiteral("Third.qrx"), false);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(nav.TV->model()->rowCount(), 1) << "documents without windows are not listed";

    FD->Format->CombinationFiles = {second->PathName(), third->PathName()};
    // The list was assigned directly to the format, so the tree is told to update. The root index
    // is fetched only afterwards, as a rebuild makes older ones invalid.
    nav.MyUpdate();
    const QModelIndex root = nav.TV->model()->index(0, 0);
    EXPECT_EQ(Children(root), QStringList({"Main", second->Caption(), third->Caption()}));
    // Row 0, "Main", holds the parts of FD itself; row 2 is the third document with its own parts,
    // although it was loaded without windows.
    EXPECT_EQ(Children(nav.TV->model()->index(0, 0, root)).size(), FD->Format->DCFileCount());
    EXPECT_EQ(Children(nav.TV->model()->index(2, 0, root)).size(), third->Format->DCFileCount());
}
