#include "app/olecont/TOLEContPool.h"

#include "app/mainwindow/TMainForm.h"
#include "app/startup/ShellGlobals.h"
#include "app/timers/TMainTimers.h"
#include "document/TDatei.h"
#include "document/objects/TQRXObjects.h"
#include "platform/TAppContext.h"

#include <QPointer>
#include <algorithm>

namespace {

// A bare window without the globals (as in tests of other things) checks
// as if allowed; its pool holds nothing to check.
bool OLEContPoolResizeAllowed()
{
    TShellGlobals& globals = ShellGlobals();
    return !globals.HasMacros() || globals.Macros().OLEResizeAllowed;
}

}  // namespace

TOLEContPool::TOLEContPool(QObject* owner, TContainerMaker maker) : QObject(owner), FMaker(std::move(maker))
{
    setObjectName(QStringLiteral("OLEContPool"));
    AddContainer();
}

// A container that cannot be made leaves the pool as it was.
bool TOLEContPool::AddContainer()
{
    if (nOLECont() >= MaxOLEConts || !FMaker)
        return false;
    std::unique_ptr<TQRXOLEContainer> container;
    try {
        container = FMaker(nOLECont() + 1);
    } catch (const std::exception&) {
        return false;
    }
    if (!container)
        return false;
    TOLECont node;
    node.C = std::move(container);
    FNodes.push_back(std::move(node));
    return true;
}

bool TOLEContPool::GetOLECont(TDatei* D, const TQRXObject& Obj, bool& NeuLaden, TQRXOLEContainer*& C)
{
    TOLECont* node = WalkForFreeOrHeld(D, Obj.ID);
    if (node == nullptr) {
        AddContainer();
        if (FNodes.empty())
            return false;
        OnOleConResize();
        node = &LeastRecentlyLent();
    }
    C = node->C.get();
    if (D != nullptr)
        C->SetCaption(D->PathName());
    NeuLaden = !(node->D == D && node->ObjID == Obj.ID);
    if (NeuLaden && (!C->CanReload() || node->locked > 0))
        return false;
    node->D = D;
    node->ObjID = Obj.ID;
    C->SetModified(false);
    node->TimeStamp = TAppContext::Current().Clock().GetTickCount64();
    return true;
}

// The walk runs while the nodes are in use: the first free node ends it.
TOLECont* TOLEContPool::WalkForFreeOrHeld(const TDatei* D, int32_t objID)
{
    for (TOLECont& node : FNodes) {
        if (node.D == nullptr || (node.D == D && node.ObjID == objID))
            return &node;
    }
    return nullptr;
}

// The first node when every container is busy.
TOLECont& TOLEContPool::LeastRecentlyLent()
{
    TOLECont* least = nullptr;
    for (TOLECont& node : FNodes)
        if (!IsBusy(node) && (least == nullptr || node.TimeStamp < least->TimeStamp))
            least = &node;
    return least != nullptr ? *least : FNodes.front();
}

TOLECont* TOLEContPool::NodeOf(const TQRXOLEContainer* Cont)
{
    for (TOLECont& node : FNodes)
        if (node.C.get() == Cont)
            return &node;
    return nullptr;
}

void TOLEContPool::ReleaseOLECont(const TQRXOLEContainer* Cont)
{
    if (TOLECont* node = NodeOf(Cont)) {
        node->D = nullptr;
        node->ObjID = -1;
    }
}

void TOLEContPool::ReleaseOLEConts(const TDatei* D)
{
    for (TOLECont& node : FNodes) {
        if (node.D == D) {
            node.D = nullptr;
            node.ObjID = -1;
        }
    }
}

// An unlock without a lock leaves the count at 0: below it the container
// would stay locked for good.
void TOLEContPool::OLELockCont(const TQRXOLEContainer* Cont, bool Lock)
{
    if (TOLECont* node = NodeOf(Cont))
        node->locked = Lock ? node->locked + 1 : std::max(0, node->locked - 1);
}

void TOLEContPool::OnOleConResize()
{
    if (!OLEContPoolResizeAllowed())
        return;
    for (TOLECont& node : FNodes) {
        if (!node.C->Modified() || node.C->State() == node.LastState || node.D == nullptr)
            continue;
        if (node.ObjID >= 0)
            TakeOverExtent(node);
        node.C->SetModified(false);
        node.LastState = TQRXOLEContainer::TState::Empty;
    }
}

// The object is looked up by its id: it may have left the document's list
// since it was lent.
void TOLEContPool::TakeOverExtent(const TOLECont& node)
{
    auto* objects = dynamic_cast<TQRXObjects*>(node.D->Objects());
    if (objects == nullptr || objects->IndexOfID(node.ObjID) < 0)
        return;
    const QSize extent = node.C->Extent();
    if (extent.width() > 0 && extent.height() > 0)
        objects->ObjectFromID(node.ObjID).SetSize(extent.width(), extent.height());
}

void MakeOLEContPool(TMainForm& form)
{
    auto* pool = new TOLEContPool(&form, [](int32_t) { return std::make_unique<TStandInOLEContainer>(); });
    QPointer<TOLEContPool> guarded(pool);
    form.Timers().CheckEmbeddedObjects = [guarded] {
        if (guarded)
            guarded->OnOleConResize();
    };
}

TOLEContPool* OLEContPool(QWidget& form)
{
    return form.findChild<TOLEContPool*>(QStringLiteral("OLEContPool"), Qt::FindDirectChildrenOnly);
}
