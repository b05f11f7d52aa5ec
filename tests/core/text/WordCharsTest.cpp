/*
 * Checks which characters and caret codes count as part of a word, and how text is filtered and
 * split by that rule. A default rule decides first by a set of refused characters below U+0100 and
 * by general category above it; an exclude list and an include list can override it. The default
 * rule is compared with Python's database, and the combination with the lists is compared with a
 * plain search-based version of the same rule kept in this test. In the lists a caret before a
 * character names the code, not the character.
 */
#include "core/text/WordChars.h"
#include "core/tables/DefinitionTables.h"
#include "core/text/Utf8.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <gtest/gtest.h>
#include <string_view>

TEST(WordChars, ReferenceableCharacters)
{
    // Superscript two and the fraction U+2153 share a category but differ in result, because below
    // U+0100 a character is a word character unless it is in the refused set, while above it the
    // category decides. Byte 28 passes here, yet the form with lists refuses whatever is below 32.
    struct {
        const char* name;
        uint32_t cp;
        bool word;
    } cases[] = {
        {"comma", ',', false},
        {"hyphen", '-', true},
        {"space (callers split words)", ' ', true},
        {"byte 27", 27, false},
        {"byte 28", 28, true},
        {"double quote", '"', false},
        {"guillemet", 0xAB, false},
        {"inverted question mark", 0xBF, false},
        {"U+0090", 0x90, false},
        {"no-break space", 0xA0, true},
        {"e acute", 0xE9, true},
        {"em dash", 0x2014, false},
        {"combining acute", 0x0301, true},
        {"Greek alpha", 0x03B1, true},
        {"ideographic space", 0x3000, false},
        {"superscript two (other number)", 0x00B2, true},
        {"vulgar fraction U+2153 (No)", 0x2153, false},
        {"euro sign", 0x20AC, true},
        {"private use", 0xE000, true},
        {"Gothic letter ahsa", 0x10330, true},
        {"zero-width non-joiner (Cf)", 0x200C, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsReferenceableChar(c.cp), c.word);
    }
}

TEST(WordChars, ListsOverrideTheDefaultRule)
{
    // An occurrence right after a caret does not count, but one plain occurrence is enough: "^|"
    // leaves the bar alone, while "|^|" excludes it through its first position. Exclusion is
    // judged before inclusion, and control characters before both. A supplementary character is
    // found in a list as its two surrogates together.
    struct {
        const char* name;
        uint32_t cp;
        QString exclude, include;
        bool word;
    } cases[] = {
        {"bar excluded", '|', u"|"_qs, {}, false},
        {"bar after a caret is a code, not the bar", '|', u"^|"_qs, {}, true},
        {"bar at the list's start after all", '|', u"|^|"_qs, {}, false},
        {"comma included", ',', {}, u","_qs, true},
        {"exclude wins over include", 'a', u"a"_qs, u"a"_qs, false},
        {"control characters never", 9, {}, u"\t"_qs, false},
        {"ZWNJ by the default non-punctuation", 0x200C, {}, DefaultInterpunktMinus.toString(), true},
        {"astral character as a substring", 0x1D11E, Ucs4ToStr(0x1D11E), {}, false},
        {"astral punctuation included", 0x10100, {}, Ucs4ToStr(0x10100), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsReferenceableCharEx(c.cp, c.exclude, c.include), c.word);
    }
}

TEST(WordChars, ReferenceableCodes)
{
    // These letters are accepted as codes without any list; those of the next loop are refused
    // unless an include list names them.
    for (const char letter : {'"', '*', '+', '.', '/', '_'}) {
        SCOPED_TRACE(letter);
        EXPECT_TRUE(IsReferenceableCode(letter, {}, {}));
    }
    for (const char letter : {'-', '!', '#', '@', '[', ']'}) {
        SCOPED_TRACE(letter);
        EXPECT_FALSE(IsReferenceableCode(letter, {}, {}));
    }
    // Codes are listed with their caret. The default list therefore admits the soft hyphen code,
    // and "^*" removes a code that is otherwise accepted.
    EXPECT_TRUE(IsReferenceableCode('-', {}, DefaultInterpunktMinus.toString()));
    EXPECT_FALSE(IsReferenceableCode('*', u"^*"_qs, {}));
    EXPECT_TRUE(IsReferenceableCode('-', u"-"_qs, u"^-"_qs)) << "excluding the character leaves the code";
}

