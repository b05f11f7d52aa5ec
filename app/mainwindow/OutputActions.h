#pragma once

class TMainForm;

// File > Print... (Ctrl+P): the active document's print command.
void WirePrintAction(TMainForm& form);
