/*
 * Checks a string that keeps its characters together with ranges of OpenType flags: appending,
 * deleting, copying and trimming must keep text and range lengths in step. Build makes a string
 * from pieces with one feature on in each, and Ranges prints the lengths back with that feature,
 * so a table row can state both as text. Positions count from 1. The last test applies random
 * edits both to the string and to a plain list of characters, and compares the two after each
 * step.
 */
#include "layout/shaping/TOpenTypeString.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <random>

namespace {

TOTFlags FlagsNo(int32_t n)  // distinct flags: feature n on
{
    TOTFlags f;
    f.SetOTFlag(n, 1);
    return f;
}

// "text" and the ranges as "length/feature" with the feature number that
// is on (FlagsNo), e.g. "3/1 1/2".
QString Ranges(const TOpenTypeString& s)
{
    QStringList parts;
    for (int32_t r = 0; r < s.cRanges(); ++r) {
        // A range with no feature on prints as -1; with several on, the highest number would win.
        int32_t on = -1;
        for (int32_t n = 0; n < TOTFlags::FeatureCount; ++n)
            if (s.F()[size_t(r)].GetOTFlag(n) == 1)
                on = n;
        parts << QString("%1/%2").arg(s.RangeChars()[size_t(r)]).arg(on);
    }
    return parts.join(' ');
}

TOpenTypeString Build(std::initializer_list<std::pair<QString, int32_t>> pieces)
{
    TOpenTypeString s;
    for (const auto& [text, flags] : pieces) {
        // The flags go first because Append files its text under the current ones.
        s.SetCurrentFlag(FlagsNo(flags));
        s.Append(text);
    }
    return s;
}

}  // namespace

TEST(TOpenTypeString, RangeTable)
{
    // Delete(2, 2) on ab and cd takes b and c, leaving one character in each range. A range
    // emptied by the deletion disappears, but one that was empty before and not touched stays.
    // Index 0 or one past the end deletes nothing, and a count of 99 is cut to what is there.
    struct {
        const char* name;
        TOpenTypeString s;
        int32_t deleteIndex, deleteCount;  // 0: no Delete
        QString wantText, wantRanges;
    } cases[] = {
        {"append under the same flags grows the range", Build({{"ab", 1}, {"c", 1}, {"d", 2}}), 0, 0, "abcd",
         "3/1 1/2"},
        {"empty text under new flags makes an empty range", Build({{"ab", 1}, {"", 2}}), 0, 0, "ab", "2/1 0/2"},
        {"delete across the boundary", Build({{"ab", 1}, {"cd", 2}}), 2, 2, "ad", "1/1 1/2"},
        {"delete the first range", Build({{"ab", 1}, {"cd", 2}}), 1, 2, "cd", "2/2"},
        {"delete beyond the text", Build({{"ab", 1}, {"cd", 2}}), 5, 1, "abcd", "2/1 2/2"},
        {"delete at index 0", Build({{"ab", 1}}), 0, 1, "ab", "2/1"},
        {"delete more than there is", Build({{"ab", 1}, {"cd", 2}}), 2, 99, "a", "1/1"},
        {"untouched empty range stays", Build({{"ab", 1}, {"", 2}, {"cd", 3}}), 4, 1, "abc", "2/1 0/2 1/3"},
    };
    // The reference is not const because Delete changes the string inside the case.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deleteCount > 0)
            c.s.Delete(c.deleteIndex, c.deleteCount);
        EXPECT_EQ(c.s.S(), c.wantText);
        EXPECT_EQ(Ranges(c.s), c.wantRanges);
    }
}

