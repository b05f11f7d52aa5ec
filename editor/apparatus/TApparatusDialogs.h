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

// The dialogs and tool windows the apparatus and notes windows open. The
// windowed start installs the ones the program has; each default says that
// its command is not available and cancels. Tests install recording ones.
class TApparatusDialogs {
public:
    virtual ~TApparatusDialogs() = default;

    // The reference options: per bit of Flags set or cleared where Mask
    // has it, left as it is elsewhere; true on OK.
    virtual bool ReferenceOptions(uint16_t& Flags, uint16_t& Mask);
    // The Find Sigla window, modal: it sets the witness find data, the
    // siglum find marks and the document's FindSiglaAusnahmen; true on OK.
    virtual bool FindSigla(TDatei& D);
    // The witness-grouping window (not modal) of the witnesses with their
    // readings (empty: one block without readings) in siglum realm Realm.
    virtual void ShowWitnessGroups(const std::vector<TWitnessReading>& Readings, int32_t Realm,
                                   const std::vector<TBlockMs>& Mss, TDateiFormat& Format);
    // A message that names witnesses, written as sigla: the program's own.
    virtual void MessageWithSigla(const QString& Caption, const QString& Text, const std::vector<TBlockMs>& Mss,
                                  TDateiFormat& Format);

    static TApparatusDialogs& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TApparatusDialogs> dialogs);
};
