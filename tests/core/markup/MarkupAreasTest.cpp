/*
 * Takes areas such as "{Fb+\bold\F}" out of marked-up text in two ways: removing keeps the text
 * inside and drops the brackets, deleting drops both. The helpers run the string form and the
 * NUL-terminated buffer form on copies of one text and compare them, so each table row tests both.
 * Further tests cover begin markers cut short and a null buffer.
 */
#include "core/markup/MarkupAreas.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Both forms must agree; the buffer form gets exactly the room of its text.
QByteArray Remove(const QByteArray& text, const QByteArray& kinds, int32_t last)
{
    QByteArray s = text;
    RemoveAreaMarkers(s, kinds, last);
    // The extra byte is the NUL that QByteArray keeps behind its data; the buffer form gets no
    // size and needs it to find the end.
    std::vector<char> buffer(text.constData(), text.constData() + text.size() + 1);
    RemoveAreaMarkersW(buffer.data(), kinds, last);
    EXPECT_EQ(QByteArray(buffer.data()), s) << "buffer form";
    return s;
}

QByteArray Delete(const QByteArray& text, const QByteArray& kinds, int32_t last)
{
    QByteArray s = text;
    DeleteAreas(s, kinds, last);
    std::vector<char> buffer(text.constData(), text.constData() + text.size() + 1);
    DeleteAreasW(buffer.data(), kinds, last);
    EXPECT_EQ(QByteArray(buffer.data()), s) << "buffer form";
    return s;
}

}  // namespace

TEST(MarkupAreas, RemoveAndDelete)
{
    // The value last is how many letters of kinds take part: 1 of "IO" is just I. In
    // "a{F1\b{F2\c\F}d\F}e" deleting ends at the first "\F}"; the second, now without an area,
    // goes as a marker, which leaves "ade".
    struct { const char* name; QByteArray text, kinds; int32_t last; QByteArray removed, deleted; } cases[] = {
        {"font span", "x{Fb+\\bold\\F}y", "F", 1, "xboldy", "xy"},
        {"other kinds untouched", "x{Ib+\\m\\I}{Fi+\\it\\F}y", "F", 1, "x{Ib+\\m\\I}ity", "x{Ib+\\m\\I}y"},
        {"two kinds", "a{I\\m\\I}b{O\\n\\O}c", "IO", 2, "ambnc", "abc"},
        {"last limits the kinds", "a{I\\m\\I}b{O\\n\\O}c", "IO", 1, "amb{O\\n\\O}c", "ab{O\\n\\O}c"},
        {"last beyond the kinds", "a{I\\m\\I}b", "I", 5, "amb", "ab"},
        {"no kinds", "a{I\\m\\I}b", "I", 0, "a{I\\m\\I}b", "a{I\\m\\I}b"},
        {"same kind nested: first end closes", "a{F1\\b{F2\\c\\F}d\\F}e", "F", 1, "abcde", "ade"},
        {"area without end", "a{F1\\b", "F", 1, "ab", "a"},
        {"end without area", "a\\F}b", "F", 1, "ab", "ab"},
        {"empty area", "a{F1\\\\F}b", "F", 1, "ab", "ab"},
        {"escaped braces are text", "a^[F1^/b^/F^]c", "F", 1, "a^[F1^/b^/F^]c", "a^[F1^/b^/F^]c"},
        {"empty text", "", "F", 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Remove(c.text, c.kinds, c.last), c.removed);
        EXPECT_EQ(Delete(c.text, c.kinds, c.last), c.deleted);
    }
}

// Markup cut short: a begin marker with no "\" after it stays, and the scan
// ends.
TEST(MarkupAreas, BeginMarkerWithoutBackslash)
{
    EXPECT_EQ(Remove("a{Fb", "F", 1), "a{Fb");
    EXPECT_EQ(Remove("a{F", "F", 1), "a{F");
    EXPECT_EQ(Remove("{F\\x{F", "F", 1), "x{F");
    EXPECT_EQ(Remove("{", "F", 1), "{");
    // An area without end runs to the end of the text, so deleting takes the cut begin marker that
    // removing keeps.
    EXPECT_EQ(Delete("a{F", "F", 1), "a");
}

TEST(MarkupAreas, NullBufferIsIgnored)
{
    RemoveAreaMarkersW(nullptr, "F", 1);
    DeleteAreasW(nullptr, "F", 1);
}
