/*
 * Owns the automation objects by path and decides when they end. Adopt gives an object its path,
 * Hold and Release keep the clients that use it, and BeginCall and EndCall bracket the work during
 * which nothing may be collected. Collect ends objects that have neither holders nor children, and
 * End does the unlinking in a fixed order. Since a child counts with its parent for its whole
 * life, ending a leaf may free its parent for the next round.
 */
#include "app/automation/TAutoObjects.h"

#include "app/automation/TAutoObject.h"

namespace {
TAutoObjects* CurrentList = nullptr;
}

TAutoObjects* TAutoObjects::Current()
{
    return CurrentList;
}

TAutoObjects::TAutoObjects()
{
    CurrentList = this;
}

// Children before parents, so that no child is left leaning on an ended
// parent.
TAutoObjects::~TAutoObjects()
{
    while (!FObjects.empty()) {
        TAutoObject* leaf = nullptr;
        // A child is counted with its parent until End lets it go, so a tree of objects has a leaf
        // to start from. The scan begins anew each time because End erases from the map.
        for (const auto& [path, object] : FObjects)
            if (object->FChildren == 0) {
                leaf = object.get();
                break;
            }
        Q_ASSERT(leaf != nullptr);  // parents are counted by their living children only
        if (leaf == nullptr)
            break;
        End(leaf);
    }
    if (CurrentList == this)
        CurrentList = nullptr;
}

TAutoObject* TAutoObjects::Adopt(std::unique_ptr<TAutoObject> object, bool counted)
{
    const QString coClass = QLatin1String(object->CoClassInfo().Name);
    // Numbers start at 1 for each class and are not reused: after /Range/1 has ended the next
    // range is /Range/2, so an old path does not come to mean a new object.
    const int32_t number = ++FLastNumber[coClass];
    object->FPath = QStringLiteral("/%1/%2").arg(coClass).arg(number);
    object->FCounted = counted;
    TAutoObject* adopted = object.get();
    FObjects[adopted->FPath] = std::move(object);
    return adopted;
}

TAutoObject* TAutoObjects::Find(const QString& path) const
{
    const auto it = FObjects.find(path);
    return it == FObjects.end() ? nullptr : it->second.get();
}

bool TAutoObjects::IsAlive(const TAutoObject* object) const
{
    return object != nullptr && Find(object->FPath) == object;
}

void TAutoObjects::Hold(TAutoObject& object, const QString& client)
{
    // A client holds an object once however often it was handed out, so a single Release drops the
    // hold.
    if (!object.FHolders.contains(client))
        object.FHolders.append(client);
}

void TAutoObjects::Release(TAutoObject& object, const QString& client)
{
    object.FHolders.removeAll(client);
    Collect();
}

void TAutoObjects::ClientGone(const QString& client)
{
    for (const auto& [path, object] : FObjects)
        object->FHolders.removeAll(client);
    Collect();
}

bool TAutoObjects::HoldsAny(const QString& client) const
{
    for (const auto& [path, object] : FObjects)
        if (object->FHolders.contains(client))
            return true;
    return false;
}

void TAutoObjects::EndCall()
{
    --FCalls;
    Collect();
}

bool TAutoObjects::Unkept(const TAutoObject& object)
{
    return object.FHolders.isEmpty() && object.FChildren == 0;
}

void TAutoObjects::Collect()
{
    if (FCalls > 0)
        return;
    // Taken before anything ends, so the callback runs only on the change from some counted
    // objects to none, not on each pass that finds none.
    const int32_t countedBefore = CountedCount();
    for (bool ended = true; ended;) {
        ended = false;
        for (const auto& [path, object] : FObjects)
            if (Unkept(*object)) {
                // End erases the map entry and may free the parent, so the loop leaves the
                // iterator and scans again. A font held only by its range, and that range only by
                // its window, thus go in three rounds: font, range, window.
                End(object.get());
                ended = true;
                break;
            }
    }
    if (countedBefore > 0 && CountedCount() == 0 && OnLastCountedRelease)
        OnLastCountedRelease();
}

// The parent clears its link to the child first; the child's own end
// clears its editor object's link; then the parent is let go.
void TAutoObjects::End(TAutoObject* object)
{
    // Read now, because the object is destroyed before its parent's count is lowered.
    TAutoObject* parent = object->FParent;
    if (parent != nullptr)
        parent->ChildGone(object);
    // Moved out of the map before it is destroyed, so Find no longer gives the object while its
    // destructor runs; the path stays readable for the erase.
    std::unique_ptr<TAutoObject> ending = std::move(FObjects[object->FPath]);
    FObjects.erase(object->FPath);
    ending.reset();
    if (parent != nullptr)
        --parent->FChildren;
}

int32_t TAutoObjects::CountedCount() const
{
    int32_t count = 0;
    for (const auto& [path, object] : FObjects)
        count += object->FCounted ? 1 : 0;
    return count;
}

QStringList TAutoObjects::ChildNames(const QString& folder) const
{
    QStringList names;
    for (const auto& [path, object] : FObjects) {
        // For "/Range/3" the parent is "/Range" and the name "3"; with an empty folder the name is
        // "Range", listed once however many ranges live.
        const QString parent = path.section(u'/', 0, -2);
        const QString name = folder.isEmpty() ? parent.mid(1) : path.section(u'/', -1);
        if ((folder.isEmpty() || parent == folder) && !names.contains(name))
            names.append(name);
    }
    return names;
}
