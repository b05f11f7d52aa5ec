#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QPushButton;

// The base of the dialogs that edit a 16-bit flag word of marked-up areas
// with its raster: a raster bit says that the flag bit is known (the same in
// every area edited). Each check box stands for one bit, plain (checked: the
// bit is set) or inverted (checked: the bit is clear). A bit outside the
// raster shows as an indeterminate box, and an indeterminate box changes
// nothing when read back. The two words are the caller's; the derived
// dialogs write them only on OK.
class TCommonReferenceFlgDlg : public QDialog {
    Q_OBJECT
public:
    TCommonReferenceFlgDlg(QWidget* AOwner, uint16_t* AFlg, uint16_t* AFlgRaster);

    // The mapping itself, without a box.
    static Qt::CheckState FlagState(uint16_t Flg, uint16_t Raster, uint16_t Bit, bool Inverted);
    static void ReadFlagState(Qt::CheckState State, uint16_t Bit, bool Inverted, uint16_t& Flg, uint16_t& Raster);

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void ShowFlag(QCheckBox* Box, uint16_t Bit, bool Inverted) const;
    void ReadFlag(const QCheckBox* Box, uint16_t Bit, bool Inverted) const;
    // Only the boxes that opened indeterminate may be made so again.
    void AllowGrayedWhereMixed();

    uint16_t* Flg;        // the caller's flag word
    uint16_t* FlgRaster;  // the caller's raster word
};
