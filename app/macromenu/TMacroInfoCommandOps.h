#pragma once

#include "editor/commands/TEditorCommandOps.h"

// The editor's command operations with the macro conversation's item: a
// document window asked for its selection (find-data option 8) puts it
// into "QRXInfo". The program installs these at the windowed start.
class TMacroInfoCommandOps : public TEditorCommandOps {
public:
    void SetInfoText(const QString& text) override;
};
