#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

// The row of OK, Cancel and Help the small dialogs end with. OK is the
// default button; Help stays greyed, since help opens by context with F1.
QDialogButtonBox* AddOkCancelHelp(QDialog* Owner, QPushButton*& OK, QPushButton*& Cancel, QPushButton*& Help);
