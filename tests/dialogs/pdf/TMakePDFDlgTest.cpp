/*
 * Runs the PDF dialog twice over one settings object, working its widgets from a zero-delay timer
 * that must be queued before Execute, because Execute returns only once the dialog is closed.
 */
#include "dialogs/pdf/TMakePDFDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "print/pdf/TMakePDFSettings.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Typing a page number chooses the page range; "PDF Options" asks for
// the file; what was chosen stays for the next showing, Cancel included.
TEST(TMakePDFDlg, ChoicesGoBackToTheSettings)
{
    EnsureApplication();
    TMakePDFDlg dlg(nullptr);
    TMakePDFSettings S;
    int asked = 0;
    QTimer::singleShot(0, &dlg, [&dlg] {
        EXPECT_TRUE(dlg.BAll->isChecked());
        QTest::keyClicks(dlg.EFrom, "4");
        EXPECT_TRUE(dlg.BPages->isChecked());
        QTest::keyClicks(dlg.ETo, "x");
        dlg.RGPages->button(2)->click();
        dlg.BOptions->click();
        dlg.reject();
    });
    EXPECT_FALSE(dlg.Execute(S, [&asked] { ++asked; }));
    // The callback handed to Execute runs once for the one click on BOptions.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(S.PrintRange, TMakePDFSettings::RangePages);
    EXPECT_EQ(S.From, QStringLiteral("4"));
    EXPECT_EQ(S.To, QStringLiteral("x"));
    // The text "x" is kept as typed, yet GetToPage answers 9999 because it holds no number.
    EXPECT_EQ(S.GetToPage(), 9999);
    EXPECT_EQ(S.Pages, 2);

    S.PrintRange = TMakePDFSettings::RangeSelection;
    QTimer::singleShot(0, &dlg, [&dlg] {
        EXPECT_TRUE(dlg.BSelectedPages->isChecked());
        // The page choice made before the rejected showing is selected again.
        EXPECT_TRUE(dlg.RGPages->button(2)->isChecked());
        dlg.OKBtn->click();
    });
    EXPECT_TRUE(dlg.Execute(S, [] {}));
    EXPECT_EQ(S.PrintRange, TMakePDFSettings::RangeSelection);
}
