/*
 * Asks for the text number, the spaces option and the quotation font of a VRNA import. The results
 * go into the caller's variables, which are held by reference and must outlive the dialog. Number
 * and option are written on OK, while the font is reset at construction and edited in place, with
 * the sample label redrawn after each accepted change.
 */
#include "dialogs/import/TVRNANrDlg.h"

#include "core/format/TSchrift.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t VRNASampleTextId = 581;

}  // namespace

// The whole text must be a decimal number that fits an int: "12" gives 12, while "12a", an empty
// field or an overflow gives -1.
int32_t VRNATextNumber(const QString& typed)
{
    bool ok = false;
    const int32_t number = typed.toInt(&ok, 10);
    return ok ? number : -1;
}

TVRNANrDlg::TVRNANrDlg(QWidget* AOwner, int32_t& ANr, bool& AAddSpaces, TSchrift& AFZitat)
    : QDialog(AOwner), Nr(ANr), AddSp(AAddSpaces), FZitat(AFZitat)
{
    setWindowTitle(tr("Import VRNA File"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Drops the font the caller passed in, so italic is set on an otherwise undefined font.
    FZitat.Undefine();
    FZitat.SetFontStyle(TSchrift::fsItalic, true);

    TextNumber = new QLineEdit(QStringLiteral("1"), this);
    TextNumber->setObjectName(QStringLiteral("TextNumber"));
    auto* numberLabel = new QLabel(tr("&Text Number"), this);
    numberLabel->setBuddy(TextNumber);
    AddSpaces = new QCheckBox(tr("&Add spaces"), this);
    AddSpaces->setObjectName(QStringLiteral("AddSpaces"));
    Quotations = new QPushButton(tr("&Quotations"), this);
    Quotations->setObjectName(QStringLiteral("Quotations"));
    // Otherwise Enter in the number field could press this button instead of OK.
    Quotations->setAutoDefault(false);
    Quot = new QLabel(this);
    Quot->setObjectName(QStringLiteral("Quot"));
    Quot->setFrameShape(QFrame::Panel);
    Quot->setFrameShadow(QFrame::Sunken);
    Quot->setMinimumSize(140, 36);
    Quot->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(TextNumber, 0, 1);
    grid->addWidget(AddSpaces, 1, 0, 1, 2);
    grid->addWidget(Quotations, 2, 0);
    grid->addWidget(Quot, 2, 1);
    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Ties the window to the layout's size hint, so it cannot be resized but still grows with its
    // contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Quotations, &QPushButton::clicked, this, &TVRNANrDlg::QuotationsClick);
    connect(OKBtn, &QPushButton::clicked, this, &TVRNANrDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    TextNumber->setFocus();
    // The preset 1 is selected so that typing replaces it.
    TextNumber->selectAll();
    UpdateFont();
}

void TVRNANrDlg::QuotationsClick()
{
    // OpenType features offered, no grayed states.
    if (ExecuteSchriftDlg(this, FZitat, 1, 0))
        UpdateFont();
}

void TVRNANrDlg::UpdateFont()
{
    SetSamplePanel(Quot, FZitat, VRNASampleTextId);
}

void TVRNANrDlg::OKBtnClick()
{
    // The results are stored before accept, which ends the modal run and lets the caller read
    // them.
    Nr = VRNATextNumber(TextNumber->text());
    AddSp = AddSpaces->isChecked();
    accept();
}
