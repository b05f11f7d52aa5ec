#pragma once

class TMainForm;

// File > Make PDF...: the PDF file of the active master document.
void WireMakePDFAction(TMainForm& form);
