#pragma once

#include <QDialog>

class QPushButton;
class TTableOfContents;
class TZKSpinEdit;

// The deepest heading level a table of contents lists.
class TTableOfContentsDlg : public QDialog {
    Q_OBJECT
public:
    TTableOfContentsDlg(QWidget* AOwner, TTableOfContents& ATableOfContents);

    void OkBtnClick();

    TZKSpinEdit* SELevels;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTableOfContents& ER;
};
