#pragma once

#include <cstdint>

class TFile;

// Where an opening's parameters end and where its closing is, answered by
// the part grammar and the markup walker. Editing asks the walker itself;
// these remain for code that still scans through them.
namespace AreaScan {

// Position of the "\" that ends the parameters of the opening whose "{" is
// at A; -1 when a brace or the text's end comes first.
int32_t OpeningEnd(TFile& f, int32_t A);

// Position of the "\" of the closing that matches the opening at A; -1 when
// the area is never closed.
int32_t ClosingOf(TFile& f, int32_t A);

}  // namespace AreaScan
