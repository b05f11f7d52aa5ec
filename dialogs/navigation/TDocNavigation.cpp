/*
 * Shows the open documents and their parts as a tree and activates their windows on click, double
 * click, Return or hover. Nodes hold only a kind and an address, and every use looks that address
 * up among the documents open at that moment. MyUpdate rebuilds the whole tree, held back while a
 * BeginUpdate is pending, and then restores the selection by kind and address. A single window
 * exists at a time; it registers itself on construction, and the hooks at the end reach it through
 * that registration.
 */
#include "dialogs/navigation/TDocNavigation.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartEnvironment.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int32_t NavigationHelpContext = 5072;
constexpr int32_t NavigationMainString = 479;
constexpr int NavigationIndent = 19;
constexpr int NavigationDefaultWidth = 240;
constexpr int NavigationDefaultHeight = 320;
constexpr int NavigationBottomRoom = 30;
// Each node keeps its kind under the first role and its object's address, as a number, under the
// second.
constexpr int NavigationKindRole = Qt::UserRole;
constexpr int NavigationObjectRole = Qt::UserRole + 1;

enum TNavigationNodeKind { NavigationDocumentNode, NavigationPartNode };

// The QPointer turns null by itself when the window is destroyed, for example together with its
// owner, so the next Show creates a new one.
QPointer<TDocNavigation>& NavigationWindow()
{
    static QPointer<TDocNavigation> window;
    return window;
}

// The node's document or part among those open now; none when it went.
TDatei* NavigationLiveDatei(const QModelIndex& index)
{
    if (!index.isValid() || index.data(NavigationKindRole).toInt() != NavigationDocumentNode)
        return nullptr;
    // The stored address is only compared, never followed, so a node whose document has closed
    // gives null instead of a dangling pointer.
    const auto wanted = index.data(NavigationObjectRole).value<quintptr>();
    for (int32_t i = 0; i < Dateien().Count(); ++i)
        if (quintptr(Dateien().Datei(i)) == wanted)
            return Dateien().Datei(i);
    return nullptr;
}

TDCFile* NavigationLivePart(const QModelIndex& index)
{
    if (!index.isValid() || index.data(NavigationKindRole).toInt() != NavigationPartNode)
        return nullptr;
    const auto wanted = index.data(NavigationObjectRole).value<quintptr>();
    for (int32_t i = 0; i < Dateien().Count(); ++i) {
        const TDatei* D = Dateien().Datei(i);
        if (!D->Format)
            continue;
        // Takes the pointer from the document's current list, for the same reason as with
        // documents. The search runs through the parts of all open documents.
        for (int32_t j = 0; j < D->Format->DCFileCount(); ++j)
            if (quintptr(D->Format->DCFile(j)) == wanted)
                return D->Format->DCFile(j);
    }
    return nullptr;
}

TDCFile* NavigationMainText(TDatei* D)
{
    return D != nullptr && D->Format ? D->Format->TxtFile.get() : nullptr;
}

// The part a node stands for: its own, or its document's main text.
TDCFile* NavigationPartOf(const QModelIndex& index)
{
    // A part node finds its part here. For a document node this gives null, and the lookup moves
    // on to the document's main text.
    if (TDCFile* part = NavigationLivePart(index))
        return part;
    return NavigationMainText(NavigationLiveDatei(index));
}

// The caller must hand the new item to a parent or the model, which then owns it.
QStandardItem* NavigationNode(const QString& text, TNavigationNodeKind kind, const void* object)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(int(kind), NavigationKindRole);
    item->setData(QVariant::fromValue(quintptr(object)), NavigationObjectRole);
    return item;
}

void NavigationAddParts(QStandardItem& parent, TDatei& D)
{
    if (!D.Format)
        return;
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            parent.appendRow(NavigationNode(part->Caption(), NavigationPartNode, part));
}

QStandardItem* NavigationDocumentTree(TDatei& D)
{
    QStandardItem* root = NavigationNode(D.Caption(), NavigationDocumentNode, &D);
    std::vector<TDatei*> group;
    D.GetOpenCombFiles(group, true, true);
    // A group of fewer than two has no members worth a level of their own, so the parts hang
    // directly under the root. With two members the root gets two document nodes, each with its
    // own parts.
    if (group.size() < 2) {
        NavigationAddParts(*root, D);
        return root;
    }
    for (TDatei* member : group) {
        // The root already shows this document's caption, so its own node in the group is labelled
        // as the main one.
        const QString caption = member == &D ? LoadStr(NavigationMainString) : member->Caption();
        QStandardItem* node = NavigationNode(caption, NavigationDocumentNode, member);
        NavigationAddParts(*node, *member);
        root->appendRow(node);
    }
    return root;
}

void NavigationShowWindow(TDCFile& part)
{
    // No window may come back, in which case there is nothing to activate.
    if (TDChildBas* window = part.OpenWindow())
        TPartEnvironment::Current().ActivateWindow(*window);
}

