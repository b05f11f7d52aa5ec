/*
 * Lays out a four-tab dialog for the settings of one document part and leaves their meaning to a
 * TAppNotSetPresenter. The constructor builds the widgets, disables the controls named by
 * PartControls, lets the presenter show the part, picks the tab and connects the signals last; the
 * order matters, as the presenter works on finished widgets. From then on user actions go to
 * presenter methods, and OK closes the dialog when the presenter agrees. The last tab used is kept
 * in the application context for the next dialog.
 */
#include "dialogs/partsettings/TAppNotSetDlg.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/partsettings/TAppNotSetPresenter.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "editor/FormatText.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int32_t CaptionFormat = 384;  // "Settings for: %s"
constexpr int TitleLength = 31;
// One context per tab, in the order the constructor adds the tabs; moving a tab means moving its
// entry here.
constexpr std::array<int32_t, 4> TabHelpContexts{50041, 50042, 50043, 50044};
constexpr int32_t DialogHelpContext = 5004;

// Outlives the dialogs: TAppContext holds it by type, the destructor writes it and the next
// constructor reads it. The first dialog starts on tab 0.
struct TLastPartSettingsTab {
    int32_t Index = 0;
};

QLineEdit* Edit(QWidget* parent, int width = 120)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(width);
    return edit;
}

QComboBox* List(QWidget* parent, const QStringList& items = {})
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}

QLabel* AppNotSetDlgSamplePanel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(60);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A caption whose "&" letter reaches the control.
void AddRow(QFormLayout* form, const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    form->addRow(label, control);
}

}  // namespace

TAppNotSetDlg::TAppNotSetDlg(QWidget* AOwner, TDCFile& ADCFile, TDateiFormat& Frm) : QDialog(AOwner)
{
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl, 1);
    TSStyle = MakeStyleTab();
    TSOptions = MakeOptionsTab();
    TSStrings = MakeStringsTab();
    TSTransliteration = MakeTransliterationTab();
    PageControl->addTab(TSStyle, tr("Style"));
    PageControl->addTab(TSOptions, tr("Options"));
    PageControl->addTab(TSStrings, tr("Strings"));
    PageControl->addTab(TSTransliteration, tr("Transliteration"));
    BuildButtons();
    // These controls start disabled, and three panels hidden, so what the presenter does not turn
    // on stays out of reach.
    for (QWidget* control : PartControls())
        control->setEnabled(false);
    PApp->hide();
    PSiglaSpace->hide();
    PNot->hide();
    setWindowTitle(FormatText(LoadStr(CaptionFormat), {ADCFile.Caption()}));
    // The presenter is handed the dialog itself, so every tab has to be built by now.
    FPresenter = std::make_unique<TAppNotSetPresenter>(*this, ADCFile, Frm);
    FPresenter->Show();
    // The remembered tab may be out of range or hidden for this part; then the first tab opens.
    // Visibility is asked after Show, when the presenter has had its chance to hide tabs.
    const int32_t last = TAppContext::Current().Global<TLastPartSettingsTab>().Index;
    PageControl->setCurrentIndex(last >= 0 && last < PageControl->count() && PageControl->isTabVisible(last) ? last
                                                                                                            : 0);
    // Called by hand: the tab signal is not connected yet, and it would stay silent anyway if the
    // tab did not change.
    PageControlChange(PageControl->currentIndex());
    Connect();
}

TAppNotSetDlg::~TAppNotSetDlg()
{
    // The tabs are deleted later, by the base class, and that can change the current tab. Without
    // the disconnect the signal would reach PageControlChange when this part of the object is
    // already gone.
    PageControl->disconnect(this);
    TAppContext::Current().Global<TLastPartSettingsTab>().Index = PageControl->currentIndex();
}

// Lists what the constructor disables before the presenter runs. PApp, PNot and GBSpaceAbove stand
// for all they contain, since disabling a parent disables its children. Controls left out, such as
// CBChapterLine, BFontIndices or the separator line boxes, are enabled from the start.
std::vector<QWidget*> TAppNotSetDlg::PartControls() const
{
    return {EBezeichnung,   CBStyle,          CBRestartFootnotes, EKlammer,          ENachFussnote,
            EReferenceEnd,  EReferenceBetween, EBetweenLines,     EAfterLineNumbers, EFromTo,
            ETranslit,      BTranslit,         BClear,            CBPrintAs,         BProcessParagraphs,
            BLineBreakAtChapter, CBSpaceVorKlammer, BUseTextFont, BDontEmbedLemma,   BBreakOnNextPage,
            BHeader,        GBSpaceAbove,      BDontFloat,        BRefStartLineWord2, BRefLargerFirst,
            RBPages,        RBChapter,         CBInitialChapter,  BDefaultFlag,      BFontLemma,
            BFontLineNrs,   BFontEndLineNrs,   BFontFootnotes,    BFontFootnoteRef,  PApp,
            PNot};
}

