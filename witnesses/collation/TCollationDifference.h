#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class TDifferenceKind : uint8_t { None, Addition, Omission, Mixed };

// A difference found by the collation: main-text words A1..A2 and witness
// words B1..B2, absolute word numbers, -1 when unset. An addition names the
// main-text word before the added words, an omission the witness word
// before the missing ones.
struct TCollationDifference {
    TDifferenceKind Kind = TDifferenceKind::None;
    int32_t A1 = -1;
    int32_t A2 = -1;
    int32_t B1 = -1;
    int32_t B2 = -1;

    bool Pending() const { return Kind != TDifferenceKind::None; }
    void Reset() { *this = TCollationDifference(); }
};

// What a difference becomes in the apparatus: the entry's words and flag
// and the reading as plain and as marked-up text. Cancelled: nothing to
// write.
struct TCollationDraft {
    static constexpr uint16_t Visible = 1;
    static constexpr uint16_t Bracket = 4;

    TCollationDifference Diff;
    QString Reading;
    QByteArray Markup;
    uint16_t Flag = Visible | Bracket;
    bool Cancelled = false;
};
