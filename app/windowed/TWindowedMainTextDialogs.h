#pragma once

#include "editor/maintext/TMainTextDialogs.h"

// The main-text window's dialogs in the running program: the section
// dialog on the active document's format. The chapter and footnote dialogs
// keep the defaults until their dialogs exist.
class TWindowedMainTextDialogs : public TMainTextDialogs {
public:
    bool SectionDialog(TAbschnitt& Abschnitt, bool FirstSection) override;
};
