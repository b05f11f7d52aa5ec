#include "app/TWindowedCommandOps.h"

#include "editor/spelling/TSpellCheckDlg.h"

namespace {

constexpr int32_t CheckSpelling = 41271;

}  // namespace

// The spell check closes an undo step with each change it types, so the
// command itself reports none.
bool TWindowedCommandOps::Operation(TDChild& W, int32_t id, const TCommandArg& arg)
{
    if (id == CheckSpelling) {
        ShowSpellCheck(W);
        return false;
    }
    return TDChildCommandOps::Operation(W, id, arg);
}
