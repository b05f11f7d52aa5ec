/*
 * Lets the user set an object's width and height in centimetres or percent, with the four boxes
 * kept in agreement. FSizes holds the sizes and does the arithmetic: typing goes through Typed
 * into FSizes, and ShowSizes writes the results back to the boxes. The caller's variables are
 * written in accept and not before. Two functions at the end open the dialog, one for an object
 * reference and one for plain sizes.
 */
#include "dialogs/objectscale/TOLEScaleDlg.h"

#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"
#include "document/text/markup/TQRXObjRef.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t OleScaleHelp = 5023;
constexpr int32_t CmDecimals = 2;
constexpr int32_t PercentDecimals = 1;
// The object launcher's limits: 2 m each way, in tenths of a millimetre.
constexpr int32_t ObjectSizeLimit = 20000;

// A scale of 1 where the object has no natural size to compare with.
double OleScaleOf(int32_t shown, int32_t natural)
{
    // The cast comes before the division, which would otherwise drop the fraction: 500 shown
    // against 1000 natural gives 0.5 and not 0.
    return natural == 0 ? 1.0 : double(shown) / natural;
}

}  // namespace

// ASX and ASY are read here and written in accept, so they must not be null and must outlive the
// dialog. AIsotropic may be null: scaling is then isotropic and the check box is hidden.
TOLEScaleDlg::TOLEScaleDlg(QWidget* AOwner, int32_t* ASX, int32_t* ASY, bool* AIsotropic, int32_t ACX,
                           int32_t ACY, int32_t AmaxHorz, int32_t AmaxVert)
    : QDialog(AOwner),
      FSizes(*ASX, *ASY, ACX, ACY, AmaxHorz, AmaxVert, AIsotropic == nullptr || *AIsotropic),
      RSX(ASX),
      RSY(ASY),
      RIsotropic(AIsotropic)
{
    setWindowTitle(tr("Scale Object"));
    setProperty("HelpContext", OleScaleHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
    BIsotropic->setChecked(FSizes.Isotropic());
    BIsotropic->setVisible(RIsotropic != nullptr);
    ShowSizes(nullptr);
}

void TOLEScaleDlg::BuildControls()
{
    EX = new QLineEdit(this);
    EY = new QLineEdit(this);
    EXPercent = new QLineEdit(this);
    EYPercent = new QLineEdit(this);
    EX->setObjectName(QStringLiteral("EX"));
    EY->setObjectName(QStringLiteral("EY"));
    auto* grid = new QGridLayout;
    auto* width = new QLabel(tr("&Width"), this);
    auto* height = new QLabel(tr("H&eight"), this);
    // The label's mnemonic moves the focus to its buddy; without one, the marked letter would do
    // nothing.
    width->setBuddy(EX);
    height->setBuddy(EY);
    grid->addWidget(width, 0, 0);
    grid->addWidget(EX, 0, 1);
    grid->addWidget(new QLabel(tr("cm"), this), 0, 2);
    grid->addWidget(EXPercent, 0, 3);
    grid->addWidget(new QLabel(tr("%"), this), 0, 4);
    grid->addWidget(height, 1, 0);
    grid->addWidget(EY, 1, 1);
    grid->addWidget(new QLabel(tr("cm"), this), 1, 2);
    grid->addWidget(EYPercent, 1, 3);
    grid->addWidget(new QLabel(tr("%"), this), 1, 4);

    BIsotropic = new QCheckBox(tr("&Scale isotropic"), this);
    BOriginal = new QPushButton(tr("O&riginal"), this);
    // Keeps Enter from pressing this button in place of OK.
    BOriginal->setAutoDefault(false);
    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* options = new QHBoxLayout;
    options->addWidget(BIsotropic);
    options->addStretch();
    options->addWidget(BOriginal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // textEdited reports the user's typing but not text set by code, so ShowSizes does not set off
    // these handlers.
    connect(EX, &QLineEdit::textEdited, this, &TOLEScaleDlg::EXChange);
    connect(EY, &QLineEdit::textEdited, this, &TOLEScaleDlg::EYChange);
    connect(EXPercent, &QLineEdit::textEdited, this, &TOLEScaleDlg::EXPercentChange);
    connect(EYPercent, &QLineEdit::textEdited, this, &TOLEScaleDlg::EYPercentChange);
    connect(BIsotropic, &QCheckBox::clicked, this, &TOLEScaleDlg::BIsotropicClick);
    connect(BOriginal, &QPushButton::clicked, this, &TOLEScaleDlg::BOriginalClick);
    connect(OKBtn, &QPushButton::clicked, this, &TOLEScaleDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Writes the sizes to the boxes except the one passed as Typing, whose text and cursor would be
// disturbed by reformatting in mid-entry. Null rewrites all four.
void TOLEScaleDlg::ShowSizes(const QLineEdit* Typing)
{
    NoUpd = true;
    if (Typing != EX)
        FloatToEdit(EX, CmDecimals, FSizes.WidthCm());
    if (Typing != EY)
        FloatToEdit(EY, CmDecimals, FSizes.HeightCm());
    // A percentage may have no value; the box is then emptied so that no old number stays behind.
    if (Typing != EXPercent) {
        if (const std::optional<double> p = FSizes.WidthPercent())
            FloatToEdit(EXPercent, PercentDecimals, *p);
        else
            EXPercent->clear();
    }
    if (Typing != EYPercent) {
        if (const std::optional<double> p = FSizes.HeightPercent())
            FloatToEdit(EYPercent, PercentDecimals, *p);
        else
            EYPercent->clear();
    }
    NoUpd = false;
}

// Text that is no number changes nothing. The box typed in keeps its text
// unless a limit cut the size.
template <class TSetter>
void TOLEScaleDlg::Typed(QLineEdit* Edit, TSetter Set)
{
    // The setter's result picks what is rewritten: true, for a size cut by a limit, refreshes the
    // typed box too, so that it shows the size in force.
    double value = 0;
    if (NoUpd || !EditToFloat(Edit, value))
        return;
    ShowSizes(Set(value) ? nullptr : Edit);
}

void TOLEScaleDlg::EXChange()
{
    Typed(EX, [this](double v) { return FSizes.TypeWidthCm(v); });
}

void TOLEScaleDlg::EYChange()
{
    Typed(EY, [this](double v) { return FSizes.TypeHeightCm(v); });
}

void TOLEScaleDlg::EXPercentChange()
{
    Typed(EXPercent, [this](double v) { return FSizes.TypeWidthPercent(v); });
}

void TOLEScaleDlg::EYPercentChange()
{
    Typed(EYPercent, [this](double v) { return FSizes.TypeHeightPercent(v); });
}

void TOLEScaleDlg::BIsotropicClick()
{
    // The sizes may change with the switch, so the boxes are shown anew.
    FSizes.SetIsotropic(BIsotropic->isChecked());
    ShowSizes(nullptr);
}

void TOLEScaleDlg::BOriginalClick()
{
    FSizes.Original();
    ShowSizes(nullptr);
}

// Copies the results out before closing. Cancel goes to reject instead and leaves the caller's
// values untouched.
void TOLEScaleDlg::accept()
{
    if (RIsotropic != nullptr)
        *RIsotropic = BIsotropic->isChecked();
    *RSX = FSizes.SX();
    *RSY = FSizes.SY();
    QDialog::accept();
}

bool ExecuteOLEScaleDlg(QWidget* Owner, TQRXObjRef& Ref)
{
    // Without an object there is no natural size to ask for, so no dialog opens and the result is
    // false.
    if (Ref.O == nullptr)
        return false;
    const int32_t cx = Ref.O->CX();
    const int32_t cy = Ref.O->CY();
    if (!RunModal<TOLEScaleDlg>(Owner, &Ref.SX, &Ref.SY, &Ref.Isotropic, cx, cy, ObjectSizeLimit, ObjectSizeLimit))
        return false;
    // The factors follow from the accepted sizes: 1500 against a natural 3000 gives 0.5. After a
    // cancel this point is not reached and they keep their values.
    Ref.RX = OleScaleOf(Ref.SX, cx);
    Ref.RY = OleScaleOf(Ref.SY, cy);
    return true;
}

bool ExecutePhysicalSizeDlg(QWidget* Owner, int32_t& Width, int32_t& Height, int32_t PictureWidth,
                            int32_t PictureHeight, bool& Isotropic)
{
    // Passes 0 for both maxima, unlike the object version, and works out no scale factors; the
    // caller gets back the two sizes and the isotropic flag.
    return RunModal<TOLEScaleDlg>(Owner, &Width, &Height, &Isotropic, PictureWidth, PictureHeight, 0, 0);
}
