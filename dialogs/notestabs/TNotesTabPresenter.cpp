/*
 * Keeps the controls of a tab in step with the working copy of a document format and compares that
 * copy with the document's own format, OFrm(). Fill shows the values and Read writes them back,
 * while part counts and print-as choices reach the working copy at once. A spin box change goes to
 * CountChange, which hands it to ApplyCount or puts the old number back through ShowCount. Grid
 * row r stands for FRows[r], so rows and vector have to change together. InternalChange mutes the
 * spin boxes while code sets them.
 */
#include "dialogs/notestabs/TNotesTabPresenter.h"

#include "core/markup/EditEscapedText.h"
#include "core/text/ValueRoutines.h"
#include "dialogs/documentformat/FormatLengths.h"
#include "dialogs/documentformat/TFormatDlgModel.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "dialogs/notestabs/TNotesTab.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t DeleteNotesQuestion = 521;      // "... Notes %d ..."
constexpr int32_t DeleteApparatusQuestion = 522;  // "... Apparatus %d ..."
constexpr int32_t NotesCaption = 536;
constexpr int32_t ApparatusCaption = 537;
constexpr int32_t PrintAsCaptionBase = 899;       // + the 1-based number of the PrintAs bit
constexpr int32_t NotesTabPrintAsItems = 5;
// AllEmptyAbove compares PosLast() with this: a part at 6 counts as empty, one at 7 as holding
// text.
constexpr int32_t EmptyPartLength = 7;            // the framing of a part without text
// Ids go down as part numbers go up: notes part 2 is -1024 - 2 = -1026, apparatus part 1 is -2048
// - 1 = -2049.
constexpr int32_t NotesBase = -1024;              // standard template id of notes part n: NotesBase - n
constexpr int32_t ApparatusBase = -2048;

// Has to keep the order and length of MinDigitsValues, since Fill and Read pair the two by index:
// the caption at index 4 belongs to the stored value -2.
constexpr const char* MinDigitsCaptions[] = {"Full", "Succinct", "101-3, 111-13, 121-2", "101-03, 111-13, 121-23",
                                             "101-3, 111-13, 121-23", "min. 3", "min. 4"};

// 'N' selects the notes; another letter means the apparatus, for which the callers here pass 'A'.
int32_t CountOf(const TDateiFormat& f, char kind)
{
    return kind == 'N' ? f.nNot() : f.nApp();
}

TAppNotFile* PartOf(const TDateiFormat& f, char kind, int32_t nr)
{
    // The cast gives both branches of the conditional one common pointer type.
    return kind == 'N' ? static_cast<TAppNotFile*>(f.NotFile(nr)) : f.AppFile(nr);
}

// The part of the other format that stands where this one stands.
TDCFile* Counterpart(const TDateiFormat& other, TDCFile& part)
{
    // The main text and the headers have one counterpart per format, whereas notes and apparatus
    // parts are matched by kind and number. For other kinds the result is null, and RestoreParents
    // leaves such a part as it is.
    if (dynamic_cast<TTxtFile*>(&part) != nullptr)
        return other.TxtFile.get();
    if (dynamic_cast<THdlFile*>(&part) != nullptr)
        return other.HdlFile();
    if (auto* entries = dynamic_cast<TAppNotFile*>(&part))
        return PartOf(other, entries->IDChar(), entries->Nr);
    return nullptr;
}

QString PrintAsText(const TAppNotFile& part)
{
    // PrintAs holds a single bit, which is turned back into its 1-based number: 4 is bit number 3
    // and gives string 899 + 3 = 902.
    return LoadStr(PrintAsCaptionBase + BitToIndex(part.PrintAs));
}

}  // namespace

// The tab's controls must exist by now. The tag stored as item data is what PrintAsMenuClick
// receives later, so the menu works by tag and not by caption.
TNotesTabPresenter::TNotesTabPresenter(TNotesTab& tab, TFormatDlgModel& dlg) : FTab(tab), FDlg(dlg)
{
    for (int32_t tag = 1; tag <= NotesTabPrintAsItems; ++tag) {
        QAction* item = FTab.PMPrintAs->addAction(LoadStr(PrintAsCaptionBase + tag));
        item->setData(tag);
    }
    for (const char* caption : MinDigitsCaptions)
        FTab.CBMinDigits->addItem(QString::fromLatin1(caption));
    FTab.SGNotes->setColumnWidth(0, 10);
    Connect();
}

