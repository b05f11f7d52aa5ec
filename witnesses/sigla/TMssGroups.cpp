/*
 * Keeps the group ends of a siglum's witness list as want bytes parallel to its rows. The editing
 * methods act on the current row, mostly through GroupEndFrom, which finds the end of the group
 * holding it; Groups and RulesText then read the bytes out.
 */
#include "witnesses/sigla/TMssGroups.h"

#include "core/tables/DefinitionTables.h"
#include "core/witnesses/Constellations.h"
#include "core/witnesses/TSiglum.h"

#include <algorithm>
#include <utility>

// The bytes are sized once, so the siglum's list must keep its length, and the siglum must stay
// alive, as long as this object is used.
TMssGroups::TMssGroups(TSiglum& sig) : FSig(sig), FWants(sig.Mss.size(), 0) {}

void TMssGroups::SetCurrent(int32_t row)
{
    if (row >= 0 && row < Count())
        FCurrent = row;
}

bool TMssGroups::SpinEnabled() const
{
    return std::any_of(FWants.begin(), FWants.end(), [](uint8_t w) { return w != 0; });
}

void TMssGroups::NewGroup()
{
    // Row 0 has no row before it that could end a group.
    if (FCurrent < 1 || FCurrent >= Count() || FWants[size_t(FCurrent - 1)] != 0)
        return;
    FWants[size_t(FCurrent - 1)] = 100;
    // With five witnesses and row 2 current, rows 1 and 4 get 100, which gives the groups 0 to 1
    // and 2 to 4. A percentage already on the last row stays.
    if (FWants.back() == 0)
        FWants.back() = 100;
}

void TMssGroups::DeleteGroup()
{
    if (const int32_t end = GroupEndFrom(FCurrent); end >= 0)
        FWants[size_t(end)] = 0;
}

void TMssGroups::Spin(int32_t delta)
{
    if (Count() == 0)
        return;
    // The percentage changed is that of the group holding the current row; in an open last group
    // the last row takes it, which closes the group.
    int32_t row = GroupEndFrom(FCurrent);
    if (row < 0)
        row = Count() - 1;
    FWants[size_t(row)] = uint8_t(std::clamp(int32_t(FWants[size_t(row)]) + delta, 0, 100));
}

void TMssGroups::MoveUp()
{
    if (FCurrent > 0) {
        Swap(FCurrent, FCurrent - 1);
        --FCurrent;
    }
}

void TMssGroups::MoveDown()
{
    if (FCurrent + 1 < Count()) {
        Swap(FCurrent, FCurrent + 1);
        ++FCurrent;
    }
}

// Only the witnesses change places; the group ends stay with their rows.
void TMssGroups::Swap(int32_t a, int32_t b)
{
    std::swap(FSig.Mss[size_t(a)], FSig.Mss[size_t(b)]);
}

QByteArray TMssGroups::RulesText() const
{
    return ConstellationToText(FSig, QByteArrayView(reinterpret_cast<const char*>(FWants.data()),
                                                    qsizetype(FWants.size())));
}

std::vector<TMssGroups::TGroup> TMssGroups::Groups() const
{
    std::vector<TGroup> groups;
    int32_t first = 0;
    // The last row closes the list even without a want: 0, 100, 0 gives rows 0 to 1 at 100 and row
    // 2 at 0.
    for (int32_t row = 0; row < Count(); ++row)
        if (FWants[size_t(row)] != 0 || row == Count() - 1) {
            groups.push_back({first, row, FWants[size_t(row)]});
            first = row + 1;
        }
    return groups;
}

int32_t TMssGroups::GroupEndFrom(int32_t row) const
{
    for (int32_t r = std::max(row, 0); r < Count(); ++r)
        if (FWants[size_t(r)] != 0)
            return r;
    return -1;
}

QString TMssGroups::RowText(const TMs& ms)
{
    QString text = QString::number(ms.Ms);
    // Attribute bit 0 alone marks a plain witness, so the names start at bit 1.
    if (ms.Attr > 1)
        for (size_t bit = 1; bit < WitnessAttributes.size(); ++bit)
            if (ms.Attr & (1u << bit))
                text += u' ' + QString::fromLatin1(WitnessAttributes[bit].Abbreviation.data(),
                                                   qsizetype(WitnessAttributes[bit].Abbreviation.size()));
    return text;
}
