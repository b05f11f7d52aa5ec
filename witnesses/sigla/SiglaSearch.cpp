/*
 * Carries the choices of the sigla search between the window's selections and the search data, in
 * both directions for the siglum marks.
 */
#include "witnesses/sigla/SiglaSearch.h"

#include "core/text/LegacyCodePage.h"
#include "core/search/FindReplData.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"

void StoreSiglaMarks(TDateiFormat& format, const std::vector<uint8_t>& find, const std::vector<uint8_t>& whereNot)
{
    for (size_t i = 0; i < format.Sigla.size(); ++i) {
        // A selection shorter than the list counts as not chosen for the rest.
        const bool inFind = i < find.size() && find[i] != 0;
        const bool inNot = i < whereNot.size() && whereNot[i] != 0;
        format.Sigla[i].Srch = inFind ? 1 : inNot ? 2 : 0;
    }
}

// Bit 1 reads back the "Find" page, bit 2 "Where Not"; a siglum chosen on both returns on "Find"
// alone.
std::vector<uint8_t> MarkedSigla(const TDateiFormat& format, uint8_t bit)
{
    std::vector<uint8_t> marked;
    marked.reserve(format.Sigla.size());
    for (const TSiglum& sig : format.Sigla)
        marked.push_back((sig.Srch & bit) != 0 ? 1 : 0);
    return marked;
}

void StoreFindMss(TFindMssData& data, const QString& present, const QString& absent)
{
    ParseMsList(ToLegacyCodePage(present), data.Present);
    ParseMsList(ToLegacyCodePage(absent), data.Absent);
}
