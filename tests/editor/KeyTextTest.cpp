/*
 * Checks the text a key code gives on a named XKB layout with a set of modifiers, and that asking
 * the X11 keyboard without a display gives an empty string.
 */
#include "editor/KeyText.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

// XKB key codes of a PC keyboard (evdev + 8).
namespace {
// The names follow the US legends and stand for positions: the key called KeyZ types y on the
// German layout, and KeyMinus types ß.
constexpr uint32_t KeyEscape = 9, KeyMinus = 20, KeyE = 26, KeyA = 38, KeyZ = 52, KeyShiftLeft = 50;
constexpr uint32_t KeyEquals = 21;
}  // namespace

TEST(KeyText, KeyTextOnLayoutFollowsLayoutAndModifiers)
{
    // The plain letter a serves as a probe: without installed layout data it comes back empty, and
    // the test is skipped instead of failing.
    if (KeyTextOnLayout("us", KeyA).isEmpty())
        GTEST_SKIP() << "no XKB layout data";
    struct {
        const char* name;
        const char* layout;
        uint32_t key;
        QStringList modifiers;
        QString want;
    } cases[] = {
        {"plain letter", "us", KeyA, {}, "a"},
        {"shifted letter", "us", KeyA, {"Shift"}, "A"},
        {"caps lock", "us", KeyA, {"Lock"}, "A"},
        {"German layout swaps y and z", "de", KeyZ, {}, "y"},
        {"German sharp s", "de", KeyMinus, {}, QString::fromUtf8("\xC3\x9F")},
        {"third level", "de", KeyE, {"Mod5"}, QString::fromUtf8("\xE2\x82\xAC")},
        {"dead key gives nothing", "de", KeyEquals, {}, ""},
        {"control character", "us", KeyEscape, {}, "\x1B"},
        {"modifier key", "us", KeyShiftLeft, {}, ""},
        {"code outside X11's range", "us", 0, {}, ""},
        {"code the layout lacks", "us", 255, {}, ""},
        {"unknown modifier name is ignored", "us", KeyA, {"NoSuchModifier"}, "a"},
    };
    // X11 key codes run from 8 to 255, so 0 is out of range while 255 is valid but unassigned.
    // Dead keys, modifier keys and both of these codes give an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyTextOnLayout(c.layout, c.key, c.modifiers), c.want);
    }
}

TEST(KeyText, VirtualKeyToTextWithoutDisplayIsEmpty)
{
    // Offscreen there is no X11 keyboard to ask.
    EXPECT_EQ(VirtualKeyToText(KeyA), QString());
}
