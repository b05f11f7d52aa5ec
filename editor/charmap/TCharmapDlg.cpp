/*
 * Puts the character map on screen: it builds the tabs, grids and buttons, hands the user's clicks
 * to the model and then copies the model's state back into the widgets. Inserted text returns from
 * the model through its Output callback and goes to the served control or the active document. The
 * modeless map registers itself in a shared pointer when shown and leaves it when closed, which is
 * how the caret and font notifications find it. A modal map stays out of that pointer and is
 * waited for in a local event loop until it is destroyed.
 */
#include "editor/charmap/TCharmapDlg.h"

#include "editor/charmap/CharmapSpecials.h"
#include "editor/charmap/TCharGrid.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TCommandTarget.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 539, ClientHeight = 331;
constexpr int MinWidth = 469, MinHeight = 253;
constexpr int HelpContextMap = 5021;
constexpr int BottomRoom = 30;  // the tool window's own buttons sit there
constexpr int UsedItemHeight = 21, UsedColumns = 32;
constexpr int PreviewItemHeight = 44, PreviewFontHeight = 53;  // 40 points at 96 dpi
const QString UserBlocksFile = QStringLiteral("UnicodeBlocks.txt");

// A QPointer turns null by itself when the window is destroyed, so callers test it instead of
// keeping a raw pointer of their own.
QPointer<TCharmapDlg>& ModelessMap()
{
    static QPointer<TCharmapDlg> map;
    return map;
}

// Text typed from the map goes where the main window's typed input goes:
// the active document window.
void TypeIntoActiveDocument(const QString& s)
{
    // Without a host or an active document window the text is dropped silently.
    if (TWindowHost* host = TWindowHost::Current())
        if (TDChild* child = host->ActiveDChild())
            child->InputWideString(s);
}

}  // namespace

// The controls must exist before Connect hooks them up. The font goes to the model last and its
// result is ignored, because nothing is on screen yet and showEvent fills the widgets.
TCharmapDlg::TCharmapDlg(QWidget* parent, QWidget* wnd, const TSchrift& schrift, char32_t c, bool extChar,
                         bool wildcards, bool modal)
    : TFrmSizeableDesigner(parent),
      FModel(std::make_unique<TCharmapModel>(wildcards,
                                             TAppContext::Current().DataFolder() + u'/' + UserBlocksFile)),
      FWnd(wnd),
      FStartSchrift(schrift),
      FHighlitChar(c),
      FIsExtChar(extChar),
      FModal(modal)
{
    setWindowTitle(tr("Character Map"));
    HelpContext = HelpContextMap;
    resize(ClientWidth, ClientHeight);
    setMinimumSize(MinWidth, MinHeight);
    FModel->Output = [this](const QString& s) { Output(s); };

    // The tabs must be added in the order of TPage: the tab index is passed to SetPage as it is,
    // and ShowPage uses the model's page as the tab index.
    PageControl = new QTabWidget(this);
    PageControl->addTab(MakeCharsPage(), tr("&Characters"));
    PageControl->addTab(MakeListPage(LBSpecial), tr("Sp&ecials"));
    PageControl->addTab(MakeListPage(LBWildcards), tr("&Wildcards"));
    // The tab is hidden rather than left out, so LBWildcards exists in either case and the loops
    // over both lists need no test.
    PageControl->setTabVisible(TCharmapModel::PageWildcards, wildcards);
    // Rows follow the order of the table, since the row number is later used as the index into it.
    for (const TCharmapSpecial& s : CharmapSpecials())
        LBSpecial->addItem(QString::fromUtf8(s.Item));
    for (const TCharmapWildcard& w : CharmapWildcards())
        LBWildcards->addItem(QString::fromUtf8(w.Item));

    BTrack = new QCheckBox(tr("&Follow cursor"), this);
    BTrack->setLayoutDirection(Qt::RightToLeft);
    BInsert = new QPushButton(tr("&Insert"), this);
    BInsert->setDefault(true);
    BSpace = new QPushButton(tr("&Space"), this);
    BParagraph = new QPushButton(tr("&Paragraph"), this);
    BClose = new QPushButton(tr("Close"), this);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(BTrack);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BInsert, BSpace, BParagraph, BClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, BottomRoom);
    layout->addLayout(top);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    // Connecting comes after the tabs are added. Adding the first tab makes it current and emits
    // currentChanged, which would otherwise overwrite the page the model took over from the last
    // window.
    Connect();
    FModel->SetSchrift(schrift);
}

