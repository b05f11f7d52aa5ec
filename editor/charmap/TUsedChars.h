#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

// The 30 characters used last in the character map, most recent first.
// Every entry is a code point of at least U+0020; a fresh row holds spaces.
class TUsedChars {
public:
    static constexpr int32_t Size = 30;

    TUsedChars() { FChars.fill(0x20); }

    // c moves to the front; found among the first 29 it leaves its place,
    // otherwise the last entry falls out.
    void Add(char32_t c);
    char32_t At(int32_t i) const { return FChars[size_t(i)]; }

    // The setting: 8 hexadecimal digits per entry; a text of up to 239
    // characters is the older form of 4 digits per entry. Entries that are
    // missing, invalid or below U+0020 read as U+0020.
    void FromSetting(const QByteArray& s);
    QByteArray ToSetting() const;  // 30 × 8 lower-case digits

private:
    std::array<char32_t, Size> FChars;
};
