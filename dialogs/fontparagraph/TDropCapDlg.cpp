/*
 * Narrows the font dialog to the fields of a drop capital and adds a spin box for its height. The
 * base dialog edits DropSchrift, made from the caller's drop capital; after the base has accepted,
 * DoOK copies the fields it needs from there into that drop capital.
 */
#include "dialogs/fontparagraph/TDropCapDlg.h"

#include "dialogs/fontparagraph/TUnderlineCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr int32_t MaxLines = 8;

}  // namespace

TDropCapDlg::TDropCapDlg(QWidget* AOwner, TDropCap& ADropCap, int32_t AllowGrayed, int32_t OpenType)
    : TDropCapSchrift(ADropCap), TSchriftDlg(AOwner, DropSchrift, AllowGrayed, OpenType), DropCap(ADropCap)
{
    setWindowTitle(QStringLiteral("Drop Capital"));
    for (QWidget* field : std::initializer_list<QWidget*>{CBSize, CBPosition, CBLang, CBUnderline,
                                                          CBUnderlineOffset, BColor})
        HideRow(field);
    // Hidden attribute boxes are still read back, so their pairs return as they were shown.
    for (uint32_t mask : {TSchrift::fsHidden, TSchrift::fsSuperscript, TSchrift::fsSubscript})
        AttributeBox(mask)->hide();
    SELines = new QSpinBox(this);
    SELines->setRange(0, MaxLines);
    // A height of 12 shows as 8; one not set leaves the box at 0.
    if (ADropCap.Lines != FormatAlgebra::NotSetInt)
        SELines->setValue(std::clamp(ADropCap.Lines, 0, MaxLines));
    FForm->addRow(QStringLiteral("Heigh&t in Lines:"), SELines);
}

void TDropCapDlg::DoOK()
{
    if (!ControlsToSchrift(true))
        return;
    TSchriftDlg::DoOK();
    if (result() != QDialog::Accepted)
        return;
    DropCap.NID = DropSchrift.NID;
    DropCap.Flags = DropSchrift.Flags;
    DropCap.OTFlags = DropSchrift.OTFlags;
    DropCap.Lines = std::clamp(SELines->value(), 0, MaxLines);
    DropCap.Wide = DropSchrift.Wide;
}
