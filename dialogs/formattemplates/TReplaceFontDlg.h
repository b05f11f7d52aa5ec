#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class TDateiFormat;

// "Replace Font": one font by another in every format of Frm; the old
// fonts are those of the source format's font table. A chosen
// transliteration also rewrites the sigla text in the old font.
class TReplaceFontDlg : public QDialog {
    Q_OBJECT
public:
    TReplaceFontDlg(QWidget* AOwner, TDateiFormat& SrcFrm, TDateiFormat& AFrm);

    void BTranslitClick();
    void OKBtnClick();

    QComboBox* CBFontOld = nullptr;
    QComboBox* CBFontNew = nullptr;
    QLabel* ETranslit = nullptr;
    QString Translit;  // the transliteration table chosen; empty: none

private:
    TDateiFormat& Frm;
};
