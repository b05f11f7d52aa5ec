#pragma once

#include <cstdint>

class TFile;

// The few forward scans over area tags that editing needs: where an
// opening's parameters end and where its closing is. An opening is "{" +
// letter + parameters + "\"; a closing is "\" + letter + "}". Raw braces and
// backslashes are always markup, so no escape needs decoding.
namespace AreaScan {

// Position of the "\" that ends the parameters of the opening whose "{" is
// at A; -1 when the text ends first.
int32_t OpeningEnd(TFile& f, int32_t A);

// True when a closing begins at A.
bool IsClosingAt(TFile& f, int32_t A);

// Position of the "\" of the closing that matches the opening at A; -1 when
// the area is never closed.
int32_t ClosingOf(TFile& f, int32_t A);

}  // namespace AreaScan