TCharmapDlg::~TCharmapDlg() = default;

QWidget* TCharmapDlg::MakeCharsPage()
{
    auto* page = new QWidget;
    CBDefinitions = new QComboBox(page);
    CBDefinitions->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CBBlocks = new QComboBox(page);
    CBBlocks->setMaxVisibleItems(32);
    // The width follows a minimum of 16 characters instead of the longest block name, so a long
    // name doesn't force the window wider.
    CBBlocks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBBlocks->setMinimumContentsLength(16);
    SBPlus = new QToolButton(page);
    SBPlus->setText(QStringLiteral("+"));
    SBPlus->setToolTip(tr("Larger font"));
    SBPlus->setAutoRaise(true);
    SBMinus = new QToolButton(page);
    SBMinus->setText(QStringLiteral("\u2212"));
    SBMinus->setToolTip(tr("Smaller font"));
    SBMinus->setAutoRaise(true);
    LBChars = new TCharGrid(page);
    LBUsed = new TCharGrid(page);
    LBUsed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBUsed->SetFixedColumns(UsedColumns);
    LBUsed->SetCellSize(UsedItemHeight, UsedItemHeight);
    // Exactly one row of cells plus the frame above and below; the row doesn't scroll.
    LBUsed->setFixedHeight(UsedItemHeight + 2 * LBUsed->frameWidth());
    EChar = new TCharGrid(page);
    // The preview is for looking at only: disabled, it takes neither clicks nor focus.
    EChar->setEnabled(false);
    EChar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EChar->SetFixedColumns(1);
    EChar->SetCellSize(PreviewItemHeight, PreviewFontHeight);
    EChar->setFixedSize(PreviewItemHeight * 2, PreviewItemHeight + 2 * EChar->frameWidth());
    EChar->SetCount(1);
    LKey = new QLabel(page);
    QFont bold = LKey->font();
    bold.setBold(true);
    LKey->setFont(bold);
    LKey->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text keeps QLabel from guessing the format, so a label with characters such as "<" is
    // not read as markup.
    LKey->setTextFormat(Qt::PlainText);
    LNumber = new QLabel(page);
    LUnicodeBlock = new QLabel(page);
    LUnicodeBlock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* choice = new QHBoxLayout;
    choice->addWidget(CBDefinitions);
    choice->addWidget(CBBlocks, 1);
    choice->addWidget(SBPlus);
    choice->addWidget(SBMinus);
    auto* info = new QGridLayout;
    // The preview spans the two label rows, and the block name runs beneath both columns.
    info->addWidget(EChar, 0, 0, 2, 1);
    info->addWidget(LKey, 0, 1);
    info->addWidget(LNumber, 1, 1);
    info->addWidget(LUnicodeBlock, 2, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LBUsed, 1);
    bottom->addLayout(info);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(choice);
    layout->addWidget(LBChars, 1);
    layout->addLayout(bottom);
    return page;
}

// Creates the list in the caller's member through the reference, so LBSpecial and LBWildcards are
// set once their pages are made. The items wrap into further columns when the height is used up
// and are laid out again on resizing.
QWidget* TCharmapDlg::MakeListPage(QListWidget*& list)
{
    auto* page = new QWidget;
    list = new QListWidget(page);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(list);
    return page;
}

