/*
 * Runs the index settings dialog, in which a tree of document parts decides whose settings the
 * check boxes show and change. Each leaf of the tree points at a TIndexTeil record inside
 * FBuild.Docs, and a parent node stands for the records below it. Selecting a node merges those
 * records into the controls through Get and SelectNode; a click goes the other way through
 * BChapterClick, which writes the controls back into each of them. InChange is set while code
 * fills the controls, so that handlers do not take this for user input. The records must exist
 * before the tree is built, and the tree must be rebuilt whenever FBuild.Docs is refilled.
 */
#include "dialogs/index/TIndexDlg.h"

#include "core/files/PathText.h"
#include "core/files/TQRXIniFile.h"
#include "core/format/TSchrift.h"
#include "core/markup/EditEscapedText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "dialogs/inputs/TPathLabel.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "editor/TQRXUnicodeEdit.h"
#include "reference/TFrameSorting.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t IndexDlgHelp = 5026;
constexpr int32_t DocumentsText = 255;
constexpr int32_t TextsText = 256;
constexpr int32_t NotesApparatusText = 257;
constexpr int32_t VariousText = 402;
constexpr int32_t IndexStandardText = 297;
constexpr int32_t MainTextText = 532;
// The id FillTemplateBoxes expects at the front of the template ids; if it is not there, an entry
// with this id is put in front.
constexpr int32_t StandardTemplateValue = -2;
// Both the lower limit of the tab spin box and the value it starts with.
constexpr int32_t SkipTabsMin = -1;
constexpr int32_t SkipTabsMax = 1000;
const QString IndexSettingsSection = QStringLiteral("Index");

QCheckBox* IndexCheck(const QString& caption, QWidget* parent)
{
    return new QCheckBox(caption, parent);
}

// Shows a merged setting: gray for Various, ticked for 1, unticked for anything else. Tri-state is
// on only for Various, so a setting on which the parts agree cannot be clicked into gray.
void SetTriState(QCheckBox* box, uint8_t value)
{
    box->setTristate(value == TIndexTeil::Various);
    box->setCheckState(value == TIndexTeil::Various ? Qt::PartiallyChecked
                                                    : value == 1 ? Qt::Checked : Qt::Unchecked);
}

// Writes a check box that is not grayed into its setting.
void TakeTriState(const QCheckBox* box, uint8_t& value)
{
    // A gray box means the selected parts differ, so their own values are left alone. With records
    // 0 and 1 under the node, gray keeps 0 and 1, while a tick makes both 1.
    if (box->checkState() != Qt::PartiallyChecked)
        value = box->checkState() == Qt::Checked ? 1 : 0;
}

// Counts gray as on, so the options that depend on a box stay reachable when only some of the
// selected parts use it.
bool NotUnchecked(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked;
}

// Tests isHidden rather than isVisible, because isVisible is also false while the dialog is not
// yet shown or another tab is in front. Only an explicit setVisible(false) should count here.
bool IndexShown(const QWidget* w)
{
    return !w->isHidden();
}

// The id is what checkedId returns later, so the handlers depend on the numbers given here. The
// button is returned so that the caller can tick the default.
QRadioButton* AddRadio(QButtonGroup* group, QLayout* layout, const QString& caption, int id, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    group->addButton(button, id);
    layout->addWidget(button);
    return button;
}

QToolButton* EllipsisButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    return button;
}

// Headings and document nodes carry no data, and the missing value converts to 0, so they yield a
// null pointer.
TIndexTeil* RecordOf(const QTreeWidgetItem* item)
{
    return reinterpret_cast<TIndexTeil*>(item->data(0, Qt::UserRole).value<quintptr>());
}

// The node keeps a bare address and does not own the record. It is valid only as long as the
// vectors in FBuild.Docs are not refilled or resized.
QTreeWidgetItem* RecordNode(QTreeWidgetItem* parent, const QString& caption, TIndexTeil* record)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{caption});
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(record)));
    return item;
}

// Falls back when the part is null as well as when its caption is empty, so that a node is not
// left without a name for want of a part.
QString PartCaption(TDCFile* part, const QString& fallback)
{
    const QString caption = part != nullptr ? part->Caption() : QString();
    return caption.isEmpty() ? fallback : caption;
}

}  // namespace

// The pages come first because BuildButtons puts them into the dialog's layout. AllowCreation
// chooses between two uses: with it the Index button is offered, without it a plain OK that only
// accepts the settings.
TIndexDlg::TIndexDlg(QWidget* AOwner, TDatei* ADatei, TIndex* AIndex, bool AllowCreation)
    : QDialog(AOwner), Index(AIndex), Datei(ADatei)
{
    setObjectName(QStringLiteral("Index"));
    setWindowTitle(tr("Index"));
    setProperty("HelpContext", IndexDlgHelp);
    Pages = new QTabWidget(this);
    BuildSourcePage();
    BuildTemplatesPage();
    BuildLayoutPage();
    BuildFormattingPage();
    BuildButtons();
    Pages->setCurrentWidget(TSSource);
    // removeTab takes away the tab but does not delete the page, so the template boxes and check
    // boxes on it can still be filled and read.
    if (!Embedded())
        Pages->removeTab(Pages->indexOf(TSFormatting));
    BIndex->setVisible(AllowCreation);
    BIndex->setEnabled(AllowCreation);
    BOK->setVisible(!AllowCreation);
    BOK->setEnabled(!AllowCreation);
    FillTemplateBoxes();
    // The order matters: the collected documents hold the records, CreateRecords gives these their
    // start values, and the tree then stores their addresses.
    FBuild.CollectDocuments(Datei);
    CreateRecords();
    BuildPartsTree();
    FillTemplateList();
    // The list separator follows the decimal sign, as the system's does;
    // the default locale is the system's unless the program sets another.
    ESeparator->setText(QLocale().decimalPoint() == QStringLiteral(",") ? QStringLiteral("; ") : QStringLiteral(", "));
    SetEditEscapedText(EAfterLemma, QStringLiteral("\t"));
    SetEditEscapedText(EIndent, QStringLiteral("\t"));
    QString separator;
    // Each link is tested before use, since the dialog may be opened without a document and a
    // document may have no first apparatus.
    if (Datei != nullptr && Datei->Format && Datei->Format->AppFile(1) != nullptr)
        separator = Datei->Format->AppFile(1)->EintraegeTrennung;
    // Trimming serves only the test. A separator such as "/ " is taken over with its blank, while
    // one of blanks alone gives way to "; ".
    SetEditEscapedText(ENotesEntrySeparator, separator.trimmed().isEmpty() ? QStringLiteral("; ") : separator);
    SetDefaultFonts();
    FRSorting->Init(FBuild.Datei);
    // Connected only now, so the filling above runs without handlers. The stored settings come
    // after it, because loading them may change controls whose handlers should follow.
    ConnectHandlers();
    LoadStoredSettings();
    // The three calls bring the dependent controls in line with the loaded settings: apparatus
    // text and ranges, the output mode's extra fields, and the visibility on the source page.
    CBChaptersClick();
    CBOutputModeChange();
    BChapterClick();
}

