#include "document/text/markup/TGetStringWithPos.h"

#include "core/text/Utf8.h"
#include "document/text/part/TDCFile.h"

#include <algorithm>
#include <cstring>

namespace {

bool& TakingPlainRuns()
{
    static bool on = true;
    return on;
}

// Windows up to this size get their room at once.
constexpr int32_t WindowReserve = 1 << 20;

// True when none of the eight bytes in w ends a plain ASCII run: none is
// below 0x20, above 0x7F, a backslash, '^' or '{'. Word-wide tests that never miss
// such a byte; the scan was most of taking a run.
bool AllPlainAscii(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](uint64_t x) { return ((x - ones) & ~x & highs) != 0; };
    if ((w & highs) != 0 || ((w - ones * 0x20) & ~w & highs) != 0)
        return false;
    return !hasZeroByte(w ^ (ones * '\\')) && !hasZeroByte(w ^ (ones * '^')) && !hasZeroByte(w ^ (ones * '{'));
}

bool& Sliding()
{
    static bool on = true;
    return on;
}

}  // namespace

void TGetStringWithPos::SetTakingPlainRuns(bool on)
{
    TakingPlainRuns() = on;
}

void TGetStringWithPos::SetSliding(bool on)
{
    Sliding() = on;
}

TGetStringWithPos::TGetStringWithPos(TDCFile& AF, bool AGetTextTypes)
    : TDCFileDispatcher(AF), GetTextTypes(AGetTextTypes)
{
    // What is appended depends on the bytes alone.
    SetWithoutState(Sliding());
}

void TGetStringWithPos::KeepBlocks()
{
    if (!FKeptBlocks)
        FKeptBlocks = std::make_unique<TTextBlocks>(F());
}

void TGetStringWithPos::Search(int32_t& AN, int32_t ANPos, QString& AStr, std::vector<int32_t>& APos)
{
    SetA(AN);
    WalkOn(AN, ANPos, AStr, APos, 1);
}

// The walk from where the walker stands; what it appends does not depend on
// the margin and command state, which SetA would read again.
void TGetStringWithPos::WalkOn(int32_t& AN, int32_t ANPos, QString& AStr, std::vector<int32_t>& APos, size_t filled)
{
    S = &AStr;
    Pos = &APos;
    NPos = ANPos;
    FFilled = filled;
    if (AStr.size() < ANPos) {
        if (ANPos <= WindowReserve) {
            AStr.reserve(ANPos + 1);
            APos.reserve(size_t(ANPos) + 2);
        }
        // Unless kept, the blocks live for one walk only: the text may
        // change between walks.
        TTextBlocks blocks(F());
        FBlocks = TakingPlainRuns() ? (FKeptBlocks ? FKeptBlocks.get() : &blocks) : nullptr;
        Run();
        FBlocks = nullptr;
    }
    AN = A();
    FillGaps(size_t(AStr.size()));
    APos.resize(size_t(AStr.size()) + 1);
    APos[size_t(AStr.size())] = AN;
    S = nullptr;
    Pos = nullptr;
}

bool TGetStringWithPos::Slide(int32_t drop, int32_t& AN, int32_t ANPos, QString& AStr, std::vector<int32_t>& APos)
{
    const int32_t size = int32_t(AStr.size());
    if (!Sliding() || drop <= 0 || drop > size || APos.size() != size_t(size) + 1)
        return false;
    if (drop < size && APos[size_t(drop)] == APos[size_t(drop) - 1])
        return false;  // inside a piece: a new walk would give all of it
    AN = APos[size_t(size)];
    AStr.remove(0, drop);
    APos.erase(APos.begin(), APos.begin() + drop);
    APos.pop_back();  // the stop, which the walk sets again
    if (A() == AN)
        WalkOn(AN, ANPos, AStr, APos, size_t(AStr.size()));  // the kept entries are filled
    else
        Search(AN, ANPos, AStr, APos);
    return true;
}

// Entries of the units after a piece's first one stay 0 until the next
// piece comes: they take the value before them. Only the entries added
// since the last fill are looked at: filling from the start at every piece
// made a long walk quadratic.
void TGetStringWithPos::FillGaps(size_t upTo)
{
    std::vector<int32_t>& pos = *Pos;
    if (pos.size() < upTo)
        pos.resize(upTo, 0);
    for (size_t i = std::max<size_t>(FFilled, 1); i < upTo; ++i)
        if (pos[i] == 0)
            pos[i] = pos[i - 1];
    FFilled = std::max(FFilled, upTo);
}

void TGetStringWithPos::Append(const QString& piece, int32_t A)
{
    const size_t start = size_t(S->size());
    Pos->resize(start + 1, 0);
    FillGaps(start);
    (*Pos)[start] = A;
    S->append(piece);
    if (S->size() >= NPos)
        Stop();
}

void TGetStringWithPos::AppendChar(char32_t C, int32_t A)
{
    const size_t start = size_t(S->size());
    if (FFilled < start)
        FillGaps(start);
    Pos->resize(start + 1);
    (*Pos)[start] = A;
    if (A != 0)  // a 0 is a gap that the next fill closes
        FFilled = start + 1;
    if (C < 0x10000) {
        S->append(QChar(char16_t(C)));
    } else {
        S->append(QChar(QChar::highSurrogate(C)));
        S->append(QChar(QChar::lowSurrogate(C)));
    }
}