void TCharmapDlg::Connect()
{
    // The grids hold no characters themselves. They ask the model for each cell, so a change in
    // the model needs a repaint but no copying.
    TCharmapModel& m = *FModel;
    LBChars->CharAt = [&m](int32_t i) { return m.CharAt(uint32_t(i)); };
    LBChars->HasGlyph = [&m](char32_t c) { return m.HasGlyph(c); };
    LBUsed->CharAt = [&m](int32_t i) { return m.Used().At(i); };
    LBUsed->HasGlyph = LBChars->HasGlyph;
    // The index is ignored because the preview has one cell, which shows the active character.
    EChar->CharAt = [&m](int32_t) { return m.ActiveChar(); };
    EChar->HasGlyph = LBChars->HasGlyph;

    // The activated signal comes from a user's choice only, not from setCurrentIndex, so
    // refreshing the box doesn't apply the kind again.
    connect(CBDefinitions, &QComboBox::activated, this, [this](int kind) {
        FModel->ApplyKind(kind);
        ShowAll();
    });
    connect(CBBlocks, &QComboBox::activated, this, [this](int item) {
        FModel->ApplyBlock(item);
        ShowGrid();
        ShowInfo();
    });
    connect(LBChars, &TCharGrid::CellChosen, this, [this](int32_t i) {
        FModel->SelectChar(i);
        ShowInfo();
    });
    // The cell is selected before inserting because Insert takes the model's active character, not
    // an index.
    connect(LBChars, &TCharGrid::CellActivated, this, [this](int32_t i) {
        FModel->SelectChar(i);
        FModel->Insert();
        ShowInfo();
    });
    connect(LBUsed, &TCharGrid::CellChosen, this, [this](int32_t i) {
        FModel->ShowUsed(i);
        ShowInfo();
    });
    // Inserting sets the model's used index to 0, so ShowInfo afterwards moves the mark to the
    // first cell of the row.
    connect(LBUsed, &TCharGrid::CellActivated, this, [this](int32_t i) {
        FModel->ShowUsed(i);
        FModel->InsertUsed();
        ShowInfo();
    });
    connect(LBChars, &TCharGrid::CtrlWheel, this, [this](int32_t delta) {
        if (FModel->Wheel(delta))
            ApplyCellSize();
    });
    connect(SBPlus, &QToolButton::clicked, this, [this] {
        if (FModel->Larger())
            ApplyCellSize();
    });
    connect(SBMinus, &QToolButton::clicked, this, [this] {
        if (FModel->Smaller())
            ApplyCellSize();
    });
    // The row is -1 when no item is current, which is also the model's value for none.
    connect(LBSpecial, &QListWidget::currentRowChanged, this, [this](int row) { FModel->SelectSpecial(row); });
    connect(LBWildcards, &QListWidget::currentRowChanged, this, [this](int row) { FModel->SelectWildcard(row); });
    for (QListWidget* list : {LBSpecial, LBWildcards})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            FModel->Insert();
            ShowInfo();
        });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) { FModel->SetPage(page); });
    connect(BInsert, &QPushButton::clicked, this, [this] {
        FModel->Insert();
        ShowInfo();
    });
    connect(BSpace, &QPushButton::clicked, this, [this] {
        FModel->InsertSpace();
        ShowInfo();
    });
    // A paragraph goes out as plain text and changes neither the used row nor the character shown,
    // so nothing is refreshed, unlike after a space.
    connect(BParagraph, &QPushButton::clicked, this, [this] { FModel->InsertParagraph(); });
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BTrack, &QCheckBox::toggled, this, [this](bool on) { FModel->Track = on; });
}

// A served edit control takes the text at its cursor; a served window
// that carries out commands takes it as typed input.
void TCharmapDlg::Output(const QString& s)
{
    // The pointer is null when no control was given and also once the served control has been
    // destroyed. A modal map then drops the text; a modeless one types into the active document.
    if (FWnd.isNull()) {
        if (!FModal)
            TypeIntoActiveDocument(s);
        return;
    }
    // The line edit is tested first. A served window that is neither a line edit nor a command
    // target ignores the text.
    if (auto* edit = qobject_cast<QLineEdit*>(FWnd.data()))
        edit->insert(s);
    else if (TCommandTarget* target = CommandTargetOf(FWnd.data()))
        target->InputWideString(s);
}

