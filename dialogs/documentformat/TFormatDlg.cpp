/*
 * Puts the tabs of the document format dialog together and moves their values between the controls
 * and the model's working copy. The constructor builds the widgets first, then the presenters that
 * refer to them, then fills the tabs, and only then connects the signals. OK runs the other way:
 * it checks the inputs, reads the controls into the working copy, commits that to the document and
 * runs the steps that depend on the committed format. Cancel rejects without reading any control.
 */
#include "dialogs/documentformat/TFormatDlg.h"

#include "dialogs/documentformat/FormatInputChecks.h"
#include "dialogs/documentformat/TPageTab.h"
#include "dialogs/documenttabs/TDocumentTabs.h"
#include "dialogs/formattemplates/TTemplatesTab.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/notestabs/TMarginsTab.h"
#include "dialogs/notestabs/TMarginsTabPresenter.h"
#include "dialogs/notestabs/TNotesTab.h"
#include "dialogs/notestabs/TNotesTabPresenter.h"
#include "dialogs/notestabs/TScriptTab.h"
#include "dialogs/notestabs/TScriptTabPresenter.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/FormatText.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int32_t CaptionFormat = 483;  // "Document Format ("%s")"

// Help contexts by tab, in tab order.
constexpr std::array<int32_t, 10> TabHelpContexts{50011, 50012, 50013, 50019, 50018,
                                                  50014, 50015, 500110, 50017, 50016};

}  // namespace

TFormatDlg::TFormatDlg(QWidget* AOwner, TDateiFormat& AFormat, QString& ABeschreibung)
    : QDialog(AOwner), FModel(AFormat, ABeschreibung)
{
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setUsesScrollButtons(false);  // all ten tabs in sight
    layout->addWidget(PageControl, 1);
    BuildTabs();
    BuildButtons();
    // The presenters keep references to the tabs and to the working copy, so BuildTabs has to come
    // before them and FormCreate after them.
    FPagePresenter = std::make_unique<TPageTabPresenter>(*PageTab, FModel.Frm());
    CreateNotesPresenters();
    FormCreate();
    connect(PageControl, &QTabWidget::currentChanged, this, &TFormatDlg::PageControlChange);
    // QComboBox::activated reports only choices made by the user, so filling the list in code does
    // not run this handler.
    connect(PageTab->CBPaperSize, &QComboBox::activated, this, [this] { FPagePresenter->CBPaperSizeClick(); });
    connect(PageTab->BPageFont, &QPushButton::clicked, this, [this] { FPagePresenter->BPageFontClick(); });
    connect(PageTab->BSetGuidelines, &QPushButton::clicked, this,
            [this] { FPagePresenter->BSetGuidelinesClick(); });
}

TFormatDlg::~TFormatDlg()
{
    // The tab widget is deleted by the QWidget base, after this class's own members, and may still
    // change its current tab while its pages go. Without the disconnect that signal could call
    // into a dialog already half destroyed.
    PageControl->disconnect(this);
    TFormatDlgModel::SetLastTab(PageControl->currentIndex());
}

// The order of the addTab calls has to match TTab and TabHelpContexts, and the remembered tab
// index counts on it as well. NotesTab is created before TemplatesTab but takes its place after
// it.
void TFormatDlg::BuildTabs()
{
    PageTab = new TPageTab(PageControl);
    NotesTab = new TNotesTab(PageControl);
    PageControl->addTab(PageTab, tr("Page"));
    TemplatesTab = new TTemplatesTab(PageControl, FModel);
    PageControl->addTab(TemplatesTab, tr("Templates"));
    PageControl->addTab(NotesTab, tr("Notes"));
    MarginsTab = new TMarginsTab(PageControl);
    PageControl->addTab(MarginsTab, tr("Margins"));
    ScriptTab = new TScriptTab(PageControl);
    PageControl->addTab(ScriptTab, tr("Script"));
    FDocumentTabs = std::make_unique<TDocumentTabs>(*PageControl, FModel);
}

