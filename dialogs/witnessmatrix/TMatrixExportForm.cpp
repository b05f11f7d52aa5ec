/*
 * The common part of the matrix export dialogs: choosing witnesses by text or from a list, and
 * limits for the number of states. The constructor builds these controls and leaves an empty
 * layout, FOptions, for derived constructors to fill. OK stores the limits, lets the derived class
 * store its own options through WriteOptions, and then accepts. Afterwards HMss works out the
 * chosen witnesses from the memo and the selected rows, once, and nMss gives their number.
 */
#include "dialogs/witnessmatrix/TMatrixExportForm.h"

#include "convert/witness/ExportMssFiles.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/sigla/TSiglumItemDelegate.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace matrix_export_form_detail {

constexpr int32_t SiglaRowHeight = 22;  // pixels
constexpr int32_t SiglaColumns = 8;
constexpr int32_t SiglumCellWidth = 48;  // pixels
constexpr int32_t StatesLimit = 100;
const QString MaxStatesKey = QStringLiteral("MaxStates");
const QString MinStatesKey = QStringLiteral("MinStates");

QSpinBox* StatesBox(QWidget* owner, const char* name, int32_t value)
{
    auto* box = new QSpinBox(owner);
    box->setObjectName(QLatin1String(name));
    // The range must precede the value: a new spin box ends at 99 and would cut the default of
    // 100. Stored values outside are clamped, 0 to 1 and 250 to 100.
    box->setRange(1, StatesLimit);
    box->setValue(value);
    return box;
}

}  // namespace matrix_export_form_detail

// The minStates argument is only the default for a missing setting; derived classes pass their own
// section and default.
TMatrixExportForm::TMatrixExportForm(QWidget* AOwner, TDatei& AD, const QString& section, int32_t minStates)
    : QDialog(AOwner), D(AD), FSection(section)
{
    namespace detail = matrix_export_form_detail;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    TQRXIniFile& ini = Settings();

    Label1 = new QLabel(tr("Please specify the &sources to include:"), this);
    EMss = new QPlainTextEdit(this);
    EMss->setObjectName(QStringLiteral("EMss"));
    EMss->setTabChangesFocus(true);
    EMss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EMss->setMaximumHeight(60);
    EMss->installEventFilter(this);
    Label1->setBuddy(EMss);
    // Creates LBSigla, so it must run before the layout takes that list.
    FillSigla();

    SEMaxStates = detail::StatesBox(this, "SEMaxStates", ini.ReadInteger(FSection, detail::MaxStatesKey, 100));
    SEMinStates = detail::StatesBox(this, "SEMinStates", ini.ReadInteger(FSection, detail::MinStatesKey, minStates));
    auto* maxLabel = new QLabel(tr("&Maximum states:"), this);
    maxLabel->setBuddy(SEMaxStates);
    auto* minLabel = new QLabel(tr("M&inimum states:"), this);
    minLabel->setBuddy(SEMinStates);
    auto* states = new QGridLayout;
    states->addWidget(maxLabel, 0, 0);
    states->addWidget(SEMaxStates, 0, 1);
    states->addWidget(minLabel, 1, 0);
    states->addWidget(SEMinStates, 1, 1);
    states->setColumnStretch(2, 1);

    // Sets the three button pointers that the connections below rely on.
    auto* buttons = AddOkCancelHelp(this, OKButton, CancelBtn, HelpBtn);
    FOptions = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(EMss);
    layout->addWidget(LBSigla, 1);
    layout->addLayout(states);
    // Still empty at this point. Derived constructors run later, and what they add appears here,
    // between the limits and the buttons.
    layout->addLayout(FOptions);
    layout->addWidget(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TMatrixExportForm::OKButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMatrixExportForm::FillSigla()
{
    namespace detail = matrix_export_form_detail;
    LBSigla = new QListWidget(this);
    LBSigla->setObjectName(QStringLiteral("LBSigla"));
    LBSigla->setSelectionMode(QAbstractItemView::MultiSelection);
    LBSigla->setFlow(QListView::TopToBottom);
    LBSigla->setWrapping(true);
    LBSigla->setResizeMode(QListView::Adjust);
    LBSigla->setUniformItemSizes(true);
    LBSigla->setGridSize(QSize(detail::SiglumCellWidth, detail::SiglaRowHeight));
    // Eight cells of 48 pixels and 8 more give 392.
    LBSigla->setMinimumWidth(detail::SiglumCellWidth * detail::SiglaColumns + 8);
    // Items follow the order of D.Format->Sigla, so a row number is also an index into it. Sorting
    // the list would break what SelectedSigla hands on.
    for (const TSiglum& siglum : D.Format->Sigla)
        LBSigla->addItem(siglum.ListBoxText());
    LBSigla->setItemDelegate(new TSiglumItemDelegate(
        *LBSigla, [this] { return D.Format.get(); }, [] { return -1; }, detail::SiglaRowHeight));
    // Needs the items and the multiple selection mode set above; the dialog thus opens with every
    // siglum included.
    LBSigla->selectAll();
}

// Enter in the memo does not break the line: it is the dialog's OK.
bool TMatrixExportForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EMss && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Clicking the button takes the same path as the mouse, so the settings are stored
            // here too.
            OKButton->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<int32_t> TMatrixExportForm::SelectedSigla() const
{
    std::vector<int32_t> rows;
    // Walking the rows gives ascending numbers, whatever order the user selected them in.
    for (int32_t row = 0; row < LBSigla->count(); ++row)
        if (LBSigla->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

const std::vector<TBlockMs>& TMatrixExportForm::HMss()
{
    // A negative FnMss means not worked out yet. A separate count is needed because an empty
    // result is valid too and must not be computed again. After the first call, changes to the
    // memo or the list have no effect, so ask only when the choice is final. The reference
    // returned is to a member and ends with the form.
    if (FnMss < 0) {
        FHMss = ChosenExportWitnesses(EMss->toPlainText(), *D.Format, SelectedSigla());
        FnMss = int32_t(FHMss.size());
    }
    return FHMss;
}

int32_t TMatrixExportForm::nMss()
{
    // Called for its effect: it makes sure FnMss is set.
    HMss();
    return FnMss;
}

void TMatrixExportForm::OKButtonClick()
{
    namespace detail = matrix_export_form_detail;
    TQRXIniFile& ini = Settings();
    ini.WriteInteger(FSection, detail::MaxStatesKey, SEMaxStates->value());
    ini.WriteInteger(FSection, detail::MinStatesKey, SEMinStates->value());
    // Has to come before accept, so the derived class's settings are stored by the time the dialog
    // reports OK.
    WriteOptions(ini);
    accept();
}

// Builds a titled box of radio buttons and hands the new button group back through group. The box
// owns the group. The columns argument is a divisor and must be at least 1.
QGroupBox* TMatrixExportForm::RadioGroup(const char* name, const QString& caption, const QStringList& items,
                                         int32_t columns, QButtonGroup*& group, int32_t index)
{
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(QLatin1String(name));
    group = new QButtonGroup(box);
    auto* layout = new QGridLayout(box);
    for (int32_t i = 0; i < int32_t(items.size()); ++i) {
        auto* button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        // Fills row by row: with 2 columns, item 3 goes to row 1, column 1.
        layout->addWidget(button, i / columns, i % columns);
    }
    // An index without a button checks nothing, and checkedId then returns -1, which callers have
    // to handle.
    if (QAbstractButton* chosen = group->button(index))
        chosen->setChecked(true);
    return box;
}
