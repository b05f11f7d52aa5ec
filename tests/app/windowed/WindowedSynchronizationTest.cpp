#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "dialogs/application/TLocationDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The sample opened with its windows by the program's own set-up, its
// main-text window active.
class WindowedSynchronization : public testing::Test {
protected:
    void SetUp() override
    {
        const QString copy = FStart.Context().TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        TDatei* D = Dateien().Get(copy, true, nullptr);
        ASSERT_NE(D, nullptr);
        FText = D->Format->TxtFile.get();
        FWindow = dynamic_cast<TDChild*>(FText->Wnd);
        ASSERT_NE(FWindow, nullptr);
        FStart.Form().ActivateMDIChild(FWindow);
    }
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TWindowedStart FStart;
    TTxtFile* FText = nullptr;
    TDChild* FWindow = nullptr;
};

}  // namespace

// A caret move synchronised the window it happened in as well, since the
// document did not know the window by the address it was given: with the
// part windows following the synchronisation, every move marked the word.
TEST_F(WindowedSynchronization, CaretMoveLeavesItsOwnWindowUnmarked)
{
    FStart.Form().SetSyncWindowsAlways(true);
    const int32_t omnes = FText->Search(0, "omnes");
    ASSERT_GT(omnes, 0);
    FWindow->SetCaretMark(omnes, -1);
    EXPECT_EQ(FWindow->GetPosCaret(), omnes);
    EXPECT_LT(FWindow->GetPosMark(), 0);
}

// Find > Go to location... in the sample's main-text window asks the
// program's location dialog and moves the caret to the chapter's line.
TEST_F(WindowedSynchronization, GotoLocationMovesTheMainTextCaret)
{
    TTxtFile& T = *FText;
    // The sample holds no chapter: its second sentence begins one.
    const int32_t second = T.Search(0, "Hi omnes");
    ASSERT_GT(second, 0);
    T.Insert(second - 1, second, "{C\\II\\C}");
    const QString caption = QStringLiteral("II");
    const int32_t line = 1;
    const int32_t expected = T.FindLocation(1, caption, line);
    ASSERT_GE(expected, second);
    FWindow->SetCaretMark(FWindow->PosFirst(), -1);
    ASSERT_NE(T.Pos2Wort(FWindow->GetPosCaret()), T.Pos2Wort(expected));

    bool shown = false;
    WhenOpen<TLocationDlg>([&](TLocationDlg& dlg) {
        shown = true;
        dlg.ECap->setText(caption);
        dlg.EZeilenNr->setText(QString::number(line));
        dlg.OKBtn->click();
    });
    QAction* item = MenuAction(FStart.Form(), "FindGotoLocation");
    ASSERT_NE(item, nullptr);
    FStart.Form().UpdateMenuItems();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(T.Pos2Wort(FWindow->GetPosCaret()), T.Pos2Wort(expected));
}