// The tab is the context object, so the connections end with it. The lambdas hold this presenter
// by pointer, so it has to live as long as the tab can still send signals.
void TNotesTabPresenter::Connect()
{
    QObject::connect(FTab.NumNot, &QSpinBox::valueChanged, &FTab, [this](int v) { NumNotChange(v); });
    QObject::connect(FTab.NumApp, &QSpinBox::valueChanged, &FTab, [this](int v) { NumAppChange(v); });
    QObject::connect(FTab.PMPrintAs, &QMenu::triggered, &FTab,
                     [this](QAction* item) { PrintAsMenuClick(item->data().toInt()); });
    QObject::connect(FTab.SGNotes, &QTableWidget::cellPressed, &FTab,
                     [this](int row, int column) { SGNotesMouseDown(row, column); });
    QObject::connect(FTab.SGNotes, &QTableWidget::cellDoubleClicked, &FTab,
                     [this](int row, int column) { SGNotesDblClick(row, column); });
    QObject::connect(FTab.BNotesUp, &QToolButton::clicked, &FTab, [this] { UpDownNotesClick(true); });
    QObject::connect(FTab.BNotesDown, &QToolButton::clicked, &FTab, [this] { UpDownNotesClick(false); });
}

TDateiFormat& TNotesTabPresenter::Frm() const
{
    return FDlg.Frm();
}

// Controls for which the format holds an unlisted value fall back in two ways: the digits list
// shows its first entry, the spacing lists show no selection.
void TNotesTabPresenter::Fill()
{
    const TDateiFormat& f = Frm();
    LengthToEdit(FTab.ESpacing0, f.Int0);
    LengthToEdit(FTab.ESpacing1, f.Int1);
    LengthToEdit(FTab.ESpacing2, f.Int2);
    LengthToEdit(FTab.EMaxSpace, f.maxApparatAbstand);
    LengthToEdit(FTab.EAddSpacing, f.MaxAddSpacing);
    // setValue sends valueChanged at once. Without the flag, filling the boxes would run
    // CountChange and could ask about deleting parts.
    FDlg.InternalChange = true;
    FTab.NumNot->setValue(f.nNot());
    FTab.NumApp->setValue(f.nApp());
    FDlg.InternalChange = false;
    FillNotesGrid();
    SetEditEscapedText(FTab.EKapitelBeistrich, f.KapitelBeistrich);
    // Looks up the list position of the stored value: minDigits 2 is found at index 3, which is
    // the caption "101-03, 111-13, 121-23".
    const auto* digits = std::find(std::begin(MinDigitsValues), std::end(MinDigitsValues), f.minDigits);
    FTab.CBMinDigits->setCurrentIndex(digits != std::end(MinDigitsValues)
                                          ? int(digits - std::begin(MinDigitsValues)) : 0);
    FTab.BCleanFootnotes->setChecked(f.CleanFootnotes);
    FTab.BLineHierarchy->setChecked(f.LineHierarchy);
    FTab.CBSpacing->setCurrentIndex(f.Spacing < FTab.CBSpacing->count() ? f.Spacing : -1);
    FTab.CBLastPageSpacing->setCurrentIndex(f.LastPageSpacing < FTab.CBLastPageSpacing->count() ? f.LastPageSpacing
                                                                                                 : -1);
    ShowDocumentFonts();
}

// The counts and the print-as bits are not read here because CountChange and PrintAsMenuClick have
// already stored them. Row moves, by contrast, reach the format through NotesOrder here.
void TNotesTabPresenter::Read()
{
    TDateiFormat& f = Frm();
    EditToLength(FTab.ESpacing0, f.Int0);
    EditToLength(FTab.ESpacing1, f.Int1);
    EditToLength(FTab.ESpacing2, f.Int2);
    EditToLength(FTab.EMaxSpace, f.maxApparatAbstand);
    EditToLength(FTab.EAddSpacing, f.MaxAddSpacing);
    f.NotesOrder = RowsOrder();
    f.KapitelBeistrich = GetEditEscapedText(FTab.EKapitelBeistrich, false, false);
    const int digits = FTab.CBMinDigits->currentIndex();
    f.minDigits = digits >= 0 && digits < int(std::size(MinDigitsValues)) ? MinDigitsValues[digits] : 0;
    f.CleanFootnotes = FTab.BCleanFootnotes->isChecked();
    f.LineHierarchy = FTab.BLineHierarchy->isChecked();
    // Index -1 means that Fill found no entry for the stored value; skipping it keeps that value
    // instead of casting -1 to 255.
    if (FTab.CBSpacing->currentIndex() >= 0)
        f.Spacing = uint8_t(FTab.CBSpacing->currentIndex());
    if (FTab.CBLastPageSpacing->currentIndex() >= 0)
        f.LastPageSpacing = uint8_t(FTab.CBLastPageSpacing->currentIndex());
}

