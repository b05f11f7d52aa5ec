#pragma once

#include <memory>

// What drawing a page reads of the main window: whether the print
// preview's paragraph-areas button is down. Without a window nothing asks
// for them (batch output, tests that do not install one); the windowed
// program installs the one that asks the main window.
class TPreviewSwitches {
public:
    virtual ~TPreviewSwitches() = default;
    virtual bool ParagraphAreas() const { return false; }

    static const TPreviewSwitches& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TPreviewSwitches> switches);
};