// A failure opening a window is told, never thrown out of Qt's event handler.
void NavigationRunReporting(const std::function<void()>& action)
{
    // A silent abort ends the action without a message; other standard exceptions are shown to the
    // user.
    try {
        action();
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), QStringLiteral("Error"),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

// Bold is decided when the node is drawn, so a window that opened or
// closed since the last rebuild shows as it is.
class TNavigationDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills in font and palette first; called later, it would overwrite the
        // changes below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(TDocNavigation::DrawnBold(index));
        // Document nodes take the palette's link colour, which sets them apart from parts.
        if (NavigationLiveDatei(index) != nullptr) {
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
            option->palette.setColor(QPalette::WindowText, option->palette.color(QPalette::Link));
        }
    }
};

}  // namespace

TDocNavigation::TDocNavigation(QWidget* owner)
    : TFrmSizeableDesigner(owner),
      TV(new QTreeView(this)),
      BActivateOnHover(new QCheckBox(tr("Activate On Hover"), this)),
      FModel(new QStandardItemModel(this))
{
    // Registered before the tree is built, so Instance already finds the window during
    // construction.
    NavigationWindow() = this;
    setObjectName(QStringLiteral("DocNavigation"));
    setWindowTitle(tr("Document Navigation"));
    HelpContext = NavigationHelpContext;
    resize(NavigationDefaultWidth, NavigationDefaultHeight);
    BActivateOnHover->setChecked(true);

    TV->setModel(FModel);
    TV->setHeaderHidden(true);
    TV->setRootIsDecorated(false);
    TV->setIndentation(NavigationIndent);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setSelectionMode(QAbstractItemView::SingleSelection);
    TV->setItemDelegate(new TNavigationDelegate(TV));
    TV->setMouseTracking(true);
    // The view reports entered nodes without a pressed button only when its viewport tracks the
    // mouse; hovering depends on it.
    TV->viewport()->setMouseTracking(true);
    // The tree has the focus and receives Return first, so the key is caught there.
    TV->installEventFilter(this);
    connect(TV, &QTreeView::clicked, this, &TDocNavigation::NodeClicked);
    connect(TV, &QTreeView::doubleClicked, this, &TDocNavigation::NodeDoubleClicked);
    connect(TV, &QTreeView::entered, this, &TDocNavigation::NodeHovered);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, NavigationBottomRoom);
    layout->addWidget(TV, 1);
    layout->addWidget(BActivateOnHover);
    MyUpdate();
}

TDocNavigation::~TDocNavigation()
{
    // Clears the registration only if it is still this window's own, so a newer window would keep
    // its place.
    if (NavigationWindow() == this)
        NavigationWindow() = nullptr;
}

TDocNavigation* TDocNavigation::Instance()
{
    return NavigationWindow().data();
}

TDocNavigation* TDocNavigation::Show(QWidget* Owner)
{
    if (NavigationWindow().isNull()) {
        QWidget* owner = Owner;
        // Without an owner from the caller, the window holding the MDI area is used; if there is
        // none either, the navigation has no owner.
        if (owner == nullptr)
            if (TWindowHost* host = TWindowHost::Current(); host != nullptr && host->MdiArea() != nullptr)
                owner = host->MdiArea()->window();
        // The pointer is not kept here because the constructor registers the window, and the next
        // lines read it from there.
        new TDocNavigation(owner);
    }
    TDocNavigation* window = NavigationWindow().data();
    window->show();
    window->raise();
    return window;
}

void TDocNavigation::LoadSettings()
{
    TFrmSizeableDesigner::LoadSettings();
    // Section and key must match those in SaveSettings. Without a stored value, hovering is on.
    BActivateOnHover->setChecked(Settings().ReadBool(GetSettingsSection(), QStringLiteral("ActivateOnHover"), true));
}

void TDocNavigation::SaveSettings()
{
    TFrmSizeableDesigner::SaveSettings();
    Settings().WriteBool(GetSettingsSection(), QStringLiteral("ActivateOnHover"), BActivateOnHover->isChecked());
}

void TDocNavigation::BeginUpdate()
{
    // An unmatched EndUpdate can leave the counter below zero; counting on from there would let
    // this update through unblocked.
    if (FUpdating < 0)
        FUpdating = 0;
    ++FUpdating;
}

void TDocNavigation::EndUpdate()
{
    // Nested pairs rebuild once: two begins count to 2, the first end gives 1 and the second 0,
    // which rebuilds. A window created between a begin and its end sees only the end, goes to -1
    // and rebuilds too.
    --FUpdating;
    if (FUpdating <= 0)
        MyUpdate();
}

