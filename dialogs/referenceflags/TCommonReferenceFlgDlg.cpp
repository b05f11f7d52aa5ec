/*
 * Translates between two 16-bit words and three-state check boxes, one bit at a time. ShowFlag and
 * ReadFlag apply the static mapping to the words behind the stored pointers, so those words must
 * outlive the dialog's use of them.
 */
#include "dialogs/referenceflags/TCommonReferenceFlgDlg.h"

#include "editor/GuiProcs.h"

#include <QCheckBox>

TCommonReferenceFlgDlg::TCommonReferenceFlgDlg(QWidget* AOwner, uint16_t* AFlg, uint16_t* AFlgRaster)
    : QDialog(AOwner), Flg(AFlg), FlgRaster(AFlgRaster)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

Qt::CheckState TCommonReferenceFlgDlg::FlagState(uint16_t Flg, uint16_t Raster, uint16_t Bit, bool Inverted)
{
    if ((Raster & Bit) == 0)
        return Qt::PartiallyChecked;
    const bool set = (Flg & Bit) != 0;
    // A set bit with Inverted true compares true with true and gives an unchecked box; a clear one
    // gives a checked box.
    return set != Inverted ? Qt::Checked : Qt::Unchecked;
}

void TCommonReferenceFlgDlg::ReadFlagState(Qt::CheckState State, uint16_t Bit, bool Inverted, uint16_t& Flg,
                                           uint16_t& Raster)
{
    if (State == Qt::PartiallyChecked)
        return;
    // A definite answer makes the bit known, even if it lay outside the raster before.
    Raster |= Bit;
    const bool set = (State == Qt::Checked) != Inverted;
    if (set)
        Flg |= Bit;
    else
        Flg &= uint16_t(~Bit);
}

void TCommonReferenceFlgDlg::ShowFlag(QCheckBox* Box, uint16_t Bit, bool Inverted) const
{
    const Qt::CheckState state = FlagState(*Flg, *FlgRaster, Bit, Inverted);
    Box->setTristate(state == Qt::PartiallyChecked);
    Box->setCheckState(state);
}

void TCommonReferenceFlgDlg::ReadFlag(const QCheckBox* Box, uint16_t Bit, bool Inverted) const
{
    ReadFlagState(Box->checkState(), Bit, Inverted, *Flg, *FlgRaster);
}

void TCommonReferenceFlgDlg::AllowGrayedWhereMixed()
{
    SetCheckBoxesAllowGrayed(this, true);
}
