#pragma once

// Installs the windowed "Export Genealogical Data" and "Export Ordered
// Apparatus" dialogs as the makers the matrix exports call. The dialog is
// made, with the active window as owner, when the export creates it.
void InstallWitnessMatrixDialogs();