void TNotesTabPresenter::ShowDocumentFonts()
{
    SetSampleFont(FTab.EKapitelBeistrich, Frm().TxtFile->Ab.A[0].Schrift);
}

// Changing the part counts -----------------------------------------------------

void TNotesTabPresenter::NumNotChange(int32_t v)
{
    CountChange('N', v);
}

void TNotesTabPresenter::NumAppChange(int32_t v)
{
    CountChange('A', v);
}

// Decides whether a new count takes effect. A count below the document's own needs either empty
// parts above it or an OK from the user; with three notes parts in the document and v = 1, parts 2
// and 3 are examined and the question names part 2. From the document's count upwards a real
// change is enough. A refused or out-of-range number is replaced in the box by the working count.
void TNotesTabPresenter::CountChange(char kind, int32_t v)
{
    if (FDlg.InternalChange)
        return;
    const int32_t docCount = CountOf(FDlg.OFrm(), kind);
    const int32_t working = CountOf(Frm(), kind);
    bool go = false;
    if (v >= 1 && v <= TDateiFormat::MaxParts) {
        if (v < docCount) {
            const int32_t question = kind == 'N' ? DeleteNotesQuestion : DeleteApparatusQuestion;
            const int32_t caption = kind == 'N' ? NotesCaption : ApparatusCaption;
            go = AllEmptyAbove(kind, v) ||
                 ResFmtMessageBoxWnd(&FTab, question, caption, MsgBox::IconQuestion | MsgBox::OkCancel, {v + 1}) ==
                     MsgBox::IdOk;
        } else {
            go = v != working;
        }
    }
    if (go)
        ApplyCount(kind, v, working, docCount);
    else
        ShowCount(kind, working);
}

// Looks at the document's parts and not at the working copy's, so text still counts when its part
// has already been taken out within the dialog.
bool TNotesTabPresenter::AllEmptyAbove(char kind, int32_t v) const
{
    const TDateiFormat& document = FDlg.OFrm();
    for (int32_t nr = v + 1; nr <= CountOf(document, kind); ++nr)
        if (TAppNotFile* part = PartOf(document, kind, nr); part != nullptr && part->PosLast() >= EmptyPartLength)
            return false;
    return true;
}

// Sets the count first, because the later steps fetch the new parts by number. With 3 parts in the
// document, 1 in the working copy and v = 4, parts 2 and 3 take over the document's settings, part
// 4 has nothing to copy, and RestoreParents runs for 2 to 4. When the count goes down both loops
// are empty.
void TNotesTabPresenter::ApplyCount(char kind, int32_t v, int32_t working, int32_t docCount)
{
    TDateiFormat& f = Frm();
    if (kind == 'N')
        f.SetNNot(uint16_t(v), true);
    else
        f.SetNApp(uint16_t(v), true);
    for (int32_t nr = working + 1; nr <= std::min(docCount, v); ++nr)
        PartOf(f, kind, nr)->AssignFrom(*PartOf(FDlg.OFrm(), kind, nr));
    const int32_t base = kind == 'N' ? NotesBase : ApparatusBase;
    for (int32_t nr = working + 1; nr <= v; ++nr)
        RestoreParents(base - nr);
    if (RefreshTemplateTab)
        RefreshTemplateTab();
    // FRows holds plain pointers into the working copy, so it has to be rebuilt once the set of
    // parts has changed.
    FillNotesGrid();
}

// A part removed earlier in the dialog sent the formats based on it to its
// own parent; now that it is back they follow it again, as in the document.
void TNotesTabPresenter::RestoreParents(int32_t id)
{
    // The document's BasedOn decides: for id -1026, formats that the document bases on notes part
    // 2 are set back to it, and the others keep their present parent.
    TDateiFormat& f = Frm();
    for (int32_t i = 0; i < f.DCFileCount(); ++i) {
        TDCFile* part = f.DCFile(i);
        TDCFile* original = Counterpart(FDlg.OFrm(), *part);
        if (original != nullptr && original->BasedOn == id)
            part->BasedOn = id;
    }
}

// Puts a number into the box without starting another CountChange, so a cancelled question is not
// asked a second time. The flag returns to its earlier value and not simply to false, so a caller
// that had set it keeps its protection.
void TNotesTabPresenter::ShowCount(char kind, int32_t count)
{
    QSpinBox* box = kind == 'N' ? FTab.NumNot : FTab.NumApp;
    const bool was = FDlg.InternalChange;
    FDlg.InternalChange = true;
    box->setValue(count);
    FDlg.InternalChange = was;
}

// The order grid --------------------------------------------------------------

