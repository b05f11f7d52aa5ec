#pragma once

#include "editor/charmap/TCharKeys.h"

#include <memory>

struct xkb_context;
struct xkb_keymap;

// The key of a character on an XKB keyboard layout: the key and level
// whose key symbol is the character, with the fewest modifiers. Shift,
// Ctrl and Alt are named as such; the third level (AltGr) as Ctrl+Alt, as
// the key label has always shown it. Keys needing Caps Lock or Num Lock
// are not offered.
class TXkbCharKeys : public TCharKeys {
public:
    ~TXkbCharKeys() override;
    std::optional<TCharKey> KeyFor(char32_t c) override;

    // The layout the X server has now; none when the program does not run
    // on X11 or the server has no keyboard extension.
    static std::unique_ptr<TXkbCharKeys> ForDisplay();
    // A layout by its XKB name ("us", "de", "fr"), from the system's XKB data.
    static std::unique_ptr<TXkbCharKeys> ForLayout(const char* layout);

private:
    TXkbCharKeys(xkb_context* context, xkb_keymap* keymap, void* connection, int32_t device);
    uint32_t ActiveLayout() const;

    xkb_context* FContext;     // owned
    xkb_keymap* FKeymap;       // owned
    void* FConnection;         // the X connection; not owned; none for a named layout
    int32_t FDevice;
};
