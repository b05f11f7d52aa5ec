/*
 * Checks routines that search, change and copy NUL-terminated character buffers, mostly by tables
 * of input, capacity and wanted text. A capacity counts the terminator, and several cases sit
 * right at the limit where one more character would not fit. The replacement table runs each row
 * through the narrow and wide buffer routines, then through the QByteArray and QString forms,
 * which must agree as long as no capacity interferes.
 */
#include "core/text/CharBuffers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A heap buffer of exactly capacity bytes holding text, so that AddressSanitizer
// sees every write beyond it.
std::vector<char> Buffer(const char* text, size_t capacity)
{
    std::vector<char> buffer(capacity, '#');
    // The + 1 brings the terminator along, so capacity must be at least the text length plus one.
    // The filler behind it is '#', not NUL, so a lost terminator is not hidden by a zero that
    // happens to follow.
    std::memcpy(buffer.data(), text, std::strlen(text) + 1);
    return buffer;
}

}  // namespace

TEST(CharBuffers, StrReplaceAll)
{
    // Matches made by a replacement are replaced too: "aaab" goes to "aab", "ab" and "b". A
    // replacement that holds the pattern itself is the exception, since "a-b" would otherwise keep
    // growing. Growth needs room for the terminator: "a==b-c" fills all 7 bytes, so its second
    // dash stays.
    struct {
        const char* name;
        const char* text;
        const char* oldText;
        const char* newText;
        int32_t capacity;
        const char* want;
    } cases[] = {
        {"each replacement makes the next", "aaab", "ab", "b", 5, "b"},
        {"shrinking", "a--b--c", "--", "-", 8, "a-b-c"},
        {"pairs collapse to one", "a----b", "--", "-", 7, "a-b"},
        {"growing within capacity", "a-b", "-", "==", 5, "a==b"},
        {"growth that does not fit stops", "a-b-c", "-", "==", 7, "a==b-c"},
        {"equal patterns", "abab", "ab", "ab", 5, "abab"},
        {"empty pattern", "abc", "", "x", 4, "abc"},
        {"absent", "abc", "x", "", 4, "abc"},
        {"deleting", "a^b^c", "^", "", 6, "abc"},
        {"replacement contains the pattern", "a-b", "-", "--", 10, "a--b"},
        {"same length", "abab", "ab", "ba", 5, "bbaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer = Buffer(c.text, size_t(c.capacity));
        EXPECT_EQ(StrReplaceAllA(buffer.data(), c.capacity, c.oldText, c.newText), buffer.data());
        EXPECT_STREQ(buffer.data(), c.want);

        std::u16string wide(c.text, c.text + std::strlen(c.text));
        // Resizing pads with zeros, which gives the wide text its terminator within the capacity.
        wide.resize(size_t(c.capacity));
        const std::u16string oldWide(c.oldText, c.oldText + std::strlen(c.oldText));
        const std::u16string newWide(c.newText, c.newText + std::strlen(c.newText));
        StrReplaceAllW(wide.data(), c.capacity, oldWide.c_str(), newWide.c_str());
        EXPECT_EQ(QString::fromUtf16(wide.c_str()), QString(c.want));

        // The Qt strings can grow, so they have no capacity at which this row would stop.
        if (std::strcmp(c.name, "growth that does not fit stops") == 0)
            continue;
        QByteArray bytes(c.text);
        StrReplaceAllA(bytes, c.oldText, c.newText);
        EXPECT_EQ(bytes, QByteArray(c.want));
        QString s(c.text);
        StrReplaceAllW(s, c.oldText, c.newText);
        EXPECT_EQ(s, QString(c.want));
    }
}

TEST(CharBuffers, StrReplaceAllWithoutTerminatorDoesNothing)
{
    std::vector<char> buffer{'a', 'b'};
    StrReplaceAllA(buffer.data(), 2, "a", "");
    EXPECT_EQ(buffer, (std::vector<char>{'a', 'b'}));
}

TEST(CharBuffers, Searching)
{
    // A bar decides the cut even when a backslash comes before it; only without a bar does the
    // backslash cut.
    EXPECT_EQ(CopyToBarOrBackslashA("ab\\c|d"), QByteArray("ab\\c"));
    EXPECT_EQ(CopyToBarOrBackslashA("ab\\c"), QByteArray("ab"));
    EXPECT_EQ(CopyToBarOrBackslashA("abc"), QByteArray("abc"));

    const char text[] = "abxab";
    EXPECT_EQ(StrScanA(text, 'x'), text + 2);
    EXPECT_EQ(StrScanA(text, 'z'), nullptr);
    EXPECT_EQ(StrRPosA(text, "ab"), text + 3);
    EXPECT_EQ(StrRPosA(text, "ba"), nullptr);
    EXPECT_EQ(StrRPosA(text, ""), nullptr);
    // The limit bounds where a match starts, not where it ends: with text + 4 the match at 3
    // counts although it reaches past the limit.
    EXPECT_EQ(StrRPosBeforeA(text, "ab", text + 3), text);
    EXPECT_EQ(StrRPosBeforeA(text, "ab", text + 4), text + 3);
    EXPECT_EQ(StrRPosBeforeA(text, "ab", text), nullptr);
}

TEST(CharBuffers, AppendingAndCopying)
{
    std::vector<char> buffer = Buffer("ab", 4);
    StrAppendCharA(buffer.data(), 4, 'c');
    EXPECT_STREQ(buffer.data(), "abc");
    StrAppendCharA(buffer.data(), 4, 'd');
    EXPECT_STREQ(buffer.data(), "abc") << "full";

    std::vector<char> limited = Buffer("ab", 4);
    // Here 3 is the longest text allowed, not the buffer size, so the buffer needs a fourth byte.
    StrAppendCharMaxA(limited.data(), 'c', 3);
    StrAppendCharMaxA(limited.data(), 'd', 3);
    EXPECT_STREQ(limited.data(), "abc");

    struct {
        const char* name;
        const char* text;
        const char* front;
        int32_t capacity;
        const char* want;
    } inserts[] = {
        {"room enough", "cd", "ab", 5, "abcd"},
        {"tail cut", "cdef", "ab", 5, "abcd"},
        {"front cut", "cd", "abcdef", 4, "abc"},
        {"empty front", "cd", "", 3, "cd"},
    };
    for (const auto& c : inserts) {
        SCOPED_TRACE(c.name);
        std::vector<char> b = Buffer(c.text, std::max(size_t(c.capacity), std::strlen(c.text) + 1));
        StrInsertFrontA(b.data(), c.capacity, c.front);
        EXPECT_STREQ(b.data(), c.want);
    }

    char dest[4];
    EXPECT_STREQ(StrLCopyA(dest, "abcdef", 3), "abc");
    EXPECT_STREQ(StrLCopyA(dest, "a", 3), "a");
    EXPECT_STREQ(StrLCopyA(dest, "abc", 0), "");

    EXPECT_EQ(AnsiStrFromBuf("abc", 2), QByteArray("ab"));
    EXPECT_EQ(AnsiStrFromBuf("abc", 0), QByteArray());
    EXPECT_EQ(AnsiStrFromBuf(nullptr, 3), QByteArray());
}

TEST(CharBuffers, MultiSzToStrings)
{
    // The empty string after "two" ends the list, so the rest is not taken though the size covers
    // it.
    const char16_t list[] = u"one\0two\0\0ignored";
    QStringList strings{"first"};
    MultiSzToStrings(list, int32_t(std::size(list)), strings);
    EXPECT_EQ(strings, (QStringList{"first", "one", "two"}));

    // Without the closing empty string the size ends the list.
    const char16_t cut[] = {u'a', 0, u'b', u'c'};
    QStringList fromCut;
    MultiSzToStrings(cut, 4, fromCut);
    EXPECT_EQ(fromCut, (QStringList{"a", "bc"}));
}
