#pragma once

#include "dialogs/referenceflags/TCommonReferenceFlgDlg.h"

// "Cross Reference (%s)": the flags of line and chapter references, or of
// page references when bit 16 of the flag word is set (that bit is never
// changed here). OK reads the boxes back without clearing the words first,
// so bits outside the boxes keep their values; with "Make Default" the new
// word, masked to the flags new references of that kind take, becomes
// their default.
class TLineReferenceFlgDlg : public TCommonReferenceFlgDlg {
    Q_OBJECT
public:
    static constexpr uint16_t PageReferenceBit = 16;
    static constexpr uint16_t PageDefaultMask = 0x22;  // force show, line numbers
    static constexpr uint16_t LineDefaultMask = 0x26;  // and suppress chapter

    TLineReferenceFlgDlg(QWidget* AOwner, uint16_t* AFlg, uint16_t* AFlgRaster);

    void OKBtnClick();

    QCheckBox* BForceShow = nullptr;
    QCheckBox* BWithLines = nullptr;
    QCheckBox* BNoChapter = nullptr;
    QCheckBox* BMakeDefault = nullptr;

private:
    void BuildControls();
    void StoreDefault() const;

    bool FPageReference;
};
