#pragma once

class TMainForm;

// File > Print... (Ctrl+P): the active master document's print command.
void WirePrintAction(TMainForm& form);

// File > Make PDF...: the PDF file of the active master document.
void WireMakePDFAction(TMainForm& form);

// View > Print preview (Ctrl+J): the preview of the active document at
// the caret of its text window.
void WirePrintPreviewAction(TMainForm& form);
