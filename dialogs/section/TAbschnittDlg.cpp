/*
 * Edits the start, print, page-number and column settings of a section in place. The constructor
 * builds the groups, locks those that a footnote part does not use and fills the controls;
 * handlers then keep dependent controls in step while the user works. OK checks the lengths first,
 * and Write copies the controls back only when they pass. Many controls can be empty or unselected
 * to show that a setting has no definite value.
 */
#include "dialogs/section/TAbschnittDlg.h"

#include "core/numbers/LocaleNumbers.h"
#include "core/sections/TAbschnitt.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/documenttabs/TabControls.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "editor/ControlHelpers.h"
#include "editor/GuiProcs.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

using namespace SectionPageNr;

namespace {

// A letter's index is also the id of its button in RGBeginWith, so the order has to match the
// captions in MakeStartBox.
constexpr char StartLetters[] = "CLPOE";  // same column, same page, next, odd, even page
constexpr int32_t FirstPrintCaption = 200;  // "No" .. "Only on first page"
constexpr int32_t PrintCaptions = 4;
constexpr uint8_t PrintAsNone = 1;
constexpr uint8_t PrintAsFootnotes = 2;
constexpr double MaxLengthCm = 200;
constexpr double MinBoundingWidthCm = 0.25;
constexpr double MaxGutterShare = 0.8;

bool StartsOnNewPage(int id)
{
    // Ids 2 to 4 are the letters P, O and E.
    return id >= 2 && id <= 4;
}

QLineEdit* LengthBox(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(80);
    return edit;
}

void ShowLength(QLineEdit* edit, int32_t tmm)
{
    // An empty box stands for a length that is not set, so that the marker value never appears as
    // a number.
    if (tmm == FormatAlgebra::NotSetInt)
        edit->clear();
    else
        HundredthsToEdit(edit, tmm);
}

void ReadLength(const QLineEdit* edit, int32_t& field)
{
    int32_t value = 0;
    // A box that does not parse leaves the field as it was.
    if (EditToHundredths(edit, value, field))
        field = value;
}

void SelectPrint(QComboBox* box, int8_t value)
{
    // A value outside 0 to 3 selects nothing, and ReadPrint then leaves the field alone, so such a
    // value survives OK.
    box->setCurrentIndex(value >= 0 && value < PrintCaptions ? value : -1);
}

void ReadPrint(const QComboBox* box, int8_t& field)
{
    if (box->currentIndex() >= 0)
        field = int8_t(box->currentIndex());
}

// Turns a failed parse into an empty optional, the form in which ToCode expects a missing number.
std::optional<double> NumberIn(const QLineEdit* edit)
{
    double value = 0;
    if (!EditToFloat(edit, value))
        return std::nullopt;
    return value;
}

}  // namespace

