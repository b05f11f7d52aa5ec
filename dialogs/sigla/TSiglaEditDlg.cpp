/*
 * Lets the user edit a format's sigla through a list and a set of fields for the current siglum.
 * The handlers that change the list take a snapshot of selection and current row with Rows(), pass
 * it to FEditor, which does the work, and hand the same snapshot to FillList, which rebuilds the
 * list from it. List rows and Format().Sigla share their index. Typed values reach the editor
 * through Fields() when Apply is clicked; reloading the fields drops what was not applied. Leaving
 * the dialog goes through done(), where the editor can refuse.
 */
#include "dialogs/sigla/TSiglaEditDlg.h"

#include "core/format/TSchrift.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/FileDialogs.h"
#include "dialogs/launchers/RunModal.h"
#include "dialogs/sigla/TMssRulesDlg.h"
#include "dialogs/sigla/TSiglumItemDelegate.h"
#include "document/format/TDateiFormat.h"
#include "layout/fonts/TSystemPalette.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/sigla/SiglumFields.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The row leaves 6 pixels beyond the 16 pixel cell height of the letters.
constexpr int32_t SiglaEditRowHeight = 22;
constexpr int32_t SiglaEditFontHeight = 16;
constexpr int32_t StrImportTreeCaption = 428;
constexpr int32_t StrTreeIgnored = 429;
constexpr const char* TreeFileFilter = "Tree Files|*.txt;*.tre;*.nex;*.nxs";

QPushButton* SiglaEditButton(QWidget* parent, const char* caption, const char* name)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a line edit would then
    // press one of them.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* SiglaEditField(QWidget* parent, const char* name, int32_t maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A maxLength of 0 keeps QLineEdit's own limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

TSiglaEditDlg::TSiglaEditDlg(QWidget* owner, TDateiFormat& format, bool documentButton)
    : QDialog(owner), FEditor(format)
{
    setWindowTitle(QStringLiteral("Edit Sigla"));
    setObjectName(QStringLiteral("SiglaEditDlg"));
    // BuildControls comes first, since Connect and FillList use the widgets it creates. The list
    // starts with row 0 selected, or with no row when the format has no sigla.
    BuildControls(documentButton);
    Connect();
    TSiglaRows rows;
    rows.Selected.assign(size_t(format.nSigla()), 0);
    rows.SelectOnly(format.nSigla() > 0 ? 0 : -1);
    FillList(rows);
    ListClicked();
}

