/*
 * Searches, replaces, copies and joins text in NUL-terminated buffers, with a few counterparts for
 * Qt strings. The two replace-all templates share ResumeAt, which decides where the next search
 * begins, so buffers and growing strings follow the same replacement order. The routines that
 * lengthen a buffer measure it with BoundedLength first, so a missing terminator does not lead
 * them past the capacity. Lengths and capacities count characters, and a capacity includes the
 * terminator.
 */
#include "core/text/CharBuffers.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Length up to the terminator, looking at no more than capacity characters;
// capacity when there is no terminator there.
template <class TChar>
size_t BoundedLength(const TChar* p, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && p[n] != 0)
        ++n;
    return n;
}

// Where the search for the next occurrence resumes after replacing at `at`.
// Nothing before at held an occurrence, so a new one can only start where it
// reaches into the replacement: searching from there finds the same first
// occurrence as searching from the start, without rescanning the text.
size_t ResumeAt(size_t at, size_t oldLength, size_t newLength, bool recreates)
{
    if (recreates)
        return at + newLength;  // each original occurrence once
    // An occurrence can begin at most oldLength - 1 characters before the replacement. With "ab"
    // replaced by "b" in "aab", the hit at 1 leaves "ab" and the search resumes at 0, where it
    // finds the new occurrence. The test keeps the unsigned subtraction from wrapping near the
    // start.
    return at >= oldLength - 1 ? at - (oldLength - 1) : 0;
}

// oldText and newText must lie outside buf, because they are read again after buf has changed.
template <class TChar>
TChar* ReplaceAllInBuffer(TChar* buf, int32_t capacity, const TChar* oldText, const TChar* newText)
{
    const size_t oldLength = std::char_traits<TChar>::length(oldText);
    const size_t newLength = std::char_traits<TChar>::length(newText);
    if (capacity <= 0 || oldLength == 0
        || std::equal(oldText, oldText + oldLength, newText, newText + newLength))
        return buf;
    size_t length = BoundedLength(buf, size_t(capacity));
    // No terminator within the capacity: the text has no known end, so it is left as it is.
    if (length == size_t(capacity))
        return buf;
    const TChar* newEnd = newText + newLength;
    const bool recreates = std::search(newText, newEnd, oldText, oldText + oldLength) != newEnd;
    size_t from = 0;
    for (;;) {
        TChar* end = buf + length;
        TChar* hit = std::search(buf + from, end, oldText, oldText + oldLength);
        if (hit == end)
            break;
        const auto at = size_t(hit - buf);
        const size_t newTotal = length - oldLength + newLength;
        // Equality is refused too, since the terminator needs a place. With capacity 8 and 6
        // characters, replacing one character by two gives 7 and fits; the next such step would
        // give 8 and ends the work, with the earlier replacements kept.
        if (newTotal >= size_t(capacity))
            break;
        // The tail moves with its terminator.
        std::memmove(buf + at + newLength, buf + at + oldLength, (length - at - oldLength + 1) * sizeof(TChar));
        // Copying comes after the move, or a longer newText would overwrite the start of the tail.
        std::copy_n(newText, newLength, buf + at);
        length = newTotal;
        from = ResumeAt(at, oldLength, newLength, recreates);
    }
    return buf;
}

template <class TText>
void ReplaceAllInText(TText& s, const TText& oldText, const TText& newText)
{
    if (oldText.isEmpty() || oldText == newText)
        return;
    const bool recreates = newText.contains(oldText);
    // Each pass searches the changed string, so at is computed anew after every replacement; -1
    // ends the loop.
    for (qsizetype at = s.indexOf(oldText); at >= 0;) {
        s.replace(at, oldText.size(), newText);
        const size_t from = ResumeAt(size_t(at), size_t(oldText.size()), size_t(newText.size()), recreates);
        at = s.indexOf(oldText, qsizetype(from));
    }
}

}  // namespace

char* StrReplaceAllA(char* buf, int32_t capacity, const char* oldText, const char* newText)
{
    return ReplaceAllInBuffer(buf, capacity, oldText, newText);
}

