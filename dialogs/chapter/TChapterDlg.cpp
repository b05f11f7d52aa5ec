/*
 * Shows a chapter record's reference and line-numbering choices and writes them back on OK. The
 * constructor builds the controls and fills them from TChapterSettings::Of; OKBtnClick gathers
 * them into a new TChapterSettings, whose ApplyTo changes the record. In between, the click and
 * change handlers just keep the controls consistent: which ones are enabled, and whether
 * continuing still fits a typed number.
 */
#include "dialogs/chapter/TChapterDlg.h"

#include "core/sections/TChapter.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/chapter/TChapterSettings.h"
#include "dialogs/launchers/DialogButtons.h"
#include "editor/GuiProcs.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Seven and four strings: the counts must match ChapterItemCount and PageInitialItemCount in
// TChapterSettings.cpp, since list positions are the stored values.
constexpr int32_t ChapterLineFirstString = 140, ChapterLineLastString = 146;
constexpr int32_t PageInitialFirstString = 190, PageInitialLastString = 193;

void FillChapterStrings(QComboBox* box, int32_t first, int32_t last)
{
    for (int32_t id = first; id <= last; ++id)
        box->addItem(LoadStr(id));
}

}  // namespace

TChapterDlg::TChapterDlg(QWidget* AOwner, TChapter& ACh) : QDialog(AOwner), Ch(ACh)
{
    setWindowTitle(tr("Chapter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
    const TChapterSettings shown = TChapterSettings::Of(Ch);
    CBChapterLine->setCurrentIndex(shown.ChapterLine);
    CBPageInitial->setCurrentIndex(shown.PageInitial);
    // findData gives -1 for a style not in the list, which leaves the box without a selection.
    CBNrTyp->setCurrentIndex(CBNrTyp->findData(shown.Style));
    ELineNumber->setText(shown.LineNumber);
    BLineNrContinue->setCheckState(shown.Continue);
    SetCheckBoxesAllowGrayed(this, true);
    // Called by hand because setting a control to the state it already has, such as index 0, emits
    // no signal.
    CBChapterLineClick();
    BLineNrContinueClick();
}

void TChapterDlg::BuildControls()
{
    CBChapterLine = new QComboBox(this);
    CBPageInitial = new QComboBox(this);
    CBNrTyp = new QComboBox(this);
    ELineNumber = new QLineEdit(this);
    BLineNrContinue = new QCheckBox(tr("&Continue numbering"), this);
    CBChapterLine->setObjectName(QStringLiteral("CBChapterLine"));
    CBPageInitial->setObjectName(QStringLiteral("CBPageInitial"));
    CBNrTyp->setObjectName(QStringLiteral("CBNrTyp"));
    ELineNumber->setObjectName(QStringLiteral("ELineNumber"));
    BLineNrContinue->setObjectName(QStringLiteral("BLineNrContinue"));
    FillChapterStrings(CBChapterLine, ChapterLineFirstString, ChapterLineLastString);
    FillChapterStrings(CBPageInitial, PageInitialFirstString, PageInitialLastString);
    FillNumberingStyles(*CBNrTyp, QString());

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(tr("Chapter / Line &References"), CBChapterLine);
    form->addRow(tr("In notes after &page break, print chapter"), CBPageInitial);
    form->addRow(tr("Line &number type"), CBNrTyp);
    form->addRow(tr("&Start line numbers with"), ELineNumber);
    form->addRow(BLineNrContinue);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CBChapterLine, &QComboBox::currentIndexChanged, this, &TChapterDlg::CBChapterLineClick);
    // textEdited fires for the user's typing but not for setText, so filling the field runs no
    // handler.
    connect(ELineNumber, &QLineEdit::textEdited, this, &TChapterDlg::ELineNumberChange);
    connect(BLineNrContinue, &QCheckBox::stateChanged, this, &TChapterDlg::BLineNrContinueClick);
    connect(OKBtn, &QPushButton::clicked, this, &TChapterDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TChapterDlg::ELineNumberChange()
{
    // Typing 5 while the box is grayed unchecks it; otherwise ApplyTo would ignore the 5 and store
    // NotSetInt.
    BLineNrContinue->setCheckState(
        TChapterSettings::ContinueAfterTyping(ELineNumber->text(), BLineNrContinue->checkState()));
}

void TChapterDlg::BLineNrContinueClick()
{
    // The grayed state leaves the field editable, so a number can still be typed to end it.
    ELineNumber->setEnabled(BLineNrContinue->checkState() != Qt::Checked);
}

void TChapterDlg::CBChapterLineClick()
{
    CBPageInitial->setEnabled(TChapterSettings::PrintsChapter(CBChapterLine->currentIndex()));
}

void TChapterDlg::OKBtnClick()
{
    TChapterSettings settings;
    settings.ChapterLine = CBChapterLine->currentIndex();
    settings.PageInitial = CBPageInitial->currentIndex();
    // With nothing selected, currentData().toInt() would give 0, and ApplyTo would store that as a
    // style; -1 leaves NrTyp alone.
    settings.Style = CBNrTyp->currentIndex() < 0 ? -1 : CBNrTyp->currentData().toInt();
    settings.LineNumber = ELineNumber->text();
    settings.Continue = BLineNrContinue->checkState();
    settings.ApplyTo(Ch);
    accept();
}
