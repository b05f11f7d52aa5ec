#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QRadioButton;
class TQRXPrintDialog;

// The print dialog's page of the program's own choices: which sides of the
// range go out ("Pages": All, Odd, Even, Left, Right) and "Reverse order".
class TPrintOptionsTab : public QWidget {
public:
    explicit TPrintOptionsTab(QWidget* parent = nullptr);

    // When the dialog shows: the choices of D.
    void Show(const TQRXPrintDialog& D);
    // When it closes with OK: the choices made.
    void Take(TQRXPrintDialog& D) const;

    std::array<QRadioButton*, 5> PageButtons{};  // in the order of the Pages values
    QCheckBox* ReverseBox = nullptr;
};
