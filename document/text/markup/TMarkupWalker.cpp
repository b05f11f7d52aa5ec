// The area stack, legal places, paragraphs and reading of the walker; the
// moves are in TMarkupWalkerMoves.cpp.
#include "document/text/markup/TMarkupWalker.h"

#include "core/markup/MarkupEscapes.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/store/TFile.h"
#include "document/text/markup/TFlagCache.h"

#include <QList>
#include <algorithm>
#include <climits>

namespace {

constexpr int32_t CommandTextLimit = 2045;  // bytes of a command's content read for its name
constexpr int32_t MarkupWalkerMaxUtf8Length = 6;  // the old 5- and 6-byte forms included

// Reads the text in blocks around the bytes asked for, so that a scan in
// either direction costs one copy per block instead of one search per tag.
// Made for one scan: it does not see later changes of the text. A scan
// that knows its range names it, and no byte outside is copied.
class TBlockReader {
public:
    explicit TBlockReader(TFile& text, int32_t low = 0, int32_t high = INT32_MAX)
        : FText(text), FLow(std::max(low, 0)), FHigh(std::min(high, text.PosLast() - 1))
    {
    }

    uint8_t At(int32_t p)
    {
        if (p < FFirst || p >= FFirst + FSize)
            Load(p);
        return p >= FFirst && p < FFirst + FSize ? uint8_t(FData[p - FFirst]) : 0;
    }

private:
    // Most scans end within a few bytes; long ones read ever larger blocks.
    static constexpr int32_t FirstBlock = 256;
    static constexpr int32_t LargestBlock = 8192;

    void Load(int32_t p)
    {
        FBytes.clear();
        FFirst = std::max(FLow, p - FBlock / 2);
        if (p >= FLow && p <= FHigh) {
            FBytes = FText.GetAnsiString(FFirst, std::min(FHigh, FFirst + FBlock - 1));
            FBlock = std::min(2 * FBlock, LargestBlock);
        }
        FData = FBytes.constData();
        FSize = int32_t(FBytes.size());
    }

