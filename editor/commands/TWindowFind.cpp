#include "editor/commands/TWindowFind.h"

#include "core/search/TFindReplData.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"

#include <algorithm>

namespace {

// The range the search starts from: the caret, or inside the previous find.
bool StartRange(TDChild& W, TDCFile& F, const TFindReplData& data, int32_t& N, int32_t& M)
{
    const bool backwards = data.GetBackwards();
    const int32_t caret = W.GetPosCaret();
    const int32_t mark = W.GetPosMark();
    if ((!backwards && caret >= W.PosLast()) || (backwards && caret <= 1))
        return false;
    N = caret;
    M = mark;
    if (mark >= 0 && mark != caret && !data.Find->Str.isEmpty()) {
        const int32_t low = std::min(caret, mark);
        const int32_t high = std::max(caret, mark);
        if (backwards) {
            N = low;
            M = F.Left(high);
        } else {
            N = F.Right(low);
            M = high;
        }
    }
    return true;
}

}  // namespace

int32_t FindInWindow(TDChild& W, TFindReplData& data, bool FromCaret, int32_t SearchUntil)
{
    TDCFile* F = W.File();
    if (F == nullptr || W.IsMinimized())
        return 0;
    int32_t N = 0;
    int32_t M = -1;
    if (FromCaret) {
        if (!StartRange(W, *F, data, N, M))
            return 0;
    } else if (data.GetBackwards()) {
        N = W.PosLast() - 5;
    }
    const int32_t r = F->FindFormatStringData(N, M, data, FromCaret ? SearchUntil : -1);
    if (r <= 0)
        return 0;
    // Searching on from the caret leaves the found text behind it.
    if (data.GetBackwards())
        W.FindSetCaret(N, M);
    else
        W.FindSetCaret(M, N);
    data.Found = true;
    return r;
}
