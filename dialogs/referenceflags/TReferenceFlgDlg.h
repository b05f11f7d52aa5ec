#pragma once

#include "dialogs/referenceflags/TCommonReferenceFlgDlg.h"

// "Reference Options": the flags of apparatus and notes entries, or the
// default entry flags of a part. Eight boxes; "Hidden", "But Show If
// Indexed" and "Print Entry" are inverted. OK clears both words and reads
// every box back, so the raster then holds exactly the bits of the boxes
// that are not indeterminate.
class TReferenceFlgDlg : public TCommonReferenceFlgDlg {
    Q_OBJECT
public:
    TReferenceFlgDlg(QWidget* AOwner, uint16_t* AFlg, uint16_t* AFlgRaster);

    void OKBtnClick();
    // "But Show If Indexed" only counts while the entry is hidden.
    void BHiddenClick();

    QCheckBox* BHidden = nullptr;
    QCheckBox* BShowIfIndexed = nullptr;
    QCheckBox* BBracket = nullptr;
    QCheckBox* BShowAll = nullptr;
    QCheckBox* BManualformat = nullptr;
    QCheckBox* BFormattedReference = nullptr;
    QCheckBox* BSmartKomposita = nullptr;
    QCheckBox* BPrint = nullptr;

private:
    struct TEntryFlagBox {
        QCheckBox* TReferenceFlgDlg::*Box;
        uint16_t Bit;
        bool Inverted;
    };
    static const TEntryFlagBox Boxes[8];

    void BuildControls();
};
