#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDatei;
class TDateiFormat;

// One present witness of the witness grouping and the number of the
// reading that cites it: 0 none, -2 more than one.
struct TWitnessReading {
    TBlockMs Ms;
    int32_t Reading = 0;
};

// The dialogs and tool windows the apparatus and notes windows open whose
// windows are not there yet: each default cancels or shows nothing. Tests
// install recording ones.
class TApparatusDialogs {
public:
    virtual ~TApparatusDialogs() = default;

    // The reference options: per bit of Flags set or cleared where Mask
    // has it, left as it is elsewhere; true on OK.
    virtual bool ReferenceOptions(uint16_t& Flags, uint16_t& Mask) { return false; }
    // The Find Sigla window, modal: it sets the witness find data, the
    // siglum find marks and the document's FindSiglaAusnahmen; true on OK.
    virtual bool FindSigla(TDatei& D) { return false; }
    // The witness-grouping window (not modal) of the witnesses with their
    // readings (empty: one block without readings) in siglum realm Realm.
    virtual void ShowWitnessGroups(const std::vector<TWitnessReading>& Readings, int32_t Realm,
                                   const std::vector<TBlockMs>& Mss, TDateiFormat& Format)
    {
    }
    // A message that names witnesses, written as sigla.
    virtual void MessageWithSigla(const QString& Caption, const QString& Text, const std::vector<TBlockMs>& Mss,
                                  TDateiFormat& Format)
    {
    }

    static TApparatusDialogs& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TApparatusDialogs> dialogs);
};