void TCharmapDlg::LoadSettings()
{
    TFrmSizeableDesigner::LoadSettings();
    FModel->LoadSettings();
}

void TCharmapDlg::SaveSettings()
{
    // A modal map loads the window settings of the shared section but doesn't write them back, so
    // it leaves the modeless map's stored values alone. The model's settings are saved in both
    // cases.
    if (!FModal)
        TFrmSizeableDesigner::SaveSettings();
    FModel->SaveSettings();
}

void TCharmapDlg::showEvent(QShowEvent* event)
{
    // Registration happens here and not in the constructor, so a map counts as open once it is
    // shown. A map that is shown again finds the pointer set and leaves it.
    if (!FModal && ModelessMap().isNull())
        ModelessMap() = this;
    TFrmSizeableDesigner::showEvent(event);
    {
        // Blocked so that setting the box from the model doesn't send toggled back to it.
        const QSignalBlocker quiet(BTrack);
        BTrack->setChecked(FModel->Track);
    }
    // Caret moves reach only the registered modeless map, so a modal one has no use for the box.
    BTrack->setVisible(!FModal);
    ShowAll();
    // Queued so that it runs from the event loop after showing is done, when the grid or list can
    // take the focus. A modeless map gets its character from ShowCharmap instead.
    if (FModal)
        QMetaObject::invokeMethod(this, &TCharmapDlg::ShowHighlitChar, Qt::QueuedConnection);
}

void TCharmapDlg::closeEvent(QCloseEvent* event)
{
    // The page and cell height are stored on closing so that the next map's constructor can pick
    // them up.
    FModel->Remember();
    // The test keeps a closing modal map from unregistering the modeless one. Clearing the pointer
    // at once makes CharmapWnd return null even while the closed object still exists.
    if (ModelessMap() == this)
        ModelessMap() = nullptr;
    TFrmSizeableDesigner::closeEvent(event);
}

void TCharmapDlg::ShowHighlitChar()
{
    SetChar(FHighlitChar, FIsExtChar, true);
}

void TCharmapDlg::SetChar(char32_t c, bool extChar, bool retrieveFocus)
{
    FHighlitChar = c;
    FIsExtChar = extChar;
    FModel->SetChar(c, extChar);
    ShowAll();
    // Following the caret passes false here, so the focus stays in the document while the user
    // types. On the wildcards page the focus isn't moved.
    if (retrieveFocus) {
        if (FModel->Page() == TCharmapModel::PageChars)
            LBChars->setFocus();
        else if (FModel->Page() == TCharmapModel::PageSpecials)
            LBSpecial->setFocus();
    }
}

void TCharmapDlg::SetSchrift(const TSchrift& value)
{
    if (FModel->SetSchrift(value))
        ShowAll();
}

bool TCharmapDlg::Track() const
{
    return FModel->Track;
}

// Resizes the main grid alone, as the used row and the preview have fixed sizes, and sets the
// current cell again for the new layout.
void TCharmapDlg::ApplyCellSize()
{
    LBChars->SetCellSize(FModel->CellHeight(), FModel->CellHeight());
    LBChars->SetCurrent(FModel->CharIndex());
}

void TCharmapDlg::ShowKinds()
{
    const QSignalBlocker quiet(CBDefinitions);
    const QStringList names = FModel->KindNames();
    // The names differ only by the optional last entry, four or five in all, so comparing the
    // counts is enough to see a change.
    if (CBDefinitions->count() != names.size()) {
        CBDefinitions->clear();
        CBDefinitions->addItems(names);
    }
    CBDefinitions->setCurrentIndex(FModel->Kind());
}

