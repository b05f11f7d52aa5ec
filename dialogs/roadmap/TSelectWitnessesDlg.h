#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;
class TDateiFormat;

// Chooses which witnesses of a road map are drawn: one ticked item per
// witness, its road-map colour in a small box and its siglum (else its
// number); "&All" and "&None" tick or clear every item. MssChecked holds
// the ticks after OK; Cancel leaves the caller's array alone.
class TSelectWitnessesDlg : public QDialog {
    Q_OBJECT
public:
    TSelectWitnessesDlg(QWidget* AOwner, TDateiFormat& AFrm, const std::vector<TBlockMs>& AMss,
                        const std::vector<bool>& AMssChecked);

    std::vector<bool> MssChecked() const;
    void SetAll(bool on);

    QListWidget* LBM = nullptr;
    QPushButton* BAll = nullptr;
    QPushButton* BNone = nullptr;

private:
    TDateiFormat& FFrm;
};
