#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// Sort keys by the Unicode Collation Algorithm over one collation element
// table file in the format of the Unicode Consortium's allkeys.txt. The text
// is taken in canonical decomposition (NFD) and walked by code points; the
// table covers U+0000 to U+10FFFF with full 16-bit weights at every level,
// contractions (also discontiguous ones over unblocked marks), expansions,
// the four variable-weighting options, backward levels and implicit weights
// (the Unified_Ideograph ranges of the ICU in use and the table's own
// "@implicitweights" ranges).
//
// A key is a byte string without zero bytes; keys of one table compare
// byte-wise as their texts collate. Level 1, byte 01, level 2, byte 01,
// level 3, and when there is one, byte 01 and level 4. A weight is written
// in the classic short form where it fits (a primary p as (p div 255)+1,
// (p mod 255)+1; a secondary or tertiary w as w+1; a fourth-level q as the
// two bytes of q+1, or FF FF for FFFF) and in a longer, still ordered form
// where it does not.
//
// The table is read once; GetSortString keeps no state between calls.
class TCollate {
public:
    enum class TVariable : uint8_t { Blanked, NonIgnorable, Shifted, ShiftTrimmed };

    // Reads the table. Raises ESilentAbort when the file cannot be read;
    // lines it cannot make sense of are skipped.
    explicit TCollate(const QString& FileName);

    QByteArray GetSortString(const QString& S) const;

    const QByteArray& Version() const { return FVersion; }
    TVariable VariableChoice() const { return FVariableChoice; }
    // Overrides the table's "@variable" directive.
    void SetVariableChoice(TVariable choice) { FVariableChoice = choice; }
    bool Backwards(int32_t level) const { return level >= 1 && level <= 4 && FBackwards[size_t(level - 1)]; }
    uint16_t MaxVariable() const { return FMaxVariable; }
    // The memory the kept tables take, in bytes.
    size_t TableBytes() const;

    // Bounds for reading a table file, which comes from outside.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr int32_t MaxSequenceLength = 32;  // code points of one contraction
    static constexpr int32_t MaxElementsPerEntry = 64;

private:
    // A collation element: primary in bits 47-32, secondary 31-16, tertiary 15-0.
    using TElement = uint64_t;
    // An entry value: 0 none; NodeFlag + index of a contraction node; else
    // the index in FRuns of a run (its length, then its elements).
    using TEntry = uint32_t;
    static constexpr TEntry NodeFlag = 0x80000000u;

    struct TNode {
        TEntry Own = 0;                                  // the sequence ending here; 0 when not listed
        std::vector<std::pair<char32_t, TEntry>> Next;  // one more code point and its value
    };
    struct TImplicitRange {
        char32_t First, Last, Origin;  // Origin: first code point of the base's ranges
        uint16_t Base;
    };

    class TReader;
    friend class TReader;

    TEntry Lookup(char32_t cp) const;
    static const TEntry* FindNext(const TNode& node, char32_t cp);
    void AppendEntry(TEntry value, std::vector<TElement>& L) const;
    void AppendImplicit(char32_t cp, std::vector<TElement>& L) const;
    void CollectElements(const std::vector<char32_t>& text, std::vector<TElement>& L) const;
    std::vector<uint32_t> ApplyVariableWeighting(std::vector<TElement>& L) const;
    QByteArray BuildKey(const std::vector<TElement>& L, const std::vector<uint32_t>& Q) const;

    QByteArray FVersion;
    std::array<bool, 4> FBackwards{};
    TVariable FVariableChoice = TVariable::Shifted;
    uint16_t FMaxVariable = 0;
    bool FShortFourthLevel = true;  // every variable primary has a zero-free short form
    std::vector<uint64_t> FRuns;    // run length, then its elements; index 0 unused
    std::vector<TNode> FNodes;
    std::vector<uint32_t> FBlockBase;  // per 256 code points; 0 when the table lists none
    std::vector<TEntry> FSlots;        // FSlots[base + cp mod 256]; index 0 unused
    std::vector<TImplicitRange> FImplicitRanges;
};
