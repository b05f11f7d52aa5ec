/*
 * Shows the used paragraph and font formats of one document on two pages and passes the user's
 * commands to the model. A registry keeps one window per document; Show creates or raises it, and
 * CloseFor removes it. Each model list calls back into the window, where Refill rebuilds the rows
 * and a second callback moves the selection. In the other direction the list box writes its
 * current row into ItemIndex, on which the menu commands, the double click and the two step
 * buttons work. Signals are blocked whenever the model drives the list box, so that the two do not
 * answer each other.
 */
#include "editor/usedformats/TFrmUsedFormats.h"

#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/usedformats/TUsedFormatsItemDelegate.h"
#include "editor/window/TDChild.h"
#include "platform/FormattedMessages.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

namespace {

constexpr int BottomRoom = 30;
constexpr int StartWidth = 340;
constexpr int StartHeight = 420;

// Holds plain pointers and owns nothing. The constructor enters a window, and its destructor or
// CloseFor takes it out again.
std::map<const TDatei*, TFrmUsedFormats*>& Windows()
{
    static std::map<const TDatei*, TFrmUsedFormats*> windows;
    return windows;
}

// The text is translated when the menu is built; the tag is the number handed to the list's
// ChangeTemplate.
struct TMenuItem {
    const char* text;
    int32_t tag;
};
// The tags must match the switch in TFAAbsatz::ChangeTemplate, which knows no 5.
constexpr TMenuItem ParagraphItems[] = {{"&Reduce to template format", 1}, {"&Format...", 2},
                                        {"&Change template...", 3},       {"&New template...", 4},
                                        {"&Adapt template", 6}};
// These tags belong to TFASchrift::ChangeTemplate and differ from the paragraph ones: 4 reduces to
// the template here, and a new template is 5.
constexpr TMenuItem FontItems[] = {{"Reduce to &paragraph format", 1}, {"&Format...", 2},
                                   {"&Change template...", 3},         {"&Reduce to template format", 4},
                                   {"&New template...", 5},            {"Adapt template...", 6}};

}  // namespace