void TNotesTabPresenter::FillNotesGrid()
{
    // Taken before the rows are rebuilt, since a smaller row count can move the current row.
    const int32_t current = CurrentRow();
    const TDateiFormat& f = Frm();
    FRows.clear();
    TAppNotFile* part = nullptr;
    // Numbers run from 1 until Anmerkung returns false. The second loop then appends the parts
    // that this pass did not deliver, so a part without a place in the order still gets a row, and
    // the search keeps it from appearing twice.
    for (uint16_t n = 1; f.Anmerkung(n, part, -1); ++n)
        FRows.push_back(part);
    for (int32_t i = 1; i <= f.nNotApp(); ++i)
        if (TAppNotFile* other = f.ANotApp(i); std::find(FRows.begin(), FRows.end(), other) == FRows.end())
            FRows.push_back(other);
    QTableWidget* grid = FTab.SGNotes;
    grid->setRowCount(int(FRows.size()));
    for (int32_t row = 0; row < int32_t(FRows.size()); ++row) {
        // setItem hands the item to the table, which deletes the one it replaces, so refilling
        // leaves no old items behind.
        grid->setItem(row, 0, new QTableWidgetItem);
        grid->setItem(row, 1, new QTableWidgetItem(FRows[size_t(row)]->Caption()));
        ShowPrintAs(row);
    }
    // A third of the visible width, held between 100 and 120: 330 gives 110, 450 gives 120. The
    // caption column stretches over the rest.
    const int printAsWidth = std::clamp(grid->viewport()->width() / 3, 100, 120);
    grid->setColumnWidth(2, printAsWidth);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Stays on the former row where possible: row 4 becomes row 2 when three rows remain, and -1,
    // no current row, becomes 0.
    if (!FRows.empty())
        grid->setCurrentCell(std::clamp(current, 0, int32_t(FRows.size()) - 1), 1);
}

void TNotesTabPresenter::ShowPrintAs(int32_t row)
{
    FTab.SGNotes->setItem(row, 2, new QTableWidgetItem(PrintAsText(*FRows[size_t(row)])));
}

int32_t TNotesTabPresenter::CurrentRow() const
{
    return FTab.SGNotes->currentRow();
}

void TNotesTabPresenter::SGNotesMouseDown(int32_t row, int32_t column)
{
    if (column != 2 || row < 0 || row >= int32_t(FRows.size()))
        return;
    QTableWidget* grid = FTab.SGNotes;
    // A widget that still grabs the mouse would keep the menu from receiving its mouse events.
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber != nullptr)
        grabber->releaseMouse();
    // popup() returns at once and the choice arrives later through PrintAsMenuClick, which acts on
    // the current row; the pressed row must therefore be current before the menu opens.
    grid->setCurrentCell(row, column);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    FTab.PMPrintAs->popup(grid->viewport()->mapToGlobal(cell.bottomLeft()));
}

void TNotesTabPresenter::PrintAsMenuClick(int32_t tag)
{
    const int32_t row = CurrentRow();
    if (row < 0 || row >= int32_t(FRows.size()) || tag < 1 || tag > NotesTabPrintAsItems)
        return;
    FRows[size_t(row)]->PrintAs = uint8_t(IndexToBit(tag));
    ShowPrintAs(row);
}

// Swaps two neighbours in FRows and rewrites their cells, leaving the format's NotesOrder to Read.
// Without a current row, row is -1 and moving down would give target 0, hence the separate test of
// row.
void TNotesTabPresenter::UpDownNotesClick(bool up)
{
    const int32_t row = CurrentRow();
    const int32_t target = up ? row - 1 : row + 1;
    if (row < 0 || target < 0 || target >= int32_t(FRows.size()))
        return;
    std::swap(FRows[size_t(row)], FRows[size_t(target)]);
    for (int32_t r : {row, target}) {
        FTab.SGNotes->item(r, 1)->setText(FRows[size_t(r)]->Caption());
        ShowPrintAs(r);
    }
    // The selection follows the moved part, so repeated clicks carry the same part further.
    FTab.SGNotes->setCurrentCell(target, 1);
}

void TNotesTabPresenter::SGNotesDblClick(int32_t row, int32_t column)
{
    if (column != 1 || row < 0 || row >= int32_t(FRows.size()))
        return;
    // The dialog receives the part itself together with the working copy, so the template tab and
    // the print-as cell are shown afresh afterwards.
    TemplateTabDialogs().PartSettings(&FTab, *FRows[size_t(row)], Frm());
    if (RefreshTemplateTab)
        RefreshTemplateTab();
    ShowPrintAs(row);
}

// Joins the parts' id strings in row order with no separator between them.
QByteArray TNotesTabPresenter::RowsOrder() const
{
    QByteArray order;
    for (const TAppNotFile* part : FRows)
        order += part->IDStr().toLatin1();
    return order;
}
