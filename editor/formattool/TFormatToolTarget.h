#pragma once

#include <cstdint>
#include <memory>

// Where the formatting tool window sends its values: the main window's
// command target, when the active document may be formatted directly.
// The default allows nothing and sends nowhere; the windowed start
// installs the main window's, tests a recording one.
class TFormatToolTarget {
public:
    virtual ~TFormatToolTarget() = default;
    virtual bool MayFormat() { return false; }
    // The command with the new value as its parameter.
    virtual void Command(int32_t id, int32_t value) {}
    // The input focus goes back to the document.
    virtual void FocusDocument() {}

    static TFormatToolTarget& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TFormatToolTarget> target);
};
