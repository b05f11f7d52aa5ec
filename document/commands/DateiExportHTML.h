#pragma once

#include <QString>

class TDatei;

// The document's HTML export as its File menu and the batch switch run it.
// Free functions beside TDatei rather than members: they need nothing of
// its inside, and its header stays as every unit includes it.

// Asks for the target page, then ExportHTML.
void M_ExportHTML(TDatei& D);
// The HTML pages for the target FN, then the result opened when the
// preferences ask for it; false when nothing complete was written. A taken
// FN (IsTakenTarget) raises EFileError before anything is written.
bool ExportHTML(TDatei& D, const QString& FN);
