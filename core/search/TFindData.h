#pragma once

#include "core/search/TSearchData.h"

#include <cstdint>

// A find pattern: a search pattern with its search options.
class TFindData : public TSearchData {
public:
    // Bits of Flags.
    static constexpr int32_t MatchCase = 0x01;
    static constexpr int32_t CompositeChars = 0x02;
    static constexpr int32_t WholeWords = 0x04;
    static constexpr int32_t NoDiacritics = 0x08;  // set together with CompositeChars
    static constexpr int32_t RegularExpression = 0x10;
    static constexpr int32_t Backwards = 0x40;

    // With f a TFindData, its options too.
    void AssignFrom(const TSearchData& f) override;
    void Undefine() override;
    void FromString(QByteArrayView pc) override;
    QByteArray ToString() const override;

    int32_t Flags = 0;
    uint8_t TextType = 0;  // the kind of text searched, as the dialog offers it
};
