#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

// What the three template stores of a format (paragraph, font, margin)
// have in common: records with Name, ID and BasedOn, kept sorted by name
// (ordinal UTF-16 order, case-sensitive), IDs unique within a store.
namespace TemplateStore {

constexpr int32_t MaxNameLength = 31;
constexpr int32_t MaxChainSteps = 1000;  // a based-on walk gives up after this many steps
constexpr int32_t UndefinedParent = INT32_MIN + 1;

// Names are stored cut and every lookup compares the cut names.
inline QString CutName(const QString& name)
{
    return name.left(MaxNameLength);
}

template <class TVorl>
TVorl* FindByID(std::vector<TVorl>& store, int32_t id)
{
    for (TVorl& vorl : store)
        if (vorl.ID == id)
            return &vorl;
    return nullptr;
}

template <class TVorl>
const TVorl* FindByID(const std::vector<TVorl>& store, int32_t id)
{
    for (const TVorl& vorl : store)
        if (vorl.ID == id)
            return &vorl;
    return nullptr;
}

template <class TVorl>
const TVorl* FindByName(const std::vector<TVorl>& store, const QString& name)
{
    const QString cut = CutName(name);
    for (const TVorl& vorl : store)
        if (CutName(vorl.Name) == cut)
            return &vorl;
    return nullptr;
}

// 1-based number of the template with the ID; -1 when none.
template <class TVorl>
int32_t NrOfID(const std::vector<TVorl>& store, int32_t id)
{
    for (size_t i = 0; i < store.size(); ++i)
        if (store[i].ID == id)
            return int32_t(i) + 1;
    return -1;
}

// Whether the chain of parents from id reaches bid; a template counts as
// based on itself, and a cycle answers false once the step limit is hit.
template <class TParentOf>
bool IsBasedOn(int32_t id, int32_t bid, TParentOf parentOf)
{
    int32_t steps = 0;
    while (id != bid && id != 0 && steps++ <= MaxChainSteps)
        id = parentOf(id);
    return id == bid;
}

template <class TVorl>
int32_t StoreParent(const std::vector<TVorl>& store, int32_t id)
{
    const TVorl* vorl = id > 0 ? FindByID(store, id) : nullptr;
    return vorl != nullptr && vorl->BasedOn != id ? vorl->BasedOn : 0;
}

template <class TVorl>
bool StoreIsBasedOn(const std::vector<TVorl>& store, int32_t id, int32_t bid)
{
    return IsBasedOn(id, bid, [&store](int32_t x) { return StoreParent(store, x); });
}

// The requested ID when it is free, else the smallest larger free one.
// One sorted pass over the IDs in use: probing each candidate against the
// whole store made filling a store to its limit cubic.
template <class TVorl>
int32_t FreeID(const std::vector<TVorl>& store, int32_t id)
{
    if (id < 1)
        id = 1;
    std::vector<int32_t> used;
    used.reserve(store.size());
    for (const TVorl& vorl : store)
        if (vorl.ID >= id)
            used.push_back(vorl.ID);
    std::sort(used.begin(), used.end());
    for (const int32_t taken : used) {
        if (taken > id)
            break;
        if (taken == id)
            ++id;
    }
    return id;
}

// Inserted before the first greater name; the 1-based number it got.
template <class TVorl>
int32_t InsertSorted(std::vector<TVorl>& store, TVorl vorl)
{
    const auto at = std::find_if(store.begin(), store.end(), [&](const TVorl& v) { return v.Name > vorl.Name; });
    const auto index = at - store.begin();
    store.insert(at, std::move(vorl));
    return int32_t(index) + 1;
}

// Stable, so templates of equal names keep their order.
template <class TVorl>
void SortByName(std::vector<TVorl>& store)
{
    std::stable_sort(store.begin(), store.end(), [](const TVorl& a, const TVorl& b) { return a.Name < b.Name; });
}

// The parents naming a deleted template lose it; then it goes.
template <class TVorl>
bool DeleteNr(std::vector<TVorl>& store, int32_t nr)
{
    if (nr < 1 || nr > int32_t(store.size()))
        return false;
    const int32_t id = store[size_t(nr - 1)].ID;
    for (TVorl& vorl : store)
        if (vorl.BasedOn == id)
            vorl.BasedOn = 0;
    store.erase(store.begin() + (nr - 1));
    return true;
}

// Refused when another template has the cut name, or none has the ID.
template <class TVorl>
bool Rename(std::vector<TVorl>& store, int32_t id, const QString& name)
{
    const QString cut = CutName(name);
    if (id < 0 || cut.isEmpty())
        return false;
    TVorl* vorl = FindByID(store, id);
    if (vorl == nullptr)
        return false;
    for (const TVorl& other : store)
        if (other.ID != id && other.Name == cut)
            return false;
    vorl->Name = cut;
    SortByName(store);
    return true;
}

}  // namespace TemplateStore
