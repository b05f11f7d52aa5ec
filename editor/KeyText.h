#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The text a key gives, read from the XKB keyboard layout. Keys are named
// by their XKB key code, the code X11 key events carry
// (QKeyEvent::nativeScanCode); a key that gives no character (a modifier, a
// dead key, a code the layout lacks) gives empty text.

// The one or two characters the key gives in the keyboard's current state:
// the layout group the user chose and the modifiers held now. Empty as well
// when the program does not run on an X11 display with the keyboard
// extension.
QString VirtualKeyToText(uint32_t keyCode);

// The same on a layout named as XKB names it ("us", "de"), with the
// modifiers given by their XKB names ("Shift", "Lock", "Mod5") held.
QString KeyTextOnLayout(const char* layout, uint32_t keyCode, const QStringList& modifiers = {});
