#include "editor/textops/SwapMargins.h"

#include "core/markup/TTextFlags.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"

#include <algorithm>

namespace {

constexpr int32_t SwapStep = 1133;

char Other(char letter)
{
    return letter == 'I' ? 'O' : 'I';
}

// Swaps the letters of the closing tag at close ("\I}" or "\O}") and of
// the opening tag at open ("{I" or "{O"); positions do not move.
void SwapTags(TDCFile& F, int32_t open, int32_t close)
{
    // Each insertion replaces the single byte between its bounds: for an opening tag at 10, bounds
    // 10 and 12 change only the letter at 11. Lengths stay equal, so open is still right after the
    // closing tag has been changed. The flags buffered from the opening tag on describe the old
    // kind and are invalidated.
    const char closing = char(F.GetChar(close + 1));
    const char opening = char(F.GetChar(open + 1));
    const char newClosing[2] = {Other(closing), 0};
    const char newOpening[2] = {Other(opening), 0};
    F.Ins(close, close + 2, newClosing);
    F.Ins(open, open + 2, newOpening);
    F.InvalidateFlagBuffer(std::max(open - 2, 0));
}

bool SwapAt(TDCFile& F, int32_t N)
{
    const uint8_t area = F.Pos2Flag(N).Bereich();
    if (area != TTextFlags::KindInnerMargin && area != TTextFlags::KindOuterMargin)
        return false;
    // The flag has shown that N lies in a margin note, so the nearest closing after it and the
    // nearest opening before it are taken, whichever letter they carry.
    const int32_t close = F.Search(N, QList<QByteArray>{"\\I}", "\\O}"});
    const int32_t open = F.SearchBack(N - 1, QList<QByteArray>{"{I", "{O"});
    if (close < 0 || open < 0)
        return false;
    SwapTags(F, open, close);
    return true;
}

// Every note opening from N whose closing tag starts by Limit.
bool SwapRange(TDCFile& F, int32_t N, int32_t M, int32_t Limit)
{
    bool swapped = false;
    for (int32_t p = F.Search(N, "{"); p >= 0 && p < M; p = F.Search(p + 1, "{")) {
        const char kind = char(F.GetChar(p + 1));
        if (kind != 'I' && kind != 'O')
            continue;
        const QByteArray closing = QByteArray("\\") + kind + "}";
        // Here the closing must match the opening's letter. A note that closes beyond Limit is
        // passed over, but the walk goes on, as a later one may still fit.
        const int32_t close = F.Search(p + 2, closing.constData());
        if (close < 0 || close > Limit)
            continue;
        SwapTags(F, p, close);
        swapped = true;
    }
    return swapped;
}

}  // namespace

namespace SwapMargins {

bool Swap(TDChild& W, int32_t N, int32_t M)
{
    if (N < 0 || W.File() == nullptr)
        return false;
    TDCFile& F = W.Part();
    if (M >= 0 && M < N)
        std::swap(N, M);
    const bool swapped = M < 0 ? SwapAt(F, N) : SwapRange(F, N, M, F.Pos2RightChar(M));
    if (!swapped)
        return false;
    W.Invalidate();
    if (TDatei* D = W.Document())
        D->SetUndo(SwapStep, false);
    return true;
}

}  // namespace SwapMargins