void TSiglaEditDlg::BuildControls(bool documentButton)
{
    LBSigla = new QListWidget(this);
    LBSigla->setObjectName(QStringLiteral("LBSigla"));
    LBSigla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The delegate asks for the format at paint time through the lambda. The realm function
    // returns -1, the value the delegate also falls back to when it is given no such function.
    LBSigla->setItemDelegate(new TSiglumItemDelegate(
        *LBSigla, [this] { return &FEditor.Format(); }, [] { return -1; }, SiglaEditRowHeight));
    LBSigla->setMinimumWidth(160);
    // The drawing takes the point size as the cell height in pixels.
    QFont listFont = LBSigla->font();
    listFont.setPointSize(SiglaEditFontHeight);
    LBSigla->setFont(listFont);

    BUp = SiglaEditButton(this, "&Up", "BUp");
    BDown = SiglaEditButton(this, "&Down", "BDown");
    BNew = SiglaEditButton(this, "&New", "BNew");
    BDuplicate = SiglaEditButton(this, "Du&plicate", "BDuplicate");
    BClone = SiglaEditButton(this, "Clon&e", "BClone");
    BDelete = SiglaEditButton(this, "Delete", "BDelete");
    BCopyList = SiglaEditButton(this, "&Copy List", "BCopyList");
    BImportTree = SiglaEditButton(this, "Import Tree", "BImportTree");
    BFont1 = SiglaEditButton(this, "&Font 1", "BFont1");
    BFont2 = SiglaEditButton(this, "F&ont 2", "BFont2");
    BApply = SiglaEditButton(this, "&Apply", "BApply");
    BMssGroups = SiglaEditButton(this, "Ru&les", "BMssGroups");
    BDocumentApply = SiglaEditButton(this, "Docu&ment...", "BDocumentApply");
    BUndo = SiglaEditButton(this, "Undo", "BUndo");
    BRedo = SiglaEditButton(this, "Redo", "BRedo");
    CancelBtn = SiglaEditButton(this, "Close", "CancelBtn");
    BDocumentApply->setEnabled(documentButton);

    DocumentMenu = new QMenu(this);
    QAction* refresh = DocumentMenu->addAction(QStringLiteral("Re&fresh sigla"));
    refresh->setObjectName(QStringLiteral("MIRefreshsigla"));
    QAction* rebuild = DocumentMenu->addAction(QStringLiteral("Re&build sigla"));
    rebuild->setObjectName(QStringLiteral("MIRebuildsigla"));
    // The state is taken once, while the dialog is built, and is not derived again when the menu
    // opens.
    rebuild->setEnabled(FEditor.Format().SiglaSecurity == 0);
    connect(refresh, &QAction::triggered, this, [this] {
        FEditor.RefreshSigla();
        ShowCurrent();
    });
    connect(rebuild, &QAction::triggered, this, [this] {
        FEditor.RebuildSigla();
        ShowCurrent();
    });

    EText = SiglaEditField(this, "EText", 0);
    // The limits count characters, sign included: ESize takes up to 999, while the 4 of EPos
    // leaves room for -999.
    ESize = SiglaEditField(this, "ESize", 3);
    EPos = SiglaEditField(this, "EPos", 4);
    EWant = SiglaEditField(this, "EWant", 3);
    ERealms = SiglaEditField(this, "ERealms", 0);
    MMss = new QPlainTextEdit(this);
    MMss->setObjectName(QStringLiteral("MMss"));
    MComments = new QPlainTextEdit(this);
    MComments->setObjectName(QStringLiteral("MComments"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Text"), EText);
    auto* fonts = new QHBoxLayout;
    fonts->addWidget(BFont1);
    fonts->addWidget(BFont2);
    fields->addRow(fonts);
    fields->addRow(QStringLiteral("Rel. Si&ze"), ESize);
    fields->addRow(QStringLiteral("Rel. &Pos."), EPos);
    auto* want = new QHBoxLayout;
    want->addWidget(EWant);
    want->addWidget(BMssGroups);
    // A row that holds a layout gets no buddy from QFormLayout, so the label is made by hand;
    // without setBuddy its shortcut would not lead to EWant.
    auto* wantLabel = new QLabel(QStringLiteral("&Want %"), this);
    wantLabel->setBuddy(EWant);
    fields->addRow(wantLabel, want);
    fields->addRow(QStringLiteral("&Restrict to sections tagged"), ERealms);
    fields->addRow(QStringLiteral("&Manuscripts"), MMss);
    fields->addRow(QStringLiteral("Descript&ion"), MComments);
    fields->addRow(BApply);

    auto* listButtons = new QGridLayout;
    listButtons->addWidget(BUp, 0, 0);
    listButtons->addWidget(BDown, 0, 1);
    listButtons->addWidget(BNew, 1, 0);
    listButtons->addWidget(BDuplicate, 1, 1);
    listButtons->addWidget(BClone, 2, 0);
    listButtons->addWidget(BDelete, 2, 1);
    listButtons->addWidget(BCopyList, 3, 0);
    listButtons->addWidget(BImportTree, 3, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(LBSigla, 1);
    left->addLayout(listButtons);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BUndo);
    bottom->addWidget(BRedo);
    bottom->addWidget(BDocumentApply);
    bottom->addStretch();
    bottom->addWidget(CancelBtn);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(640, 520);
}

void TSiglaEditDlg::Connect()
{
    // Both signals are needed, because what is shown depends on the selection and on the current
    // row: Ctrl with an arrow key moves the current row and leaves the selection alone.
    connect(LBSigla, &QListWidget::itemSelectionChanged, this, &TSiglaEditDlg::ListClicked);
    connect(LBSigla, &QListWidget::currentRowChanged, this, &TSiglaEditDlg::ListClicked);
    connect(BUp, &QPushButton::clicked, this, &TSiglaEditDlg::BUpClick);
    connect(BDown, &QPushButton::clicked, this, &TSiglaEditDlg::BDownClick);
    connect(BNew, &QPushButton::clicked, this, [this] { BNewClick(TSiglaEditor::TNewKind::New); });
    connect(BDuplicate, &QPushButton::clicked, this, [this] { BNewClick(TSiglaEditor::TNewKind::Duplicate); });
    connect(BClone, &QPushButton::clicked, this, [this] { BNewClick(TSiglaEditor::TNewKind::Clone); });
    connect(BDelete, &QPushButton::clicked, this, &TSiglaEditDlg::BDeleteClick);
    connect(BCopyList, &QPushButton::clicked, this, [this] {
        if (!FEditor.Format().SiglaListToClipboard())
            TAppContext::Current().UI().Beep();
    });
    connect(BImportTree, &QPushButton::clicked, this, &TSiglaEditDlg::BImportTreeClick);
    connect(BFont1, &QPushButton::clicked, this, [this] { BFontClick(0); });
    connect(BFont2, &QPushButton::clicked, this, [this] { BFontClick(1); });
    connect(BApply, &QPushButton::clicked, this, &TSiglaEditDlg::BApplyClick);
    connect(BMssGroups, &QPushButton::clicked, this, &TSiglaEditDlg::BMssGroupsClick);
    connect(BDocumentApply, &QPushButton::clicked, this, [this] {
        DocumentMenu->popup(BDocumentApply->mapToGlobal(BDocumentApply->rect().bottomLeft()));
    });
    connect(BUndo, &QPushButton::clicked, this, [this] { UndoClick(false); });
    connect(BRedo, &QPushButton::clicked, this, [this] { UndoClick(true); });
    // QDialog::reject ends in the virtual done(), so the Close button passes the same check as Esc
    // and the window's own close button.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the list's state by value, one flag per row, so it stays valid when the list is cleared
// and filled again. Current is -1 when there is no current row.
TSiglaRows TSiglaEditDlg::Rows() const
{
    TSiglaRows rows;
    rows.Selected.assign(size_t(LBSigla->count()), 0);
    for (int32_t i = 0; i < LBSigla->count(); ++i)
        rows.Selected[size_t(i)] = LBSigla->item(i)->isSelected() ? 1 : 0;
    rows.Current = LBSigla->currentRow();
    return rows;
}

void TSiglaEditDlg::FillList(const TSiglaRows& rows)
{
    // clear() and the selection calls below would otherwise run ListClicked on a half-filled list.
    // As the signals stay blocked to the end of the method, ShowCurrent and UpdateButtons are
    // called by hand.
    const QSignalBlocker block(LBSigla);
    LBSigla->clear();
    for (const TSiglum& sig : FEditor.Format().Sigla)
        LBSigla->addItem(sig.ListBoxText());
    // A current row that no longer exists falls back to the first one: row 5 in a list of 4
    // becomes 0, and in an empty list -1.
    const int32_t current = rows.Current >= 0 && rows.Current < LBSigla->count() ? rows.Current
                            : LBSigla->count() > 0                              ? 0
                                                                                : -1;
    // NoUpdate moves the current row without selecting it; the selection comes from the flags in
    // the loop that follows.
    if (current >= 0)
        LBSigla->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    // The flags may be more or fewer than the rows: surplus flags are ignored, and rows without a
    // flag stay unselected.
    for (int32_t i = 0; i < LBSigla->count() && i < int32_t(rows.Selected.size()); ++i)
        LBSigla->item(i)->setSelected(rows.Selected[size_t(i)] != 0);
    LBSigla->viewport()->update();
    ShowCurrent();
    UpdateButtons();
}

// Loads the fields from the current siglum when at most one row is selected, so a current row
// without a selection is shown too. With several rows selected it blanks the fields that differ
// per siglum, and with no valid row it leaves the fields as they are.
void TSiglaEditDlg::ShowCurrent()
{
    const TSiglaRows rows = Rows();
    const int32_t row = rows.Current;
    TDateiFormat& format = FEditor.Format();
    if (rows.SelectedCount() <= 1 && row >= 0 && row < format.nSigla()) {
        const TSiglum& sig = format.Sigla[size_t(row)];
        BMssGroups->setVisible(true);
        // Rules can be opened from three witnesses on, or when some exist already: a siglum with
        // two witnesses and a rule stays reachable, one with two and no rule does not. The
        // asterisk marks existing rules.
        BMssGroups->setEnabled(sig.nMss() > 2 || !sig.Rules.isEmpty());
        BMssGroups->setText(sig.Rules.isEmpty() ? QStringLiteral("Ru&les") : QStringLiteral("Ru&les *"));
        EText->setText(sig.Txt);
        ESize->setText(QString::number(sig.Size));
        EPos->setText(QString::number(sig.Position));
        EWant->setText(QString::number(sig.Factor));
        ERealms->setText(RealmsToText(sig.Realms));
        MMss->setPlainText(MsArrayToText(sig.Mss));
        const bool editable = FEditor.MssEditable(row);
        MMss->setEnabled(editable);
        MComments->setPlainText(sig.Comments);
    } else if (rows.SelectedCount() > 1) {
        // No single value stands for several sigla. Fields() then hands these four to the editor
        // as empty strings unless the user types something.
        for (QLineEdit* edit : {EText, EWant, ESize, EPos})
            edit->clear();
        BMssGroups->setVisible(false);
    }
}

// The order matters for MMss: ShowCurrent enables it by the current row alone, and UpdateButtons
// then also asks for exactly one selected row.
void TSiglaEditDlg::ListClicked()
{
    ShowCurrent();
    UpdateButtons();
}

void TSiglaEditDlg::UpdateButtons()
{
    const TSiglaRows rows = Rows();
    const int32_t selected = rows.SelectedCount();
    EText->setEnabled(selected == 1);
    EWant->setEnabled(selected == 1);
    MMss->setEnabled(selected == 1 && FEditor.MssEditable(rows.Current));
    // A selection moves as a whole, so one selected row at the edge blocks that direction: with
    // rows 0 and 3 of 5 selected, Up is off and Down is on.
    BUp->setEnabled(!rows.IsSelected(0));
    BDown->setEnabled(!rows.IsSelected(LBSigla->count() - 1));
    BDuplicate->setEnabled(selected == 1);
    BUndo->setEnabled(FEditor.CanUndo());
    BRedo->setEnabled(FEditor.CanRedo());
}

// The values are matched to the members of TSiglumFields by position, and since they are all
// strings the compiler would not notice two of them swapped. Numbers are passed as typed, without
// parsing.
TSiglumFields TSiglaEditDlg::Fields() const
{
    return {EText->text(),   EWant->text(),          ESize->text(),           EPos->text(),
            ERealms->text(), MMss->toPlainText(),    MComments->toPlainText()};
}

void TSiglaEditDlg::BNewClick(TSiglaEditor::TNewKind kind)
{
    TSiglaRows rows = Rows();
    // When the editor declines, the list and any text still being typed stay untouched.
    if (!FEditor.Create(kind, rows))
        return;
    FillList(rows);
    // The text is focused and fully selected, so typing at once replaces the text the new siglum
    // starts with.
    EText->setFocus();
    EText->selectAll();
}

// Refills only after an actual move, because FillList reloads the fields and would discard input
// that has not been applied.
void TSiglaEditDlg::BUpClick()
{
    TSiglaRows rows = Rows();
    if (FEditor.MoveUp(rows))
        FillList(rows);
}

void TSiglaEditDlg::BDownClick()
{
    TSiglaRows rows = Rows();
    if (FEditor.MoveDown(rows))
        FillList(rows);
}

void TSiglaEditDlg::BDeleteClick()
{
    TSiglaRows rows = Rows();
    if (FEditor.Delete(rows) > 0)
        FillList(rows);
    // The focus returns to the list whether or not something was deleted, so the keyboard keeps
    // working on the rows.
    LBSigla->setFocus();
}

void TSiglaEditDlg::BApplyClick()
{
    TSiglaRows rows = Rows();
    if (rows.SelectedCount() == 0)
        return;
    // Counted before the call, since rows is handed to the editor and is used again afterwards.
    const bool single = rows.SelectedCount() == 1;
    FEditor.Apply(Fields(), rows);
    // With one siglum the refill also reloads the fields with the values as the format now holds
    // them. With several a repaint does for the rows, as the delegate draws from the format and
    // not from the item text, and the fields keep what was typed.
    if (single)
        FillList(rows);
    else
        LBSigla->viewport()->update();
}

void TSiglaEditDlg::BFontClick(int32_t which)
{
    const TSiglaRows rows = Rows();
    if (rows.SelectedCount() == 0)
        return;
    // The font dialog works on this local value, so cancelling it leaves the sigla as they were.
    // The argument which is 0 for the first font button and 1 for the second.
    TSchrift font = FEditor.FontOfSelection(which, rows);
    if (!ExecuteSchriftDlg(this, font, -1, 0))
        return;
    FEditor.ApplyFont(which, font, rows, int32_t(SystemColors().WindowText()));
    LBSigla->viewport()->update();
    UpdateButtons();
}

void TSiglaEditDlg::BMssGroupsClick()
{
    const int32_t row = LBSigla->currentRow();
    if (row < 0 || row >= FEditor.Format().nSigla())
        return;
    // BeginRules and EndRules have to stay paired: EndRules runs after a cancel too and learns the
    // outcome from ok, so no return may come between them.
    FEditor.BeginRules();
    const bool ok = RunModal<TMssRulesDlg>(this, FEditor.Format().Sigla[size_t(row)]);
    FEditor.EndRules(ok);
    ShowCurrent();
    UpdateButtons();
}

void TSiglaEditDlg::BImportTreeClick()
{
    QFileDialog dialog(this, LoadStr(StrImportTreeCaption));
    dialog.setNameFilters(FilterToNameFilters(QString::fromLatin1(TreeFileFilter)));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportTreeFile(dialog.selectedFiles().first());
}

// Separate from the file dialog, so that a tree can also be imported by file name alone.
void TSiglaEditDlg::ImportTreeFile(const QString& fileName)
{
    TTreeSource source;
    try {
        source = ReadTreeFile(fileName);
    } catch (const EQrxError&) {
        // An unreadable file ends here with a beep, before the editor has been called, so the
        // sigla are unchanged. Other exception types pass through to the caller.
        TAppContext::Current().UI().Beep();
        return;
    }
    TSiglaRows rows = Rows();
    const TTreeImportResult result = FEditor.ImportTree(source, rows);
    // Both counts can be above zero in one import: with 7 created and 2 ignored the list is
    // refilled first, and the message with the number 2 then appears over the finished list.
    if (result.Created > 0)
        FillList(rows);
    if (result.Ignored > 0)
        ResFmtMessageBox(StrTreeIgnored, StrImportTreeCaption, {QString::number(result.Ignored)},
                         MsgBox::Ok | MsgBox::IconWarning);
}

void TSiglaEditDlg::UndoClick(bool redo)
{
    // The snapshot is taken while list and format still agree. The undo step can change the number
    // of sigla, so FitRows adapts the snapshot before FillList uses it.
    TSiglaRows rows = Rows();
    FEditor.Undo(redo);
    FEditor.FitRows(rows);
    FillList(rows);
}

// Every way out asks about sigla without witnesses first.
void TSiglaEditDlg::done(int result)
{
    TSiglaRows rows = Rows();
    const bool mayClose = FEditor.CanClose(rows);
    if (!mayClose) {
        // Not calling QDialog::done keeps the dialog open, and the refill shows the rows as the
        // editor left them when it refused.
        FillList(rows);
        return;
    }
    QDialog::done(result);
}

void TSiglaEditDlg::keyPressEvent(QKeyEvent* event)
{
    // Tied to the list's focus, so the shortcut does not select rows while another control is in
    // use. Other keys must go on to QDialog, which turns Esc into reject().
    if (event->matches(QKeySequence::SelectAll) && LBSigla->hasFocus()) {
        LBSigla->selectAll();
        return;
    }
    QDialog::keyPressEvent(event);
}

int32_t ExecuteSiglaEditDlg(QWidget* Owner, TDateiFormat& Format, bool DocumentButton)
{
    QPointer<TSiglaEditDlg> dialog = new TSiglaEditDlg(Owner, Format, DocumentButton);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With WA_DeleteOnClose set, exec() deletes the dialog before it returns, so nothing may be
    // read from it afterwards except this result code.
    return dialog->exec();
}
