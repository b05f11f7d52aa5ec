/*
 * Checks routines that split, search, count, replace and compare strings, mostly by tables of
 * inputs and wanted results. The splitting rows go through both the QString and the QByteArray
 * forms. Text positions count from 1, and a search result of 0 means not found, whereas the field
 * numbers of GetField start at 0.
 */
#include "core/text/StringRoutines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(StringRoutines, SplitOff)
{
    // With remove set, the text loses the part and the separator behind it: "a<>b<>c" leaves
    // "b<>c". Without it the text stays as it was. A missing or empty separator makes the whole
    // text the part.
    struct {
        const char* name;
        QString s, sep;
        bool remove;
        QString part, rest;
    } cases[] = {
        {"first field removed", "a,b,c", ",", true, "a", "b,c"},
        {"first field kept", "a,b,c", ",", false, "a", "a,b,c"},
        {"no separator removed", "abc", ",", true, "abc", ""},
        {"no separator kept", "abc", ",", false, "abc", "abc"},
        {"separator first", ",b", ",", true, "", "b"},
        {"separator last", "a,", ",", true, "a", ""},
        {"long separator", "a<>b<>c", "<>", true, "a", "b<>c"},
        {"empty separator", "abc", "", true, "abc", ""},
        {"empty text", "", ",", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString s = c.s;
        EXPECT_EQ(SplitOff(s, c.sep, c.remove), c.part);
        EXPECT_EQ(s, c.rest);
        QByteArray bytes = c.s.toUtf8();
        EXPECT_EQ(SplitOffA(bytes, c.sep.toUtf8(), c.remove), c.part.toUtf8());
        EXPECT_EQ(bytes, c.rest.toUtf8());
        EXPECT_EQ(CopyUpTo(c.s, c.sep), c.part);
        EXPECT_EQ(CopyUpToA(c.s.toUtf8(), c.sep.toUtf8()), c.part.toUtf8());
    }
}

TEST(StringRoutines, GetField)
{
    // A number outside the fields falls back to the first field, not to an empty text: 5 and -1
    // both give "a". A caller cannot tell from the result that the field was missing.
    struct {
        const char* name;
        QString s;
        int32_t n;
        QString want;
    } cases[] = {
        {"zeroth", "a|b|c", 0, "a"},
        {"first", "a|b|c", 1, "b"},
        {"last", "a|b|c", 2, "c"},
        {"beyond the separators", "a|b|c", 5, "a"},
        {"negative", "a|b|c", -1, "a"},
        {"empty field", "a||c", 1, ""},
        {"no separator", "abc", 1, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetField(c.s, "|", c.n), c.want);
    }
}

TEST(StringRoutines, ListsOfPieces)
{
    QStringList list{"x"};
    // Pieces are added behind what the list holds, and the empty ones are left out.
    SplitToList(",a,,b,", ",", list);
    EXPECT_EQ(list, (QStringList{"x", "a", "b"}));
    QStringList whole;
    SplitToList("a,b", "", whole);
    EXPECT_EQ(whole, QStringList{"a,b"});

    EXPECT_TRUE(ContainsAll({"ab", "d"}, "abcd"));
    EXPECT_FALSE(ContainsAll({"ab", "x"}, "abcd"));
    EXPECT_TRUE(ContainsAll({}, "abcd"));
    EXPECT_FALSE(ContainsAll({"A"}, "abcd")) << "case-sensitive";
}

TEST(StringRoutines, SearchingAndCounting)
{
    // CountStr goes on behind a match, so "aa" occurs twice in "aaaa". PosOfNth also counts
    // matches that overlap and finds them at 1, 2 and 3, so asking for a fourth gives 0.
    struct {
        const char* name;
        int32_t got, want;
    } cases[] = {
        {"RPosStr last of two", RPosStr("ab", "abxab"), 4},
        {"RPosStr absent", RPosStr("ba", "abxab"), 0},
        {"RPosStr longer than text", RPosStr("abxabx", "abxab"), 0},
        {"RPosStr empty", RPosStr("", "abc"), 0},
        {"RPosA last of two", RPosA("ab", "abxab"), 4},
        {"CountStr without overlap", CountStr("aaaa", "aa"), 2},
        {"CountStr odd length", CountStr("aaaaa", "aa"), 2},
        {"CountStr empty pattern", CountStr("aaaa", ""), 0},
        {"CountStr absent", CountStr("abc", "x"), 0},
        {"PosOfNth counts overlaps", PosOfNth("aaaa", "aa", 2), 2},
        {"PosOfNth third overlap", PosOfNth("aaaa", "aa", 3), 3},
        {"PosOfNth too few", PosOfNth("aaaa", "aa", 4), 0},
        {"PosOfNth count zero", PosOfNth("aaaa", "aa", 0), 0},
        {"PosOfNth first", PosOfNth("xaa", "aa", 1), 2},
        {"PosOfNth empty pattern", PosOfNth("abc", "", 1), 0},
        {"CountCharsA", CountCharsA("a,b;c,d", ",;"), 3},
        {"CountCharsA none", CountCharsA("abc", ""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(StringRoutines, ChangingText)
{
    // The second pair works on the result of the first: "a-b+c" becomes "a+b+c", and then both
    // plus signs turn into "=".
    EXPECT_EQ(StringReplaceMulti("a-b+c", {"-", "+", ""}, {"+", "=", "!"}), "a=b=c")
        << "pairs in order, an empty pattern does nothing";
    EXPECT_EQ(StringReplaceMulti("aaa", {"aa"}, {"a"}), "aa") << "one left-to-right pass";
    EXPECT_EQ(StringReplaceMulti("abc", {"a", "b"}, {"x"}), "xbc") << "surplus pattern ignored";
    EXPECT_EQ(AnsiStringReplaceMulti("a-b", {"-"}, {"--"}), QByteArray("a--b"));
    // The "ab" formed by the replacement is left here, whereas StrReplaceAllA goes on until "b"
    // remains.
    EXPECT_EQ(AnsiStringReplaceAll("aaab", "ab", "b"), QByteArray("aab"));
    EXPECT_EQ(AnsiStringReplaceAll("aB", "b", "x"), QByteArray("aB"));
    EXPECT_EQ(AnsiStringReplaceAll("abc", "", "x"), QByteArray("abc"));

    // The search begins behind the byte at start. In "CxC" from 1 the first C is passed over and
    // everything through the second goes; "Cx" has no further C and stays whole. A start of 0 or
    // beyond the end changes nothing.
    struct {
        const char* name;
        QByteArray s;
        int32_t start;
        QByteArray sub, want;
    } deletions[] = {
        {"through the pattern", "xABCy", 1, "C", "y"},
        {"from the middle", "xABCy", 2, "C", "xy"},
        {"pattern at start not seen", "CxC", 1, "C", ""},
        {"only the start byte matches", "Cx", 1, "C", "Cx"},
        {"absent", "xABCy", 1, "Z", "xABCy"},
        {"start beyond the end", "abc", 9, "c", "abc"},
        {"start zero", "abc", 0, "c", "abc"},
    };
    for (const auto& c : deletions) {
        SCOPED_TRACE(c.name);
        QByteArray s = c.s;
        DeleteThroughA(s, c.start, c.sub);
        EXPECT_EQ(s, c.want);
    }

    QString s = "abcdef";
    DeleteLast(s, 2);
    EXPECT_EQ(s, "abcd");
    DeleteLast(s, -1);
    EXPECT_EQ(s, "abcd");
    DeleteLast(s, 10);
    EXPECT_EQ(s, "");
    EXPECT_EQ(LeftStr("abc", 2), "ab");
    EXPECT_EQ(LeftStr("abc", 5), "abc");
    EXPECT_EQ(LeftStr("abc", -1), "");
    EXPECT_EQ(RightStr("abc", 2), "bc");
    EXPECT_EQ(RightStr("abc", -1), "");
}

TEST(StringRoutines, SimilarDistance)
{
    // The result is the number of edits, or -1 when the texts are too short or too far apart. In
    // three letters one edit passes and two do not; in six letters three pass and six do not. Even
    // equal texts can be too short: "a" against "a" gives -1.
    struct {
        const char* name;
        QString a, b;
        int32_t want;
    } cases[] = {
        {"one substitution", "ab", "ac", 1},
        {"all different", "abc", "xyz", -1},
        {"too short though equal", "a", "a", -1},
        {"empty", "", "abc", -1},
        {"equal", "abcd", "abcd", 0},
        {"short with two edits", "abc", "axy", -1},
        {"short with one edit", "abc", "abd", 1},
        {"four letters, one edit", "abcd", "abxd", 1},
        {"longer, within a third", "editions", "edition", 1},
        {"longer, two edits within a third", "abcdef", "abxdey", 2},
        {"longer, half changed", "abcdef", "xyzdef", 3},
        {"longer, beyond a third", "abcdef", "uvwxyz", -1},
        {"lengths differ, within a third", "abcdefgh", "abcd", 4},
        {"lengths differ, short one", "abcdefgh", "ab", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimilarDistance(c.a, c.b), c.want);
        // The swap matters above all in the rows whose lengths differ, where a limit taken from
        // one argument alone would show.
        EXPECT_EQ(SimilarDistance(c.b, c.a), c.want) << "symmetric";
    }
}