// Lists made without items here, such as CBChapterLine and CBPrintAs, are empty until something
// outside this method fills them. The input style and restart lists get fixed entries, whose order
// sets the index of each choice.
QWidget* TAppNotSetDlg::MakeStyleTab()
{
    auto* tab = new QWidget(PageControl);
    auto* grid = new QGridLayout(tab);
    auto* references = new QGroupBox(tr("References"), tab);
    auto* form = new QFormLayout(references);
    CBChapterLine = List(references);
    AddRow(form, tr("&Show"), CBChapterLine);
    // Radio buttons exclude each other within one parent, so these two get a widget of their own.
    auto* use = new QWidget(references);
    auto* useRow = new QHBoxLayout(use);
    useRow->setContentsMargins(0, 0, 0, 0);
    RBPages = new QRadioButton(tr("&Pages"), use);
    RBChapter = new QRadioButton(tr("&Chapters"), use);
    useRow->addWidget(RBPages);
    useRow->addWidget(RBChapter);
    form->addRow(tr("Use"), use);
    CBInitialChapter = List(references);
    AddRow(form, tr("&After page break, print chapter"), CBInitialChapter);
    BNumberNextLine = new QCheckBox(tr("&Reference for Next Line"), references);
    form->addRow(BNumberNextLine);
    grid->addWidget(references, 0, 0);

    auto* entries = new QGroupBox(tr("Entries"), tab);
    auto* entryForm = new QFormLayout(entries);
    EBezeichnung = Edit(entries, 200);
    EBezeichnung->setMaxLength(TitleLength);
    AddRow(entryForm, tr("&Title"), EBezeichnung);
    CBStyle = List(entries, {tr("Text Reference"), tr("Footnote Numbers"), tr("Double Footnote Numbers 1-1"),
                             tr("Double Footnote Numbers 1-2")});
    AddRow(entryForm, tr("Input st&yle"), CBStyle);
    CBIndicesNrTyp = List(entries);
    entryForm->addRow(QString(), CBIndicesNrTyp);
    BRefLargerFirst = new QCheckBox(tr("P&ut larger references first"), entries);
    entryForm->addRow(BRefLargerFirst);
    CBRestartFootnotes = List(entries, {tr("Manually"), tr("Section"), tr("Chapter"), tr("Page")});
    AddRow(entryForm, tr("&Restart footnotes"), CBRestartFootnotes);
    CBPrintAs = List(entries);
    AddRow(entryForm, tr("Plac&ement"), CBPrintAs);
    grid->addWidget(entries, 0, 1);
    grid->addWidget(MakeFontsBox(tab), 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    return tab;
}

// Makes six pairs of a button and its sample from two tables that run in parallel: a caption
// belongs to the button at the same index, so a new order has to be made in both.
QWidget* TAppNotSetDlg::MakeFontsBox(QWidget* parent)
{
    auto* box = new QGroupBox(tr("Fonts"), parent);
    auto* grid = new QGridLayout(box);
    const std::pair<QPushButton**, QLabel**> buttons[] = {
        {&BFontIndices, &FontIndicesShow},       {&BFontLemma, &FontLemmaShow},
        {&BFontLineNrs, &FontLineNrsShow},       {&BFontEndLineNrs, &FontEndLineNrsShow},
        {&BFontFootnotes, &FontFootnotesShow},   {&BFontFootnoteRef, &FontFootnoteRefShow}};
    const QString captions[] = {tr("&Indices"),       tr("T&ext References"), tr("Line &Numbers"),
                                tr("Secon&dary Line Numbers"), tr("&Footnote Numbers"),
                                tr("&2nd of Double Footnote")};
    for (int i = 0; i < 6; ++i) {
        *buttons[i].first = new QPushButton(captions[i], box);
        *buttons[i].second = AppNotSetDlgSamplePanel(box);
        // Two pairs to a row: index 3 gives row 1, with the button in column 2 and the sample in
        // column 3.
        grid->addWidget(*buttons[i].first, i / 2, (i % 2) * 2);
        grid->addWidget(*buttons[i].second, i / 2, (i % 2) * 2 + 1);
    }
    return box;
}

// GBSpaceAbove, PApp and PNot are members because they are disabled or hidden as a whole; the
// separator box is a local, as nothing refers to it later.
QWidget* TAppNotSetDlg::MakeOptionsTab()
{
    auto* tab = new QWidget(PageControl);
    auto* grid = new QGridLayout(tab);
    auto* line = new QGroupBox(tr("Separator Line"), tab);
    auto* lineForm = new QFormLayout(line);
    ELeft = Edit(line, 80);
    ERight = Edit(line, 80);
    EAbove = Edit(line, 80);
    CBSeparator = List(line);
    AddRow(lineForm, tr("Left"), ELeft);
    AddRow(lineForm, tr("Right"), ERight);
    AddRow(lineForm, tr("Above"), EAbove);
    AddRow(lineForm, tr("Width"), CBSeparator);
    grid->addWidget(line, 0, 0);

    GBSpaceAbove = new QGroupBox(tr("&Space Above"), tab);
    auto* spaceForm = new QFormLayout(GBSpaceAbove);
    EMinSpaceAbove = Edit(GBSpaceAbove, 80);
    AddRow(spaceForm, tr("Min."), EMinSpaceAbove);
    BExpandAbstand = new QCheckBox(tr("Ex&pand"), GBSpaceAbove);
    spaceForm->addRow(BExpandAbstand);
    grid->addWidget(GBSpaceAbove, 1, 0);

    auto* checks = new QWidget(tab);
    auto* checkList = new QVBoxLayout(checks);
    BUseTextFont = new QCheckBox(tr("Use the te&xt font for references"), checks);
    BDontEmbedLemma = new QCheckBox(tr("Don't &Bidi-embed references"), checks);
    BBreakOnNextPage = new QCheckBox(tr("\u00B6 on P&age Break"), checks);
    BHeader = new QCheckBox(tr("&4 Lines Header and Footer"), checks);
    BRefStartLineWord2 = new QCheckBox(tr("S&tarting Line for 2nd Word"), checks);
    BDontFloat = new QCheckBox(tr("D&on't Float"), checks);
    BLineBreakAtChapter = new QCheckBox(tr("\u00B6 on Ne&w Chapter"), checks);
    BProcessParagraphs = new QCheckBox(tr("&Merge paragraphs"), checks);
    // The list gives the order on screen, while the Tab key follows the order of creation above,
    // so the two should agree.
    for (QCheckBox* box : {BUseTextFont, BDontEmbedLemma, BBreakOnNextPage, BHeader, BRefStartLineWord2, BDontFloat,
                           BLineBreakAtChapter, BProcessParagraphs})
        checkList->addWidget(box);
    BDefaultFlag = new QPushButton(tr("&Format"), checks);
    checkList->addWidget(BDefaultFlag, 0, Qt::AlignLeft);
    grid->addWidget(checks, 0, 1, 2, 1);
    grid->addWidget(MakeWitnessPanel(tab), 2, 0, 1, 2);
    PNot = new QWidget(tab);
    auto* notForm = new QFormLayout(PNot);
    CBPurpose = List(PNot, {tr("Standard"), tr("XML tagging"), tr("Indexing"), tr("Graphic linking")});
    AddRow(notForm, tr("Pu&rpose"), CBPurpose);
    grid->addWidget(PNot, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return tab;
}

QWidget* TAppNotSetDlg::MakeWitnessPanel(QWidget* parent)
{
    PApp = new QGroupBox(tr("Witnesses"), parent);
    auto* layout = new QVBoxLayout(PApp);
    BMssList = new QCheckBox(tr("Indicates the available text s&ources"), PApp);
    BCriticus = new QCheckBox(tr("&Is a critical apparatus"), PApp);
    BHideAbsentMss = new QCheckBox(tr("Hi&de Absent Mss"), PApp);
    layout->addWidget(BMssList);
    // The verbosity and the parentheses share one widget, so they can be switched together; the
    // left margin of 20 sets them under BMssList as its details.
    PVerbose = new QWidget(PApp);
    auto* verbose = new QFormLayout(PVerbose);
    verbose->setContentsMargins(20, 0, 0, 0);
    CBMssListVerbose = List(PVerbose, {tr("Minimal"), tr("Medium"), tr("High")});
    CBWitnessParentheses = List(PVerbose, {QStringLiteral("( )"), QStringLiteral("( ) [ ]"),
                                           QStringLiteral("( ) [ ] { }")});
    // Editable, so a set of parentheses outside the three offered can be typed.
    CBWitnessParentheses->setEditable(true);
    AddRow(verbose, tr("&Verbosity"), CBMssListVerbose);
    AddRow(verbose, tr("Pa&rentheses"), CBWitnessParentheses);
    layout->addWidget(PVerbose);
    layout->addWidget(BCriticus);
    layout->addWidget(BHideAbsentMss);
    return PApp;
}

// The left column holds seven strings that PartControls lists, so they start disabled. The right
// column is mixed: the cross-reference, sequens and number strings start enabled, while
// CBSpaceVorKlammer is listed too.
QWidget* TAppNotSetDlg::MakeStringsTab()
{
    auto* tab = new QWidget(PageControl);
    auto* grid = new QGridLayout(tab);
    auto* entries = new QFormLayout;
    EKlammer = Edit(tab);
    ENachFussnote = Edit(tab);
    EReferenceEnd = Edit(tab);
    EReferenceBetween = Edit(tab);
    EBetweenLines = Edit(tab);
    EAfterLineNumbers = Edit(tab);
    EFromTo = Edit(tab);
    AddRow(entries, tr("Afte&r Lemma"), EKlammer);
    AddRow(entries, tr("Afte&r Footnote Ref."), ENachFussnote);
    AddRow(entries, tr("Aft&er Each Note"), EReferenceEnd);
    AddRow(entries, tr("Bet&ween Entries"), EReferenceBetween);
    AddRow(entries, tr("Between &Lines"), EBetweenLines);
    AddRow(entries, tr("After Line &Numbers"), EAfterLineNumbers);
    AddRow(entries, tr("&From ... To"), EFromTo);
    grid->addLayout(entries, 0, 0);

    auto* common = new QFormLayout;
    EAfterCrossReferences = Edit(tab);
    ECrossRefStrPage = Edit(tab, 80);
    ECrossRefStrLine = Edit(tab, 80);
    ESequens = Edit(tab, 80);
    EBisZeichen = Edit(tab, 80);
    AddRow(common, tr("After &Cross References"), EAfterCrossReferences);
    AddRow(common, tr("\"&Page\""), ECrossRefStrPage);
    AddRow(common, tr("\"L&ine\""), ECrossRefStrLine);
    AddRow(common, tr("&Sequens"), ESequens);
    AddRow(common, tr("\"&To\" in Numbers"), EBisZeichen);
    CBSpaceVorKlammer = List(tab);
    AddRow(common, tr("Bef&ore Parenthesis"), CBSpaceVorKlammer);
    grid->addLayout(common, 0, 1);
    // A widget of its own lets the constructor hide the label and the list in one call.
    PSiglaSpace = new QWidget(tab);
    auto* sigla = new QFormLayout(PSiglaSpace);
    sigla->setContentsMargins(0, 0, 0, 0);
    CBSiglaSpace = List(PSiglaSpace);
    AddRow(sigla, tr("&Between Sigla"), CBSiglaSpace);
    grid->addWidget(PSiglaSpace, 1, 1);
    grid->setRowStretch(2, 1);
    return tab;
}

// The text is read-only: the "..." and "Clear" buttons, whose handlers are in the presenter, are
// there to change it. The buddy still lets the label's letter move the focus to it.
QWidget* TAppNotSetDlg::MakeTransliterationTab()
{
    auto* tab = new QWidget(PageControl);
    auto* layout = new QVBoxLayout(tab);
    auto* label = new QLabel(tr("Reference &Transliteration:"), tab);
    ETranslit = new QLineEdit(tab);
    ETranslit->setReadOnly(true);
    label->setBuddy(ETranslit);
    BTranslit = new QPushButton(tr("..."), tab);
    BClear = new QPushButton(tr("&Clear"), tab);
    auto* row = new QHBoxLayout;
    row->addWidget(ETranslit, 1);
    row->addWidget(BTranslit);
    row->addWidget(BClear);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addStretch();
    return tab;
}

// Runs after the tabs are in the layout, so the buttons land below them. The cast relies on the
// constructor having installed a QVBoxLayout.
void TAppNotSetDlg::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    static_cast<QVBoxLayout*>(layout())->addWidget(buttons);
}

// Called last in the constructor, so filling the controls and choosing the tab set off no
// handlers. activated and clicked answer to the user, not to setCurrentIndex or setChecked, so a
// handler can set other controls without starting their handlers.
void TAppNotSetDlg::Connect()
{
    // The lambdas keep a reference to the presenter, so FPresenter must not be replaced while the
    // dialog lives.
    TAppNotSetPresenter& p = *FPresenter;
    connect(OKBtn, &QPushButton::clicked, this, &TAppNotSetDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl, &QTabWidget::currentChanged, this, &TAppNotSetDlg::PageControlChange);
    connect(CBChapterLine, &QComboBox::activated, this, [&p] { p.CBChapterLineClick(); });
    connect(CBInitialChapter, &QComboBox::activated, this, [&p] { p.CBChapterLineClick(); });
    connect(RBPages, &QRadioButton::clicked, this, [&p] { p.BUsePageLinesClick(); });
    connect(RBChapter, &QRadioButton::clicked, this, [&p] { p.BUsePageLinesClick(); });
    connect(CBStyle, &QComboBox::activated, this, [&p] { p.CBStyleClick(); });
    connect(CBPrintAs, &QComboBox::activated, this, [&p] { p.CBPrintAsClick(); });
    connect(BMssList, &QCheckBox::clicked, this, [&p] { p.BMssListClick(); });
    connect(CBMssListVerbose, &QComboBox::activated, this, [&p] { p.CBMssListVerboseChange(); });
    connect(CBWitnessParentheses, &QComboBox::activated, this, [&p] { p.CBWitnessParenthesesChange(); });
    connect(CBPurpose, &QComboBox::activated, this, [&p] { p.CBPurposeChange(); });
    connect(CBIndicesNrTyp, &QComboBox::activated, this, [&p] { p.CBIndicesNrTypChange(); });
    connect(BDefaultFlag, &QPushButton::clicked, this, [&p] { p.BDefaultFlagClick(); });
    connect(BTranslit, &QPushButton::clicked, this, [&p] { p.BTranslitClick(); });
    connect(BClear, &QPushButton::clicked, this, [&p] { p.BClearClick(); });
    connect(BFontIndices, &QPushButton::clicked, this, [&p] { p.FontClick(p.Fl.FIndices); });
    // The index font above is reached without a TAppNotFile; the other five formats are members of
    // one, so without it their buttons get no handler.
    if (TAppNotFile* part = p.AN) {
        connect(BFontLemma, &QPushButton::clicked, this, [&p, part] { p.FontClick(part->FLemma); });
        connect(BFontLineNrs, &QPushButton::clicked, this, [&p, part] { p.FontClick(part->FLineNrs); });
        connect(BFontEndLineNrs, &QPushButton::clicked, this, [&p, part] { p.FontClick(part->FEndLine); });
        connect(BFontFootnotes, &QPushButton::clicked, this, [&p, part] { p.FontClick(part->FFootnotes); });
        connect(BFontFootnoteRef, &QPushButton::clicked, this, [&p, part] { p.FontClick(part->FFootnotesRef); });
    }
}

void TAppNotSetDlg::OKBtnClick()
{
    if (FPresenter->OKBtnClick())
        accept();
}

void TAppNotSetDlg::PageControlChange(int index)
{
    // An index of -1, meaning no current tab, or one beyond the table falls back to the dialog's
    // general context.
    FHelpContext = index >= 0 && index < int(TabHelpContexts.size()) ? TabHelpContexts[size_t(index)]
                                                                      : DialogHelpContext;
}

// The part's own format unless the caller edits a working copy.
int32_t ExecuteAppNotSetDlg(QWidget* Owner, TDCFile& Part, TDateiFormat* Format)
{
    if (Format == nullptr)
        Format = dynamic_cast<TDateiFormat*>(Part.DateiFormat());
    // Still null when the part has no format or one of another class: the dialog is not shown, and
    // the caller sees the same answer as for Cancel.
    if (Format == nullptr)
        return QDialog::Rejected;
    QPointer<TAppNotSetDlg> dialog = new TAppNotSetDlg(Owner, Part, *Format);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog::exec takes the result before it deletes a dialog marked WA_DeleteOnClose, so the
    // answer is valid and nothing is left to free here.
    return dialog->exec();
}