TIndexDlg::~TIndexDlg() = default;

// The texts these edits hold go into the index, so they show in the
// program's default character format rather than in the dialog's font.
void TIndexDlg::SetDefaultFonts()
{
    const TFontDescription font = DefaultSchrift.ToTFont();
    for (TQRXUnicodeEdit* edit :
         {ESeparator, EToApparatus, EAfterLemma, EIndent, ENotesEntrySeparator, ECustomReference}) {
        edit->SetFontName(font.Name);
        edit->SetFontSize(font.Size);
    }
}

// Accepting and rejecting both end up here in Qt, so the status line is emptied however the dialog
// is left.
void TIndexDlg::done(int result)
{
    DateiShell().SetStatusLine(QString());
    QDialog::done(result);
}

// ---- building the pages ----

void TIndexDlg::BuildSourcePage()
{
    TSSource = new QWidget(this);
    Pages->addTab(TSSource, tr("Source (What to Index)"));
    auto* sources = new QGroupBox(tr("Text So&urces"), TSSource);
    TVParts = new QTreeWidget(sources);
    TVParts->setHeaderHidden(true);
    TVParts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TVParts->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the base font: RefreshTreeFonts later gives each node its own copy and sets bold on or
    // off there.
    QFont bold = TVParts->font();
    bold.setBold(true);
    TVParts->setFont(bold);
    auto* treeBox = new QVBoxLayout(sources);
    treeBox->addWidget(TVParts);

    auto* controls = new QWidget(TSSource);
    auto* column = new QVBoxLayout(controls);
    BComplete = IndexCheck(tr("Full &Text"), controls);
    BLemma = IndexCheck(tr("Le&mmatize"), controls);
    // The label and its button share a container so that UpdateVisibility can show or hide them
    // together.
    PLemmaFile = new QWidget(controls);
    ELemmaFile = new TPathLabel(PLemmaFile);
    // A path label has no click handler here; the filter lets eventFilter catch a double-click on
    // it and open the file choice.
    ELemmaFile->installEventFilter(this);
    BLemmaFile = EllipsisButton(PLemmaFile);
    auto* lemmaRow = new QHBoxLayout(PLemmaFile);
    lemmaRow->setContentsMargins(0, 0, 0, 0);
    lemmaRow->addWidget(ELemmaFile, 1);
    lemmaRow->addWidget(BLemmaFile);
    BFromFile = IndexCheck(tr("From &File"), controls);
    GBInclude = new QGroupBox(tr("Include"), controls);
    auto* include = new QVBoxLayout(GBInclude);
    BText = IndexCheck(tr("Text"), GBInclude);
    BChapter = IndexCheck(tr("&Chapters"), GBInclude);
    BHidden = IndexCheck(tr("&Hidden Text"), GBInclude);
    BIMrg = IndexCheck(tr("&Inner Margin"), GBInclude);
    BOMrg = IndexCheck(tr("&Outer Margin"), GBInclude);
    for (QCheckBox* box : {BText, BChapter, BHidden, BIMrg, BOMrg})
        include->addWidget(box);
    // CreateRecords reads its start values from these boxes, so this tick is what makes Text the
    // default for each new record.
    BText->setChecked(true);
    PRegExFile = new QWidget(controls);
    BRegEx = IndexCheck(tr("Re&gular Expression Replacement"), PRegExFile);
    ERegExFile = new TPathLabel(PRegExFile);
    ERegExFile->installEventFilter(this);
    BRegExFile = EllipsisButton(PRegExFile);
    auto* regexRow = new QHBoxLayout(PRegExFile);
    regexRow->setContentsMargins(0, 0, 0, 0);
    regexRow->addWidget(BRegEx);
    regexRow->addWidget(ERegExFile, 1);
    regexRow->addWidget(BRegExFile);
    BIsSource = IndexCheck(tr("From &Notes"), controls);
    BExemptFromFull = IndexCheck(tr("Exem&pt Annotated from Text Index"), controls);
    PEntrySeparator = new QWidget(controls);
    ENotesEntrySeparator = new TQRXUnicodeEdit(PEntrySeparator);
    auto* separatorRow = new QFormLayout(PEntrySeparator);
    separatorRow->setContentsMargins(0, 0, 0, 0);
    separatorRow->addRow(tr("Entry &Separator"), ENotesEntrySeparator);
    auto* entriesRow = new QWidget(controls);
    EEntries = new QLineEdit(entriesRow);
    BClearEntries = new QToolButton(entriesRow);
    BClearEntries->setText(QStringLiteral("x"));
    auto* entries = new QHBoxLayout(entriesRow);
    entries->setContentsMargins(0, 0, 0, 0);
    auto* entriesLabel = new QLabel(tr("F&rom \"i:\" Commands"), entriesRow);
    entriesLabel->setBuddy(EEntries);
    entries->addWidget(entriesLabel);
    entries->addWidget(EEntries, 1);
    entries->addWidget(BClearEntries);
    PExempt = new QWidget(controls);
    EExempt = new QLineEdit(PExempt);
    BClearExempt = new QToolButton(PExempt);
    BClearExempt->setText(QStringLiteral("x"));
    auto* exempt = new QHBoxLayout(PExempt);
    exempt->setContentsMargins(0, 0, 0, 0);
    auto* exemptLabel = new QLabel(tr("&Exempt Words after i: Commands"), PExempt);
    exemptLabel->setBuddy(EExempt);
    exempt->addWidget(exemptLabel);
    exempt->addWidget(EExempt, 1);
    exempt->addWidget(BClearExempt);
    // The type is spelled out because the members have different widget classes, from which no
    // common element type can be deduced. The order is the order on screen. The row for the "i:"
    // commands is missing from UpdateVisibility and so stays visible throughout.
    for (QWidget* w : std::initializer_list<QWidget*>{BComplete, BLemma, PLemmaFile, BFromFile, GBInclude, PRegExFile,
                                                      BIsSource, BExemptFromFull, PEntrySeparator, entriesRow, PExempt})
        column->addWidget(w);
    column->addStretch();

    auto* page = new QHBoxLayout(TSSource);
    page->addWidget(sources, 1);
    page->addWidget(controls, 1);
}