TFrmUsedFormats::TFrmUsedFormats(QWidget* parent, TDatei& ADatei) : TFrmSizeableDesigner(parent), FModel(ADatei)
{
    Windows()[&ADatei] = this;
    // Makes the dialogs and questions of the format commands open over this window.
    FModel.DialogOwner = this;
    setWindowTitle(FmtLoadStr(348, {ADatei.Caption()}));
    resize(StartWidth, StartHeight);

    LBAbs = MakeList();
    LBFnt = MakeList();
    PageControl = new QTabWidget(this);
    PageControl->addTab(LBAbs, tr("&Paragraph"));
    PageControl->addTab(LBFnt, tr("&Font"));
    PMAbs = MakeMenu(0);
    PMFnt = MakeMenu(1);

    BPrevious = new QPushButton(tr("&< Previous"), this);
    BNext = new QPushButton(tr("Next &>"), this);
    BClose = new QPushButton(tr("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BPrevious);
    buttons->addWidget(BNext);
    buttons->addStretch();
    buttons->addWidget(BClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, BottomRoom);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    for (int32_t page = 0; page < 2; ++page) {
        // Both callbacks capture this, so the destructor has to take them back.
        FModel.List(page).OnListChanged = [this, page] { Refill(page); };
        FModel.List(page).OnSelect = [this, page] {
            QListWidget* list = page == 0 ? LBAbs : LBFnt;
            // Without the blocker, setting the row would send currentRowChanged and write
            // ItemIndex back while the model is reporting it.
            const QSignalBlocker quiet(list);
            list->setCurrentRow(FModel.List(page).ItemIndex);
        };
    }
    connect(BPrevious, &QPushButton::clicked, this, [this] { Move(true); });
    connect(BNext, &QPushButton::clicked, this, [this] { Move(false); });
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
    // Connected only after both pages were added, because a QTabWidget already reports a current
    // page when it receives its first one.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) { FModel.SetActivePage(page); });
}

TFrmUsedFormats::~TFrmUsedFormats()
{
    // From here on the model can no longer call into a window whose widgets are going away.
    for (int32_t page = 0; page < 2; ++page) {
        FModel.List(page).OnListChanged = nullptr;
        FModel.List(page).OnSelect = nullptr;
    }
    auto& windows = Windows();
    // Searched by window and not by document, so only its own entry can be removed. After
    // CloseFor, which erases the entry first, the loop finds nothing.
    for (auto it = windows.begin(); it != windows.end(); ++it)
        if (it->second == this) {
            windows.erase(it);
            break;
        }
}

TFrmUsedFormats* TFrmUsedFormats::Of(const TDatei* D)
{
    const auto it = Windows().find(D);
    return it != Windows().end() ? it->second : nullptr;
}

// A document that already has a window gets the same one again, brought to the front. A new one is
// made a child of the main window around the MDI area, or has no parent when there is no such
// area.
TFrmUsedFormats* TFrmUsedFormats::Show(TDatei& D)
{
    TFrmUsedFormats* window = Of(&D);
    if (window == nullptr) {
        QWidget* main = nullptr;
        if (TWindowHost* host = TWindowHost::Current(); host != nullptr && host->MdiArea() != nullptr)
            main = host->MdiArea()->window();
        window = new TFrmUsedFormats(main, D);
    }
    window->show();
    window->raise();
    return window;
}

// Deletes at once, so a pointer obtained earlier from Of or Show must not be used afterwards.
// Without a window for the document nothing happens.
void TFrmUsedFormats::CloseFor(const TDatei& D)
{
    if (TFrmUsedFormats* window = Of(&D)) {
        Windows().erase(&D);
        delete window;
    }
}

QListWidget* TFrmUsedFormats::MakeList()
{
    // Created without a parent; addTab in the constructor hands it to the tab widget.
    auto* list = new QListWidget;
    list->setItemDelegate(new TUsedFormatsItemDelegate(list));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setMouseTracking(true);
    // The page is worked out when the signal arrives, since LBAbs and LBFnt are assigned only
    // after this method has returned.
    connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
        FModel.List(list == LBAbs ? 0 : 1).ItemIndex = row;
    });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, list] { FModel.List(list == LBAbs ? 0 : 1).DblClick(); });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        int row = list->indexAt(at).row();
        // A click below the last entry counts as a click on it; an empty list opens no menu.
        if (row < 0)
            row = list->count() - 1;
        if (row < 0)
            return;
        // Sends currentRowChanged and so sets ItemIndex, which the menu commands use to find their
        // format.
        list->setCurrentRow(row);
        PopupAt(list == LBAbs ? 0 : 1, row);
    });
    return list;
}

QMenu* TFrmUsedFormats::MakeMenu(int32_t page)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(page == 0 ? QStringLiteral("PMAbs") : QStringLiteral("PMFnt"));
    auto add = [this, menu, page](const TMenuItem& item) {
        QAction* action = menu->addAction(tr(item.text));
        // PopupAt recognises an action by this number, whatever the translated text is.
        action->setData(item.tag);
        // The tag is captured by value, as item is only a reference that ends with the call.
        connect(action, &QAction::triggered, this, [this, page, tag = item.tag] { ChangeTemplate(page, tag); });
    };
    if (page == 0)
        for (const TMenuItem& item : ParagraphItems)
            add(item);
    else
        for (const TMenuItem& item : FontItems)
            add(item);
    return menu;
}

