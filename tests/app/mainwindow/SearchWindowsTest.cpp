#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/search/TFindDlg.h"
#include "editor/search/TFindMssWnd.h"
#include "editor/search/TFrmRegExGroups.h"
#include "editor/search/TReplaceDlg.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program as it starts, on a copy of the sample edition.
class SearchWindows : public ::testing::Test {
protected:
    SearchWindows() : Form(Start.Form())
    {
        auto ui = std::make_unique<TRecordingInteraction>();
        UI = ui.get();
        TAppContext::Current().SetUI(std::move(ui));
        const QString copy = Start.Context().TempFolder() + QStringLiteral("/Sample.qrx");
        QFile::copy(SamplePath(), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        D = Dateien().Get(copy, true, nullptr);
        Text = D != nullptr ? dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd) : nullptr;
        if (Text != nullptr) {
            Form.ActivateMDIChild(Text);
            Text->SetCaretMark(Text->PosFirst(), -1);
        }
        FindReplData().Undefine();
    }
    ~SearchWindows() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &Form && top->isVisible())
                top->close();
        CommandTargetForm() = nullptr;
        QApplication::processEvents();
    }

    void Trigger(const char* item) { TriggerMenuItem(Form, item); }
    QByteArray MainText() { return D->Format->TxtFile->GetAnsiString(0, D->Format->TxtFile->PosLast()); }
    bool Remembered(QWidget* window) const
    {
        for (const QPointer<QWidget>& w : Form.ToolWindows)
            if (w == window)
                return true;
        return false;
    }

    TWindowedStart Start;
    TMainForm& Form;
    TRecordingInteraction* UI = nullptr;
    TDatei* D = nullptr;
    TDChild* Text = nullptr;
};

}  // namespace

// Find > Replace... opens the replace window; a regular-expression search
// with two groups shows the groups window, whose "Insert plain lowercase
// text" puts "${2:l}" into the replacement, and Replace All replaces in
// the main text.
TEST_F(SearchWindows, ReplaceWithAGroupFromTheGroupsWindow)
{
    ASSERT_NE(Text, nullptr);
    Trigger("MFindReplace");
    auto* replace = qobject_cast<TReplaceDlg*>(FindReplaceWnd().data());
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(Form.FindReplaceWnd.data(), static_cast<QWidget*>(replace));
    EXPECT_EQ(MenuAction(Form, "MFindReplace")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));

    replace->BRegEx->click();
    replace->EFindWhat->setText(QStringLiteral("(omn)(IS)"));
    replace->BFindNext->click();
    QApplication::processEvents();
    TFrmRegExGroups* groups = FrmRegExGroups();
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(groups->isVisible());
    EXPECT_TRUE(Remembered(groups));
    ASSERT_EQ(groups->DGGroups->rowCount(), 3);
    EXPECT_EQ(groups->DGGroups->item(2, 2)->text(), QStringLiteral("is"));
    EXPECT_EQ(Text->GetSelectedText(), QStringLiteral("omnis"));

    CommandTargetForm() = replace;  // as its activation makes it
    groups->DGGroups->setCurrentCell(2, 2);
    groups->InsertActions[4]->trigger();
    EXPECT_EQ(replace->EReplaceWith->text(), QStringLiteral("${2:l}"));

    // The tool windows step aside for a print preview and come back.
    Form.ShowToolWindows(false);
    EXPECT_FALSE(groups->isVisible());
    Form.ShowToolWindows(true);
    EXPECT_TRUE(groups->isVisible());

    QPointer<TFrmRegExGroups> shown = groups;
    Text->SetCaretMark(Text->PosFirst(), -1);
    UI->FAnswers = {1};
    replace->BReplaceAll->click();
    QApplication::processEvents();
    EXPECT_TRUE(MainText().contains("Gallia est is divisa")) << MainText().left(80).constData();
    // The last search of Replace All found nothing: the groups went with it.
    EXPECT_TRUE(shown.isNull());

    // Find... closes the replace window and opens the find window.
    Trigger("MFindFind");
    EXPECT_NE(qobject_cast<TFindDlg*>(FindReplaceWnd().data()), nullptr);
}

// Find > Find manuscripts... in an apparatus window opens the witness
// search, and its Find Next searches in that window.
TEST_F(SearchWindows, FindManuscriptsOpensTheWitnessSearch)
{
    ASSERT_NE(Text, nullptr);
    TDCFile* apparatus = D->Format->AppFile(1);
    ASSERT_NE(apparatus, nullptr);
    apparatus->OpenWindow();
    auto* window = dynamic_cast<TDChild*>(apparatus->Wnd);
    ASSERT_NE(window, nullptr);
    Form.ActivateMDIChild(window);
    window->SetCaretMark(window->PosFirst(), -1);
    Trigger("FindFindMss");
    TFindMssWnd* mss = FindMssWnd();
    ASSERT_NE(mss, nullptr);
    EXPECT_TRUE(mss->isVisible());
    EXPECT_TRUE(Remembered(mss));
    EXPECT_EQ(MenuAction(Form, "FindFindMss")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    Trigger("FindFindMss");
    EXPECT_EQ(FindMssWnd(), mss);

    mss->FindMss->setPlainText(QStringLiteral("2 2"));
    mss->BFindNext->click();
    QApplication::processEvents();
    EXPECT_EQ(mss->FindMss->toPlainText(), QStringLiteral("2"));
    // The sample's apparatus names no witness: the search says so.
    ASSERT_FALSE(UI->FBoxes.empty());
    EXPECT_EQ(UI->FBoxes.back().text, QStringLiteral("The specified mss constellation could not be found."));
}