// The bytes a step reads as one character, read from the store's blocks:
// below 0xC0 the byte itself, above it the UTF-8 character it begins. A
// control byte (line ends, code 29) is left to the step.
int32_t TGetStringWithPos::TakePlainRun(int32_t A, int32_t End)
{
    if (FBlocks == nullptr)
        return A;
    const int32_t last = F().PosLast();
    while (A < End) {
        int32_t heldEnd = 0;
        const uint8_t* held = FBlocks->Hold(A, heldEnd);
        if (held == nullptr)
            return A;
        const int32_t first = A;  // held[0] is the byte at first
        const int32_t safeEnd = std::min(End, heldEnd == last ? last : heldEnd - (TTextBlocks::CharBytes - 1));
        while (A < safeEnd) {
            const uint8_t b = held[A - first];
            if (b < 0x20 || b == '\\' || b == '^' || b == '{')
                return A;
            if (b < 0x80) {
                A += AppendAsciiRun(held + (A - first), std::min<int64_t>(safeEnd - A, int64_t(NPos) - S->size()), A);
                if (S->size() >= NPos) {
                    Stop();
                    return A;
                }
                continue;
            }
            char32_t C = b;
            int32_t length = 1;
            if (b >= 0xC0) {
                const auto* at = reinterpret_cast<const char*>(held + (A - first));
                const TUtf8Char c = DecodeUtf8Char(at, at + std::min(TTextBlocks::CharBytes, last - A));
                C = c.Cp;
                length = std::max(c.Length, 1);
            }
            AppendChar(C, A);
            A += length;
            if (S->size() >= NPos) {
                Stop();
                return A;
            }
        }
        if (heldEnd == last)
            return A;
    }
    return A;
}

// The plain ASCII bytes from bytes[0] on, at most limit of them (at least
// one), each a character of its own at its position.
int32_t TGetStringWithPos::AppendAsciiRun(const uint8_t* bytes, int64_t limit, int32_t A)
{
    int32_t n = 1;
    for (uint64_t w = 0; n + 8 <= limit; n += 8) {
        memcpy(&w, bytes + n, 8);
        if (!AllPlainAscii(w))
            break;
    }
    while (n < limit) {
        const uint8_t b = bytes[n];
        if (b < 0x20 || b >= 0x80 || b == '\\' || b == '^' || b == '{')
            break;
        ++n;
    }
    const size_t start = size_t(S->size());
    if (FFilled < start)
        FillGaps(start);
    Pos->resize(start + size_t(n));
    for (int32_t i = 0; i < n; ++i)
        (*Pos)[start + size_t(i)] = A + i;
    if (A != 0)
        FFilled = start + size_t(n);
    S->append(QLatin1StringView(reinterpret_cast<const char*>(bytes), n));
    return n;
}

void TGetStringWithPos::DoChar(char32_t C, int32_t A, int32_t B)
{
    if (C == 29) {
        Append(QStringLiteral("^:"), A);
        return;
    }
    const char32_t one[1] = {C};
    Append(QString::fromUcs4(one, 1), A);
}

void TGetStringWithPos::DoExtChar(char32_t C, int32_t A, int32_t B)
{
    switch (C) {
    case '+': Append(QStringLiteral("^_"), A); break;
    case '/': Append(QStringLiteral("\\"), A); break;
    case '[': Append(QStringLiteral("{"), A); break;
    case ']': Append(QStringLiteral("}"), A); break;
    case '@': Append(QStringLiteral("^="), A); break;
    case '_': Append(QStringLiteral("^s"), A); break;
    default: Append(QStringLiteral("^") + QChar(char16_t(C)), A); break;
    }
}

bool TGetStringWithPos::DoCommand(char C, int32_t A, int32_t B)
{
    switch (C) {
    case ' ': Append(QString(QChar(0x0C)), A); return false;
    case 'L': Append(QString(QChar(0x0B)), A); return false;
    case 'R':
    case 'T': Append(QString(QChar(0x08)), A); return false;
    case 'V': Append(QString(QChar(0x0E)), A); return false;
    case 'W':
        Append(QString(QChar(F().IsFootnoteReference(A) ? 0x0C : 0x07)), A);
        return false;
    case 'C':
    case 'E':
    case 'I':
    case 'O':
    case 'Q':
        if (GetTextTypes)
            Append(QStringLiteral("^") + QChar(char16_t(C - 'A' + 'a')), A);
        return true;
    default:
        return true;
    }
}

void TGetStringWithPos::DoCommandEnd(char C, int32_t A, int32_t B)
{
    if (GetTextTypes && (C == 'C' || C == 'I' || C == 'O' || C == 'Q'))
        Append(QStringLiteral("^") + QChar(char16_t(C)), A);
}

// The part's last paragraph end is its framing, not text.
void TGetStringWithPos::DoParagraph(int32_t A, int32_t B)
{
    if (A < F().PosLast() - 5)
        Append(QStringLiteral("\n"), A);
}
