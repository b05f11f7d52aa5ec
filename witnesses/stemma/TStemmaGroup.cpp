/*
 * Keeps witness lists in one normal form and compares and labels them. StemmaSortedWitnesses
 * produces the order that Contains relies on.
 */
#include "witnesses/stemma/TStemmaGroup.h"

#include "core/tables/DefinitionTables.h"

#include <algorithm>

namespace stemma_group_detail {
bool StemmaWitnessLess(const TMs& a, const TMs& b)
{
    return a.Ms != b.Ms ? a.Ms < b.Ms : a.Attr < b.Attr;
}
}  // namespace stemma_group_detail

bool TGruppe::Contains(const TGruppe& Other) const
{
    // std::includes needs both lists sorted by this same comparison; equal lists also count as
    // contained.
    return std::includes(Ms.begin(), Ms.end(), Other.Ms.begin(), Other.Ms.end(),
                         stemma_group_detail::StemmaWitnessLess);
}

QString StemmaWitnessLabel(const TMs& Ms)
{
    QString s = QString::number(Ms.Ms);
    if (Ms.Attr > 1)
        for (size_t bit = 1; bit < WitnessAttributes.size(); ++bit)
            if ((Ms.Attr & (1u << bit)) != 0) {
                const std::string_view a = WitnessAttributes[bit].Abbreviation;
                s += QString::fromLatin1(a.data(), qsizetype(a.size()));
            }
    return s;
}

std::vector<TMs> StemmaSortedWitnesses(std::vector<TMs> Mss)
{
    // Bit 0 has to go before sorting, so that equal witnesses become neighbours, as std::unique
    // needs: 5 with attribute 1, 3, and 5 with attribute 0 become 3, 5.
    for (TMs& m : Mss)
        m.Attr &= uint8_t(~1u);
    std::sort(Mss.begin(), Mss.end(), stemma_group_detail::StemmaWitnessLess);
    Mss.erase(std::unique(Mss.begin(), Mss.end(),
                          [](const TMs& a, const TMs& b) { return a.Ms == b.Ms && a.Attr == b.Attr; }),
              Mss.end());
    return Mss;
}
