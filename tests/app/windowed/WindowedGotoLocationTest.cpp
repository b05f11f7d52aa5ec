/*
 * Compares two ways to the same place: T.FindLocation called directly gives the expected position,
 * then the dialog gets the same caption and line through the menu, and the caret must end on the
 * same word. The chapter has to be inserted before the expected position is computed, and the
 * caret is set elsewhere before the dialog runs.
 */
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

// Find > Go to location... in the sample's main-text window asks the
// program's location dialog and moves the caret to the chapter's line.
TEST(WindowedGotoLocation, ChapterAndLineOfTheSampleMoveTheMainTextCaret)
{
    TWindowedStart start;
    const QString copy = start.Context().TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(copy, true, nullptr);
    ASSERT_NE(D, nullptr);
    TTxtFile& T = *D->Format->TxtFile;
    auto* W = dynamic_cast<TDChild*>(T.Wnd);
    ASSERT_NE(W, nullptr);
    start.Form().ActivateMDIChild(W);

    // The sample holds no chapter: its second sentence begins one.
    const int32_t second = T.Search(0, "Hi omnes");
    ASSERT_GT(second, 0);
    // The text inserted is {C\II\C}, with the caption II between the tag's ends. The check above
    // keeps second - 1 from going below zero.
    T.Insert(second - 1, second, "{C\\II\\C}");
    const QString caption = QStringLiteral("II");
    const int32_t line = 1;
    const int32_t expected = T.FindLocation(1, caption, line);
    ASSERT_GE(expected, second);
    W->SetCaretMark(W->PosFirst(), -1);
    // Without this the final check could pass although the caret never moved.
    ASSERT_NE(T.Pos2Wort(W->GetPosCaret()), T.Pos2Wort(expected));

    bool shown = false;
    // Registered before the trigger, so that it is in place when the dialog opens; shown stays
    // false if none does.
    WhenOpen<TLocationDlg>([&](TLocationDlg& dlg) {
        shown = true;
        dlg.ECap->setText(caption);
        dlg.EZeilenNr->setText(QString::number(line));
        dlg.OKBtn->click();
    });
    QAction* item = MenuAction(start.Form(), "FindGotoLocation");
    ASSERT_NE(item, nullptr);
    start.Form().UpdateMenuItems();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    // Compares words, not exact positions, so the caret may stand anywhere in the expected word.
    EXPECT_EQ(T.Pos2Wort(W->GetPosCaret()), T.Pos2Wort(expected));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
