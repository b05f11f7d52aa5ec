#pragma once

#include <QString>
#include <cstdint>

class TQRXIniFile;

// The star field's settings, read from section "Nebulor Screen Saver" of
// the user's settings store at every start. A value that is missing or out
// of range keeps the one held. Speeds are in depth units per tick.
struct TStarFieldSettings {
    int32_t Stars = 800;          // 1..1000
    double Speed = 0.1;           // at the start
    double Acceleration = 1.02;   // factor per tick
    double MaxSpeed = 2400;
    QString Wav;                  // a sound for the start; not played here

    void Read(TQRXIniFile& ini);
};
