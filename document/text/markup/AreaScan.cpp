/*
 * Finds where an opening's parameters and its area end, using ParamsEnd and TMarkupWalker.
 */
#include "document/text/markup/AreaScan.h"

#include "document/text/markup/PartMarkup.h"
#include "document/text/markup/TMarkupWalker.h"

namespace AreaScan {

int32_t OpeningEnd(TFile& f, int32_t A)
{
    return ParamsEnd(f, A + 2);
}

int32_t ClosingOf(TFile& f, int32_t A)
{
    const int32_t end = OpeningEnd(f, A) < 0 ? -1 : TMarkupWalker(f).AreaEnd(A);
    // A closing such as "\P}" is three bytes long.
    return end < 0 ? -1 : end - 3;
}

}  // namespace AreaScan
