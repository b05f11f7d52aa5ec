#pragma once

#include "editor/apparatus/TApparatusDialogs.h"

// The apparatus windows' sigla tools in the running program: the "Find
// Sigla" window over the active apparatus window, the "Witness grouping"
// popup, the message boxes that show a row of sigla and the reference
// options of the entries in the selection.
class TWindowedApparatusDialogs : public TApparatusDialogs {
public:
    bool ReferenceOptions(uint16_t& Flags, uint16_t& Mask) override;
    // The window sends its own find (once per press), so false always:
    // the caller must not find a second time.
    bool FindSigla(TDatei& D) override;
    void ShowWitnessGroups(const std::vector<TWitnessReading>& Readings, int32_t Realm,
                           const std::vector<TBlockMs>& Mss, TDateiFormat& Format) override;
    void MessageWithSigla(const QString& Caption, const QString& Text, const std::vector<TBlockMs>& Mss,
                          TDateiFormat& Format) override;
};
