/*
 * Runs the bibliography's settings and authorization dialogs modally over the active window and
 * reports whether each was accepted.
 */
#include "dialogs/bibliography/TWindowedBiblioDialogs.h"

#include "dialogs/bibliography/TBiblAuthDlg.h"
#include "dialogs/bibliography/TBiblioDlg.h"

#include <QApplication>

bool TWindowedBiblioDialogs::Settings(TBiblio& B)
{
    TBiblioDlg dialog(QApplication::activeWindow(), B);
    return dialog.exec() == QDialog::Accepted;
}

bool TWindowedBiblioDialogs::Authorize(const QString& caption, const QString& address, QString& code)
{
    QString entered;
    TBiblAuthDlg dialog(QApplication::activeWindow(), entered, address);
    if (!caption.isEmpty())
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") + caption);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's code changes only after OK; a cancelled dialog leaves it as it was.
    code = entered;
    return true;
}
