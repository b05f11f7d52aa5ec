#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TDateiFormat;
struct TFindMssData;

// The search for witness constellations as the "Find Sigla" window defines
// it: siglum marks (1 must apply, 2 must not apply) and the witnesses that
// must be present or absent.

// Each siglum's mark from the two pages' selections, one byte per siglum:
// 1 when chosen on the "Find" page, else 2 on "Where Not", else 0.
void StoreSiglaMarks(TDateiFormat& format, const std::vector<uint8_t>& find, const std::vector<uint8_t>& whereNot);
// The selection of each page as the marks give it.
std::vector<uint8_t> MarkedSigla(const TDateiFormat& format, uint8_t bit);
// The two witness texts (read in the legacy code page) as the present and
// absent witnesses of the search.
void StoreFindMss(TFindMssData& data, const QString& present, const QString& absent);
