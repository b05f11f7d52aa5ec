#pragma once

#include "editor/popups/TPopupFrm.h"

#include <QStringList>
#include <vector>

class QGroupBox;
class QRadioButton;

// A popup that lets the user pick one string: Enter or a double click
// confirms the selected item into ARes; Esc leaves ARes at -1. ARes must
// outlive the popup.
class TStringPopupDlg : public TPopupFrm {
    Q_OBJECT
public:
    TStringPopupDlg(QWidget* AOwner, const QPoint& Posi, int32_t Align, const QStringList& Items,
                    int32_t& ARes, const QString& ACaption = {});

    bool CanOK() override;
    int32_t SelectedIndex() const;

    QGroupBox* RGItems = nullptr;
    std::vector<QRadioButton*> FItems;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t& Res;
    bool FGrown = false;
};
