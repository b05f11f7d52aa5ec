#pragma once

#include <cstdint>

class TDChild;

namespace InsertSigla {

constexpr int32_t InsertTextCommand = 41260;

// Inserts siglum Nr (1-based) of the document's format, or with Nr = 0 the
// sigla picked in the sigla dialog (with the preference to keep the sigla
// window open, that window is shown instead when there is one). Where the part hides absent
// witnesses a siglum is written with the witnesses missing at the caret,
// and skipped when none of its witnesses is there. True when text went in
// (recorded for macros, one undo step); a beep when every siglum chosen
// was skipped.
bool Insert(TDChild& W, int32_t Nr);

}  // namespace InsertSigla
