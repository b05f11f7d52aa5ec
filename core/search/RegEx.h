#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Regular expressions of find and replace, normalisation lists and witness
// rules: one wrapper over PCRE2 (8-bit library, UTF-8, JIT where the machine
// has it). Patterns and subjects are UTF-16; both are matched as UTF-8 and
// every position handed back counts UTF-16 code units of the subject.
//
// Every match runs under match, depth and heap limits, because the patterns
// come from users and files: a pattern that would backtrack for ever raises
// ERegExTooComplex instead of hanging the program.

// A pattern did not compile; the message is PCRE2's own text.
class ERegExError : public EQrxError {
public:
    ERegExError(const std::string& what, int32_t offset) : EQrxError(what), FOffset(offset) {}
    int32_t Offset() const { return FOffset; }  // UTF-8 byte offset in the pattern

private:
    int32_t FOffset;
};

// A match ran into one of the limits.
class ERegExTooComplex : public EQrxError {
public:
    ERegExTooComplex()
        : EQrxError("The regular expression is too complex: the search stopped before it could finish.") {}
};

// Option bits, with the values the stored settings use.
constexpr uint32_t roIgnoreCase = 0x0001;
constexpr uint32_t roMultiLine = 0x0002;
constexpr uint32_t roDotAll = 0x0004;
constexpr uint32_t roUTF8 = 0x0800;
constexpr uint32_t DefaultRegExOptions = roMultiLine | roDotAll | roUTF8;  // 2054

// The bounds of one match. The defaults end a user's pattern such as
// "(a+)+$" on a long run of "a", which backtracks exponentially, within a
// fraction of a second; depth and heap bound its memory and leave room for a
// repeated group running over a whole part of a million characters, which
// needs one backtracking point per repetition. With JIT (where the machine
// has it) the JIT stack bounds the memory instead of depth and heap.
struct TRegExLimits {
    uint32_t Match;    // calls of PCRE2's internal match
    uint32_t Depth;    // nested backtracking points
    uint32_t HeapKiB;
};
constexpr TRegExLimits DefaultRegExLimits{10'000'000, 2'000'000, 256 * 1024};

// A subject converted once to UTF-8, with the map between the two kinds of
// offsets, so that repeated searches of one text convert it only once.
class TRegExSubject {
public:
    explicit TRegExSubject(const QString& text);
    // The same for text whose beginning repeats previous from unit drop
    // on, as when a window moves on: the bytes and offsets of what they
    // share are taken over instead of converted again.
    TRegExSubject(const TRegExSubject& previous, int32_t drop, const QString& text);
    // The same in place: this subject becomes the one for text, which
    // repeats it from unit drop on; its room is used again.
    void MoveOn(int32_t drop, const QString& text);
    const QString& Text() const { return FText; }
    int32_t Length() const { return int32_t(FText.size()); }
    const QByteArray& Utf8() const { return FUtf8; }
    int32_t ByteOf(int32_t unit) const;  // unit clipped to [0, Length()]
    int32_t UnitOf(int32_t byte) const;  // a byte inside a character maps to its start

private:
    // Converts the units from unit on, the bytes before b being done.
    void Convert(qsizetype unit, int32_t b);

    QString FText;
    QByteArray FUtf8;
    // Length() + 1 entries are used; the map only grows, as shrinking and
    // growing again cleared it at every window. Bytes map back to units by
    // a search in it: only the ends of matches ask, far fewer than the
    // bytes a second map had to be filled for at every window.
    std::vector<int32_t> FByteOfUnit;
};

// Where a group matched, in UTF-16 units; Start -1 when it took no part.
struct TRegExRange {
    int32_t Start = -1;
    int32_t Length = 0;
    bool IsSet() const { return Start >= 0; }
};

class TRegEx {
public:
    explicit TRegEx(uint32_t options = DefaultRegExOptions);
    ~TRegEx();
    TRegEx(const TRegEx&) = delete;
    TRegEx& operator=(const TRegEx&) = delete;

    uint32_t GetOptions() const { return FOptions; }
    void SetOptions(uint32_t options);  // takes effect at the next Compile
    const TRegExLimits& GetLimits() const { return FLimits; }
    void SetLimits(const TRegExLimits& limits);  // takes effect at the next match

    // Throws ERegExError with PCRE2's message.
    void Compile(const QString& pattern);
    // False, with ErrorText() set, when the pattern does not compile.
    bool TryCompile(const QString& pattern);
    bool IsCompiled() const { return FPcre != nullptr; }
    const QString& ErrorText() const { return FErrorText; }
    int32_t ErrorOffset() const { return FErrorOffset; }  // UTF-8 byte offset in the pattern

    // Searches from unit `from`. With fromIsStart the text before `from` is
    // out of sight, as if the rest were a subject of its own ("^" and
    // look-behinds see its start); positions still count from the whole
    // subject's start. Without emptyAtFrom an empty match at `from` is
    // passed over (a non-empty one there still counts), as a search that
    // goes on after an empty match must. Throws ERegExTooComplex at a limit.
    bool Match(const TRegExSubject& subject, int32_t from = 0, bool fromIsStart = false, bool emptyAtFrom = true);
    bool Match(const QString& subject, int32_t from = 0);

    // Of the last successful match. Group 0 is the whole match.
    int32_t CaptureCount() const;  // groups, group 0 not counted
    TRegExRange Range(int32_t group) const;
    QString Capture(int32_t group) const;
    // Named groups as (name, group number), in PCRE2's (alphabetical) order.
    std::vector<std::pair<QString, int32_t>> GroupNames() const;

private:
    struct TPcre;

    uint32_t FOptions;
    TRegExLimits FLimits = DefaultRegExLimits;
    QString FErrorText;
    int32_t FErrorOffset = 0;
    std::unique_ptr<TPcre> FPcre;      // null until a pattern compiles
    std::vector<TRegExRange> FRanges;  // of the last match
    QString FLastSubject;
};

// True when pattern (compiled with the default options) matches text; false
// when it does not compile. A limit still raises ERegExTooComplex.
bool RegExMatches(const QString& pattern, const QString& text);
