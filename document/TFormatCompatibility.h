#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Behaviours kept for documents of older versions, one bit each.
struct TFormatCompatibility {
    uint32_t F = 0;  // bit 0: redirecting as before 9.01

    bool GetRedirecting0901() const { return F & 1u; }
    void SetRedirecting0901(bool value) { F = value ? F | 1u : F & ~1u; }
    QByteArray ToString() const { return QByteArray::number(F); }
    // 0 for a text that is no number; formats up to 9.01.99 redirect.
    void FromString(uint32_t Version, QByteArrayView text);

    bool operator==(const TFormatCompatibility&) const = default;
};
