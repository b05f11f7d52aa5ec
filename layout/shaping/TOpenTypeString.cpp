/*
 * Keeps a text and its flag ranges in step while it is edited. Append lengthens the last range
 * when the pending flags equal its own and otherwise opens a new one; Delete shortens ranges and
 * drops those it empties, and Copy is built from two deletions. Each edit ends in Changed, which
 * discards the cached copy without trailing white space, so a new editing method must call it too.
 */
#include "layout/shaping/TOpenTypeString.h"

#include <unicode/uchar.h>

#include <algorithm>

TOpenTypeString::TOpenTypeString() = default;

TOpenTypeString::TOpenTypeString(const TOpenTypeString& other)
    : FS(other.FS), FF(other.FF), FRangeChars(other.FRangeChars)
{
}

TOpenTypeString& TOpenTypeString::operator=(const TOpenTypeString& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

TOpenTypeString::~TOpenTypeString() = default;

void TOpenTypeString::Append(const QString& ws)
{
    if (FF.empty() || !FF.back().Equals(FCurrentFlag)) {
        FF.push_back(FCurrentFlag);
        FRangeChars.push_back(0);
    }
    FS += ws;
    FRangeChars.back() += int32_t(ws.size());
    Changed();
}

void TOpenTypeString::Append(QChar c)
{
    if (FF.empty() || !FF.back().Equals(FCurrentFlag)) {
        FF.push_back(FCurrentFlag);
        FRangeChars.push_back(0);
    }
    FS += c;
    FRangeChars.back() += 1;
    Changed();
}

void TOpenTypeString::Assign(const TOpenTypeString& ots)
{
    FS = ots.FS;
    FF = ots.FF;
    FRangeChars = ots.FRangeChars;
    Changed();
}

void TOpenTypeString::Assign(const QString& ws)
{
    // Clear leaves the pending flags alone, so the new text becomes one range under the flags set
    // last.
    Clear();
    Append(ws);
}

void TOpenTypeString::Clear()
{
    FS.clear();
    FF.clear();
    FRangeChars.clear();
    Changed();
}

std::unique_ptr<TOpenTypeString> TOpenTypeString::Clone() const
{
    return std::make_unique<TOpenTypeString>(*this);
}

TOpenTypeString TOpenTypeString::Copy(int32_t index, int32_t count) const
{
    TOpenTypeString copy(*this);
    // The sum is 64-bit so that a very large count cannot overflow. The tail goes first, while
    // index still fits the text: Copy(3, 2) of "abcdef" cuts "ef", then "ab", leaving "cd".
    const int64_t end = int64_t(index) + std::max(0, count);
    if (end <= copy.Len())
        copy.Delete(int32_t(end), copy.Len());
    copy.Delete(1, index - 1);
    return copy;
}

void TOpenTypeString::Delete(int32_t index, int32_t count)
{
    if (index < 1 || count < 1 || index > Len())
        return;
    const int32_t removed = std::min(count, Len() - index + 1);
    FS.remove(index - 1, removed);
    // The position stays fixed because start adds up lengths after the cut. With ranges of 3 and
    // 4, Delete(3, 3) takes 1 from the first and 2 from the second, leaving 2 and 2.
    int32_t position = index - 1;  // 0-based, inside the range being cut
    int32_t remaining = removed;
    int32_t start = 0;
    for (size_t r = 0; r < FRangeChars.size() && remaining > 0;) {
        const int32_t chars = FRangeChars[r];
        if (position >= start + chars || chars == 0) {  // before the cut, or untouched and empty
            start += chars;
            ++r;
            continue;
        }
        const int32_t take = std::min(remaining, start + chars - position);
        FRangeChars[r] -= take;
        remaining -= take;
        // Both arrays lose the same index, and r stays put because the next range has moved into
        // it.
        if (FRangeChars[r] == 0) {
            FRangeChars.erase(r);
            FF.erase(r);
        } else {
            start += FRangeChars[r];
            ++r;
        }
    }
    Changed();
}

bool TOpenTypeString::CopyEquals(int32_t index, int32_t count, const TOpenTypeString& ots) const
{
    return Copy(index, count).Equals(ots);
}

bool TOpenTypeString::CopyEquals(int32_t index, int32_t count, const QString& str) const
{
    return Copy(index, count).Equals(str);
}

bool TOpenTypeString::IsNumber() const
{
    return !FS.isEmpty() && u_charType(FS[0].unicode()) == U_DECIMAL_DIGIT_NUMBER;
}

const TOpenTypeString& TOpenTypeString::JustifiedText() const
{
    if (!FJustifiedText) {
        FJustifiedText = Clone();
        int32_t keep = Len();
        // Stopping at 1 keeps one blank of an all-blank text; for an empty text the Delete below
        // does nothing.
        while (keep > 1 && IsTrailingWhiteSpace(FS[keep - 1].unicode()))
            --keep;
        FJustifiedText->Delete(keep + 1, Len() - keep);
    }
    return *FJustifiedText;
}

bool IsTrailingWhiteSpace(char16_t c)
{
    if (u_charType(c) == U_SPACE_SEPARATOR)
        return true;
    // A tab is a control character, not a space separator, so only its bidi class identifies it.
    const int32_t bidi = u_charDirection(c);
    return bidi == U_WHITE_SPACE_NEUTRAL || bidi == U_SEGMENT_SEPARATOR;
}
