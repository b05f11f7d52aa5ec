#pragma once

class TMainForm;

// File > Print... (Ctrl+P): the active document's print command.
void WirePrintAction(TMainForm& form);

// File > Make PDF...: the PDF file of the active master document.
void WireMakePDFAction(TMainForm& form);
