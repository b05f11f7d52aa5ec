#include "editor/commands/TEditorCommandOps.h"

#include "document/TDatei.h"
#include "editor/window/TDChild.h"

void TEditorCommandOps::DocumentCommand(TDatei& D, int32_t id, const TCommandArg& arg)
{
    D.M_Command(id, ArgInt(arg));
}

bool TEditorCommandOps::Search(TDChild& W, int32_t id)
{
    TDatei* D = W.Document();
    return D != nullptr && D->Search(W, id) >= 1;
}
