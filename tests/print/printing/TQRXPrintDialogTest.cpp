// The print dialog's own page and the printer options taken into the
// program's choices, so that each filter is applied once.
#include "PrintingFixture.h"
#include "support/TestSupport.h"

#include "print/printing/TPrintOptionsTab.h"
#include "print/printing/TQRXPrintDialog.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(TQRXPrintDialog, OptionsPageShowsAndTakesPagesAndReverse)
{
    PreparePrintingTests();
    TTestContext context;
    TQRXPrintDialog D;
    EXPECT_EQ(D.Pages, TQRXPrintDialogPages::All);
    EXPECT_EQ(D.Printer().copyCount(), 1);
    // Values other than the defaults, so that Show has something to carry into the controls.
    D.Pages = TQRXPrintDialogPages::Even;
    D.Reverse = true;
    TPrintOptionsTab tab;
    tab.Show(D);
    // The buttons are reached by index: 2 is Even and 4 is Right.
    EXPECT_TRUE(tab.PageButtons[2]->isChecked());
    EXPECT_TRUE(tab.ReverseBox->isChecked());
    EXPECT_EQ(tab.PageButtons[4]->text(), "R&ight");
    tab.PageButtons[4]->setChecked(true);
    tab.ReverseBox->setChecked(false);
    // Take goes the other way and must overwrite both settings, also turning Reverse off again.
    tab.Take(D);
    EXPECT_EQ(D.Pages, TQRXPrintDialogPages::Right);
    EXPECT_FALSE(D.Reverse);
}

TEST(TQRXPrintDialog, PrintersLastPageFirstBecomesReverse)
{
    PreparePrintingTests();
    TTestContext context;
    TQRXPrintDialog D;
    D.Printer().setOutputFormat(QPrinter::PdfFormat);
    D.Printer().setPageOrder(QPrinter::LastPageFirst);
    // The printer's page order moves into Reverse and is set back to first page first. Were both
    // left on, the pages would be turned round twice.
    D.TakePrinterOptions();
    EXPECT_TRUE(D.Reverse);
    EXPECT_EQ(D.Printer().pageOrder(), QPrinter::FirstPageFirst);
}
