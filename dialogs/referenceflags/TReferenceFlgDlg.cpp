/*
 * Edits eight bits of the caller's flag word through check boxes driven by one table. The
 * constructor walks the table to show the bits and OK walks it again to read them, so the bit and
 * polarity of a box are stated once. BuildControls must run before the first walk, because it
 * creates the boxes the table entries lead to.
 */
#include "dialogs/referenceflags/TReferenceFlgDlg.h"

#include "dialogs/launchers/DialogButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The entries are pointers to members, since the table is shared by all instances while each
// dialog has its own boxes. With a flag word of 0 and bit 1 in the raster, the inverted first
// entry shows BHidden checked.
const TReferenceFlgDlg::TEntryFlagBox TReferenceFlgDlg::Boxes[8] = {
    {&TReferenceFlgDlg::BHidden, 1, true},
    {&TReferenceFlgDlg::BShowIfIndexed, 32, true},
    {&TReferenceFlgDlg::BBracket, 4, false},
    {&TReferenceFlgDlg::BShowAll, 2, false},
    {&TReferenceFlgDlg::BManualformat, 64, false},
    {&TReferenceFlgDlg::BFormattedReference, 512, false},
    {&TReferenceFlgDlg::BSmartKomposita, 256, false},
    {&TReferenceFlgDlg::BPrint, 1024, true},
};

TReferenceFlgDlg::TReferenceFlgDlg(QWidget* AOwner, uint16_t* AFlg, uint16_t* AFlgRaster)
    : TCommonReferenceFlgDlg(AOwner, AFlg, AFlgRaster)
{
    setWindowTitle(tr("Reference Options"));
    BuildControls();
    for (const TEntryFlagBox& b : Boxes)
        ShowFlag(this->*b.Box, b.Bit, b.Inverted);
    // stateChanged is sent only on a real change, so a BHidden that stays unchecked would never
    // set the dependent box; this call does it in every case.
    BHiddenClick();
    AllowGrayedWhereMixed();
}

void TReferenceFlgDlg::BuildControls()
{
    auto* grid = new QGridLayout;
    int row = 0;
    // The box comes in by reference so that the dialog's own member is filled; row is captured by
    // reference to advance from call to call.
    auto addBox = [this, grid, &row](QCheckBox*& box, const char* name, const QString& caption,
                                      const QString& shortcut, int indent) {
        box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        auto* cell = new QHBoxLayout;
        cell->addSpacing(indent);
        cell->addWidget(box);
        grid->addLayout(cell, row, 0);
        if (!shortcut.isEmpty())
            grid->addWidget(new QLabel(shortcut, this), row, 1);
        ++row;
    };
    addBox(BHidden, "BHidden", tr("Hi&dden"), QStringLiteral("[Shift]+Ctrl+H"), 0);
    addBox(BShowIfIndexed, "BShowIfIndexed", tr("But Show If &Indexed"), QString(), 20);
    addBox(BBracket, "BBracket", tr("&Bracket"), QStringLiteral("[Shift]+Ctrl+Q"), 0);
    addBox(BShowAll, "BShowAll", tr("&Show All"), QStringLiteral("[Shift]+Ctrl+E"), 0);
    addBox(BManualformat, "BManualformat", tr("&Manual Format"), QString(), 0);
    addBox(BFormattedReference, "BFormattedReference", tr("&Format Referencing"), QString(), 0);
    addBox(BSmartKomposita, "BSmartKomposita", tr("Smart &Compounds"), QString(), 0);
    addBox(BPrint, "BPrint", tr("&Print Entry"), QString(), 0);
    grid->setColumnMinimumWidth(1, 100);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BHidden, &QCheckBox::stateChanged, this, &TReferenceFlgDlg::BHiddenClick);
    connect(OKBtn, &QPushButton::clicked, this, &TReferenceFlgDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TReferenceFlgDlg::BHiddenClick()
{
    // An indeterminate BHidden disables the box too. Disabling leaves its check state alone, so
    // OKBtnClick still reads it.
    BShowIfIndexed->setEnabled(BHidden->checkState() == Qt::Checked);
}

void TReferenceFlgDlg::OKBtnClick()
{
    *Flg = 0;
    *FlgRaster = 0;
    // Starting from zero, an indeterminate box leaves its bit 0 in both words, and so do bits
    // without a table entry.
    for (const TEntryFlagBox& b : Boxes)
        ReadFlag(this->*b.Box, b.Bit, b.Inverted);
    accept();
}
