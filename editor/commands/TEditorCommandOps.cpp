#include "editor/commands/TEditorCommandOps.h"

#include "document/TDatei.h"
#include "document/seams/TDocumentCommandHost.h"
#include "editor/spelling/TSpellCheckDlg.h"
#include "editor/window/TDChild.h"

namespace {

constexpr int32_t CheckSpelling = 41271;
constexpr int32_t DocumentFormat = 41048;

}  // namespace

void TEditorCommandOps::DocumentCommand(TDatei& D, int32_t id, const TCommandArg& arg)
{
    D.M_Command(id, ArgInt(arg));
}

bool TEditorCommandOps::Search(TDChild& W, int32_t id)
{
    TDatei* D = W.Document();
    return D != nullptr && D->Search(W, id) >= 1;
}

// The spell check closes an undo step with each change it types, and the
// document format closes its own, so neither command reports a change.
bool TEditorCommandOps::Operation(TDChild& W, int32_t id, const TCommandArg& arg)
{
    if (id == CheckSpelling) {
        ShowSpellCheck(W);
        return false;
    }
    if (id == DocumentFormat) {
        if (TDatei* D = W.Document(); D != nullptr && D->M_Format(&W))
            DocumentCommandHost().UpdateToolbar(*D, false);
        return false;
    }
    return TDChildCommandOps::Operation(W, id, arg);
}
