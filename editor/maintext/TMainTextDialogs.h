#pragma once

#include <memory>

class TAbschnitt;
struct TChapter;
struct TFootnote;

// The dialogs the main-text window opens. The windowed start installs the
// ones the program has; each default says that its command is not
// available and cancels. Tests install scripted ones.
class TMainTextDialogs {
public:
    virtual ~TMainTextDialogs() = default;

    // The chapter dialog over Chapter; true on OK.
    virtual bool ChapterDialog(TChapter& Chapter);
    // The section dialog; FirstSection tells that the range lies in the
    // part's first section.
    virtual bool SectionDialog(TAbschnitt& Abschnitt, bool FirstSection);
    // The footnote-format dialog over a mark's numbering.
    virtual bool FootnoteDialog(TFootnote& Footnote);

    static TMainTextDialogs& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TMainTextDialogs> dialogs);
};
