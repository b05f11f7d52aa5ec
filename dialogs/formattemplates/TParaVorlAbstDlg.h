#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDateiFormat;
struct TParaVorlAbst;

// "Extended Inter-Template Spacing": the extra spacing between paragraphs
// of two given templates, edited directly in the format (the format
// dialog's working copy). Id 0 is the parts' own format ("- Standard -").
class TParaVorlAbstDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t MaxSpacing = 3000;  // tenths of a point

    TParaVorlAbstDlg(QWidget* AOwner, TDateiFormat& AFrm);

    // An entry as the list shows it: "A - B: 6.0 - 9.0pt", the upper value
    // only with an addition.
    static QString EntryText(const TDateiFormat& Frm, const TParaVorlAbst& entry);

    void LBAbsClick();
    // Stores the pair chosen with both boxes' values; a value outside
    // 0..MaxSpacing beeps and stores nothing.
    void BAddClick();
    void BDeleteClick();

    QComboBox* CBFrm1 = nullptr;
    QComboBox* CBFrm2 = nullptr;
    QListWidget* LBAbst = nullptr;
    QLineEdit* EAbst = nullptr;
    QLineEdit* EmaxAdd = nullptr;
    QPushButton* BAdd = nullptr;
    QPushButton* BDelete = nullptr;

private:
    void FillList();
    void ShowPair();
    int32_t ChosenID(const QComboBox* box) const;

    TDateiFormat& FFrm;
    QList<int32_t> FIDs;  // the templates' ids by list position
};
