#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// One level of a numbering counter. What Reset does not mark as given is
// taken from the counter of the same name before it; Nr then holds the
// number last computed. Before and After are marked-up text.
struct TCounterLevel {
    static constexpr uint32_t StartGiven = 1;
    static constexpr uint32_t StyleGiven = 2;
    static constexpr uint32_t BeforeGiven = 4;
    static constexpr uint32_t AfterGiven = 8;

    int32_t Nr = 1;
    uint8_t NrType = 0;  // numbering style; 0 the default
    QString Before;
    QString After;
    uint32_t Reset = 0;

    void Initialise() { *this = TCounterLevel(); }
    bool Has(uint32_t flag) const { return (Reset & flag) != 0; }

    // The level's parameter text: "N" + Nr + "|R" + Reset, then the style,
    // before and after texts when they are there.
    QByteArray GetParams() const;
    // Reads the "|"-separated level text (keys are case-sensitive).
    void ReadParams(const QByteArray& P);
};
