#pragma once

class TMainForm;

// View > Print preview (Ctrl+J): the preview of the active document at
// the caret of its text window.
void WirePrintPreviewAction(TMainForm& form);