// The font list's "Reduce to template format" needs a template.
void TFrmUsedFormats::PopupAt(int32_t page, int32_t row)
{
    QListWidget* list = page == 0 ? LBAbs : LBFnt;
    QMenu* menu = page == 0 ? PMAbs : PMFnt;
    // Set on each opening, because the one menu serves all rows and would otherwise keep the state
    // of the last one. The row must be a valid entry, since Format does not check it.
    if (page == 1)
        for (QAction* action : menu->actions())
            if (action->data().toInt() == 4)
                action->setEnabled(FModel.List(1).Format(row).VorlID > 0);
    // The item's rectangle is in viewport coordinates, so the viewport and not the list maps it to
    // the screen. The menu opens just below the entry.
    const QRect item = list->visualItemRect(list->item(row));
    menu->popup(list->viewport()->mapToGlobal(item.bottomLeft()));
}

// Takes no row: the command works on the list's ItemIndex, which PopupAt's callers have brought in
// line with the row.
void TFrmUsedFormats::ChangeTemplate(int32_t page, int32_t Tag)
{
    FModel.List(page).ChangeTemplate(Tag);
}

void TFrmUsedFormats::Refill(int32_t page)
{
    QListWidget* list = page == 0 ? LBAbs : LBFnt;
    TFormatArray& model = FModel.List(page);
    // Clearing the list would otherwise send row -1 and overwrite ItemIndex before the last line
    // restores the selection from it.
    const QSignalBlocker quiet(list);
    list->clear();
    // Rows are added in the model's order, so a row number is also an entry index; sorting the
    // list box would break this.
    for (int32_t i = 0; i < model.Count(); ++i) {
        auto* item = new QListWidgetItem(model.TemplateName(i), list);
        const QString description = model.Format(i).AsString();
        item->setData(TUsedFormatsItemDelegate::CountRole, model.Format(i).Occ.Count());
        item->setData(TUsedFormatsItemDelegate::DescriptionRole, description);
        item->setToolTip(description);
    }
    list->setCurrentRow(model.ItemIndex);
}

void TFrmUsedFormats::Move(bool back)
{
    TWindowHost* host = TWindowHost::Current();
    // Without a host or an active document window, null is passed on and the list's Move does
    // nothing.
    FModel.Active().Move(back, host != nullptr ? host->ActiveDChild() : nullptr);
}

void TFrmUsedFormats::CaretMove(TDCFile& F, int32_t N, int32_t M)
{
    FModel.CaretMove(F, N, M);
}

void TFrmUsedFormats::OnDCFileChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC)
{
    FModel.OnDCFileChange(F, N, M, lPC);
}

void TFrmUsedFormats::OnFormatChange()
{
    FModel.OnFormatChange();
}

void TFrmUsedFormats::LoadSettings()
{
    TFrmSizeableDesigner::LoadSettings();
    const int32_t page = Settings().ReadInteger(GetSettingsSection(), QStringLiteral("ActivePage"), 0);
    // A stored value other than 1 leads to the paragraph page, so a damaged setting cannot select
    // a page that does not exist.
    PageControl->setCurrentIndex(page == 1 ? 1 : 0);
}

void TFrmUsedFormats::SaveSettings()
{
    TFrmSizeableDesigner::SaveSettings();
    Settings().WriteInteger(GetSettingsSection(), QStringLiteral("ActivePage"), PageControl->currentIndex());
}

void TFrmUsedFormats::showEvent(QShowEvent* event)
{
    TFrmSizeableDesigner::showEvent(event);
    // Needed besides the currentChanged connection, which stays silent when the page was not
    // switched, as when the window first appears on page 0.
    FModel.SetActivePage(PageControl->currentIndex());
}

// Esc closes; the context-menu key opens the menu of the selected entry.
void TFrmUsedFormats::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Menu) {
        const int32_t page = PageControl->currentIndex();
        QListWidget* list = page == 0 ? LBAbs : LBFnt;
        // Without a selected entry the key is used up and no menu opens. A valid row is what
        // PopupAt relies on.
        if (list->currentRow() >= 0)
            PopupAt(page, list->currentRow());
        return;
    }
    TFrmSizeableDesigner::keyPressEvent(event);
}
