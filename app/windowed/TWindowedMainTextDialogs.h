#pragma once

#include "editor/maintext/TMainTextDialogs.h"

// The main-text window's dialogs in the running program, owned by the
// active window: the chapter and footnote-style dialogs, and the section
// dialog on the active document's format.
class TWindowedMainTextDialogs : public TMainTextDialogs {
public:
    bool ChapterDialog(TChapter& Chapter) override;
    bool SectionDialog(TAbschnitt& Abschnitt, bool FirstSection) override;
    bool FootnoteDialog(TFootnote& Footnote) override;
};