char16_t* StrReplaceAllW(char16_t* buf, int32_t capacity, const char16_t* oldText, const char16_t* newText)
{
    return ReplaceAllInBuffer(buf, capacity, oldText, newText);
}

void StrReplaceAllA(QByteArray& s, const QByteArray& oldText, const QByteArray& newText)
{
    ReplaceAllInText(s, oldText, newText);
}

void StrReplaceAllW(QString& s, const QString& oldText, const QString& newText)
{
    ReplaceAllInText(s, oldText, newText);
}

QByteArray CopyToBarOrBackslashA(const char* p)
{
    // A bar wins even when a backslash stands before it: "a\b|c" gives "a\b", while "a\b" gives
    // "a".
    const char* stop = std::strchr(p, '|');
    if (stop == nullptr)
        stop = std::strchr(p, '\\');
    return stop == nullptr ? QByteArray(p) : QByteArray(p, stop - p);
}

const char* StrScanA(const char* p, char ch)
{
    return std::strchr(p, ch);
}

const char* StrRPosA(const char* p, const char* sub)
{
    // The limit lies one past the terminator, so it excludes no occurrence.
    return StrRPosBeforeA(p, sub, p + std::strlen(p) + 1);
}

const char* StrRPosBeforeA(const char* p, const char* sub, const char* limit)
{
    // strstr finds an empty sub at every position, the terminator included, so the loop would step
    // past the end of the text.
    if (*sub == 0)
        return nullptr;
    const char* last = nullptr;
    // Stepping by one character also finds overlapping occurrences: "aa" in "aaa" is last found at
    // 1. Only the start is compared with limit; the occurrence itself may reach beyond it.
    for (const char* hit = std::strstr(p, sub); hit != nullptr && hit < limit; hit = std::strstr(hit + 1, sub))
        last = hit;
    return last;
}

void StrAppendCharA(char* buf, int32_t capacity, char ch)
{
    const size_t length = BoundedLength(buf, size_t(std::max(capacity, 0)));
    // Two places are needed, for ch and the terminator: with capacity 4, a length of 2 still fits
    // and 3 does not. A buffer without a terminator has length equal to capacity and is refused
    // here as well. The 64-bit sum cannot overflow.
    if (int64_t(length) + 2 > capacity)
        return;
    buf[length] = ch;
    buf[length + 1] = 0;
}

void StrAppendCharMaxA(char* buf, char ch, int32_t maxLen)
{
    StrAppendCharA(buf, maxLen + 1, ch);
}

void StrInsertFrontA(char* buf, int32_t capacity, const char* text)
{
    if (capacity <= 0)
        return;
    const auto room = size_t(capacity) - 1;
    const size_t length = std::min(BoundedLength(buf, size_t(capacity)), room);
    const size_t front = std::min(std::strlen(text), room);
    // The new text has priority and the old text gets what room is left. With capacity 6, "xy"
    // before "abcd" has room 5, front 2 and kept 3, giving "xyabc".
    const size_t kept = std::min(length, room - front);
    // The old text has to move before text is copied over its first characters.
    std::memmove(buf + front, buf, kept);
    std::memcpy(buf, text, front);
    buf[front + kept] = 0;
}

char* StrLCopyA(char* dest, const char* src, int32_t count)
{
    // src needs no terminator when it holds at least count bytes. For a count of zero or less the
    // length is 0, but the terminator is still written, so dest needs one byte even then.
    const size_t length = BoundedLength(src, size_t(std::max(count, 0)));
    std::memcpy(dest, src, length);
    dest[length] = 0;
    return dest;
}

QByteArray AnsiStrFromBuf(const char* buf, int32_t len)
{
    if (buf == nullptr || len <= 0)
        return {};
    // The length is given, so NUL bytes inside the range stay in the result.
    return QByteArray(buf, len);
}

void MultiSzToStrings(const char16_t* p, int32_t size, QStringList& list)
{
    const char16_t* end = p + std::max(size, 0);
    while (p < end && *p != 0) {
        const char16_t* stop = std::find(p, end, u'\0');
        list.append(QString::fromUtf16(p, stop - p));
        // A last string without a terminator is cut at end, and p then stays at end instead of
        // stepping past it.
        p = stop + (stop < end ? 1 : 0);
    }
}
