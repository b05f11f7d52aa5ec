#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QListWidget;
class QPushButton;
class TShortCuts;

// "Edit Autotext": the autotext list, one line per entry ("abbreviation:
// text" with the text as plain text). Modify asks for a new abbreviation,
// Delete removes the entry without a question; both act on the list at
// once. The list is the caller's.
class TShortcutEditDlg : public QDialog {
    Q_OBJECT
public:
    TShortcutEditDlg(QWidget* AOwner, TShortCuts& ASC);

    // The line the list shows for entry i.
    QString EntryLine(int32_t i) const;

    void BModifyClick();
    void BDeleteClick();

    QGroupBox* GroupBox1 = nullptr;
    QListWidget* LBShortcuts = nullptr;
    QPushButton* BModify = nullptr;
    QPushButton* BDelete = nullptr;
    QPushButton* BClose = nullptr;

private:
    void FillList(int32_t selected);

    TShortCuts& SC;
};
