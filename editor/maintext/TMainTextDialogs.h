#pragma once

#include <memory>

struct TChapter;

// The dialogs the main-text window opens whose windows come with the
// dialog work: until those install theirs, each is cancelled. Tests
// install scripted ones.
class TMainTextDialogs {
public:
    virtual ~TMainTextDialogs() = default;

    // The chapter dialog over Chapter; true on OK.
    virtual bool ChapterDialog(TChapter& Chapter) { return false; }

    static TMainTextDialogs& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TMainTextDialogs> dialogs);
};