    TFile& FText;
    int32_t FLow, FHigh;  // the bytes the scan may read
    int32_t FBlock = FirstBlock;
    QByteArray FBytes;
    const char* FData = nullptr;  // FBytes' bytes
    int32_t FSize = 0;
    int32_t FFirst = 0;
};

bool IsBrace(uint8_t b)
{
    return b == '{' || b == '}';
}

bool MarkupWalkerIsContinuation(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

bool IsWordDelimiter(uint8_t b)
{
    return b == ' ' || b == '\r' || b == '\t' || b == uint8_t(GroupSeparator);
}

// Every letter whose areas have the kind.
QByteArray LettersOfKind(int32_t kind)
{
    static const char letters[] = "CIOQWVL ENRT";
    QByteArray out;
    for (const char letter : QByteArray(letters, sizeof letters - 1))
        if (TTextFlags::AlphaToFlag(letter) == kind)
            out += letter;
    return out;
}

}  // namespace

uint8_t TMarkupWalker::At(int32_t p) const
{
    return FText.GetChar(p);
}

// "\" + letter + "}". Content never holds a bare "}", so the "}" two bytes
// on tells a closing from the "\" ending parameters.
bool TMarkupWalker::IsClosingAt(int32_t p) const
{
    return At(p) == '\\' && At(p + 2) == '}';
}

int32_t TMarkupWalker::NextByte(int32_t from, uint8_t b)
{
    TBlockReader reader(FText);
    for (int32_t p = std::max(from, 0); p < FText.PosLast(); ++p)
        if (reader.At(p) == b)
            return p;
    return -1;
}

namespace {

// An opening adds its kind as the innermost level, a closing removes the
// innermost level of its kind; letters without a kind (F, P, S) change
// nothing.
void ApplyTagForward(TTextFlags& flags, TBlockReader& reader, int32_t brace)
{
    if (reader.At(brace) == '{') {
        if (const uint8_t kind = TTextFlags::AlphaToFlag(char(reader.At(brace + 1))))
            flags.AddEnd(kind);
    } else if (const uint8_t kind = TTextFlags::AlphaToFlag(char(reader.At(brace - 1)))) {
        flags.SubtractEnd(kind);
    }
}

// Passing a tag leftwards: a closing enters its area, an opening leaves it.
void ApplyTagBackward(TTextFlags& flags, TBlockReader& reader, int32_t brace)
{
    if (reader.At(brace) == '}') {
        if (const uint8_t kind = TTextFlags::AlphaToFlag(char(reader.At(brace - 1))))
            flags.AddEnd(kind);
    } else if (const uint8_t kind = TTextFlags::AlphaToFlag(char(reader.At(brace + 1)))) {
        flags.SubtractEnd(kind);
    }
}

}  // namespace

// The stack at to, given the stack at from <= to.
TTextFlags TMarkupWalker::WalkFlags(TTextFlags flags, int32_t from, int32_t to)
{
    TBlockReader reader(FText, from - 1, to);
    to = std::min(to, FText.PosLast());
    for (int32_t p = std::max(from, 0); p < to; ++p)
        if (IsBrace(reader.At(p)))
            ApplyTagForward(flags, reader, p);
    return flags;
}

// The stack at to, given the stack at from >= to.
TTextFlags TMarkupWalker::WalkFlagsBack(TTextFlags flags, int32_t from, int32_t to)
{
    TBlockReader reader(FText, to - 1, from);
    for (int32_t p = std::min(from, FText.PosLast()) - 1; p >= std::max(to, 0); --p)
        if (IsBrace(reader.At(p)))
            ApplyTagBackward(flags, reader, p);
    return flags;
}

// The walker asks about the open areas only: with none open, no area has a
// kind of the set and every one has. The record's own queries count plain
// text as kind 1 instead.
bool TMarkupWalker::HasLevelIn(const TTextFlags& flags, uint16_t kinds) const
{
    return !flags.IsText() && flags.HasFlag(kinds);
}

bool TMarkupWalker::AllLevelsIn(const TTextFlags& flags, uint16_t kinds) const
{
    return flags.IsText() || flags.NoOthers(kinds);
}

int32_t TMarkupWalker::AreaEnd(int32_t opening)
{
    TBlockReader reader(FText);
    const uint8_t letter = reader.At(opening + 1);
    int32_t depth = 1;
    for (int32_t p = opening + 2; p < FText.PosLast(); ++p) {
        const uint8_t b = reader.At(p);
        if (b == '{' && reader.At(p + 1) == letter)
            ++depth;
        else if (b == '}' && reader.At(p - 1) == letter && reader.At(p - 2) == '\\' && --depth == 0)
            return p + 1;
    }
    return -1;
}

// The "{" of the opening that matches the closing whose "\" is at closing;
// -1 when it is missing.
int32_t TMarkupWalker::AreaStart(int32_t closing)
{
    TBlockReader reader(FText);
    const uint8_t letter = reader.At(closing + 1);
    int32_t depth = 1;
    for (int32_t p = closing - 1; p >= 0; --p) {
        const uint8_t b = reader.At(p);
        if (b == '}' && reader.At(p - 1) == letter && reader.At(p - 2) == '\\')
            ++depth;
        else if (b == '{' && reader.At(p + 1) == letter && --depth == 0)
            return p;
    }
    return -1;
}

// The "{" of the opening whose parameters end at the "\" at separator; -1
// when the nearest brace or backslash before it is not one.
int32_t TMarkupWalker::OpeningBefore(int32_t separator)
{
    TBlockReader reader(FText);
    for (int32_t p = separator - 1; p >= 0; --p) {
        const uint8_t b = reader.At(p);
        if (b == '{')
            return p;
        if (b == '}' || b == '\\')
            return -1;
    }
    return -1;
}

// The lead byte of the UTF-8 sequence a continuation byte at p belongs to;
// p itself for any other byte, or when no lead is within reach.
int32_t TMarkupWalker::LeadOf(int32_t p) const
{
    int32_t lead = p;
    while (lead > 0 && p - lead < MarkupWalkerMaxUtf8Length && MarkupWalkerIsContinuation(At(lead)))
        --lead;
    return At(lead) >= 0xC0 ? lead : p;
}

// Bytes of the character at p: 2 for a caret escape, a UTF-8 sequence as
// long as its lead byte says and its continuation bytes reach, else 1.
int32_t TMarkupWalker::UnitLength(int32_t p) const
{
    const uint8_t b = At(p);
    int32_t length = 1;
    if (b == '^') {
        length = 2;
    } else if (b >= 0xC0) {
        const int32_t announced = MarkupCharLen(b);
        while (length < announced && MarkupWalkerIsContinuation(At(p + length)))
            ++length;
    }
    return std::max(1, std::min(length, FText.PosLast() - p));
}

// Area stack ---------------------------------------------------------------

// A long walk forward leaves an entry in each block it enters, so that a
// change, which drops the entries after it, still leaves one close before
// the changed place: otherwise typing at the end of a long text would walk
// again from the last place asked about before it.
TTextFlags TMarkupWalker::Pos2Flag(int32_t A)
{
    TFlagCache::TEntry start = FCache ? FCache->StartFor(A) : TFlagCache::TEntry{1, {}};
    if (start.Pos == A)
        return start.Flags;
    const bool caching = FCache && FText.PosLast() > TFlagCache::SmallText;
    constexpr int32_t Block = TFlagCache::BlockSize;
    while (caching && start.Pos < A && A - start.Pos > Block) {
        const int32_t next = (start.Pos / Block + 1) * Block;
        start.Flags = WalkFlags(start.Flags, start.Pos, next);
        start.Pos = next;
        FCache->Store(next, start.Flags);
    }
    const TTextFlags flags = start.Pos < A ? WalkFlags(start.Flags, start.Pos, A)
                                           : WalkFlagsBack(start.Flags, start.Pos, A);
    if (caching)
        FCache->Store(A, flags);
    return flags;
}

bool TMarkupWalker::IsWithinFlag(int32_t N, int32_t M, uint16_t MaySitWithin, uint16_t MayContain)
{
    if ((M > 0 && M < N) || N < 0)
        std::swap(N, M);
    if (M < 0)
        M = N;
    if (N < 0 || M < 0)
        return false;
    const TTextFlags atN = Pos2Flag(N);
    if (!atN.Equals(Pos2Flag(M)) || !AllLevelsIn(atN, MaySitWithin))
        return false;
    for (int32_t n = 0; n < atN.LevelCount(); ++n) {
        for (const char letter : LettersOfKind(atN.GetLevel(n))) {
            const int32_t from = std::max(N, 1);
            if (FText.SearchUntil(from, M, {QByteArray("{") + letter, QByteArray("\\") + letter + "}"}) >= 0)
                return false;
        }
    }
    TBlockReader reader(FText, N, M + 1);
    TTextFlags flags = WalkFlags(atN, N, N + 1);
    for (int32_t p = N + 1; p <= M && p < FText.PosLast(); ++p) {
        if (!IsBrace(reader.At(p)))
            continue;
        ApplyTagForward(flags, reader, p);
        if (!AllLevelsIn(flags, MayContain))
            return false;
    }
    return true;
}

int32_t TMarkupWalker::LeaveFlag(int32_t A, uint16_t Kinds)
{
    while (HasLevelIn(Pos2Flag(A), Kinds)) {
        const int32_t closing = NextByte(A, '}');
        if (closing < 0)
            break;
        A = closing + 1;
    }
    return A;
}

int32_t TMarkupWalker::Pos2EndOfBlock(int32_t A, uint16_t Kinds)
{
    while (!AllLevelsIn(Pos2Flag(A), Kinds)) {
        const int32_t closing = NextByte(A, '}');
        if (closing < 0)
            return -1;
        A = closing + 1;
    }
    return Pos2RightChar(A);
}

int32_t TMarkupWalker::Pos2StartOfBlock(int32_t A, uint16_t Kinds)
{
    while (!AllLevelsIn(Pos2Flag(A), Kinds)) {
        const int32_t opening = A > 1 ? FText.SearchBackUntil(A - 1, 1, "{") : -1;
        if (opening < 1)
            return -1;
        A = opening;
    }
    return Pos2LeftPos(A);
}

// Legal places -----------------------------------------------------------------

int32_t TMarkupWalker::CorrectCaretPosition(int32_t A)
{
    if (A > FText.PosLast())
        return Pos2LeftPos(FText.PosLast());
    if (At(A - 1) == '\\' && At(A + 1) == '}') {
        A += 2;
    } else if (At(A) == '\\' && At(A + 1) == '\\') {
        A += 1;
    } else if (At(A) != '{' && At(A) != '\\' && A > 0) {
        TBlockReader reader(FText);
        int32_t mark = A - 1;
        while (mark >= 0 && reader.At(mark) != '{' && reader.At(mark) != '\\')
            --mark;
        if (mark >= 0 && reader.At(mark) == '{')
            A = mark;
    }
    if (At(A) == '\n' && At(A - 1) == '\r')
        return A - 1;
    return LeadOf(A);
}

int32_t TMarkupWalker::CorrectCharBegin(int32_t A)
{
    while (A > 0 && (MarkupWalkerIsContinuation(At(A)) || At(A) == '^'))
        --A;
    return A;
}

int32_t TMarkupWalker::CorrectCharEnd(int32_t A)
{
    const uint8_t b = At(A);
    int32_t end = A;
    if (b == '^' || (b >= 0xC0 && b <= 0xDF))
        end = A + 1;
    else if (b >= 0xE0 && b <= 0xEF)
        end = A + 2;
    else if (b >= 0xF0 && b <= 0xF7)
        end = A + 3;
    else if (b >= 0xF8 && b <= 0xFB)
        end = A + 4;
    else if (b >= 0xFC && b <= 0xFE)
        end = A + 5;
    else if (MarkupWalkerIsContinuation(b))
        for (end = A + 1; end < FText.PosLast() && MarkupWalkerIsContinuation(At(end));)
            ++end;
    return std::min(end, std::max(A, FText.PosLast()));
}

bool TMarkupWalker::IsWortBeginn(int32_t A)
{
    const int32_t before = LeftChar(A);
    return Pos2LeftPos(before) <= 0 || IsWordDelimiter(At(before));
}

bool TMarkupWalker::IsWortEnde(int32_t A)
{
    const int32_t next = Pos2RightChar(A);
    return next >= FText.PosLast() - 5 || IsWordDelimiter(At(next));
}

// Paragraphs -----------------------------------------------------------------------

// A CR LF ends a paragraph unless it lies in an area other than chapter
// marks and fields: margin text, commands and notes keep their own lines.
bool TMarkupWalker::IsParagraphEnd(int32_t cr)
{
    return AllLevelsIn(Pos2Flag(cr), TTextFlags::KindSet(TTextFlags::KindChapter, TTextFlags::KindField));
}

int32_t TMarkupWalker::ThisAbsatz(int32_t A)
{
    int32_t stop = 0;
    return ParagraphEndBefore(A, INT32_MAX, stop);
}

int32_t TMarkupWalker::ParagraphEndBefore(int32_t A, int32_t limit, int32_t& stop)
{
    A = std::max(A, 0);
    TTextFlags flags = Pos2Flag(A);
    const uint16_t paragraphKinds = TTextFlags::KindSet(TTextFlags::KindChapter, TTextFlags::KindField);
    TBlockReader reader(FText);
    for (int32_t p = A; p < FText.PosLast(); ++p) {
        if (p >= limit) {
            stop = p;
            return -1;
        }
        const uint8_t b = reader.At(p);
        if (IsBrace(b))
            ApplyTagForward(flags, reader, p);
        else if (b == '\r' && reader.At(p + 1) == '\n' && AllLevelsIn(flags, paragraphKinds))
            return p;
    }
    return FText.SearchBack(FText.PosLast() - 1, "\r\n");
}

int32_t TMarkupWalker::PrecedingCrLf(int32_t before)
{
    return before < 1 ? -1 : FText.SearchBack(before - 1, "\r\n");
}

int32_t TMarkupWalker::AbsatzBeginn(int32_t A)
{
    for (int32_t at = PrecedingCrLf(A); at >= 0; at = PrecedingCrLf(at))
        if (IsParagraphEnd(at))
            return at + 2;
    return 1;
}

int32_t TMarkupWalker::ThisAllAbsatz(int32_t A)
{
    const uint16_t blocks = TTextFlags::KindSet(TTextFlags::KindChapter, TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin,
                                                TTextFlags::KindCommand, TTextFlags::KindField);
    if (HasLevelIn(Pos2Flag(A), blocks)) {
        const int32_t end = Pos2EndOfBlock(A, TTextFlags::KindSet(TTextFlags::KindText));
        const int32_t crlf = end > A ? FText.SearchUntil(A, end - 1, "\r\n") : -1;
        if (crlf >= 0)
            return crlf;
    }
    return ThisAbsatz(A);
}

// Reading ---------------------------------------------------------------------------

bool TMarkupWalker::GetCommand(int32_t A, TCommandStr& C)
{
    C = {};
    C.A1 = A + 2;
    C.A2 = A + 1;
    if (A < 0 || At(A) != 'Q')
        return false;
    const int32_t closing = FText.Search(A + 2, "\\Q}");
    if (closing < 0)
        return false;
    C.A2 = closing - 1;
    if (C.A2 < C.A1)
        return false;
    const QByteArray content = FText.GetAnsiString(C.A1, std::min(C.A2, C.A1 + CommandTextLimit - 1));
    const QByteArray plain = MarkupCodesToPlainA(content, false);
    const qsizetype colonInPlain = plain.indexOf(':');
    const QByteArray name = colonInPlain < 0 ? plain : plain.left(colonInPlain);
    if (name.isEmpty())
        return false;
    C.Command = name.left(TCommandStr::MaxCommand).toLower();
    int32_t colon = -1;
    for (int32_t p = C.A1; p <= C.A2;) {
        const int32_t visible = Pos2RightChar(p);
        if (visible > C.A2)
            break;
        if (At(visible) == ':') {
            colon = visible;
            break;
        }
        const int32_t next = Right(visible);
        if (next <= visible)
            break;
        p = next;
    }
    C.A1 = colon >= 0 ? colon + 1 : C.A2 + 1;
    return true;
}

int32_t TMarkupWalker::GetInt(int32_t A)
{
    uint32_t value = 0;  // wraps as 32-bit arithmetic does
    for (; At(A) >= '0' && At(A) <= '9'; ++A)
        value = value * 10 + uint32_t(At(A) - '0');
    return int32_t(value);
}
