/*
 * Checks the texts that describe a character: the keys that type it, its number and its block.
 * KeyLabel is fed hand-made keys and shortcuts, so its choices are tested without a keyboard
 * layout. The second test looks characters up in the XKB layouts "us" and "de", which must be
 * installed, and turns the keys found into text with the same KeyLabel.
 */
#include "editor/charmap/CharmapLabels.h"
#include "editor/charmap/TXkbCharKeys.h"

#include <gtest/gtest.h>

TEST(CharmapLabels, KeyNumberAndBlock)
{
    // The first flag gives "Shift+"; the second and third together give "Ctrl+Alt+".
    const TCharKey shiftA{true, false, false, "A"};
    const TCharKey altGrQ{false, true, true, "Q"};
    const TCharKey ampersand{false, false, false, "&"};
    // U+00FF is the limit for keys: U+0151 with a key still gets only its number, but a program
    // shortcut is shown there too. Ampersands are doubled because Qt takes a single one in a label
    // as the mark of a mnemonic.
    struct {
        const char* name;
        char32_t c;
        std::optional<TCharKey> key;
        QString shortcut;
        QString label;
    } cases[] = {
        {"layout key with Shift", 'A', shiftA, "", "Shift+A"},
        {"AltGr shown as Ctrl+Alt", '@', altGrQ, "", "Ctrl+Alt+Q"},
        {"no key, no shortcut: the desktop's Unicode input", 0xE9, std::nullopt, "",
         QString::fromUtf8("\"é\": Ctrl+Shift+U E9")},
        {"program shortcut", 0xE9, std::nullopt, "e'", "e'"},
        {"beyond U+00FF the key is not used", 0x0151, shiftA, "", "U+0151"},
        {"beyond U+00FF the shortcut is", 0x0151, std::nullopt, "o\"", "o\""},
        {"ampersand doubled", '&', ampersand, "", "&&"},
        {"ampersand in the Unicode input form", '&', std::nullopt, "", "\"&&\": Ctrl+Shift+U 26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyLabel(c.c, c.key, c.shortcut), c.label);
    }
    // The hexadecimal form is padded to four digits, 0xE9 becoming 00E9, and grows to five for
    // 0x1F600.
    EXPECT_EQ(NumberLabel(0xE9), "233 = U+00E9");
    EXPECT_EQ(NumberLabel(0x1F600), "128512 = U+1F600");
    EXPECT_EQ(BlockLabel(0xE9), "Latin");
    EXPECT_EQ(BlockLabel(0x2014), "General Punctuation");
    // U+0010 lies below the first row of the block table, which starts at U+0020, so there is no
    // name.
    EXPECT_EQ(BlockLabel(0x10), "");
}

// The system's XKB data judge which key types what.
TEST(TXkbCharKeys, KeysOfNamedLayouts)
{
    auto us = TXkbCharKeys::ForLayout("us");
    auto de = TXkbCharKeys::ForLayout("de");
    // The case table below dereferences both layouts, so the test must stop here if either is
    // missing.
    ASSERT_TRUE(us && de);
    // The fixed 0x41 keeps KeyLabel in the range where keys are used; with a key present the label
    // comes from the key alone. A missing key becomes "none" instead of the Unicode input text.
    auto text = [](const std::optional<TCharKey>& key) {
        return key ? KeyLabel(0x41, key, {}) : QString("none");
    };
    struct {
        const char* name;
        TXkbCharKeys& layout;
        char32_t c;
        QString key;
    } cases[] = {
        {"capital letter needs Shift", *us, 'A', "Shift+A"},
        {"small letter on its own", *us, 'a', "A"},
        {"digit from the main row", *us, '1', "1"},
        {"German y and z swapped", *de, 'z', "Z"},
        {"AltGr as Ctrl+Alt", *de, '@', "Ctrl+Alt+Q"},
        {"umlaut key", *de, 0xE4, QString::fromUtf8("Ä")},
        {"no key", *us, 0xE9, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(c.layout.KeyFor(c.c)), c.key);
    }
}
