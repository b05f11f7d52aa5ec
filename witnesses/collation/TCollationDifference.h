#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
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

// A difference while the comparison's records are walked: the words each
// text gives to it, and the word before it in each text. The words before
// only place an addition or an omission; they never become part of a
// reading or of a lemma.
class TPendingDifference {
public:
    bool Pending() const { return FActive; }
    void Reset() { *this = TPendingDifference(); }
    // Opens the difference unless it is open: a and b are the last words of
    // each text before it.
    void Open(int32_t a, int32_t b)
    {
        if (FActive)
            return;
        FActive = true;
        FMainBefore = a;
        FWitnessBefore = b;
    }
    // Main-text words first..last belong to the difference.
    void TakeMain(int32_t first, int32_t last) { Take(FMain1, FMain2, first, last); }
    void TakeWitness(int32_t first, int32_t last) { Take(FWitness1, FWitness2, first, last); }
    int32_t MainBefore() const { return FMainBefore; }
    int32_t WitnessBefore() const { return FWitnessBefore; }
    int32_t MainLast() const { return FMain2; }
    bool HasMain() const { return FMain1 >= 0; }
    bool HasWitness() const { return FWitness1 >= 0; }

    // Words of one text only make an addition after the main-text word
    // before them, or an omission; words of both a mixed difference.
    TCollationDifference Difference() const
    {
        if (!FActive || (!HasMain() && !HasWitness()))
            return {};
        if (!HasMain())
            return {TDifferenceKind::Addition, FMainBefore, FMainBefore, FWitness1, FWitness2};
        if (!HasWitness())
            return {TDifferenceKind::Omission, FMain1, FMain2, FWitnessBefore, FWitnessBefore};
        return {TDifferenceKind::Mixed, FMain1, FMain2, FWitness1, FWitness2};
    }

private:
    static void Take(int32_t& lo, int32_t& hi, int32_t first, int32_t last)
    {
        if (last < first)
            return;
        lo = lo < 0 ? first : std::min(lo, first);
        hi = std::max(hi, last);
    }

    bool FActive = false;
    int32_t FMainBefore = -1;
    int32_t FWitnessBefore = -1;
    int32_t FMain1 = -1, FMain2 = -1;
    int32_t FWitness1 = -1, FWitness2 = -1;
};
