#pragma once

#include "editor/popups/TPopupFrm.h"

#include <QString>

class QPushButton;
class TQRXUnicodeEdit;

// The small popup in which the reading of a variant is typed. It starts
// with the caller's text and clears the caller's string; OK (also Enter)
// stores the edited text there, Cancel (also Esc) leaves it empty. It is as
// wide as its owner's client area. The caller's string must outlive it.
class TEnterVariantText : public TPopupFrm {
    Q_OBJECT
public:
    TEnterVariantText(QWidget* AOwner, QString& AVarTxt, int32_t Align, const QPoint& Posi);

    bool CanOK() override;

    TQRXUnicodeEdit* EVariant = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString& VarTxt;
};