TAbschnittDlg::TAbschnittDlg(QWidget* AOwner, TAbschnitt& AAbschnitt, TDateiFormat* AFormat, bool AIsFirstSection,
                             TDCFile* APart)
    : QDialog(AOwner), Abschnitt(AAbschnitt), Frm(AFormat), IsFirstSection(AIsFirstSection)
{
    // This comes before Fill so that the boxes already show the margins taken over. It writes to
    // the section and the part at once, not on OK.
    if (APart != nullptr)
        TakeColumnsFromPart(*APart);
    setWindowTitle(tr("Section"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeStartBox(), 0, 0);
    grid->addWidget(MakePrintBox(), 1, 0);
    grid->addWidget(MakeColumnsBox(), 2, 0);
    grid->addWidget(MakePageNumberBox(), 0, 1, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &TAbschnittDlg::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The lock has to be in place before Fill, which asks for it before RGBeginWithClick may
    // enable the page-number group again.
    DisableForFootnoteParts(APart);
    Fill();
    // The text signals fire during Fill only where a text really changes, so the dependent boxes
    // are set once here in any case.
    SESpaltenChange();
    SetCheckBoxesAllowGrayed(this, true);
}

// A part's own column-less section takes its margins from the part's
// paragraph format, and passes them on to a column-less edited section.
void TAbschnittDlg::TakeColumnsFromPart(TDCFile& part)
{
    if (part.Abschnitt.nSpalten != 0)
        return;
    part.Abschnitt.VonRand = part.Ab.A[0].VonRand;
    part.Abschnitt.Breite = part.Ab.A[0].Breite;
    if (Abschnitt.nSpalten == 0) {
        Abschnitt.VonRand = part.Abschnitt.VonRand;
        Abschnitt.Breite = part.Abschnitt.Breite;
    }
}

QWidget* TAbschnittDlg::MakeStartBox()
{
    GBStart = new QGroupBox(tr("&Start"), this);
    RGBeginWith = AddRadioGroup(GBStart, {tr("Same Column"), tr("Same Page"), tr("Next Page"), tr("Odd Page"),
                                          tr("Even Page")});
    connect(RGBeginWith, &QButtonGroup::idClicked, this, &TAbschnittDlg::RGBeginWithClick);
    return GBStart;
}

QWidget* TAbschnittDlg::MakePrintBox()
{
    GBPrint = new QGroupBox(tr("Print"), this);
    auto* form = new QFormLayout(GBPrint);
    QStringList captions;
    for (int32_t i = 0; i < PrintCaptions; ++i)
        captions << LoadStr(FirstPrintCaption + i);
    const QString labels[] = {tr("H&eader"), tr("&Footer"), tr("&Page Number")};
    // These are the addresses of the members, because the loop below is what creates the boxes.
    QComboBox** boxes[] = {&CBHeader, &CBFooter, &CBPrintPageNr};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QComboBox(GBPrint);
        (*boxes[i])->addItems(captions);
        auto* label = new QLabel(labels[i], GBPrint);
        label->setBuddy(*boxes[i]);
        form->addRow(label, *boxes[i]);
    }
    return GBPrint;
}

QWidget* TAbschnittDlg::MakePageNumberBox()
{
    GBPageNumber = new QGroupBox(tr("P&age Number"), this);
    auto* layout = new QGridLayout(GBPageNumber);
    RGPageNr = new QButtonGroup(GBPageNumber);
    EBeginWith = new QLineEdit(GBPageNumber);
    EContinuePlus = new QLineEdit(GBPageNumber);
    const struct {
        TKind kind;
        QString caption;
        QLineEdit* edit;
    } rows[] = {{StartWith, tr("S&tart With"), EBeginWith},     {Continue, tr("&Continue"), nullptr},
                {ContinuePlus, tr("C&ontinue +"), EContinuePlus}, {LeftPagePlus1, tr("= &Left Page +1"), nullptr},
                {LeftPage, tr("= Left Page"), nullptr},           {SamePage, tr("= Same Pa&ge"), nullptr},
                {LeftPageMinus1, tr("= Left Page -1"), nullptr}};
    int row = 0;
    for (const auto& r : rows) {
        auto* button = new QRadioButton(r.caption, GBPageNumber);
        // The enum value serves as button id, so PageNrKind can cast checkedId straight back. A
        // group with nothing checked reports -1, which is NoKind.
        RGPageNr->addButton(button, r.kind);
        layout->addWidget(button, row, 0);
        if (r.edit != nullptr)
            layout->addWidget(r.edit, row, 1);
        ++row;
    }
    CBPageNumber = new QComboBox(GBPageNumber);
    LNr = new QLabel(GBPageNumber);
    LNr->setMinimumWidth(60);
    layout->addWidget(CBPageNumber, row, 0);
    layout->addWidget(LNr, row++, 1);
    auto* steps = new QGroupBox(tr("Steps"), GBPageNumber);
    RGStep = AddRadioGroup(steps, {tr("&1"), tr("&2")});
    layout->addWidget(steps, row, 0, 1, 2);
    layout->setRowStretch(row + 1, 1);
    // textEdited is sent for typing but not for setText, so filling the boxes in FillPageNumber
    // does not choose a button or ask for a format version.
    connect(EBeginWith, &QLineEdit::textEdited, this, &TAbschnittDlg::EBeginWithChange);
    connect(EContinuePlus, &QLineEdit::textEdited, this, &TAbschnittDlg::EContinuePlusChange);
    connect(CBPageNumber, &QComboBox::activated, this, &TAbschnittDlg::CBPageNumberClick);
    connect(PageNrButton(StartWith), &QRadioButton::clicked, this, [this] { EBeginWith->setFocus(); });
    // clicked comes from the user's click and not from setChecked, so a handler that falls back to
    // another button sets off no second handler.
    connect(PageNrButton(ContinuePlus), &QRadioButton::clicked, this, &TAbschnittDlg::BContinuePlusClick);
    connect(PageNrButton(LeftPageMinus1), &QRadioButton::clicked, this, &TAbschnittDlg::BLeftPageM1Click);
    return GBPageNumber;
}

QWidget* TAbschnittDlg::MakeColumnsBox()
{
    auto* box = new QGroupBox(tr("Columns"), this);
    auto* form = new QFormLayout(box);
    SESpalten = new TZKSpinEdit(box, 0, TAbschnitt::MaxSpalten, 1, 1);
    // Enter and Esc pressed in the spin box are caught in eventFilter.
    SESpalten->installEventFilter(this);
    EFromMargin = LengthBox(box);
    EBoundingWidth = LengthBox(box);
    EZwischenraum = LengthBox(box);
    EColumnWidth = LengthBox(box);
    // The box only displays the result of EZwischenraumChange and is not read on OK.
    EColumnWidth->setReadOnly(true);
    const struct {
        QString caption;
        QWidget* control;
    } rows[] = {{tr("Colu&mns"), SESpalten},          {tr("From &Margin"), EFromMargin},
                {tr("Bounding &Width"), EBoundingWidth}, {tr("&Gutter"), EZwischenraum},
                {tr("-> Column Width"), EColumnWidth}};
    for (const auto& r : rows) {
        auto* label = new QLabel(r.caption, box);
        label->setBuddy(r.control);
        form->addRow(label, r.control);
    }
    BMirror = new QCheckBox(tr("Mi&rror Paragraphs in Column"), box);
    BMirror->setTristate(true);
    form->addRow(BMirror);
    // Watching the inner line edit catches typed digits as well as steps of the spin box, since
    // both change its text.
    if (auto* spinText = SESpalten->findChild<QLineEdit*>())
        connect(spinText, &QLineEdit::textChanged, this, &TAbschnittDlg::SESpaltenChange);
    // textChanged is used here, so that the column width also follows the texts set by
    // FillColumns.
    connect(EBoundingWidth, &QLineEdit::textChanged, this, &TAbschnittDlg::EZwischenraumChange);
    connect(EZwischenraum, &QLineEdit::textChanged, this, &TAbschnittDlg::EZwischenraumChange);
    return box;
}

QRadioButton* TAbschnittDlg::PageNrButton(TKind kind) const
{
    return static_cast<QRadioButton*>(RGPageNr->button(kind));
}

// Parts that print nowhere or as footnotes start no sections of their own.
void TAbschnittDlg::DisableForFootnoteParts(TDCFile* part)
{
    // The cast gives null for a missing part and for one of another type; in both cases all groups
    // stay usable.
    const auto* notes = dynamic_cast<const TAppNotFile*>(part);
    if (notes == nullptr || (notes->PrintAs != PrintAsNone && notes->PrintAs != PrintAsFootnotes))
        return;
    // The columns group is not in the list, so columns can still be edited for these parts.
    const QColor dialogColor = palette().color(QPalette::Window);
    for (QWidget* group : {static_cast<QWidget*>(GBStart), static_cast<QWidget*>(GBPrint),
                           static_cast<QWidget*>(GBPageNumber)})
        EnableControl(group, false, dialogColor);
    FGroupsLocked = true;
}

void TAbschnittDlg::Fill()
{
    // strchr also finds the terminating zero, so an unset letter is sorted out first; it would
    // give index 5, for which there is no button. The letter P gives 2, "Next Page".
    const char* letter = Abschnitt.Weiter != '\0' ? std::strchr(StartLetters, Abschnitt.Weiter) : nullptr;
    SetRadioIndex(RGBeginWith, letter != nullptr ? int(letter - StartLetters) : -1);
    if (!FGroupsLocked)
        RGBeginWithClick();
    SelectPrint(CBHeader, Abschnitt.PrintHeader1);
    SelectPrint(CBFooter, Abschnitt.PrintFooter1);
    SelectPrint(CBPrintPageNr, Abschnitt.PrintPageNr1);
    FillPageNumber();
    FillColumns();
}

void TAbschnittDlg::FillPageNumber()
{
    const TChoice choice = FromCode(Abschnitt.PageNr);
    SetRadioIndex(RGPageNr, choice.Kind);
    if (choice.Kind == StartWith)
        EBeginWith->setText(choice.Number);
    else if (choice.Kind == ContinuePlus)
        EContinuePlus->setText(choice.Number);
    FillNumberingStyles(*CBPageNumber, QString());
    if (Abschnitt.PageNrTyp > 0)
        SelectComboObject(*CBPageNumber, Abschnitt.PageNrTyp);
    else
        CBPageNumber->setCurrentIndex(-1);
    // Step 2 checks the second button and any other positive step the first. Zero or less checks
    // none, and WritePageNumber then keeps the field.
    SetRadioIndex(RGStep, Abschnitt.PageNrStep == 2 ? 1 : Abschnitt.PageNrStep > 0 ? 0 : -1);
    ShowSample();
}

void TAbschnittDlg::FillColumns()
{
    if (Abschnitt.nSpalten == FormatAlgebra::NotSetInt)
        SESpalten->Clear();
    else
        SESpalten->SetValue(Abschnitt.nSpalten);
    ShowLength(EFromMargin, Abschnitt.VonRand);
    ShowLength(EBoundingWidth, Abschnitt.Breite);
    ShowLength(EZwischenraum, Abschnitt.Zwischenraum);
    // Any value other than 0 and 1 shows as indeterminate and is written back as 2.
    BMirror->setCheckState(Abschnitt.Mirror == 0   ? Qt::Unchecked
                           : Abschnitt.Mirror == 1 ? Qt::Checked
                                                   : Qt::PartiallyChecked);
}

TKind TAbschnittDlg::PageNrKind() const
{
    return TKind(RGPageNr->checkedId());
}

void TAbschnittDlg::RGBeginWithClick()
{
    // The first section keeps its page-number group whatever its start. For the others it is open
    // only when they begin a new page; with no start chosen the id is -1, which closes it.
    if (!IsFirstSection)
        EnableControl(GBPageNumber, StartsOnNewPage(RGBeginWith->checkedId()), palette().color(QPalette::Window));
}

void TAbschnittDlg::SESpaltenChange()
{
    int32_t count = 0;
    // A count that cannot be read is treated like 0 columns and disables the three lengths.
    if (!SESpalten->Value(count))
        count = 0;
    for (QLineEdit* edit : {EZwischenraum, EFromMargin, EBoundingWidth})
        edit->setEnabled(count > 0);
    EZwischenraumChange();
}

void TAbschnittDlg::EZwischenraumChange()
{
    int32_t count = 0;
    double width = 0;
    double gutter = 0;
    QString shown;
    // A width is worked out only from two columns up and when both lengths parse; otherwise the
    // box is emptied.
    if (SESpalten->Value(count) && count >= 2 && EditToFloat(EBoundingWidth, width) &&
        EditToFloat(EZwischenraum, gutter)) {
        // There is one gutter fewer than columns: three columns in a width of 16 with a gutter of
        // 0.5 are (16 - 0.5 * 2) / 3 = 5 wide. A result of 0 or less is not shown.
        const double column = (width - gutter * (count - 1)) / count;
        if (column > 0)
            shown = FloatToGeneral(std::nearbyint(column * 100) / 100);
    }
    EColumnWidth->setText(shown);
}

// Typing a number chooses its button, as a click on it would.
void TAbschnittDlg::EBeginWithChange()
{
    if (PageNrKind() != StartWith)
        PageNrButton(StartWith)->setChecked(true);
    ShowSample();
}

void TAbschnittDlg::EContinuePlusChange()
{
    // The format is asked only when the choice moves to this button, not for each further
    // character. After a refusal the choice is Continue, so the next character asks again.
    if (PageNrKind() != ContinuePlus) {
        PageNrButton(ContinuePlus)->setChecked(true);
        if (!RequestNewPageNr())
            PageNrButton(Continue)->setChecked(true);
    }
    ShowSample();
}

void TAbschnittDlg::BContinuePlusClick()
{
    // The button is already checked when this handler runs, so a refusal has to move the choice
    // away from it.
    if (RequestNewPageNr())
        EContinuePlus->setFocus();
    else
        PageNrButton(Continue)->setChecked(true);
}

void TAbschnittDlg::BLeftPageM1Click()
{
    if (!RequestNewPageNr())
        PageNrButton(Continue)->setChecked(true);
}

void TAbschnittDlg::CBPageNumberClick()
{
    ShowSample();
}

bool TAbschnittDlg::RequestNewPageNr()
{
    // Without a format there is nothing to ask and the choice is allowed.
    return Frm == nullptr || Frm->RequestVersion(NewPageNrVersion);
}

void TAbschnittDlg::ShowSample()
{
    // Kinds without a number of their own take the sample from EBeginWith too, whatever it holds.
    ShowNumberSample(PageNrKind() == ContinuePlus ? EContinuePlus : EBeginWith, CBPageNumber, LNr);
}

bool TAbschnittDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of the key here, so that it does not go on to the spin box
    // and act a second time. Other keys take the normal way.
    if (watched == SESpalten && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKBtnClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each bound is taken from the box checked just before; an empty box
// passes with its default.
bool TAbschnittDlg::CheckInputs()
{
    int32_t count = 0;
    // Without columns the three lengths are disabled, so they are not checked and cannot hold up
    // OK.
    if (!SESpalten->Value(count) || count == 0)
        return true;
    double margin = 0;
    if (!CheckFloatEdit(this, EFromMargin, margin, 0, MaxLengthCm, 0))
        return false;
    double width = 0;
    // After a margin of 2 cm the width may run from 0.25 to 198 cm, and an empty box counts as
    // 198, so that margin and width together stay within 200.
    if (!CheckFloatEdit(this, EBoundingWidth, width, MinBoundingWidthCm, MaxLengthCm - margin, MaxLengthCm - margin))
        return false;
    double gutter = 0;
    // A width of 16 cm allows a gutter of up to 0.8 * 16 = 12.8 cm.
    return CheckFloatEdit(this, EZwischenraum, gutter, 0, MaxGutterShare * width, 0);
}

void TAbschnittDlg::OKBtnClick()
{
    if (!CheckInputs())
        return;
    Write();
    accept();
}

void TAbschnittDlg::Write()
{
    // With no button checked the id is -1; the test keeps it from being used as an index and
    // leaves the old letter in place.
    if (RGBeginWith->checkedId() >= 0)
        Abschnitt.Weiter = StartLetters[RGBeginWith->checkedId()];
    ReadPrint(CBHeader, Abschnitt.PrintHeader1);
    ReadPrint(CBFooter, Abschnitt.PrintFooter1);
    ReadPrint(CBPrintPageNr, Abschnitt.PrintPageNr1);
    WritePageNumber();
    WriteColumns();
}

void TAbschnittDlg::WritePageNumber()
{
    const TKind kind = PageNrKind();
    const QLineEdit* box = kind == ContinuePlus ? EContinuePlus : EBeginWith;
    // For kinds without a number ToCode ignores what the box holds. The present code goes in as
    // the fallback, so a section with no button checked keeps it.
    Abschnitt.PageNr = ToCode(kind, NumberIn(box), Abschnitt.PageNr);
    // A style of 0 or less is not stored, so a combo box without a choice leaves the type
    // unchanged.
    if (const int32_t style = GetComboObject(*CBPageNumber); style > 0)
        Abschnitt.PageNrTyp = int8_t(style);
    // Button ids 0 and 1 stand for steps 1 and 2.
    if (RGStep->checkedId() >= 0)
        Abschnitt.PageNrStep = int8_t(RGStep->checkedId() + 1);
}

void TAbschnittDlg::WriteColumns()
{
    int32_t count = 0;
    // An empty count is stored as not set, unlike the lengths below, whose fields stay as they
    // were when their boxes do not parse.
    Abschnitt.nSpalten = SESpalten->Value(count) ? count : FormatAlgebra::NotSetInt;
    ReadLength(EFromMargin, Abschnitt.VonRand);
    ReadLength(EBoundingWidth, Abschnitt.Breite);
    ReadLength(EZwischenraum, Abschnitt.Zwischenraum);
    // This reverses FillColumns: clear is 0, ticked 1 and indeterminate 2.
    Abschnitt.Mirror = BMirror->checkState() == Qt::Unchecked ? 0 : BMirror->checkState() == Qt::Checked ? 1 : 2;
}
