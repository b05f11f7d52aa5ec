#include "editor/commands/TWindowFind.h"

#include "core/search/TFindData.h"
#include "core/search/TFindReplData.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"

#include <algorithm>

namespace {

bool IsRegExFind(const TFindReplData& data)
{
    return (data.Find->Flags & TFindData::RegularExpression) != 0;
}

// The range the search starts from: the caret, or inside the previous find;
// a regular expression goes on after it, as one search of the whole text
// would. emptyAtN false: the find at the caret was an empty match, which
// the step passes over.
bool StartRange(TDChild& W, TDCFile& F, const TFindReplData& data, int32_t& N, int32_t& M, bool& emptyAtN)
{
    const bool backwards = data.GetBackwards();
    const int32_t caret = W.GetPosCaret();
    const int32_t mark = W.GetPosMark();
    if ((!backwards && caret >= W.PosLast()) || (backwards && caret <= 1))
        return false;
    N = caret;
    M = mark;
    emptyAtN = true;
    const bool selected = mark >= 0 && mark != caret;
    if (selected && !data.Find->Str.isEmpty()) {
        const int32_t low = std::min(caret, mark);
        const int32_t high = std::max(caret, mark);
        if (backwards) {
            N = low;
            M = F.Left(high);
        } else {
            N = IsRegExFind(data) ? high : F.Right(low);
            M = high;
        }
    } else if (!selected && data.Found && !backwards && IsRegExFind(data)) {
        emptyAtN = false;
    }
    return true;
}

}  // namespace

int32_t FindInWindow(TDChild& W, TFindReplData& data, bool FromCaret, int32_t SearchUntil, bool EmptyAtStart)
{
    TDCFile* F = W.File();
    if (F == nullptr || W.IsMinimized())
        return 0;
    int32_t N = 0;
    int32_t M = -1;
    bool emptyAtN = true;
    if (FromCaret) {
        if (!StartRange(W, *F, data, N, M, emptyAtN))
            return 0;
    } else if (data.GetBackwards()) {
        N = W.PosLast() - 5;
    }
    const int32_t r = F->FindFormatStringData(N, M, data, FromCaret ? SearchUntil : -1, emptyAtN && EmptyAtStart);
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
