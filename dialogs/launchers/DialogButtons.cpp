/*
 * Adds a row of OK, Cancel and Help buttons to a dialog; placing the row in a layout and
 * connecting the buttons is left to the caller.
 */
#include "dialogs/launchers/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* AddOkCancelHelp(QDialog* Owner, QPushButton*& OK, QPushButton*& Cancel, QPushButton*& Help)
{
    auto* buttons = new QDialogButtonBox(Owner);
    OK = buttons->addButton(QDialogButtonBox::Ok);
    Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    Help = buttons->addButton(QDialogButtonBox::Help);
    Help->setEnabled(false);
    OK->setDefault(true);
    return buttons;
}
