#include "document/text/part/TPartPositions.h"

#include "document/text/part/TDCFile.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using TPartPositionsMap = std::map<const TDCFile*, std::vector<std::shared_ptr<TPartPositions>>>;

// The registrations of each living part, owned here on its behalf; a part
// that goes takes its entry along (Drop from its destructor). Never freed,
// so that a part ending during the program's exit still finds it.
TPartPositionsMap& PartPositionsByPart()
{
    static auto* byPart = new TPartPositionsMap;
    return *byPart;
}

void UnmarkPartPositions(TPartPositions& p)
{
    p.Part().ReleaseMark(p.N);
    p.Part().ReleaseMark(p.M);
}

}  // namespace

std::weak_ptr<TPartPositions> TPartPositions::Register(TDCFile& part, int32_t n, int32_t m)
{
    auto positions = std::make_shared<TPartPositions>(part, n, m);
    part.SetMark(positions->N);
    part.SetMark(positions->M);
    PartPositionsByPart()[&part].push_back(positions);
    return positions;
}

void TPartPositions::Release(const std::weak_ptr<TPartPositions>& positions)
{
    const std::shared_ptr<TPartPositions> p = positions.lock();
    if (!p)
        return;
    auto& byPart = PartPositionsByPart();
    const auto entry = byPart.find(p->FPart);
    if (entry == byPart.end())
        return;
    auto& list = entry->second;
    const auto found = std::find(list.begin(), list.end(), p);
    if (found == list.end())
        return;
    UnmarkPartPositions(*p);
    list.erase(found);
    if (list.empty())
        byPart.erase(entry);
}

void TPartPositions::Drop(TDCFile& part)
{
    auto& byPart = PartPositionsByPart();
    const auto entry = byPart.find(&part);
    if (entry == byPart.end())
        return;
    for (const auto& p : entry->second)
        UnmarkPartPositions(*p);
    byPart.erase(entry);
}

int32_t TPartPositions::Count(const TDCFile& part)
{
    const auto& byPart = PartPositionsByPart();
    const auto entry = byPart.find(&part);
    return entry == byPart.end() ? 0 : int32_t(entry->second.size());
}
