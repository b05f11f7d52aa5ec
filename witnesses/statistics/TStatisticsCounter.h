#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TDCFile;
class TDCFileDispatcher;

// The five figures of one part, in column order.
struct TStatisticsCounts {
    static constexpr int32_t ColumnCount = 5;
    enum TColumn : int32_t { Characters, NonWhite, Words, Paragraphs, Entries };
    std::array<int32_t, ColumnCount> Values{};
    int32_t operator[](int32_t i) const { return Values[std::size_t(i)]; }
    bool operator==(const TStatisticsCounts&) const = default;
};

// Counts the characters, the characters other than white space, the words,
// the paragraphs and the entry areas of a part's stored or laid-out text,
// riding on the text walker's events. A word is a maximal run of
// characters that are neither white nor punctuation. HiddenState says what
// is counted: IncludeHidden, IncludeCommands, ExcludeReferences.
class TStatisticsCounter {
public:
    enum THiddenState : uint8_t { IncludeHidden = 1, IncludeCommands = 2, ExcludeReferences = 4 };

    explicit TStatisticsCounter(uint8_t AHiddenState = 0) : HiddenState(AHiddenState) {}

    TStatisticsCounts CountPart(TDCFile& Part);

private:
    bool IsExcluded() const;
    void CharEvent(char32_t C);
    void ExtCharEvent(char32_t C);
    void ParagraphEvent();
    bool CommandEvent(char C, int32_t A);
    void CommandEndEvent(char C);

    uint8_t HiddenState = 0;
    TStatisticsCounts Counts;
    bool IsWhiteW = true;    // the next word character starts a word
    bool IsWhiteP = true;    // nothing but white space since the paragraph began
    bool NPHidden = false;   // inside a hidden span of body text
    bool NPHiddenMrg = false;  // inside a hidden span of margin text
    bool NPTextReference = false;  // inside an entry area
    TDCFileDispatcher* FD = nullptr;  // the walk under way; not owned
};
