#include "core/search/RegExRanges.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t Turkish = 1055;

TRegExRangesArray Groups(std::initializer_list<QByteArray> texts, int32_t lang = EnglishUS)
{
    TRegExRangesArray groups;
    for (const QByteArray& text : texts)
        groups.Add(text, lang);
    return groups;
}

}  // namespace

TEST(RegExRanges, GroupReferencesInAllForms)
{
    const TRegExRangesArray groups = Groups({"whole", "abc", "14", "xiv", "{Fb+\\bold\\F}", "i"});
    struct {
        const char* name;
        QByteArray in, want;
    } cases[] = {
        {"dollar", "<$1>", "<abc>"},
        {"backslash (escaped)", "<^/1>", "<abc>"},
        {"group 0", "$0", "whole"},
        {"brace form", "$^[1^]", "abc"},
        {"Roman numerals", "$^[2:r^]", "XIV"},
        {"from Roman numerals", "$^[3:R^]", "14"},
        {"r wins over R", "$^[2:rR^]", "XIV"},
        {"upper case", "$^[1:u^]", "ABC"},
        {"lower after upper", "$^[1:ul^]", "abc"},
        {"Roman then lower", "$^[2:rl^]", "xiv"},
        {"plain text without f", "$4", "bold"},
        {"markup with f", "$^[4:f^]", "{Fb+\\bold\\F}"},
        {"short form takes one digit", "$12", "abc2"},
        {"group that does not exist", "$7 $^[9^]", "$7 $^[9^]"},
        {"format with a digit is no reference", "$^[1:r2^]", "$^[1:r2^]"},
        {"leading zero is no reference", "$^[01^]", "$^[01^]"},
        {"unclosed brace", "$^[1", "$^[1"},
        {"escaped caret before a digit", "^\"$1", "^\"abc"},
        {"trailing dollar", "a$", "a$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groups.GroupReplacement(c.in), c.want);
    }
}

TEST(RegExRanges, RomanConversionsNeedANumber)
{
    const TRegExRangesArray groups = Groups({"", "abc", "0", "{Fv+\\ 7 \\F}"});
    EXPECT_EQ(groups.GroupReplacement("$^[1:r^]"), QByteArray("abc"));
    EXPECT_EQ(groups.GroupReplacement("$^[1:R^]"), QByteArray("abc")) << "a, b are no Roman numerals";
    EXPECT_EQ(groups.GroupReplacement("$^[2:r^]"), QByteArray("0"));
    EXPECT_EQ(groups.GroupReplacement("$^[3:r^]"), QByteArray("VII"));
}

TEST(RegExRanges, CaseFollowsTheGroupsLanguage)
{
    const TRegExRangesArray turkish = Groups({"", "i"}, Turkish);
    EXPECT_EQ(turkish.GroupReplacement("$^[1:u^]"), QByteArray("\xC4\xB0"));
    const TRegExRangesArray english = Groups({"", "i"}, EnglishUS);
    EXPECT_EQ(english.GroupReplacement("$^[1:u^]"), QByteArray("I"));
}

TEST(RegExRanges, NamedGroups)
{
    TRegExRangesArray groups = Groups({"all", "Smith", "14"});
    groups.AddName(u"name"_qs, 1);
    groups.AddName(u"n\u00FAm"_qs, 2);
    EXPECT_EQ(groups.GroupReplacement("$^[name^], $^[name:u^]"), QByteArray("Smith, SMITH"));
    EXPECT_EQ(groups.GroupReplacement("$^[n\xC3\xBAm:r^]"), QByteArray("XIV"));
    EXPECT_EQ(groups.GroupReplacement("$^[name:U^]"), QByteArray("$^[name:U^]")) << "small letters only";
    EXPECT_EQ(groups.GroupReplacement("$^[other^]"), QByteArray("$^[other^]"));
    EXPECT_EQ(groups.GetNameCount(), 2);
    EXPECT_EQ(groups.GetName(1), u"n\u00FAm"_qs);
    EXPECT_EQ(groups.GetNameIndex(0), 1);
    EXPECT_EQ(groups.GetNameIndex(5), -1);
    EXPECT_EQ(groups.NameFromIndex(2), u"n\u00FAm"_qs);
    EXPECT_EQ(groups.NameFromIndex(0), QString());
}

TEST(RegExRanges, FontsAreConvertedOnlyWithF)
{
    const TRegExRangesArray groups = Groups({"{F3\\x\\F}"});
    int32_t calls = 0;
    const TFontRefConverter convert = [&calls](const QByteArray& markup) {
        ++calls;
        return QByteArray(markup).replace("{F3", "{F7");
    };
    EXPECT_EQ(groups.GroupReplacement("$^[0:f^]", convert), QByteArray("{F7\\x\\F}"));
    EXPECT_EQ(groups.GroupReplacement("$0", convert), QByteArray("x"));
    EXPECT_EQ(calls, 1);
}

TEST(RegExRanges, NoGroupsLeavesTheText)
{
    const TRegExRangesArray groups;
    EXPECT_EQ(groups.GroupReplacement("$0 $^[0^] ^/0"), QByteArray("$0 $^[0^] ^/0"));
}

// Searching the result again after each replacement never ended when a
// group's text held its own reference: the value is inserted once and never
// read again.
TEST(RegExRanges, ValueHoldingItsOwnReferenceTerminates)
{
    const TRegExRangesArray groups = Groups({"x$0y", "$0", "$^[1^]"});
    EXPECT_EQ(groups.GroupReplacement("a$0b"), QByteArray("ax$0yb"));
    EXPECT_EQ(groups.GroupReplacement("$1$2"), QByteArray("$0$^[1^]"));
}

TEST(RegExRanges, ListOperationsAndTheGlobalInstance)
{
    TTestContext context;
    TRegExRangesArray& global = RegExRanges();
    EXPECT_EQ(&global, &RegExRanges());
    global.Add("a", 1);
    global.AddName(u"n"_qs, 0);
    EXPECT_EQ(global.GetCount(), 1);
    EXPECT_EQ(global.GetText(0), QByteArray("a"));
    EXPECT_EQ(global.GetText(1), QByteArray());
    EXPECT_EQ(global.GetText(-1), QByteArray());
    global.Clear();
    EXPECT_EQ(global.GetCount(), 0);
    EXPECT_EQ(global.GetNameCount(), 0);
}
