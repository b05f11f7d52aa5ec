/*
 * Typed zoom values are put into the dialog and OK is clicked, to see which are taken, how they
 * are rounded and whether the caller's variable changes. The table runs under several user
 * locales, with Local() writing fractions with the decimal separator in force. A second test
 * drives the launcher by keyboard.
 */
#include "dialogs/application/TZoomDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

class TZoomDlgTest : public TUserLocaleTest {};

// The range of 10 to 2000 applies after rounding: 9.6 becomes 10 and passes, 9.4 becomes 9 and is
// refused. 2000.5 passes only because halves go to the even number; rounded up it would be 2001.
TEST_P(TZoomDlgTest, RoundsHalvesToEvenAndRefusesWhatLiesOutside)
{
    EnsureApplication();
    TTestContext test;
    struct {
        const char* name;
        QString typed;
        int32_t zoom;  // 0: refused, the value stays
    } cases[] = {
        {"just below the least", Local("9.6"), 10},
        {"rounded down to the most", Local("2000.4"), 2000},
        {"a half to the even most", Local("2000.5"), 2000},
        {"a half down to even", Local("150.5"), 150},
        {"a half up to even", Local("151.5"), 152},
        {"a whole number", "250", 250},
        {"below the least", Local("9.4"), 0},
        {"above the most", "2001", 0},
        {"far above", "70000", 0},
        {"no number", "abc", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row rounds to 77, so finding it afterwards proves that a refusal wrote nothing.
        int32_t zoom = 77;
        TZoomDlg dlg(nullptr, zoom);
        EXPECT_EQ(dlg.EZoom->text(), "77");
        dlg.EZoom->setText(c.typed);
        const int beeps = test.UI().FBeeps;
        dlg.OKBtn->click();
        if (c.zoom > 0) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(zoom, c.zoom);
            EXPECT_EQ(test.UI().FBeeps, beeps);
        } else {
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            EXPECT_EQ(zoom, 77);
            EXPECT_EQ(test.UI().FBeeps, beeps + 1);
        }
    }
}

INSTANTIATE_USER_LOCALES(TZoomDlgTest);

TEST(TZoomDlg, LauncherWritesOnlyOnOk)
{
    EnsureApplication();
    TTestContext test;
    int32_t zoom = 100;
    WhenOpen<TZoomDlg>([](TZoomDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Zoom");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5015);
        dlg.EZoom->setText("150");
        QTest::keyClick(dlg.EZoom, Qt::Key_Return);
    });
    EXPECT_EQ(ExecuteZoomDlg(nullptr, zoom), QDialog::Accepted);
    EXPECT_EQ(zoom, 150);

    WhenOpen<TZoomDlg>([](TZoomDlg& dlg) {
        dlg.EZoom->setText("300");
        QTest::keyClick(dlg.EZoom, Qt::Key_Escape);
    });
    EXPECT_EQ(ExecuteZoomDlg(nullptr, zoom), QDialog::Rejected);
    EXPECT_EQ(zoom, 150);
    // No event loop runs here, so pending deferred deletions are delivered by hand before looking
    // for a dialog left over.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenDialog<TZoomDlg>(), nullptr);
}