void TIndexDlg::BuildTemplatesPage()
{
    TSTemplates = new QWidget(this);
    Pages->addTab(TSTemplates, tr("&Paragraph Templates"));
    RBTemplates = new QButtonGroup(TSTemplates);
    auto* page = new QVBoxLayout(TSTemplates);
    auto* radios = new QHBoxLayout;
    RBExclude = AddRadio(RBTemplates, radios, tr("Exc&lude"), 0, TSTemplates);
    RBInclude = AddRadio(RBTemplates, radios, tr("Inclu&de Only"), 1, TSTemplates);
    RBExclude->setChecked(true);
    page->addLayout(radios);
    LBTemplates = new QListWidget(TSTemplates);
    LBTemplates->setFlow(QListView::TopToBottom);
    LBTemplates->setWrapping(true);
    LBTemplates->setResizeMode(QListView::Adjust);
    page->addWidget(LBTemplates, 1);
}

void TIndexDlg::BuildLayoutPage()
{
    TSLayout = new QWidget(this);
    Pages->addTab(TSLayout, tr("Layout (How to Index)"));
    auto* layoutBox = new QGroupBox(tr("Layout"), TSLayout);
    auto* grid = new QFormLayout(layoutBox);

    auto* citeBy = new QGroupBox(tr("Cite &By"), layoutBox);
    auto* citeRow = new QHBoxLayout(citeBy);
    // CBChaptersClick, BRepeatClick and NeedChapters compare these ids as plain numbers: 0 is
    // pages and 1 is chapters.
    RGPagesChapters = new QButtonGroup(citeBy);
    AddRadio(RGPagesChapters, citeRow, tr("Pages"), 0, citeBy)->setChecked(true);
    AddRadio(RGPagesChapters, citeRow, tr("Chapters"), 1, citeBy);
    auto* lines = new QGroupBox(tr("&Line Numbers"), layoutBox);
    auto* linesRow = new QHBoxLayout(lines);
    // BRepeatClick relies on these ids too: 0 is yes, 1 is no and 2 is depends.
    RGLines = new QButtonGroup(lines);
    AddRadio(RGLines, linesRow, tr("Yes"), 0, lines)->setChecked(true);
    AddRadio(RGLines, linesRow, tr("No"), 1, lines);
    AddRadio(RGLines, linesRow, tr("Depends"), 2, lines);
    grid->addRow(citeBy);
    grid->addRow(lines);
    BRepeat = IndexCheck(tr("&Repeat Identical"), layoutBox);
    BBuildRanges = IndexCheck(tr("Buil&d Ranges"), layoutBox);
    BBuildRanges->setChecked(true);
    BStatistics = IndexCheck(tr("In&clude Statistics"), layoutBox);
    grid->addRow(BRepeat);
    grid->addRow(BBuildRanges);
    grid->addRow(BStatistics);
    ESeparator = new TQRXUnicodeEdit(layoutBox);
    grid->addRow(tr("Bet&ween References"), ESeparator);
    EToApparatus = new TQRXUnicodeEdit(layoutBox);
    LAppID = new QLabel(tr("\"&To Apparatus\""), layoutBox);
    LAppID->setBuddy(EToApparatus);
    grid->addRow(LAppID, EToApparatus);
    EAfterLemma = new TQRXUnicodeEdit(layoutBox);
    grid->addRow(tr("A&fter Lemma"), EAfterLemma);
    EIndent = new TQRXUnicodeEdit(layoutBox);
    grid->addRow(tr("Hierarchy &Indent"), EIndent);
    SESkipTabs = new TZKSpinEdit(layoutBox, SkipTabsMin, SkipTabsMax, 1, SkipTabsMin);
    SESkipTabs->SetValue(SkipTabsMin);
    grid->addRow(tr("&Skip Identical Tabs"), SESkipTabs);
    CBOutputMode = new QComboBox(layoutBox);
    // CBOutputModeChange goes by position, so 0 and 1 are the two reference modes and 2 is the key
    // word mode. A new entry in between would shift them.
    CBOutputMode->addItems({tr("References in single paragraph"), tr("Individual paragraphs"),
                            tr("Key Word In Context")});
    grid->addRow(tr("&Output Mode"), CBOutputMode);
    PKWIC = new QWidget(layoutBox);
    // The same 20 and 30 are the fallbacks in KWICBefore and KWICFromStart; keep the pairs equal.
    EKWICBefore = new QLineEdit(QStringLiteral("20"), PKWIC);
    EKWICFromStart = new QLineEdit(QStringLiteral("30"), PKWIC);
    BKWICLemma = IndexCheck(tr("Print lemma"), PKWIC);
    BKWICEntireWords = IndexCheck(tr("Entire words"), PKWIC);
    auto* kwic = new QFormLayout(PKWIC);
    kwic->setContentsMargins(0, 0, 0, 0);
    kwic->addRow(tr("Characters before"), EKWICBefore);
    kwic->addRow(tr("Characters from start"), EKWICFromStart);
    kwic->addRow(BKWICLemma);
    kwic->addRow(BKWICEntireWords);
    grid->addRow(PKWIC);
    PCustomReference = new QWidget(layoutBox);
    ECustomReference = new TQRXUnicodeEdit(PCustomReference);
    auto* custom = new QFormLayout(PCustomReference);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->addRow(tr("C&ustom Reference:"), ECustomReference);
    grid->addRow(PCustomReference);

    FRSorting = new TFrameSorting(TSLayout);
    FRSorting->PSortKeySize->hide();
    PAlphabet = new QWidget(TSLayout);
    CBAlphabet = new QComboBox(PAlphabet);
    CBAlphabet->addItems({tr("No"), tr("Separate Letters"), tr("Print Letters")});
    auto* alphabet = new QFormLayout(PAlphabet);
    alphabet->addRow(tr("I&ndicate Alphabet"), CBAlphabet);
    auto* right = new QVBoxLayout;
    right->addWidget(FRSorting);
    right->addWidget(PAlphabet);
    right->addStretch();
    auto* page = new QHBoxLayout(TSLayout);
    page->addWidget(layoutBox, 1);
    page->addLayout(right, 1);
}

