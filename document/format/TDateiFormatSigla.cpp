// The sigla list: adding, finding and clearing sigla, and the siglum that
// names a single witness.
#include "document/format/TDateiFormat.h"

#include "core/witnesses/WitnessLists.h"

#include <algorithm>

void TDateiFormat::ClearSigla(bool Free)
{
    for (TSiglum& siglum : Sigla)
        siglum.Finalize();
    Sigla.clear();
    if (Free)
        Sigla.shrink_to_fit();
}

uint16_t TDateiFormat::NeuesSiglum(int32_t Index)
{
    uint32_t id = 1;
    // Takes the lowest free ID, filling gaps: with IDs 1, 2 and 4 in use the new siglum gets 3.
    while (SiglumIDToIndex(id) >= 0)
        ++id;
    TSiglum siglum = DefaultSiglum;
    siglum.ID = id;
    // Positions count from 1: an Index of 0 goes to the front, one past the end appends.
    const int32_t at = std::clamp(Index, 1, nSigla() + 1);
    Sigla.insert(Sigla.begin() + (at - 1), std::move(siglum));
    return uint16_t(id);
}

int32_t TDateiFormat::SiglumIDToIndex(uint32_t ID) const
{
    for (size_t i = 0; i < Sigla.size(); ++i)
        if (Sigla[i].ID == ID)
            return int32_t(i) + 1;
    return -1;
}

int32_t TDateiFormat::MsToSiglumNr(const TMs& Ms) const
{
    const TBlockMs single = MsToBlockMs(Ms);
    // Without exceptions, this one entry must cover the siglum's whole witness list; the first
    // match wins.
    for (int32_t i = 1; i <= nSigla(); ++i)
        if (SiglumApplies({&single, 1}, Sigla[size_t(i - 1)], false, nullptr, nullptr))
            return i;
    return -1;
}

QString TDateiFormat::MsToSiglum(const TMs& Ms) const
{
    const int32_t nr = MsToSiglumNr(Ms);
    QString name = nr > 0 ? Sigla[size_t(nr - 1)].ListBoxText() : QString();
    // Drops control characters and those Windows bars from file names; a name left empty falls
    // back to MsToText.
    name.removeIf([](QChar c) { return c.unicode() < 32 || QStringView(u"\"*/:<>?\\|").contains(c); });
    return name.isEmpty() ? MsToText(Ms) : name;
}