void TDocNavigation::MyUpdate()
{
    if (FUpdating >= 1)
        return;
    // The node selected stays selected: a window activated just before its
    // showing rebuilds the tree has selected its part already.
    const QModelIndex current = TV->currentIndex();
    // Copied out before the model is cleared, since clearing makes the index invalid.
    const QVariant selectedKind = current.data(NavigationKindRole);
    const QVariant selectedObject = current.data(NavigationObjectRole);
    // Painting is off until the tree is complete, so the emptied and half-filled states are not
    // drawn.
    TV->setUpdatesEnabled(false);
    FModel->clear();
    for (int32_t i = 0; i < Dateien().Count(); ++i) {
        TDatei* D = Dateien().Datei(i);
        // Only a document with at least one open window and no parent gets a root; one with a
        // parent can appear only inside a group.
        if (D->nOpenChildren(false) >= 1 && D->Parent() == nullptr)
            FModel->appendRow(NavigationDocumentTree(*D));
    }
    // New nodes start collapsed, and root decorations are off, so the tree is opened in full after
    // every rebuild.
    TV->expandAll();
    // If the object is no longer in the tree, SelectNode finds nothing and the rebuilt tree is
    // left without a restored selection.
    if (selectedObject.isValid())
        SelectNode(selectedKind.toInt(), selectedObject);
    TV->setUpdatesEnabled(true);
}

void TDocNavigation::SelectNode(int32_t kind, const QVariant& object)
{
    // Looks through all levels for every node with this address, then takes the first one whose
    // kind matches too.
    const QModelIndexList found =
        FModel->match(FModel->index(0, 0), NavigationObjectRole, object, -1, Qt::MatchExactly | Qt::MatchRecursive);
    for (const QModelIndex& index : found)
        if (index.data(NavigationKindRole).toInt() == kind) {
            TV->setCurrentIndex(index);
            return;
        }
}

// An open document is always bold, a part only while it has a window. A node whose object has gone
// is not bold.
bool TDocNavigation::DrawnBold(const QModelIndex& index)
{
    if (NavigationLiveDatei(index) != nullptr)
        return true;
    const TDCFile* part = NavigationLivePart(index);
    return part != nullptr && part->Wnd != nullptr;
}

// With a document node selected, the answer is that document's main text; null when nothing usable
// is selected.
TDCFile* TDocNavigation::SelectedDCFile() const
{
    return NavigationPartOf(TV->currentIndex());
}

void TDocNavigation::SetSelectedDCFile(TDCFile* part)
{
    // A part not in the tree leaves the current selection as it is.
    SelectNode(NavigationPartNode, QVariant::fromValue(quintptr(part)));
}

void TDocNavigation::NodeClicked(const QModelIndex& index)
{
    NavigationRunReporting([&] {
        // A document comes to the front as a whole. A part reacts to a single click only if it
        // already has a window; opening one takes a double click.
        if (TDatei* D = NavigationLiveDatei(index)) {
            D->BringToFront(nullptr);
            return;
        }
        if (TDCFile* part = NavigationLivePart(index); part != nullptr && part->Wnd != nullptr)
            NavigationShowWindow(*part);
    });
}

void TDocNavigation::NodeDoubleClicked(const QModelIndex& index)
{
    NavigationRunReporting([&] {
        // Document nodes do nothing here. A part's window is requested even if none exists yet.
        if (TDCFile* part = NavigationLivePart(index)) {
            NavigationShowWindow(*part);
            // The part may just have gained its window, and bold is worked out while drawing, so
            // the tree has to be repainted.
            TV->viewport()->update();
        }
    });
}

void TDocNavigation::NodeHovered(const QModelIndex& index)
{
    if (!BActivateOnHover->isChecked())
        return;
    // Over a document node this means its main text. Hovering only activates a window that exists
    // and never opens one.
    TDCFile* part = NavigationPartOf(index);
    if (part != nullptr && part->Wnd != nullptr)
        TPartEnvironment::Current().ActivateWindow(*part->Wnd);
}

bool TDocNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TV && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return does what a click on the current node does, and the tree does not get the
            // key.
            NodeClicked(TV->currentIndex());
            return true;
        }
    }
    return TFrmSizeableDesigner::eventFilter(watched, event);
}

QWidget* ShowDocNavigation(QWidget* Owner)
{
    return TDocNavigation::Show(Owner);
}

namespace DocNavigationHooks {

void Update()
{
    // Like the other hooks, does nothing while no navigation window exists, so callers need not
    // check. A window opened later builds its tree in its constructor.
    if (TDocNavigation* window = TDocNavigation::Instance())
        window->MyUpdate();
}

void BeginUpdate()
{
    if (TDocNavigation* window = TDocNavigation::Instance())
        window->BeginUpdate();
}

void EndUpdate()
{
    if (TDocNavigation* window = TDocNavigation::Instance())
        window->EndUpdate();
}

void SelectPart(TDCFile& part)
{
    // Only moves the selection in the tree; no window is activated from here.
    if (TDocNavigation* window = TDocNavigation::Instance())
        window->SetSelectedDCFile(&part);
}

}  // namespace DocNavigationHooks
