#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Behaviours of older versions that a document keeps, one bit each.
struct TFormatCompatibility {
    static constexpr int32_t Redirecting0901Bit = 0x1;

    int32_t F = 0;

    QByteArray ToString() const;  // F in decimal
    // F becomes the number, 0 when the text is not one; texts of versions
    // up to 90199 keep the redirecting of those versions.
    void FromString(uint32_t version, QByteArrayView text);

    bool GetRedirecting0901() const { return (F & Redirecting0901Bit) != 0; }
    void SetRedirecting0901(bool value);

    bool operator==(const TFormatCompatibility&) const = default;
};
