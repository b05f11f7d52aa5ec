#pragma once

#include "core/format/TOTFlags.h"
#include "layout/shapingreuse/TInlineArray.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// A UTF-16 text divided into consecutive ranges, each shaped under its own
// OpenType flags. Invariants: F and RangeChars have the same length and the
// range lengths sum to the text's length; a range may be empty (an empty
// text appended under new flags makes one). Positions are 1-based code
// units. The flags for the next appended text (CurrentFlag) are not part of
// the value: Assign and copies leave them undefined. Texts mostly have one
// range, and copies of them are made per run: ranges are kept in place.
class TOpenTypeString {
public:
    using TFlagsArray = TInlineArray<TOTFlags, 2>;
    using TCharsArray = TInlineArray<int32_t, 2>;

    TOpenTypeString();
    TOpenTypeString(const TOpenTypeString& other);
    TOpenTypeString& operator=(const TOpenTypeString& other);
    ~TOpenTypeString();

    const QString& S() const { return FS; }
    const TFlagsArray& F() const { return FF; }
    const TCharsArray& RangeChars() const { return FRangeChars; }
    int32_t Len() const { return int32_t(FS.size()); }
    int32_t cRanges() const { return int32_t(FF.size()); }
    const TOTFlags& CurrentFlag() const { return FCurrentFlag; }
    void SetCurrentFlag(const TOTFlags& flags) { FCurrentFlag = flags; }

    // Room for units code units without another allocation.
    void Reserve(int32_t units) { FS.reserve(units); }
    void Append(const QString& ws);
    void Append(QChar c);
    void Assign(const TOpenTypeString& ots);
    void Assign(const QString& ws);
    void Clear();
    std::unique_ptr<TOpenTypeString> Clone() const;
    // The characters Index .. Index + Count - 1 with their ranges.
    TOpenTypeString Copy(int32_t index, int32_t count) const;
    void Delete(int32_t index, int32_t count);
    // Texts only; ranges and flags are not compared. A copy still sharing
    // the characters is the same text without comparing them.
    bool Equals(const TOpenTypeString& ots) const
    {
        return FS.size() == ots.FS.size() && (FS.constData() == ots.FS.constData() || FS == ots.FS);
    }
    bool Equals(const QString& str) const { return FS == str; }
    bool CopyEquals(int32_t index, int32_t count, const TOpenTypeString& ots) const;
    bool CopyEquals(int32_t index, int32_t count, const QString& str) const;
    bool IsNumber() const;
    // A copy without trailing white space (general category Zs, bidi
    // classes WS and S), keeping at least the first character; built on
    // first use and kept until the text changes.
    const TOpenTypeString& JustifiedText() const;

private:
    void Changed() { FJustifiedText.reset(); }

    QString FS;
    TFlagsArray FF;
    TCharsArray FRangeChars;  // code units per range
    TOTFlags FCurrentFlag;
    mutable std::unique_ptr<TOpenTypeString> FJustifiedText;
};

// White space a measured or justified text leaves out at its end.
bool IsTrailingWhiteSpace(char16_t c);
