/*
 * Checks that the guidelines dialog shows the stored hundredths as centimetres and writes back
 * just those boxes that hold a number. The same four entries are made twice, first with Cancel and
 * then with OK.
 */
#include "dialogs/documentformat/TGuidelinesDlg.h"

#include "FormatDlgTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "document/format/TDateiFormat.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class GuidelinesDlg : public TUserLocaleTest {};
INSTANTIATE_USER_LOCALES(GuidelinesDlg);

}  // namespace

TEST_P(GuidelinesDlg, ShowsCentimetresAndWritesOnlyNumbers)
{
    TDialogTest t;
    TDateiFormat format(nullptr, false);
    format.Guidelines = {150, 2000, 25, 1800, 1};
    {
        TGuidelinesDlg dlg(nullptr, format);
        EXPECT_EQ(dlg.windowTitle(), "Guidelines");
        EXPECT_EQ(dlg.ETop->text(), Local("1.50"));
        EXPECT_EQ(dlg.EHeight->text(), Local("20.00"));
        EXPECT_EQ(dlg.EFromMargin->text(), Local("0.25"));
        EXPECT_EQ(dlg.EWidth->text(), Local("18.00"));
        dlg.ETop->clear();
        dlg.EHeight->setText("x");
        dlg.EFromMargin->setText(Local("-3.5"));
        dlg.EWidth->setText(Local("500"));
        dlg.CancelBtn->click();
    }
    // Cancel leaves the format as it was, which also gives the second dialog the same start.
    EXPECT_EQ(format.Guidelines, (TFormatGuidelines{150, 2000, 25, 1800, 1}));
    TGuidelinesDlg dlg(nullptr, format);
    dlg.ETop->clear();
    dlg.EHeight->setText("x");
    dlg.EFromMargin->setText(Local("-3.5"));
    dlg.EWidth->setText(Local("500"));
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The empty box and "x" keep 150 and 2000; -3.5 and 500 become -350 and 50000 with no range
    // applied. The last value has no entry here and stays 1.
    EXPECT_EQ(format.Guidelines, (TFormatGuidelines{150, 2000, -350, 50000, 1}));
}
