#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The OpenType part of a character format: two bits per feature (00 not
// set, 01 on, 10 off), 16 features a word, features 0 to 19 in use; the
// alternate glyph choice and the stylistic set. A plain value.
struct TOTFlags {
    static constexpr int32_t FeatureCount = 20;

    uint32_t Flags[2] = {0, 0};
    int16_t FAlternate = -32768;  // Flag of an alternates row + number in the low 10 bits; 0 none
    int8_t FStyle = -128;         // stylistic set 1..20; 0 none

    void Undefine();
    void ClearFlags();         // features only
    bool IsUndefined() const;  // no feature set
    bool Equals(const TOTFlags& otf) const;
    void Modify(const TOTFlags& otf);
    void NoUndefined(const TOTFlags& otf);
    void Schnitt(const TOTFlags& otf);
    void Subtract(const TOTFlags& otf);
    void TransferChanges(const TOTFlags& orig, const TOTFlags& ref, const TOTFlags& origRef);

    // Entries "ts", "ta" and "t" of the fields set and differing from sb.
    QByteArray ToString(const TOTFlags* sb) const;
    // Reads the "t" entries of a text; other entries are skipped.
    void FromString(QByteArrayView text);
    // Reads one entry starting after its "t" or "T".
    void ReadEntry(QByteArrayView value);

    uint32_t GetOTFlag(int32_t n) const;  // 0 not set, 1 on, 2 off
    void SetOTFlag(int32_t n, uint32_t state);
};
