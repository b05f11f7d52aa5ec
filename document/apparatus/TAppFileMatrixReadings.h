#pragma once

#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/TBlockMs.h"
#include "document/sync/TMssListUpdater.h"
#include "document/text/entries/TAppFileMatrix.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

class TAppFile;
class TDatei;

// The reading table of one apparatus entry as the witness matrices read
// it: the entry's readings (empty ones too), each with the chosen
// witnesses of its block, and the chosen witnesses present at the entry's
// first word. Made for one walk over the part: entries are read in text
// order, since the present witnesses only move forwards.
class TAppFileMatrixReadings {
public:
    struct TReading {
        int32_t T1 = 0;             // text range T1..T2 - 1 in the part;
        int32_t T2 = 0;             // T2 <= T1 for the text reading
        std::vector<TBlockMs> Mss;  // the chosen witnesses that carry it
        bool Uncertain = false;     // its trimmed plain text is "?" or "†"
        bool IsTextReading = false;
    };

    TAppFileMatrixReadings(TAppFile& App, TDatei& D, std::vector<TBlockMs> Chosen);

    // Reads each entry whose tag lies in N..M and hands it to Each; the
    // status gauge follows the position, and Esc after an entry ends the
    // walk. False when Esc ended it.
    bool Walk(int32_t N, int32_t M, const std::function<void()>& Each);
    // Reads the entry whose tag is at Tag; false when there is none.
    bool Read(int32_t Tag);
    // The readings as the witnesses read: a reading without text reads the
    // lemma, so its witnesses join the text reading (the present witnesses
    // that no reading names), which comes last when it has any.
    std::vector<TReading> WithTextReading() const;
    // The chosen witnesses not present at the entry.
    std::vector<TBlockMs> Absent() const;
    TAppFileMatrix::TReadings ForMatrix() const;
    // The reading's plain text (flags of the markup stripper), trimmed.
    QByteArray PlainText(const TReading& R, int32_t Flags) const;

    int32_t Tag = -1;
    TAppEintrag Entry;
    std::vector<TReading> Readings;
    std::vector<TBlockMs> Present;  // chosen and present at Entry.W1

private:
    TAppFile& FApp;
    std::vector<TBlockMs> FChosen;
    TMssListUpdater FPresent;
};