void TIndexDlg::BuildFormattingPage()
{
    TSFormatting = new QWidget(this);
    Pages->addTab(TSFormatting, tr("Formatting"));
    auto* templates = new QGroupBox(tr("Paragraph Templates"), TSFormatting);
    auto* form = new QFormLayout(templates);
    CBFVEntries = new QComboBox(templates);
    CBFVNewLetter = new QComboBox(templates);
    form->addRow(tr("&Entries"), CBFVEntries);
    form->addRow(tr("&New Letter"), CBFVNewLetter);
    // The array counts from 0 and the labels from 1, so the first box is "Level &1". The ampersand
    // stands before the number, which makes the digit the shortcut key.
    for (size_t i = 0; i < CBFVEntriesHierarchy.size(); ++i) {
        CBFVEntriesHierarchy[i] = new QComboBox(templates);
        form->addRow(tr("Level &%1").arg(i + 1), CBFVEntriesHierarchy[i]);
    }
    BGrabFormats = IndexCheck(tr("&Grab Formats"), TSFormatting);
    BUpdateWithReferences = IndexCheck(tr("&Update together with References"), TSFormatting);
    auto* page = new QVBoxLayout(TSFormatting);
    page->addWidget(templates);
    page->addWidget(BGrabFormats);
    page->addWidget(BUpdateWithReferences);
    page->addStretch();
}

