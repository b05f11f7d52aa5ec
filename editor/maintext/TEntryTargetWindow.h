#pragma once

#include <cstdint>
#include <memory>

class TAppNotFile;

// What the main-text window asks of the window of an apparatus or notes
// part when it makes a new entry there: the window opens or comes to the
// front and the entry for main-text words W1..W2 (Flags -1: the usual
// ones) or the cross reference is made in it. The windows of those parts
// install their own; until then this one places entries straight in the
// part and shows its window.
class TEntryTargetWindow {
public:
    virtual ~TEntryTargetWindow() = default;

    virtual void NewReference(TAppNotFile& part, int32_t W1, int32_t W2, int32_t Flags);
    // A cross reference to W1..W2; the plain part window has none to offer.
    virtual void NewCrossRef(TAppNotFile& part, int32_t W1, int32_t W2);

    static TEntryTargetWindow& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TEntryTargetWindow> target);
};
