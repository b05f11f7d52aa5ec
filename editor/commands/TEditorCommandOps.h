#pragma once

#include "editor/window/TDChildCommandOps.h"

// The work behind the document window's commands as far as the program has
// it: the document's own commands (part windows, documents, road map) and
// its searches, the spell check, the font and paragraph dialogs on the
// formats at the caret, the insertion of pictures, replacing a find and the
// window's text operations. Installed at the windowed start; the batch
// commands keep the do-nothing defaults.
class TEditorCommandOps : public TDChildCommandOps {
public:
    void DocumentCommand(TDatei& D, int32_t id, const TCommandArg& arg) override;
    bool Search(TDChild& W, int32_t id) override;
    bool Operation(TDChild& W, int32_t id, const TCommandArg& arg) override;
    std::optional<TCommandArg> Dialog(TDChild& W, int32_t id) override;
    int32_t ReplaceAgain(TDChild& W) override;
    void LocationAdd(TDChild& W) override;
    // A new field of the kind TypeID over A1..A2, from its dialog.
    bool InsertFromDialog(int32_t TypeID, TDCFile& AF, int32_t A1, int32_t A2) override;
    bool KeyboardIsEffective() override;
};