void TCharmapDlg::ShowBlocks()
{
    const QSignalBlocker quiet(CBBlocks);
    // FBlocksShown starts at -1 and the revision at 0, so the first call always fills the box.
    // Later calls refill it only after the model has rebuilt its list, which spares the work on
    // each caret move.
    if (FBlocksShown != FModel->BlockItemsRevision()) {
        CBBlocks->clear();
        for (const TCharmapModel::TBlockItem& item : FModel->BlockItems())
            CBBlocks->addItem(item.Name);
        FBlocksShown = FModel->BlockItemsRevision();
    }
    CBBlocks->setCurrentIndex(FModel->BlockItem());
    CBBlocks->setVisible(FModel->BlocksShown());
}

void TCharmapDlg::ShowGrid()
{
    const TFontKey font = FModel->CellFont();
    for (TCharGrid* grid : {LBChars, LBUsed, EChar})
        grid->SetCellFont(font);
    LBChars->SetCellSize(FModel->CellHeight(), FModel->CellHeight());
    if (LBChars->Count() != int32_t(FModel->CharCount()) || LBChars->Current() != FModel->CharIndex())
        LBChars->SetCount(int32_t(FModel->CharCount()));
    LBChars->SetCurrent(FModel->CharIndex());
    LBUsed->SetCount(TUsedChars::Size);
    LBUsed->SetCurrent(FModel->UsedIndex());
}

void TCharmapDlg::ShowInfo()
{
    // These two grids can show other characters with the same cell count, so no setter would tell
    // them; they are repainted explicitly.
    EChar->viewport()->update();
    LBUsed->viewport()->update();
    LBUsed->SetCurrent(FModel->UsedIndex());
    LKey->setText(FModel->KeyText());
    LNumber->setText(FModel->NumberText());
    LUnicodeBlock->setText(FModel->BlockText());
}

void TCharmapDlg::ShowPage()
{
    // Both blockers stop the widgets from reporting the model's own page and special back to it as
    // if the user had chosen them.
    const QSignalBlocker quiet(PageControl);
    PageControl->setCurrentIndex(FModel->Page());
    const QSignalBlocker quietSpecials(LBSpecial);
    LBSpecial->setCurrentRow(FModel->Special());
    if (FModel->Special() < 0)
        LBSpecial->clearSelection();
}

// Needed after a change that can touch the kind, block, font or page. Handlers with a narrower
// effect call just the parts concerned.
void TCharmapDlg::ShowAll()
{
    ShowKinds();
    ShowBlocks();
    ShowGrid();
    ShowInfo();
    ShowPage();
}

TCharmapDlg* CharmapWnd()
{
    return ModelessMap().data();
}

void ShowCharmap(const TSchrift& schrift, char32_t c, bool isExtChar)
{
    // The font is used only when a map is created; one already open keeps its own, which
    // CharmapSetSchrift changes.
    if (ModelessMap().isNull()) {
        QWidget* main = nullptr;
        if (TWindowHost* host = TWindowHost::Current(); host != nullptr && host->MdiArea() != nullptr)
            main = host->MdiArea()->window();
        auto* map = new TCharmapDlg(main, nullptr, schrift, 0, false, false, false);
        // Showing runs showEvent before it returns, and that sets ModelessMap. The calls below
        // depend on it.
        map->show();
    }
    ModelessMap()->SetChar(c, isExtChar, true);
    ModelessMap()->raise();
    ModelessMap()->activateWindow();
}

void ExecuteCharmapDlg(QWidget* parent, QWidget* wnd, const TSchrift& schrift, char32_t c, bool extChar,
                       bool wildcards)
{
    QPointer<TCharmapDlg> map = new TCharmapDlg(parent, wnd, schrift, c, extChar, wildcards, true);
    map->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The wait ends with the window's destruction, not its closing, so the map must delete itself
    // when closed or this function would not return. There is no result: text is inserted while
    // the map is open.
    QObject::connect(map.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    map->show();
    loop.exec();
}

void CharmapFollowCaret(char32_t c, bool escaped)
{
    if (TCharmapDlg* map = CharmapWnd(); map != nullptr && map->Track())
        map->SetChar(c, escaped, false);
}

void CharmapSetSchrift(const TSchrift& schrift)
{
    if (TCharmapDlg* map = CharmapWnd())
        map->SetSchrift(schrift);
}