// Also creates the dialog's main layout, so Pages must already exist.
void TIndexDlg::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    // The action role does not close the dialog by itself; what happens is left to BIndexClick.
    BIndex = buttons->addButton(tr("Inde&x"), QDialogButtonBox::ActionRole);
    BIndex->setDefault(true);
    BOK = buttons->addButton(QDialogButtonBox::Ok);
    BSave = buttons->addButton(tr("M&anage"), QDialogButtonBox::ActionRole);
    CancelBtn = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);
    // The menu is not attached to the button. A click handler in ConnectHandlers pops it up below
    // BSave.
    PMSave = new QMenu(this);
    Forthisdocument1 = PMSave->addAction(tr("Save for this &document"));
    Tofile1 = PMSave->addAction(tr("Save to &file..."));
    AsDefault1 = PMSave->addAction(tr("&Make default"));
    BOpen = PMSave->addAction(tr("&Open saved..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addWidget(buttons);
}

// The check boxes, edits and radio groups use clicked, textEdited and idClicked, which fire for
// the user but not when code sets a value. The tree, the combo box and the template list use
// signals that fire in both cases, so their handlers must cope with changes made by code.
void TIndexDlg::ConnectHandlers()
{
    connect(TVParts, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { SelectNode(item); });
    connect(BComplete, &QCheckBox::clicked, this, [this] { BCompleteClick(); });
    connect(BFromFile, &QCheckBox::clicked, this, [this] { BFromFileClick(); });
    connect(BLemma, &QCheckBox::clicked, this, [this] { BLemmaClick(); });
    connect(BRegEx, &QCheckBox::clicked, this, [this] { BRegExClick(); });
    connect(BLemmaFile, &QToolButton::clicked, this, [this] { ELemmaFileClick(); });
    connect(BRegExFile, &QToolButton::clicked, this, [this] { BRegExFileClick(); });
    for (QCheckBox* box : {BText, BChapter, BHidden, BIMrg, BOMrg, BIsSource, BExemptFromFull})
        connect(box, &QCheckBox::clicked, this, [this] { BChapterClick(); });
    // Typing replaces the gray placeholder with a real list. The flag must be cleared before
    // BChapterClick, which would otherwise leave the records as they were.
    connect(EEntries, &QLineEdit::textEdited, this, [this] {
        FEntriesVarious = false;
        EEntries->setPalette(QPalette());
        BChapterClick();
    });
    connect(EExempt, &QLineEdit::textEdited, this, [this] {
        FExemptVarious = false;
        EExempt->setPalette(QPalette());
        BChapterClick();
    });
    connect(BClearEntries, &QToolButton::clicked, this, [this] { BClearEntriesClick(); });
    connect(BClearExempt, &QToolButton::clicked, this, [this] { BClearExemptClick(); });
    connect(RGPagesChapters, &QButtonGroup::idClicked, this, [this] { CBChaptersClick(); });
    connect(RGLines, &QButtonGroup::idClicked, this, [this] { BRepeatClick(); });
    connect(BRepeat, &QCheckBox::clicked, this, [this] { BRepeatClick(); });
    connect(CBOutputMode, &QComboBox::currentIndexChanged, this, [this] { CBOutputModeChange(); });
    // Fires for ticks set by code as well, which is why UncheckTemplates and FillTemplateList
    // raise InChange around their work.
    connect(LBTemplates, &QListWidget::itemChanged, this, [this] { LBTemplatesClickCheck(); });
    connect(BSave, &QPushButton::clicked, this,
            [this] { PMSave->popup(BSave->mapToGlobal(BSave->rect().bottomLeft())); });
    connect(Forthisdocument1, &QAction::triggered, this, [this] { Forthisdocument1Click(); });
    connect(Tofile1, &QAction::triggered, this, [this] { Tofile1Click(); });
    connect(AsDefault1, &QAction::triggered, this, [this] { AsDefault1Click(); });
    connect(BOpen, &QAction::triggered, this, [this] { BOpenClick(); });
    connect(BIndex, &QPushButton::clicked, this, [this] { BIndexClick(); });
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- filling ----

void TIndexDlg::SetGroup(const std::vector<TDatei*>& DD)
{
    // Refilling the documents makes the addresses in the old tree worthless, so records and tree
    // are rebuilt right after it. The new records start from what the check boxes show at this
    // moment, not from the earlier records.
    FBuild.SetDocuments(DD);
    CreateRecords();
    BuildPartsTree();
    FillTemplateList();
    // Shows the merged values of the selected node again and sets the fonts of the new nodes,
    // which start without any marking.
    SelectNode(SelectedNode());
}

// Offers the same templates in the entry, new letter and level boxes, with the template id as each
// item's data.
void TIndexDlg::FillTemplateBoxes()
{
    QStringList names;
    QList<int32_t> ids;
    if (Datei != nullptr && Datei->Format)
        Datei->Format->ParaVorlagenToStrings(names, ids, IndexStandardText, true);
    // Covers a dialog without a document as well as a list that does not begin with the standard
    // entry. The second test also keeps that entry from appearing twice.
    if (names.isEmpty() || ids.isEmpty() || ids.front() != StandardTemplateValue) {
        names.prepend(LoadStr(IndexStandardText));
        ids.prepend(StandardTemplateValue);
    }
    std::vector<QComboBox*> boxes{CBFVEntries, CBFVNewLetter};
    boxes.insert(boxes.end(), CBFVEntriesHierarchy.begin(), CBFVEntriesHierarchy.end());
    for (QComboBox* box : boxes) {
        box->clear();
        // Names and ids are parallel lists; stopping at the shorter one avoids reading past its
        // end.
        for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i)
            box->addItem(names[i], ids[i]);
        // No entry is chosen until settings or the user choose one; without this the first item
        // added would become current.
        box->setCurrentIndex(-1);
    }
}

// Collects the template names of all the documents, each name once, with the standard entry on
// top. Documents with the names A, C and B, A give standard, A, B, C. The list is made anew, so
// earlier ticks are gone afterwards.
void TIndexDlg::FillTemplateList()
{
    QStringList names{LoadStr(IndexStandardText)};
    for (const TIndexDocRecords& r : FBuild.Docs) {
        if (r.D == nullptr || !r.D->Format)
            continue;
        QStringList docNames;
        QList<int32_t> ids;
        r.D->Format->ParaVorlagenToStrings(docNames, ids, 0, true);
        for (const QString& name : docNames)
            if (!name.isEmpty() && !names.contains(name))
                names << name;
    }
    // Sorting starts at the second name to keep the standard entry first. The list holds at least
    // that entry, so begin() + 1 is a valid position.
    std::sort(names.begin() + 1, names.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    // The items are already in the list when their flags and ticks are set, so itemChanged fires
    // for them; the flag keeps LBTemplatesClickCheck out.
    InChange = true;
    LBTemplates->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, LBTemplates);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    InChange = false;
}

// Gives each record the state of the check boxes. A gray box writes nothing, so that field keeps
// the default of a fresh TIndexTeil.
void TIndexDlg::CreateRecords()
{
    TIndexTeil initial;
    TakeTriState(BComplete, initial.Complete);
    TakeTriState(BFromFile, initial.FromFile);
    TakeTriState(BIsSource, initial.IsSource);
    TakeTriState(BLemma, initial.Lemmatize);
    TakeTriState(BRegEx, initial.RegEx);
    TakeTriState(BHidden, initial.InclHidden);
    TakeTriState(BExemptFromFull, initial.ExemptNotes);
    TakeTriState(BText, initial.pfText);
    TakeTriState(BChapter, initial.pfChapter);
    TakeTriState(BIMrg, initial.pfInnerMargin);
    TakeTriState(BOMrg, initial.pfOuterMargin);
    for (TIndexDocRecords& r : FBuild.Docs) {
        r.Txt = initial;
        // Main text is marked as having no notes, apparatus and note parts as having them.
        // SelectNode uses the mark to show the notes box and BChapterClick to decide whether it
        // may be stored.
        r.Txt.HasNotes = 0;
        for (TIndexTeil& t : r.Apps) {
            t = initial;
            t.HasNotes = 1;
        }
        for (TIndexTeil& t : r.Nots) {
            t = initial;
            t.HasNotes = 1;
        }
    }
    ECustomReference->clear();
}

// A record is reachable twice: below its document, and again below the texts or the notes heading.
// Both nodes hold the same address, so a change made at one is a change at the other. A document
// with one apparatus and one notes part gets three nodes under documents, one under texts and two
// under notes.
void TIndexDlg::BuildPartsTree()
{
    TVParts->clear();
    auto* documents = new QTreeWidgetItem(TVParts, QStringList{LoadStr(DocumentsText)});
    auto* texts = new QTreeWidgetItem(TVParts, QStringList{LoadStr(TextsText)});
    auto* notes = new QTreeWidgetItem(TVParts, QStringList{LoadStr(NotesApparatusText)});
    for (TIndexDocRecords& r : FBuild.Docs) {
        const QString caption = r.D != nullptr ? r.D->Caption() : QString();
        auto* doc = new QTreeWidgetItem(documents, QStringList{caption});
        RecordNode(doc, LoadStr(MainTextText), &r.Txt);
        RecordNode(texts, caption, &r.Txt);
        auto* docNotes = new QTreeWidgetItem(notes, QStringList{caption});
        for (size_t i = 0; i < r.Apps.size(); ++i) {
            // AppFile and NotFile count from 1, the vectors from 0.
            TDCFile* part = r.D->Format->AppFile(int32_t(i + 1));
            const QString name = PartCaption(part, LoadStr(3));
            RecordNode(doc, name, &r.Apps[i]);
            RecordNode(docNotes, name, &r.Apps[i]);
        }
        for (size_t i = 0; i < r.Nots.size(); ++i) {
            TDCFile* part = r.D->Format->NotFile(int32_t(i + 1));
            const QString name = PartCaption(part, LoadStr(2));
            RecordNode(doc, name, &r.Nots[i]);
            RecordNode(docNotes, name, &r.Nots[i]);
        }
    }
    documents->setExpanded(true);
    for (int i = 0; i < documents->childCount(); ++i)
        documents->child(i)->setExpanded(true);
    InChange = true;
    // The documents heading covers the records of all the documents, so unless another node is
    // picked, a setting applies to every part.
    TVParts->setCurrentItem(documents);
    InChange = false;
}

// The stored default first, then the document's own settings over it.
void TIndexDlg::LoadStoredSettings()
{
    UncheckTemplates();
    LoadFromString(Settings().ReadString(IndexSettingsSection, QString(), QString()).toLatin1());
    if (Datei != nullptr && Datei->Format && !Datei->Format->Index.isEmpty()) {
        // Removes the ticks the stored default may have left, so the document's template list
        // replaces them instead of adding to them.
        UncheckTemplates();
        LoadFromString(Datei->Format->Index);
    }
    // Loading changes what lies behind the controls; selecting the current node again makes them
    // show it.
    SelectNode(SelectedNode());
}

// The former value of InChange is put back rather than false, so a caller that has raised the flag
// keeps it raised.
void TIndexDlg::UncheckTemplates()
{
    const bool was = InChange;
    InChange = true;
    for (int i = 0; i < LBTemplates->count(); ++i)
        LBTemplates->item(i)->setCheckState(Qt::Unchecked);
    InChange = was;
}

// ---- the parts tree ----

std::vector<TIndexTeil*> TIndexDlg::Records(QTreeWidgetItem* Node) const
{
    // Gathers the node's own record first and then, by recursion, those of its children. A record
    // met twice is taken once, and a null node gives an empty list.
    std::vector<TIndexTeil*> records;
    if (Node == nullptr)
        return records;
    if (TIndexTeil* r = RecordOf(Node))
        records.push_back(r);
    for (int i = 0; i < Node->childCount(); ++i)
        for (TIndexTeil* r : Records(Node->child(i)))
            if (std::find(records.begin(), records.end(), r) == records.end())
                records.push_back(r);
    return records;
}

// Gives one record that stands for all those below the node; this is what the controls and the
// tree fonts show.
TIndexTeil TIndexDlg::Get(QTreeWidgetItem* Node) const
{
    const std::vector<TIndexTeil*> records = Records(Node);
    TIndexTeil merged;
    // A heading without documents has nothing to merge, so an empty record is returned with Text
    // switched off too.
    if (records.empty()) {
        merged.pfText = 0;
        return merged;
    }
    // A copy of the first record, so folding the others into it does not alter what the tree
    // points at.
    merged = *records.front();
    for (size_t i = 1; i < records.size(); ++i)
        merged.Schnitt(*records[i]);
    return merged;
}

QTreeWidgetItem* TIndexDlg::SelectedNode() const
{
    return TVParts->currentItem();
}

// When the selected parts have different lists, a gray placeholder word takes the place of the
// numbers. Various remembers this, so that BChapterClick does not read the word as a list and
// write it into the records.
void TIndexDlg::ShowList(QLineEdit* Edit, bool& Various, const QByteArray& List)
{
    Various = List == TIndexTeil::VariousList;
    QPalette palette;
    if (Various)
        palette.setColor(QPalette::Text, Qt::gray);
    Edit->setPalette(palette);
    Edit->setText(Various ? LoadStr(VariousText) : TIndexTeil::ListToNumbers(List));
}

void TIndexDlg::SelectNode(QTreeWidgetItem* Node)
{
    // There is no current node while the tree is being cleared.
    if (Node == nullptr)
        return;
    // The earlier state is restored at the end, since this may run inside a caller that has
    // already raised the flag.
    const bool was = InChange;
    InChange = true;
    const TIndexTeil r = Get(Node);
    SetTriState(BComplete, r.Complete);
    SetTriState(BLemma, r.Lemmatize);
    SetTriState(BFromFile, r.FromFile);
    SetTriState(BIsSource, r.IsSource);
    SetTriState(BRegEx, r.RegEx);
    SetTriState(BExemptFromFull, r.ExemptNotes);
    SetTriState(BHidden, r.InclHidden);
    SetTriState(BText, r.pfText);
    SetTriState(BChapter, r.pfChapter);
    SetTriState(BIMrg, r.pfInnerMargin);
    SetTriState(BOMrg, r.pfOuterMargin);
    // Must come before UpdateVisibility, which asks whether this box is hidden to decide on the
    // notes separator and the exemption box. Any value but 0 shows it, so a mixed selection does
    // as well.
    BIsSource->setVisible(r.HasNotes != 0);
    ShowList(EEntries, FEntriesVarious, r.EntriesNr);
    ShowList(EExempt, FExemptVarious, r.ExemptFromFull);
    UpdateVisibility();
    RefreshTreeFonts();
    InChange = was;
}

void TIndexDlg::RefreshTreeFonts()
{
    // A lambda cannot call itself by name, hence the std::function. Each node is merged afresh
    // from everything below it, so a change in one leaf also shows at the nodes above it.
    std::function<void(QTreeWidgetItem*)> paint = [&](QTreeWidgetItem* item) {
        const TIndexTeil r = Get(item);
        QFont font = TVParts->font();
        const bool source = r.IsSourceNode();
        font.setBold(source);
        const bool differs = r.Complete == TIndexTeil::Various || r.FromFile == TIndexTeil::Various
            || r.IsSource == TIndexTeil::Various || r.EntriesNr == TIndexTeil::VariousList;
        // Bold marks a node that counts as a source. Underline is for one that does not, although
        // its parts disagree on full text, word file, notes or entry numbers, so that the user
        // knows to look further down.
        font.setUnderline(!source && differs);
        item->setFont(0, font);
        for (int i = 0; i < item->childCount(); ++i)
            paint(item->child(i));
    };
    for (int i = 0; i < TVParts->topLevelItemCount(); ++i)
        paint(TVParts->topLevelItem(i));
}

// ---- the change handlers ----

void TIndexDlg::UpdateVisibility()
{
    // The include group is settled first, because the regular expression row below asks whether it
    // is hidden.
    GBInclude->setVisible(NotUnchecked(BComplete) || NotUnchecked(BFromFile));
    BLemma->setVisible(NotUnchecked(BComplete));
    // A word file is needed for indexing from a file, or for lemmatizing the full text. BComplete
    // is tested again because BLemma keeps its tick while hidden: with full text off, a leftover
    // tick must not bring the row back.
    PLemmaFile->setVisible(NotUnchecked(BFromFile) || (NotUnchecked(BComplete) && NotUnchecked(BLemma)));
    const bool notes = IndexShown(BIsSource) && NotUnchecked(BIsSource);
    PRegExFile->setVisible(IndexShown(GBInclude) || notes);
    // Gray is not enough here; the file button appears only for a full tick.
    BRegExFile->setVisible(BRegEx->checkState() == Qt::Checked);
    PEntrySeparator->setVisible(notes);
    PExempt->setVisible(NotUnchecked(BFromFile) || NotUnchecked(BComplete));
    BExemptFromFull->setVisible(IndexShown(BIsSource));
    ELemmaFile->SetPath(FLemmaFile, LemmaFileAbs());
    ERegExFile->SetPath(FRegExFile, RegExFileAbs());
}

// Where nearly all changes on the source page end up: it stores the controls in every record below
// the selected node. At a document node this covers its main text, apparatus and notes; at a leaf
// it is one record.
void TIndexDlg::BChapterClick()
{
    if (InChange)
        return;
    // A box the user has clicked out of gray becomes an ordinary two-state box, so further clicks
    // do not lead back to gray.
    for (QCheckBox* box : {BComplete, BLemma, BFromFile, BIsSource, BRegEx, BExemptFromFull, BHidden, BText, BChapter,
                           BIMrg, BOMrg})
        if (box->checkState() != Qt::PartiallyChecked)
            box->setTristate(false);
    UpdateVisibility();
    for (TIndexTeil* r : Records(SelectedNode())) {
        TakeTriState(BComplete, r->Complete);
        TakeTriState(BLemma, r->Lemmatize);
        TakeTriState(BFromFile, r->FromFile);
        // Main text has no notes to serve as a source, so its record is passed over even when the
        // selected node also covers note parts.
        if (r->HasNotes)
            TakeTriState(BIsSource, r->IsSource);
        TakeTriState(BRegEx, r->RegEx);
        TakeTriState(BExemptFromFull, r->ExemptNotes);
        TakeTriState(BHidden, r->InclHidden);
        TakeTriState(BText, r->pfText);
        TakeTriState(BChapter, r->pfChapter);
        TakeTriState(BIMrg, r->pfInnerMargin);
        TakeTriState(BOMrg, r->pfOuterMargin);
        // While the placeholder is shown, the parts keep their own different lists.
        if (!FEntriesVarious)
            r->EntriesNr = TIndexTeil::NumbersToList(EEntries->text());
        if (!FExemptVarious)
            r->ExemptFromFull = TIndexTeil::NumbersToList(EExempt->text());
    }
    // Only the fonts need renewing, since the controls already show what was just stored.
    RefreshTreeFonts();
}

// Full text and word file exclude each other, so ticking one clears the other; BFromFileClick is
// the counterpart. Full text also ticks Text, so that there is something to index.
void TIndexDlg::BCompleteClick()
{
    if (BComplete->checkState() == Qt::Checked) {
        const bool was = InChange;
        InChange = true;
        BFromFile->setTristate(false);
        BFromFile->setChecked(false);
        // Qt treats a gray box as checked, so setChecked(true) alone would change nothing and
        // leave it gray. With tri-state off it becomes a plain tick, which BChapterClick then
        // stores.
        BText->setTristate(false);
        BText->setChecked(true);
        InChange = was;
    }
    BChapterClick();
}

void TIndexDlg::BFromFileClick()
{
    // Asks for a file when none is set or the one set does not exist. If the choice fails, the
    // tick is taken back.
    if (BFromFile->checkState() == Qt::Checked
        && (FLemmaFile.isEmpty() || !QFileInfo::exists(LemmaFileAbs())) && !ChooseListFile(true))
        BFromFile->setChecked(false);
    // Tested again because the lines above may have removed the tick. In that case full text stays
    // as it was.
    if (BFromFile->checkState() == Qt::Checked) {
        BComplete->setTristate(false);
        BComplete->setChecked(false);
    }
    BChapterClick();
}

void TIndexDlg::BLemmaClick()
{
    // Unlike BFromFileClick, this asks only when no path is set at all and does not look whether
    // the file exists.
    if (BLemma->checkState() == Qt::Checked && FLemmaFile.isEmpty() && !ChooseListFile(true))
        BLemma->setChecked(false);
    BChapterClick();
}

void TIndexDlg::ELemmaFileClick()
{
    ChooseListFile(true);
    BChapterClick();
}

void TIndexDlg::BRegExClick()
{
    if (BRegEx->checkState() == Qt::Checked && FRegExFile.isEmpty() && !ChooseListFile(false))
        BRegEx->setChecked(false);
    // Unticking forgets the path, so the next tick asks for a file again. The path belongs to the
    // dialog and not to a single record.
    if (BRegEx->checkState() == Qt::Unchecked && !InChange) {
        FRegExFile.clear();
        ERegExFile->clear();
    }
    BChapterClick();
}

void TIndexDlg::BRegExFileClick()
{
    ChooseListFile(false);
    BChapterClick();
}

// clear() does not emit textEdited, so what the typing handler does must be repeated here.
// Afterwards the empty text is stored in all the selected records, including those that had
// different lists.
void TIndexDlg::BClearEntriesClick()
{
    FEntriesVarious = false;
    EEntries->setPalette(QPalette());
    EEntries->clear();
    BChapterClick();
}

void TIndexDlg::BClearExemptClick()
{
    FExemptVarious = false;
    EExempt->setPalette(QPalette());
    EExempt->clear();
    BChapterClick();
}

// The text for "to apparatus" applies only when citing by chapters. BRepeatClick follows because
// ranges depend on this choice too.
void TIndexDlg::CBChaptersClick()
{
    const bool chapters = RGPagesChapters->checkedId() == 1;
    LAppID->setEnabled(chapters);
    EToApparatus->setEnabled(chapters);
    BRepeatClick();
}

void TIndexDlg::BRepeatClick()
{
    const int lines = RGLines->checkedId();
    // Ranges need page references, no repeating, and line numbers set to no or depends. Pages with
    // line numbers on yes therefore disables the box, and pages with no enables it unless Repeat
    // is ticked. The tick itself is kept while the box is disabled.
    BBuildRanges->setEnabled(!BRepeat->isChecked() && RGPagesChapters->checkedId() == 0 && (lines == 1 || lines == 2));
}

// With no mode chosen the index is -1, and both groups of fields are hidden.
void TIndexDlg::CBOutputModeChange()
{
    const int mode = CBOutputMode->currentIndex();
    PCustomReference->setVisible(mode == 0 || mode == 1);
    PKWIC->setVisible(mode == 2);
}

// Including only the ticked templates makes no sense once the last tick is gone, so the choice is
// dropped then. One remaining tick is enough to keep it.
void TIndexDlg::LBTemplatesClickCheck()
{
    if (InChange)
        return;
    for (int i = 0; i < LBTemplates->count(); ++i)
        if (LBTemplates->item(i)->checkState() == Qt::Checked)
            return;
    if (RBInclude->isChecked()) {
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted for a moment. Afterwards neither radio button is checked.
        RBTemplates->setExclusive(false);
        RBInclude->setChecked(false);
        RBTemplates->setExclusive(true);
    }
}

// A double-click on a path label does the same as its button. Returning true ends the event there;
// everything else goes on to QDialog.
bool TIndexDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ELemmaFile) {
            ELemmaFileClick();
            return true;
        }
        if (watched == ERegExFile) {
            BRegExFileClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- properties ----

QString TIndexDlg::FirstDocumentFile() const
{
    // The base for relative paths, or an empty string when there is no document.
    return FBuild.Datei != nullptr ? FBuild.Datei->PathName() : QString();
}

// Takes the path as stored, relative to the first document; the label is refreshed through
// UpdateVisibility.
void TIndexDlg::SetLemmaFile(const QString& Relative)
{
    FLemmaFile = Relative;
    UpdateVisibility();
}

void TIndexDlg::SetRegExFile(const QString& Relative)
{
    FRegExFile = Relative;
    UpdateVisibility();
}

QString TIndexDlg::LemmaFileAbs() const
{
    // An empty path stays empty, so "no file chosen" is not expanded into some location beside the
    // document.
    return FLemmaFile.isEmpty() ? QString() : ExpandRelativePath(FirstDocumentFile(), FLemmaFile);
}

QString TIndexDlg::RegExFileAbs() const
{
    return FRegExFile.isEmpty() ? QString() : ExpandRelativePath(FirstDocumentFile(), FRegExFile);
}

// Chapters are needed when citing by them, and also when a custom reference has been entered, even
// if the index cites by pages.
bool TIndexDlg::NeedChapters() const
{
    return RGPagesChapters->checkedId() == 1 || !GetEditEscapedText(ECustomReference, false, true).isEmpty();
}

// Blanks around the number are ignored, and text that is no integer gives the default: " 15 "
// gives 15, "abc" or an empty field gives 20. The range is not checked, so a negative number is
// passed on.
int32_t TIndexDlg::KWICBefore() const
{
    bool ok = false;
    const int32_t v = EKWICBefore->text().trimmed().toInt(&ok);
    return ok ? v : 20;
}

// Reads its field as KWICBefore does, but falls back to 30.
int32_t TIndexDlg::KWICFromStart() const
{
    bool ok = false;
    const int32_t v = EKWICFromStart->text().trimmed().toInt(&ok);
    return ok ? v : 30;
}

// The box is on the formatting page, which outlives the removal of its tab, so this can be asked
// in either form of the dialog.
bool TIndexDlg::UpdateWithReferences() const
{
    return BUpdateWithReferences->isChecked();
}
