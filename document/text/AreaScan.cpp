/*
 * Matches area tags by nesting depth in one forward pass, jumping over the parameters of inner
 * openings so that only content is searched for closings.
 */
#include "document/text/AreaScan.h"

#include "document/text/TFile.h"

namespace AreaScan {

int32_t OpeningEnd(TFile& f, int32_t A)
{
    return f.SearchUntil(A + 1, f.PosLast() - 1, "\\");
}

bool IsClosingAt(TFile& f, int32_t A)
{
    return f.GetChar(A) == '\\' && f.GetChar(A + 2) == '}';
}

int32_t ClosingOf(TFile& f, int32_t A)
{
    const int32_t contentStart = OpeningEnd(f, A);
    if (contentStart < 0)
        return -1;
    // Letters are not compared: in "{A\{B\x\B}\A}" the inner opening raises the depth to 1, "\B}"
    // lowers it to 0, and "\A}" is then the match.
    int32_t depth = 0;
    for (int32_t p = contentStart + 1; p < f.PosLast();) {
        const uint8_t b = f.GetChar(p);
        if (b == '{') {
            const int32_t end = OpeningEnd(f, p);
            if (end < 0)
                return -1;
            ++depth;
            p = end + 1;
        } else if (b == '\\' && f.GetChar(p + 2) == '}') {
            if (depth == 0)
                return p;
            --depth;
            p += 3;
        } else {
            ++p;
        }
    }
    return -1;
}

}  // namespace AreaScan
