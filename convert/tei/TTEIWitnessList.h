#pragma once

#include "convert/css/TSgmlPrefs.h"
#include "core/witnesses/TBlockMs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

class TDateiFormat;
class TDateiToTEI;
class TXMLFile;
struct TSiglum;

// The witnesses and sigla of a TEI header: every witness the apparatus
// parts cite and every siglum a siglum tag uses, the sigla of witness
// groups as nested lists. Ids appear once; a repeated witness or siglum
// refers to the first with "sameAs".
class TTEIWitnessList {
public:
    TTEIWitnessList(TDateiToTEI& exporter, TDateiFormat& format, const TSgmlPrefs& prefs);
    // False when there was nothing to list.
    bool Write();

private:
    void Collect();
    void WriteSiglum(int32_t k);
    void WriteWitness(const TMs& ms);
    // The 1-based index of a siglum of ms alone not written yet; 0 when none.
    int32_t UnwrittenSiglumOf(const TMs& ms) const;
    void WriteAbbr(const TSiglum& sig);
    void WriteHi(const QString& text, uint32_t flags, int32_t font, int32_t position, int32_t size);
    void MarkWrittenAtOpenLevels(int32_t k);
    bool WrittenAtLevel(int32_t k) const;

    TDateiToTEI& X;
    TXMLFile& Fl;
    TDateiFormat& Frm;
    TSgmlPrefs FPrefs;
    std::vector<TBlockMs> L;          // Done: written
    std::vector<bool> Used;           // by 1-based siglum index
    std::set<int32_t> SiglaWithId;    // sigla written with their xml:id
    std::set<QByteArray> WitnessIds;  // witnesses written with their xml:id
    std::set<int32_t> SiglaInWitnesses;  // sigla written inside their witness's element
    std::vector<std::set<int32_t>> Levels;  // sigla written at each open nesting level
};
