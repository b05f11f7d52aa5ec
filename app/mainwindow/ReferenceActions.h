#pragma once

class TMainForm;

// The References menu's "Update all": the full update of the page and line
// references of the active document's group.
void WireReferenceActions(TMainForm& form);
