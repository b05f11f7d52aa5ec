#pragma once

#include "core/format/TDropCap.h"
#include "dialogs/fontparagraph/TSchriftDlg.h"

class QSpinBox;

namespace FontDialogDetail {
// Holds the character format a drop capital dialog edits; a base, so that it
// exists before the font dialog takes it by reference.
struct TDropCapSchrift {
    explicit TDropCapSchrift(const TDropCap& dropCap) : DropSchrift(dropCap.ToSchrift()) {}
    TSchrift DropSchrift;
};
}  // namespace FontDialogDetail

// "Drop Capital": the font dialog reduced to what a drop capital carries
// (font, spacing, seven attribute boxes, the OpenType features) plus its
// height in lines, at most 8. OK copies font, attributes, OpenType part,
// lines and spacing into the caller's drop capital.
class TDropCapDlg : private FontDialogDetail::TDropCapSchrift, public TSchriftDlg {
public:
    TDropCapDlg(QWidget* AOwner, TDropCap& ADropCap, int32_t AllowGrayed, int32_t OpenType);

    void DoOK() override;

    QSpinBox* SELines = nullptr;

private:
    TDropCap& DropCap;  // written only on OK
};
