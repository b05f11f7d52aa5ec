/*
 * Edits a margin template on a working copy, Res, which reaches the caller's template in accept.
 * The order, distance and separator boxes are read at that moment, while the font and paragraph
 * dialogs change Res as soon as each is confirmed. The sample panel is redrawn from Res after each
 * of those changes. Cancel goes to reject and so drops everything, confirmed fonts included.
 */
#include "dialogs/margintemplate/TMarginDataDlg.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatz.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t MarginDataHelp = 5064;
constexpr int32_t MarginSampleText = 184;  // "Abc 123"
constexpr int32_t MaxHierarchy = 999;
// The font dialog may leave every box indeterminate: a template sets only
// what it changes.
constexpr int32_t MarginAllowGrayed = 2;
// The paragraph dialog on a part without margin options.
constexpr int32_t MarginParagraphPart = -1;

// Unset fields hold a marker value, which must not appear in a box as if it were a number.
bool MarginIsSet(int32_t value)
{
    return value != FormatAlgebra::NotSetInt;
}

}  // namespace

// Result stays bound to the caller's template, which must outlive the dialog.
TMarginDataDlg::TMarginDataDlg(QWidget* AOwner, TDatei* ADatei, TMargin& AResult)
    : QDialog(AOwner), Res(AResult), Result(AResult), D(ADatei)
{
    setWindowTitle(tr("Margin Template"));
    setProperty("HelpContext", MarginDataHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
    ShowMargin();
}

void TMarginDataDlg::BuildControls()
{
    SEHier = new TZKSpinEdit(this, 0, MaxHierarchy, 1, 0);
    SEHier->setObjectName(QStringLiteral("SEHier"));
    EMinDist = new QLineEdit(this);
    EMinDist->setObjectName(QStringLiteral("EMinDist"));
    ESep = new TQRXUnicodeEdit(this);
    ESep->setObjectName(QStringLiteral("ESep"));
    ESep->setMaxLength(TMargin::MaxSep);
    BFont = new QPushButton(tr("&Font"), this);
    BParagraph = new QPushButton(tr("&Paragraph"), this);
    // Without this, QDialog could make either button the one that Return presses.
    BFont->setAutoDefault(false);
    BParagraph->setAutoDefault(false);
    PFont = new QLabel(this);
    PFont->setAlignment(Qt::AlignCenter);
    PFont->setFrameShape(QFrame::Panel);
    PFont->setFrameShadow(QFrame::Sunken);
    PFont->setMinimumSize(220, 48);

    auto* distance = new QHBoxLayout;
    distance->addWidget(EMinDist);
    distance->addWidget(new QLabel(tr("cm"), this));
    // A row whose field is a layout gets no buddy of its own: without one
    // the label would show its "&".
    auto* distanceLabel = new QLabel(tr("&Distance from line numbers:"), this);
    distanceLabel->setBuddy(EMinDist);
    auto* form = new QFormLayout;
    form->addRow(tr("&Order"), SEHier);
    form->addRow(distanceLabel, distance);
    form->addRow(tr("&Separator:"), ESep);
    auto* formats = new QHBoxLayout;
    formats->addWidget(BFont);
    formats->addWidget(BParagraph);
    formats->addStretch();

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(formats);
    layout->addWidget(PFont);
    layout->addWidget(buttons);
    // Keeps the window at the layout's size hint, so it follows the sample when that needs more or
    // less room.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SEHier->installEventFilter(this);
    connect(BFont, &QPushButton::clicked, this, &TMarginDataDlg::BFontClick);
    connect(BParagraph, &QPushButton::clicked, this, &TMarginDataDlg::BParagraphClick);
    connect(OKBtn, &QPushButton::clicked, this, &TMarginDataDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMarginDataDlg::ShowMargin()
{
    // An unset order or distance leaves its box as built; the separator is always filled in.
    if (MarginIsSet(Res.Hierarchy))
        SEHier->SetValue(Res.Hierarchy);
    ESep->setText(Res.SepText());
    if (MarginIsSet(Res.MinDistance))
        HundredthsToEdit(EMinDist, Res.MinDistance);
    ShowSample();
}

void TMarginDataDlg::ShowSample()
{
    // Only the font part of the paragraph format is passed, so paragraph settings do not reach the
    // sample.
    SetSamplePanel(PFont, Res.Absatz.Schrift, MarginSampleText);
}

int32_t TMarginDataDlg::OpenTypeMode() const
{
    // The whole chain of conditions belongs to the choice, so a missing document or format gives 1
    // just as OpenType does. The null checks have to stay in front of the OpenType call.
    return D == nullptr || D->Format == nullptr || D->Format->OpenType() ? 1 : 0;
}

void TMarginDataDlg::BFontClick()
{
    // The dialog gets its own copy, so cancelling it leaves Res as it was.
    TSchrift copy = Res.Absatz.Schrift;
    if (!ExecuteSchriftDlg(this, copy, OpenTypeMode(), MarginAllowGrayed))
        return;
    Res.Absatz.Schrift = copy;
    ShowSample();
}

// The paragraph dialog edits whole paragraph formats: the template's part
// goes in as part 0 of one.
void TMarginDataDlg::BParagraphClick()
{
    TAbsatz copy;
    // Undefined first, so that the template's part is the only one carrying settings into the
    // dialog. Only that part is taken back afterwards.
    copy.Undefine();
    copy.A[0] = Res.Absatz;
    if (!ExecuteAbsatzDlg(this, copy, MarginParagraphPart, false, OpenTypeMode()))
        return;
    Res.Absatz = copy.A[0];
    ShowSample();
}

bool TMarginDataDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the order box confirms the dialog directly; returning true keeps the spin box from
    // handling the key as well.
    if (watched == SEHier && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMarginDataDlg::accept()
{
    // The order is replaced only when the box holds a readable value, otherwise Res keeps the old
    // one.
    int32_t hierarchy = 0;
    if (!SEHier->IsEmpty() && SEHier->Value(hierarchy))
        Res.Hierarchy = hierarchy;
    Res.SetSep(ESep->text());
    // The last argument is what an empty box stores. Units are tenths of a millimetre, so 1.25 cm
    // is 125.
    EditToHundredths(EMinDist, Res.MinDistance, FormatAlgebra::NotSetInt);
    // The only write to the caller's template; it comes before the base call closes the dialog.
    Result = Res;
    QDialog::accept();
}

bool ExecuteMarginDataDlg(QWidget* Owner, TDatei* D, TMargin& Margin)
{
    return RunModal<TMarginDataDlg>(Owner, D, Margin);
}
