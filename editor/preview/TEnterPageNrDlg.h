#pragma once

#include "editor/popups/TPopupFrm.h"

#include <QString>
#include <cstdint>

class QLineEdit;

// The go-to-page popup: "Go to page" and an edit for the page number as
// printed (roman or arabic). Enter or a double click closes it with OK,
// Esc with Cancel. Placed with its top-right corner at Posi.
class TEnterPageNrDlg : public TPopupFrm {
public:
    TEnterPageNrDlg(QWidget* AOwner, const QPoint& Posi);

    // The entry without leading and trailing blanks and control characters.
    QString FormattedNr() const { return FormattedNrOf(Text()); }
    // The entry as a decimal number; 0 when it is none.
    int32_t Nr() const { return NrOf(Text()); }
    QString Text() const;

    static QString FormattedNrOf(const QString& Text);
    static int32_t NrOf(const QString& Text);

    QLineEdit* ENr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
