/*
 * Reads a part's bytes through a queue of pushed bytes that come before the reading position.
 * GetChar and GetWideCharAt only look, at offsets that run through the pushed bytes and on into
 * the part. IncAP and the Go methods move on, and PushString puts bytes in front.
 */
#include "layout/shaping/TDCFileX.h"

#include "core/format/TSchrift.h"
#include "document/text/part/TDCFile.h"
#include "layout/shaping/TCommonLineSettings.h"

#include <algorithm>
#include <array>

namespace {

// The longest sequence a lead byte announces (5- and 6-byte forms are
// collected too, so that they are rejected whole).
constexpr int32_t MaxSequence = 6;

}  // namespace

TDCFileX::TDCFileX(const TCommonLineSettings& ALS, TDCFile& AF) : LS(ALS), F(AF)
{
}

uint8_t TDCFileX::GetChar(int32_t N) const
{
    const int32_t pushed = int32_t(FPushChars.size());
    if (N < 0)
        return 0;
    if (N < pushed)
        return uint8_t(FPushChars[N]);
    // With AP at 100 and three pushed bytes, offset 2 is the last pushed byte and offset 3 the
    // part's byte 100. The 64-bit sum cannot overflow.
    const int64_t p = int64_t(FAP) + N - pushed;
    return p >= 0 && p < F.PosLast() ? F.GetChar(int32_t(p)) : 0;
}

TUtf8Char TDCFileX::GetWideCharAt(int32_t N) const
{
    const int32_t pushed = int32_t(FPushChars.size());
    if (N >= 0 && N < pushed) {
        const char* p = FPushChars.constData() + N;
        TUtf8Char d = DecodeUtf8Char(p, FPushChars.constData() + pushed);
        // The decoder's '?' of length 1 may be a real question mark; only a first byte from 0x80
        // up shows that it stands for an invalid one.
        if (uint8_t(*p) >= 0x80 && d.Length == 1 && d.Cp == '?')
            d.Cp = ReplacementChar;  // a stray continuation byte
        return d;
    }
    std::array<char, MaxSequence> bytes{};
    const int64_t first = int64_t(FAP) + N - pushed;
    int32_t n = 0;
    for (; n < MaxSequence && first + n < F.PosLast() && first + n >= 0; ++n) {
        const uint8_t b = F.GetChar(int32_t(first + n));
        // Stopping at the first byte that is no continuation leaves the next character out of a
        // cut sequence.
        if (n > 0 && (b & 0xC0) != 0x80)
            break;
        bytes[size_t(n)] = char(b);
        if (n == 0 && b < 0x80)
            return {b, 1};
    }
    if (n == 0)
        return {0, 1};
    TUtf8Char d = DecodeUtf8Char(bytes.data(), bytes.data() + n);
    if (uint8_t(bytes[0]) >= 0x80 && d.Length == 1 && d.Cp == '?')
        d.Cp = ReplacementChar;
    d.Length = std::max(d.Length, 1);
    return d;
}

QByteArray TDCFileX::GetString(int32_t N, int32_t M) const
{
    QByteArray out;
    if (M < N)
        return out;
    out.reserve(M - N + 1);
    for (int32_t i = N; i <= M; ++i)
        out += char(GetChar(i));
    return out;
}

void TDCFileX::GoAfterNext(const QByteArray& S)
{
    const qsizetype inPushed = FPushChars.indexOf(S);
    // A hit in the pushed bytes uses up only those and leaves AP alone. An empty S would match at
    // 0, hence the test.
    if (!S.isEmpty() && inPushed >= 0) {
        FPushChars.remove(0, inPushed + S.size());
        return;
    }
    const int32_t found = F.Search(FAP, S.constData());
    // A miss still moves one byte on, so the reading position advances either way.
    FAP = found >= 0 ? found + int32_t(S.size()) : FAP + 1;
}

void TDCFileX::GoBeforeNext(const QByteArray& S)
{
    const int32_t found = F.Search(FAP, S.constData());
    FAP = found >= 0 ? found : FAP + 1;
}

void TDCFileX::IncAP(int32_t I)
{
    const int32_t pushed = int32_t(FPushChars.size());
    // Pushed bytes are used up first: with three of them, a step of 2 leaves AP alone and a step
    // of 5 moves it by 2. A negative step moves nothing.
    if (I < pushed) {
        FPushChars.remove(0, std::max(I, 0));
        return;
    }
    FPushChars.clear();
    FAP += I - pushed;
}

void TDCFileX::PushString(const QByteArray& S)
{
    FPushChars.prepend(S);
}

void TDCFileX::GetSchrift(int32_t A, TSchrift& S) const
{
    const int32_t pushed = int32_t(FPushChars.size());
    // Positions from AP on exist both in the pushed bytes and in the part; the pushed ones win.
    // With AP 100 and the letter at 101, the parameters start at index 2 and run to the next
    // backslash or the end.
    if (A >= FAP && A < FAP + pushed) {
        const int32_t first = A - FAP + 1;
        const qsizetype end = FPushChars.indexOf('\\', std::max(first, 0));
        const QByteArray params = FPushChars.mid(first, end < 0 ? -1 : end - first);
        S.FromString(params, LS.Format, nullptr, false);
        return;
    }
    F.GetSchrift(A, S);
}