TEST(TOpenTypeString, TextQueries)
{
    EXPECT_TRUE(Build({{"abc", 1}}).Equals(Build({{"abc", 2}}))) << "flags are not compared";
    // Text of blanks alone keeps one space instead of becoming empty; otherwise the trailing
    // blanks go, with the range that held them.
    EXPECT_EQ(Build({{"   ", 1}}).JustifiedText().S(), " ");
    EXPECT_EQ(Build({{"ab \t", 1}}).JustifiedText().S(), "ab");
    EXPECT_EQ(Build({{QString::fromUtf16(u"ab\u3000"), 1}}).JustifiedText().S(), "ab");
    EXPECT_EQ(Ranges(Build({{"ab", 1}, {"  ", 2}}).JustifiedText()), "2/1");
    // A leading digit is enough: 12a counts as a number, a12 does not.
    EXPECT_TRUE(Build({{"12a", 1}}).IsNumber());
    EXPECT_FALSE(Build({{"a12", 1}}).IsNumber());
    EXPECT_FALSE(TOpenTypeString().IsNumber());
    EXPECT_TRUE(Build({{"abcd", 1}}).CopyEquals(2, 2, QString("bc")));
}

// The trimmed text is asked for before each change, so a result kept from the earlier question
// would show up. Appending c turns the trailing blanks into inner ones, which must then come back.
TEST(TOpenTypeString, JustifiedTextFollowsChanges)
{
    TOpenTypeString s = Build({{"ab  ", 1}});
    EXPECT_EQ(s.JustifiedText().S(), "ab");
    s.Append("c");
    EXPECT_EQ(s.JustifiedText().S(), "ab  c");
    s.Delete(1, 2);
    EXPECT_EQ(s.JustifiedText().S(), "  c");
}

// Random edits against a list of (character, flags) pairs.
TEST(TOpenTypeString, ModelCheck)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // A seed gives the same sequence on each run, so a failure can be repeated from its seed
        // and step.
        std::mt19937 rng(seed);
        TOpenTypeString s;
        std::vector<std::pair<QChar, int32_t>> model;
        for (int step = 0; step < 200; ++step) {
            const uint32_t op = rng() % 3;
            if (op == 0) {
                const int32_t flags = int32_t(rng() % 3);
                const int32_t n = int32_t(rng() % 4);
                s.SetCurrentFlag(FlagsNo(flags));
                QString text;
                for (int32_t i = 0; i < n; ++i) {
                    text += QChar(u'a' + char16_t(rng() % 26));
                    model.push_back({text.back(), flags});
                }
                s.Append(text);
            } else {
                // The index runs from 0 to size + 1, so both invalid ends occur.
                const int32_t index = int32_t(rng() % (model.size() + 2));
                const int32_t count = int32_t(rng() % 5);
                if (op == 1) {
                    s.Delete(index, count);
                    // With five characters, index 4 and count 4, the end is min(5, 7) = 5, and the
                    // last two go.
                    if (index >= 1 && count >= 1 && index <= int32_t(model.size()))
                        model.erase(model.begin() + (index - 1),
                                    model.begin() + std::min<int32_t>(int32_t(model.size()), index - 1 + count));
                } else {
                    // The count reaches at least to the end of the text, so this copy only cuts
                    // off the head: index 3 drops two characters.
                    s = s.Copy(std::max(1, index), count + int32_t(model.size()));
                    const int32_t from = std::max(1, index) - 1;
                    model.erase(model.begin(), model.begin() + std::min<int32_t>(from, int32_t(model.size())));
                }
            }
            QString text;
            std::vector<int32_t> flags;
            for (const auto& [c, f] : model) {
                text += c;
                flags.push_back(f);
            }
            ASSERT_EQ(s.S(), text) << "step " << step;
            int32_t sum = 0;
            // Spreads the ranges out to one feature per character, so 2/1 0/2 1/0 becomes 1 1 0.
            // Empty ranges add nothing, and the model need not know how the string splits its
            // ranges.
            std::vector<int32_t> got;
            for (int32_t r = 0; r < s.cRanges(); ++r) {
                sum += s.RangeChars()[size_t(r)];
                for (int32_t k = 0; k < s.RangeChars()[size_t(r)]; ++k)
                    for (int32_t n = 0; n < 3; ++n)
                        if (s.F()[size_t(r)].GetOTFlag(n) == 1)
                            got.push_back(n);
            }
            ASSERT_EQ(sum, s.Len()) << "step " << step;
            ASSERT_EQ(got, flags) << "step " << step;
        }
    }
}
