#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// "Zoom": the zoom factor of a window in percent, typed in the user's
// number format. The caller's value is shown and written only on OK with
// a number that rounds into 10..2000.
class TZoomDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t MinZoom = 10;
    static constexpr int32_t MaxZoom = 2000;

    TZoomDlg(QWidget* AOwner, int32_t& AZoom);

    // A value outside the range, or no number, beeps and cancels.
    void accept() override;

    QLabel* Label1 = nullptr;
    QLineEdit* EZoom = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    int32_t& Zoom;  // the caller's value
};
