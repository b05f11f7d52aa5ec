/*
 * Turns pasted blocks, wide or ANSI, into UTF-8 text with cleaned controls and CR LF line ends,
 * and builds wide blocks from UTF-8. The text ends at the first NUL or at the end of the block.
 * Without a block the readers return false and leave their outputs alone.
 */
#include "core/markup/PastedText.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray WideBlock(const QString& text)
{
    // The "+ 1" takes in the terminating NUL unit that utf16() provides; each unit is two bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

}  // namespace

TEST(PastedText, CleanPastedText)
{
    // An LF gets a CR unless the pasted byte before it is one. In "\r\x01\n" that byte is 0x01, so
    // a CR is added although 0x01 itself is dropped. The row of dropped controls needs its
    // explicit size because it starts with a zero byte.
    struct { const char* name; QByteArray text, want; } cases[] = {
        {"lone LF", "a\nb", "a\r\nb"},
        {"CR LF kept", "a\r\nb", "a\r\nb"},
        {"LF first", "\nb", "\r\nb"},
        {"LF LF", "\n\n", "\r\n\r\n"},
        {"form feed dropped", "a\fb", "ab"},
        {"kept controls", "\t\r\x1D\x1E\x1F", "\t\r\x1D\x1E\x1F"},
        {"dropped controls", QByteArray("\x00\x01\x08\x0B\x0C\x0E\x1C", 7), ""},
        {"judged by the byte as pasted", "\r\x01\n", "\r\r\n"},
        {"high bytes kept", "\xC3\xA9\x7F", "\xC3\xA9\x7F"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray s = c.text;
        CleanPastedText(s);
        EXPECT_EQ(s, c.want);
    }
}

TEST(PastedText, Utf8ToWideBlock)
{
    // The old content must be replaced, not appended to.
    QByteArray mem("stale");
    Utf8ToGlobalWide("a\xCE\xB1\xF0\x9D\x92\x9C", mem);
    EXPECT_EQ(mem, WideBlock(u"a\u03B1\U0001D49C"_qs));
    EXPECT_EQ(Utf8PCharToString("a\xCE\xB1 \xFF"), u"a\u03B1 \uFFFD"_qs);
    EXPECT_EQ(Utf8PCharToString(""), QString());
    EXPECT_EQ(Utf8PCharToString(nullptr), QString());
}

TEST(PastedText, TextFromWideBlock)
{
    QByteArray mem = WideBlock(u"x\u03B1\ny"_qs) + QByteArray("\x41\x00", 2);  // text after the NUL is not read
    QByteArray s;
    ASSERT_TRUE(TextFromGlobalWide(mem, s));
    EXPECT_EQ(s, "x\xCE\xB1\r\ny");

    std::unique_ptr<char[]> buffer;
    int32_t len = 0;
    ASSERT_TRUE(TextFromGlobalWideBuf(mem, buffer, len));
    // This length counts the NUL: six bytes of text give 7.
    EXPECT_EQ(len, s.size() + 1);
    EXPECT_EQ(QByteArray(buffer.get()), s);

    // A block without terminator, with an odd byte at its end.
    ASSERT_TRUE(TextFromGlobalWide(QByteArray("a\0b\0c", 5), s));
    // Five bytes make two units; the odd one left over is ignored.
    EXPECT_EQ(s, "ab");
}

TEST(PastedText, TextFromAnsiBlock)
{
    TTestContext test;
    QByteArray s;
    // Byte 0x80 becomes the euro sign, as in Windows code page 1252, and the result is cleaned
    // like other pasted text: the LF gains a CR and the form feed goes.
    ASSERT_TRUE(TextFromGlobalAnsi(QByteArray("caf\xE9 \x80\n\x0C", 8), s));
    EXPECT_EQ(s, u"caf\u00E9 \u20AC\r\n"_qs.toUtf8());
    ASSERT_TRUE(TextFromGlobalAnsi(QByteArray("ab\0cd", 5), s));
    EXPECT_EQ(s, "ab");
}

TEST(PastedText, NoBlockFailsAndLeavesOutput)
{
    TTestContext test;
    // Preset values show whether a failing call touched its outputs.
    QByteArray s = "kept";
    EXPECT_FALSE(TextFromGlobalAnsi(QByteArray(), s));
    EXPECT_FALSE(TextFromGlobalWide(QByteArray(), s));
    EXPECT_EQ(s, "kept");
    std::unique_ptr<char[]> buffer;
    int32_t len = 9;
    EXPECT_FALSE(TextFromGlobalWideBuf(QByteArray(), buffer, len));
    EXPECT_EQ(len, 9);
    EXPECT_EQ(buffer, nullptr);
}
