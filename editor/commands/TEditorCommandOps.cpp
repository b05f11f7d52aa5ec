#include "editor/commands/TEditorCommandOps.h"

#include "document/TDatei.h"
#include "editor/objects/InsertObjectCommand.h"
#include "editor/spelling/TSpellCheckDlg.h"
#include "editor/window/TDChild.h"

namespace {

constexpr int32_t CheckSpelling = 41271;
constexpr int32_t InsertOLEObject = 41130;
constexpr int32_t InsertLinkedGraphic = 41138;
constexpr int32_t InsertEmbeddedGraphic = 41139;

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

// The spell check closes an undo step with each change it types, so the
// command itself reports none.
bool TEditorCommandOps::Operation(TDChild& W, int32_t id, const TCommandArg& arg)
{
    if (id == CheckSpelling) {
        ShowSpellCheck(W);
        return false;
    }
    if (id == InsertLinkedGraphic || id == InsertEmbeddedGraphic)
        return InsertPictureCommand(W, id == InsertEmbeddedGraphic);
    if (id == InsertOLEObject) {
        InsertOLEObjectCommand();
        return false;
    }
    return TDChildCommandOps::Operation(W, id, arg);
}
