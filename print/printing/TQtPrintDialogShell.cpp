#include "print/printing/TQtPrintDialogShell.h"

#include "print/printing/TPrintOptionsTab.h"
#include "print/printing/TQRXPrintDialog.h"

#include <QApplication>
#include <QPrintDialog>

bool TQtPrintDialogShell::Execute(TQRXPrintDialog& D)
{
    QPrinter& printer = D.Printer();
    // The dialog's own "last page first" starts off: the program's choice
    // is the box on the "Pages" page.
    printer.setPageOrder(QPrinter::FirstPageFirst);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(TQRXPrintDialog::MinPage, TQRXPrintDialog::MaxPage);
    auto* tab = new TPrintOptionsTab;  // the dialog takes it
    tab->Show(D);
    dialog.setOptionTabs({tab});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    tab->Take(D);
    return true;
}
