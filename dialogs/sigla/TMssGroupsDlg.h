#pragma once

#include "witnesses/sigla/TMssGroups.h"

#include <QByteArray>
#include <QDialog>

class QListWidget;
class QPushButton;
class QSpinBox;
struct TSiglum;

// "Create Simple Mss Group Rules": cuts the siglum's witnesses into
// consecutive groups with a percentage each; OK writes the simple rules
// text into Rules. "Up" and "Down" reorder the siglum's witnesses at once,
// so a cancelled dialog keeps the new order.
class TMssGroupsDlg : public QDialog {
    Q_OBJECT
public:
    TMssGroupsDlg(QWidget* owner, TSiglum& sig, QByteArray& rules);

    QListWidget* LBMss = nullptr;
    QSpinBox* SBWant = nullptr;
    QPushButton* BNewGroup = nullptr;
    QPushButton* BDeleteGroup = nullptr;
    QPushButton* BUp = nullptr;
    QPushButton* BDown = nullptr;

    const TMssGroups& Groups() const { return FGroups; }
    void accept() override;

private:
    void Refresh();
    void SpinChanged(int value);
    void Act(void (TMssGroups::*action)());

    TSiglum& FSig;
    QByteArray& FRules;
    TMssGroups FGroups;
    bool FRefreshing = false;
};
