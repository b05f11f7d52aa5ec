/*
 * Checks when a range of text counts as empty: white space, line ends and markup commands do not
 * fill it, a printable character does. The answer comes back as return value and through the bool
 * passed to the constructor.
 */
#include "print/TFDCheckEmpty.h"

#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

TEST(TFDCheckEmpty, OnlyPrintableThingsMakeARangeNonEmpty)
{
    // Text inside a {Q\...\Q} command prints nothing, but a letter inside a font span does. An
    // escaped sign counts as the character it stands for.
    struct {
        const char* name;
        QByteArray text;
        bool empty;
    } cases[] = {
        {"spaces, tabs and paragraph ends", " \t \r\n  \r\n", true},
        {"a line break", "\r ", true},
        {"markup commands only", "{Fb+\\ \\F}{Q\\xy:1\\Q}", true},
        {"text inside a command", "{Q\\abc\\Q}", true},
        {"a single escaped slash", "^/", false},
        {"an escaped bracket", " ^[ ", false},
        {"a no-break space", "\xC2\xA0", true},
        {"a figure space", "\xE2\x80\x87", true},
        {"an ideographic space", "\xE3\x80\x80", true},
        {"a letter among spaces", "  a  ", false},
        {"a letter in a font span", "{Fb+\\x\\F}", false},
        {"a Greek letter", "\xCE\xB1", false},
    };
    TTestContext t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDCFile> part = TDCFile::CreateVirtual(nullptr, c.text.constData());
        bool res = false;
        TFDCheckEmpty check(*part, res);
        // Byte 0 is framing, so the content starts at 1; an end of -1 runs to the end of the text.
        EXPECT_EQ(check.IsEmpty(1, -1), c.empty);
        EXPECT_EQ(res, c.empty);
    }
}

TEST(TFDCheckEmpty, LooksOnlyAtTheRange)
{
    TTestContext t;
    std::unique_ptr<TDCFile> part = TDCFile::CreateVirtual(nullptr, "ab    cd");
    bool res = false;
    TFDCheckEmpty check(*part, res);
    // The end is exclusive: the spaces are bytes 3 to 6 and c is byte 7, so 7 is still empty and 8
    // is not.
    EXPECT_TRUE(check.IsEmpty(3, 7));
    EXPECT_FALSE(check.IsEmpty(3, 8));
    EXPECT_FALSE(check.IsEmpty(1, 3));
}
