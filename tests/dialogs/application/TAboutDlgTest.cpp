/*
 * Checks the about box: its version text, its scrolling acknowledgements and how it closes. The
 * first two tests build the dialog directly, and the scrolling test calls the timer's handler by
 * hand, so it need not wait 100 ms for a step. The last one goes through the launcher and
 * therefore sets up its answer beforehand.
 */
#include "dialogs/application/TAboutDlg.h"
#include "core/InstalledBuild.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TAboutDlg, ShowsTheBuildsVersionAndWordSize)
{
    EnsureApplication();
    TTestContext test;
    TAboutDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "About the Lectiora");
    EXPECT_EQ(dlg.ProductName->text(), "Lectiora");
    EXPECT_TRUE(dlg.ProductName->font().bold());
    EXPECT_EQ(dlg.Version->text(), TAboutDlg::VersionText());
    EXPECT_TRUE(TAboutDlg::VersionText().endsWith(sizeof(void*) == 8 ? " - 64bit" : " - 32bit"));
    EXPECT_EQ(TAboutDlg::VersionText().section(u' ', 0, 0).split(u'.').size(), 4);
    EXPECT_EQ(dlg.LLastUpdate->text(), "Updated: " + InstalledBuildDate());
    EXPECT_TRUE(dlg.EAcknowledgements->text().contains("FreeType"));
}

// The text starts below the panel, moves one pixel a tick and, once wholly
// above the panel, starts at its bottom again.
TEST(TAboutDlg, AcknowledgementsScrollUpAndStartAgain)
{
    EnsureApplication();
    TTestContext test;
    TAboutDlg dlg(nullptr);
    EXPECT_EQ(dlg.Timer1->interval(), 100);
    QLabel* text = dlg.EAcknowledgements;
    const int bottom = dlg.PAck->height();
    EXPECT_EQ(text->y(), bottom);
    // The entries need at least one line each, with two pixels added to the font's height.
    EXPECT_GE(text->height(), int(TAboutDlg::Acknowledgements().size()) * (text->fontMetrics().height() + 2));
    dlg.Timer1Timer();
    EXPECT_EQ(text->y(), bottom - 1);
    // With a panel of 100 and a text of 300, the text needs 400 ticks from 100 to -300. One tick
    // is already done, so the loop starts at 1 and makes 399.
    const int ticksToLeave = bottom + text->height();
    for (int i = 1; i < ticksToLeave; ++i)
        dlg.Timer1Timer();
    EXPECT_EQ(text->y(), -text->height()) << "wholly above the panel";
    dlg.Timer1Timer();
    EXPECT_EQ(text->y(), bottom);
}

TEST(TAboutDlg, EscClosesTheBoxAndTheFocusStaysOffTheText)
{
    EnsureApplication();
    TTestContext test;
    // This must come before the launcher call, which returns only after the box has closed.
    WhenOpen<TAboutDlg>([](TAboutDlg& dlg) {
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5009);
        EXPECT_TRUE(dlg.Timer1->isActive());
        EXPECT_EQ(dlg.EAcknowledgements->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(ExecuteAboutDlg(nullptr), QDialog::Rejected);
}