TEST(WordChars, KeepReferenceableChars)
{
    const QString minus = DefaultInterpunktMinus.toString();
    // Codes that stand for a space or a full stop with space come out as a plain space, so "a^.b,
    // c" becomes "a b c" once the comma is dropped. The flag for soft hyphens is stronger than an
    // include list that admits them. A caret without a letter and a sequence cut off by the end
    // are dropped, not copied.
    struct {
        const char* name;
        QByteArray in;
        QString include;
        int32_t flags;
        QByteArray want;
    } cases[] = {
        {"no-break space code and comma", "a^.b, c", {}, 0, "a b c"},
        {"special space, full stop code", "a^_b^*", {}, 0, "a b^*"},
        {"soft hyphen by the include list", "ab^-c", minus, 0, "ab^-c"},
        {"soft hyphen dropped by flag", "ab^-c", minus, krDropSoftHyphen, "abc"},
        {"soft hyphen without list", "ab^-c", {}, 0, "abc"},
        {"word separator", "a\x1D" "b", {}, 0, "ab"},
        {"word separator kept", "a\x1D" "b", {}, krKeepSeparator, "a\x1D" "b"},
        {"Greek and a dash", "\xCE\xB1\xE2\x80\x94\xCE\xB2", {}, 0, "\xCE\xB1\xCE\xB2"},
        {"caret at the end", "ab^", {}, 0, "ab"},
        {"sequence cut by the end", "ab\xCE", {}, 0, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is filtered in place, so the row's input is copied first.
        QByteArray buf = c.in;
        KeepReferenceableChars(buf, {}, c.include, c.flags);
        EXPECT_EQ(buf, c.want);
    }
}

TEST(WordChars, FirstWordAndBlanks)
{
    // Leading blanks belong to the first word, and byte 1D separates words just as a space does.
    // LF does not, although IsTrimChar accepts it; CR counts as a blank.
    EXPECT_EQ(FirstWordA(" \tab cd"), QByteArray(" \tab"));
    EXPECT_EQ(FirstWordA("\x1D" "ab\x1D" "cd"), QByteArray("\x1D" "ab"));
    EXPECT_EQ(FirstWordA("abc"), QByteArray("abc"));
    EXPECT_EQ(FirstWordA("a\nb c"), QByteArray("a\nb")) << "LF is no blank";
    EXPECT_TRUE(ContainsBlankA("a\rb"));
    EXPECT_FALSE(ContainsBlankA("a\nb"));
    EXPECT_TRUE(IsTrimChar('\n'));
    EXPECT_FALSE(IsTrimChar(0xA0));
}

// The rule above U+00FF is a rule on general categories; python's database
// judges it on every assigned character of the BMP's lower half.
TEST(WordChars, CategoryRuleAgreesWithPython)
{
    // The script needs no input and prints one line for each of 13056 code points. Unassigned ones
    // are marked "n" and skipped below, since a newer database may have given them a category.
    const auto lines = RunPython3(
        "import unicodedata\n"
        "word = {'Lu','Ll','Lt','Lm','Lo','Nd','Mn','Mc','Me','Sm','Sc','Sk','So','Co'}\n"
        "for cp in range(0x100, 0x3400):\n"
        "    cat = unicodedata.category(chr(cp))\n"
        "    print(cp, 'n' if cat == 'Cn' else int(cat in word))\n");
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    int32_t compared = 0;
    for (const QByteArray& line : *lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields[1] == "n")
            continue;
        const uint32_t cp = fields[0].toUInt();
        SCOPED_TRACE(UPlusStr(cp).toStdString());
        EXPECT_EQ(IsReferenceableChar(cp), fields[1] == "1");
        ++compared;
    }
    // Fails if skipping has left too little to make the comparison worth anything.
    EXPECT_GT(compared, 10000);
}

namespace {

// The rule as it was written before its table and its own list pass: the
// string searches of the lists and of the non-word characters.
bool SearchedReferenceableChar(uint32_t cp, const QString& exclude, const QString& include)
{
    // Goes through the occurrences until one is not preceded by a caret. For "^|" the bar at index
    // 1 is passed over and the search from index 2 finds nothing. The cast to one unit limits this
    // function to code points below 0x10000, which its caller respects.
    auto listed = [cp](const QString& list) {
        for (qsizetype i = list.indexOf(QChar(char16_t(cp))); i >= 0; i = list.indexOf(QChar(char16_t(cp)), i + 1))
            if (i == 0 || list[i - 1] != u'^')
                return true;
        return false;
    };
    // This order carries the precedence: control characters and the exclude list come before the
    // include list, and the default rule comes last.
    if (cp < 32 || listed(exclude))
        return false;
    if (listed(include))
        return true;
    if (cp < 256)
        return std::u16string_view(u"\"!(),.:;<>?[]{}\u00AB\u00BB\u00A1\u00BF\u00A4\u00A6\u00B6\u0090").find(char16_t(cp)) ==
               std::u16string_view::npos;
    return IsReferenceableChar(cp);
}

}  // namespace

TEST(WordChars, TableAndListPassAgreeWithTheSearches)
{
    // The nine lists are paired with each other, giving 81 combinations over 13312 code points.
    // They cover plain and caret forms in either order, a caret at the end, and carets alone: in
    // "^^" the second follows a caret, but the first still lists the character.
    const QString lists[] = {QString(), u"|"_qs, u"^|"_qs, u"|^|"_qs, u"^a,a^"_qs, u"\u00E9^\u00E9-"_qs,
                             DefaultInterpunktMinus.toString(), u"^"_qs, u"^^"_qs};
    for (const QString& exclude : lists)
        for (const QString& include : lists)
            for (uint32_t cp = 0; cp < 0x3400; ++cp)
                ASSERT_EQ(IsReferenceableCharEx(cp, exclude, include), SearchedReferenceableChar(cp, exclude, include))
                    << "U+" << std::hex << cp << " excluding " << exclude.toStdString() << " including "
                    << include.toStdString();
}
