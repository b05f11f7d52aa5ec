/*
 * Runs the section dialog modally on the caller's section and returns its result code; the lowest
 * bit of Options marks the first section.
 */
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/section/TAbschnittDlg.h"

#include <QPointer>

int32_t ExecuteAbschnittDlg(QWidget* Owner, TAbschnitt& Abschnitt, TDateiFormat* Format, TDCFile* Part,
                            uint8_t Options)
{
    constexpr uint8_t FirstSection = 1;
    QPointer<TAbschnittDlg> dialog = new TAbschnittDlg(Owner, Abschnitt, Format, (Options & FirstSection) != 0, Part);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
