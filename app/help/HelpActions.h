#pragma once

class TMainForm;

// The Help menu: the active form's topic (F1, also pressed in a dialog or
// tool window), the fixed topics, the user forum and home page, the update
// check and the about box.
void WireHelpActions(TMainForm& form);
