#include "document/TDatei.h"

// Fitting the windows into the main window is geometry the window commands
// bring; until then there is nothing to fit.
void TDatei::M_ScaleDoc(int32_t)
{
}
