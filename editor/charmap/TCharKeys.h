#pragma once

#include <QString>
#include <memory>
#include <optional>

// A key of the desktop's keyboard layout and the modifiers it needs.
struct TCharKey {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    QString KeyChar;  // what the key shows: its character without modifiers, upper case
};

// Which key of the current keyboard layout types a character. The default
// knows no keys (no layout can be asked, as offscreen); the windowed
// program installs one that reads the layout of the X server.
class TCharKeys {
public:
    virtual ~TCharKeys() = default;
    virtual std::optional<TCharKey> KeyFor(char32_t c) { return std::nullopt; }

    static TCharKeys& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TCharKeys> keys);
};