// The part counts reach the template tab at once; the text boxes show the
// document's fonts as the template tab leaves them.
void TFormatDlg::CreateNotesPresenters()
{
    FNotesPresenter = std::make_unique<TNotesTabPresenter>(*NotesTab, FModel);
    FNotesPresenter->RefreshTemplateTab = [this] { TemplatesTab->RefreshTemplateTab(); };
    FMarginsPresenter = std::make_unique<TMarginsTabPresenter>(*MarginsTab, FModel.Frm());
    FScriptPresenter = std::make_unique<TScriptTabPresenter>(*ScriptTab, FModel.Frm());
    NotesTab->OnShow = [this] { FNotesPresenter->ShowDocumentFonts(); };
    MarginsTab->OnShow = [this] { FMarginsPresenter->ShowDocumentFonts(); };
    ScriptTab->OnShow = [this] { FScriptPresenter->ShowDocumentFonts(); };
}

void TFormatDlg::BuildButtons()
{
    auto* row = new QHBoxLayout;
    BDefault = new QCheckBox(tr("Make Default"), this);
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);
    row->addWidget(BDefault);
    row->addWidget(buttons, 1);
    // The cast holds because the constructor installed a QVBoxLayout before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(OKBtn, &QPushButton::clicked, this, &TFormatDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The tabs fill from the working copy; the later tabs add their own parts
// here in the same order.
void TFormatDlg::FormCreate()
{
    const TDatei* D = FModel.Document();
    setWindowTitle(FormatText(LoadStr(CaptionFormat), {D != nullptr ? D->Caption() : QString()}));
    FPagePresenter->Fill();
    FMarginsPresenter->Fill();
    FNotesPresenter->Fill();
    FScriptPresenter->Fill();
    FDocumentTabs->Fill();
    const int32_t last = TFormatDlgModel::LastTab();
    // An index outside the tabs falls back to the first one: with ten tabs 9 is kept, while -1 or
    // 10 gives 0.
    PageControl->setCurrentIndex(last >= 0 && last < PageControl->count() ? last : 0);
    // Called by hand because currentChanged is not connected yet, and would stay silent anyway if
    // the index did not change.
    PageControlChange(PageControl->currentIndex());
}

// Index 2 gives 50013 and index 7 gives 500110; an index outside the table, such as -1 for no tab,
// gives 5001.
void TFormatDlg::PageControlChange(int index)
{
    FHelpContext = index >= 0 && index < int(TabHelpContexts.size()) ? TabHelpContexts[size_t(index)] : 5001;
}

void TFormatDlg::OKBtnClick()
{
    // A negative paper id stands for the user-defined size, the one case in which the width and
    // height boxes are open for input.
    const bool userPaper = FPagePresenter->ChosenPaperID() < 0;
    if (!CheckFormatInputs(this, *PageTab, *NotesTab, userPaper))
        return;
    ReadControls();
    FModel.Frm().RenderingMessage();
    FDocumentTabs->ReadGeneral();
    FModel.Commit();
    // MakeDefault hands the description on together with the format, so it has to be up to date by
    // then. Answering No there does not take back the commit.
    FDocumentTabs->WriteDescription();
    if (BDefault->isChecked())
        FModel.MakeDefault(this);
    FModel.OpenNewAssociates();
    FModel.CarryRenames();
    accept();
}

// Runs only after the input check, since a length box without a number would silently keep its old
// value. The templates tab has no step here because it was given the model itself.
void TFormatDlg::ReadControls()
{
    FPagePresenter->Read();
    FNotesPresenter->Read();
    FMarginsPresenter->Read();
    FScriptPresenter->Read();
    FDocumentTabs->ReadSettings();
}

int32_t ExecuteFormatDlg(QWidget* Owner, TDateiFormat& Format, QString& Beschreibung)
{
    // The dialog lives on the stack, so its destructor drops the working copy and stores the tab
    // on every way out. The result is 1 for OK and 0 for Cancel.
    TFormatDlg dlg(Owner, Format, Beschreibung);
    return dlg.exec();
}
