/*
 * Tests finding a number in a text (ScanNumber) and rewriting references such as "3.12-14" into
 * keys that sort correctly by plain string comparison (NumbersToSortKeys). A key holds the
 * zero-padded start, a blank, and the end as a complement to all nines, so that a larger end sorts
 * first. Tables fix the exact keys and the handling of dashes, widths and oversized numbers. The
 * last test then sorts random references by key and checks the order against the numbers they were
 * made from.
 */
#include "core/numbers/NumericSortKeys.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace {

QString U(std::initializer_list<char32_t> codePoints)
{
    QString text;
    for (const char32_t c : codePoints)
        text += QString::fromUcs4(&c, 1);
    return text;
}

// NumbersToSortKeys rewrites its argument in place. Taking the text by value gives it a copy, so
// callers can pass literals and compare with their original afterwards.
QString SortKey(QString s, int32_t width)
{
    NumbersToSortKeys(s, width);
    return s;
}

}  // namespace

TEST(ScanNumber, RecognisesEveryDigitSystem)
{
    // Positions count from 1 in UTF-16 units, and last is the final unit of the number, inclusive.
    // The two digits after "p" are surrogate pairs and therefore fill units 2 to 5. Roman
    // characters in a run are added up: 10 + 4 + 1 = 15. A value beyond int32_t stops at
    // 2147483647, but last still covers the whole run, so a caller can step past it.
    struct { const char* name; QString s; int32_t index; int32_t last, value; } cases[] = {
        {"ascii inside a text", "ab123c", 3, 5, 123},
        {"ascii leading zeros", "007", 1, 3, 7},
        {"arabic-indic", U({0x0664, 0x0662, u'x'}), 1, 2, 42},
        {"roman four", U({0x2163}), 1, 1, 4},
        {"roman run", U({0x2169, 0x2163, 0x2160}), 1, 3, 15},
        {"supplementary digits", U({u'p', 0x1D7CF, 0x1D7D0}), 2, 5, 12},
        {"scripts do not mix", U({u'1', 0x0662}), 1, 1, 1},
        {"long run saturates", "x123456789012345678901234567890", 2, 31, 2147483647},
        {"largest integer exactly", "2147483647", 1, 10, 2147483647},
        {"one past the largest", "2147483648", 1, 10, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t last = c.index;
        int32_t value = -1;
        ASSERT_TRUE(ScanNumber(c.s, c.index, last, value));
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ScanNumber, NoNumberLeavesResultsAlone)
{
    // On failure both results must keep what they held, here -7. An index of 0 or beyond the end
    // counts as "no number" and is no error, and a sign is not part of a number.
    struct { const char* name; QString s; int32_t index; } cases[] = {
        {"letter", "a1", 1},
        {"minus sign", "-1", 1},
        {"index 0", "12", 0},
        {"index past the end", "12", 3},
        {"empty text", "", 1},
        {"lone high surrogate", QString(QChar(0xD835)), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t last = -7;
        int32_t value = -7;
        EXPECT_FALSE(ScanNumber(c.s, c.index, last, value));
        EXPECT_EQ(last, -7);
        EXPECT_EQ(value, -7);
    }
}

TEST(NumbersToSortKeys, WritesPaddedValuesAndComplements)
{
    // The complement is taken from as many nines as the width has: 99999 - 12 = 99987. A number
    // without a range is its own end. A short end borrows the part before the dot, so "3.12-14"
    // ends at 3.14 and gives 99996.99985. Text before the number goes into both halves, as "p.
    // 12f" shows. Only the first dash after a number splits the range; in "1-2-3" the second one
    // stays inside the end half.
    struct { const char* name; QString s; int32_t width; QString want; } cases[] = {
        {"number", "12", 5, "00012 99987"},
        {"range", "12-15", 5, "00012 99984"},
        {"dotted", "3.12", 5, "00003.00012 99996.99987"},
        {"short range end", "3.12-14", 5, "00003.00012 99996.99985"},
        {"full range end", "3.12-4.2", 5, "00003.00012 99995.99997"},
        {"width 3 number", "12", 3, "012 987"},
        {"width 3 dotted", "1.2", 3, "001.002 998.997"},
        {"width 3 short end", "1.2-5", 3, "001.002 998.994"},
        {"width 3 full end", "1.2-1.5", 3, "001.002 998.994"},
        {"en dash", U({u'1', 0x2013, u'2'}), 3, "001 997"},
        {"em dash", U({u'1', 0x2014, u'2'}), 3, "001 997"},
        {"later dashes stay", "1-2-3", 3, "001 997-996"},
        {"leading minus stays", "-12", 5, "-00012 -99987"},
        {"text around", "p. 12f", 3, "p. 012 p. 987f"},
        {"dash without end", "12-", 3, "012 "},
        {"roman numeral", U({0x2163}), 3, "004 995"},
        {"arabic-indic", U({0x00A7, 0x0663}), 3, U({0x00A7, u'0', u'0', u'3', u' ', 0x00A7, u'9', u'9', u'6'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortKey(c.s, c.width), c.want);
    }
}

TEST(NumbersToSortKeys, TextWithoutNumbersStaysUnchanged)
{
    // Dashes alone do not make a key: without a number no blank and no second half are added.
    for (const QString& s : {QString(), QString("abc"), QString("a-b - c"), U({0x2013, u'x', 0x2014})}) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(SortKey(s, 5), s);
    }
}

// Regression: complements were written without padding, so with width 3 the
// end 998 gave "1" and 1-900 ("99") sorted after 1-10 ("989").
TEST(NumbersToSortKeys, RangeEndComplementsArePadded)
{
    // 999 - 998 = 1 and 999 - 990 = 9 have to be filled up to "001" and "009". With that, 1-900
    // ends in "099" and comes before 1-10, which ends in "989".
    EXPECT_EQ(SortKey("1-998", 3), "001 001");
    EXPECT_EQ(SortKey("5-990", 3), "005 009");
    EXPECT_LT(SortKey("1-900", 3), SortKey("1-10", 3));
}

// Regression: a number longer than the width gave a negative complement
// ("-12345" inside the key) and an unpadded value.
TEST(NumbersToSortKeys, WidthGrowsToHoldTheLongestNumber)
{
    // The width asked for is a minimum. The longest number sets the width for the whole text, so
    // in "1-12345" the start is widened to five digits too.
    EXPECT_EQ(SortKey("12345", 3), "12345 87654");
    EXPECT_EQ(SortKey("1-12345", 3), "00001 87654");
    // Growth stops at MaxSortKeyWidth. A number with more digits than that is written as all
    // nines, and its complement as all zeros.
    const QString huge(300, u'7');
    EXPECT_EQ(SortKey(huge, 3), QString(MaxSortKeyWidth, u'9') + u' ' + QString(MaxSortKeyWidth, u'0'));
    // A requested width beyond the limit is cut to the limit as well.
    EXPECT_EQ(SortKey("1", 1000000), QString(MaxSortKeyWidth - 1, u'0') + u'1' + u' '
                                         + QString(MaxSortKeyWidth - 1, u'9') + u'8');
}

// References in random order must sort, by plain comparison of their keys, by
// start ascending, then by end descending, a single number counting as a
// range that ends where it starts.
TEST(NumbersToSortKeys, KeysOrderReferencesLikeTheirNumbers)
{
    // Holds the text and the numbers it was made from as (first part, part after the dot), with 0
    // as the second part for plain integers. The order can thus be judged without parsing the text
    // again.
    struct TReference {
        QString text;
        std::tuple<int32_t, int32_t> start, end;
    };
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // The standard fixes the sequence of mt19937, and only remainders are taken from it, so
        // the seed in a failure message brings back the same references on another platform.
        std::mt19937 rng(seed);
        // Gives a number from low to 999, which fits the key width of 3 used below. low must stay
        // under 1000, or the remainder would be taken by zero.
        auto number = [&rng](int32_t low) { return low + int32_t(rng() % uint32_t(1000 - low)); };
        std::vector<TReference> references;
        for (int i = 0; i < 200; ++i) {
            const int32_t a = number(0);
            const int32_t b = number(0);
            switch (rng() % 4) {
            case 0: references.push_back({QString::number(a), {a, 0}, {a, 0}}); break;
            case 1: {
                // For a = 999 no larger end exists and number(1000) would divide by zero, so the
                // range ends where it starts.
                const int32_t end = a < 999 ? number(a + 1) : a;
                references.push_back({QString("%1-%2").arg(a).arg(end), {a, 0}, {end, 0}});
                break;
            }
            case 2: {
                const int32_t end = b < 999 ? number(b + 1) : b;
                references.push_back({QString("%1.%2-%3").arg(a).arg(b).arg(end), {a, b}, {a, end}});
                break;
            }
            default: {
                // With a = 999 both first parts are equal and endB may be smaller than b. Such a
                // backward range still has a defined place, because start and end are compared
                // separately.
                const int32_t endA = a < 999 ? number(a + 1) : a;
                const int32_t endB = number(0);
                references.push_back({QString("%1.%2-%3.%4").arg(a).arg(b).arg(endA).arg(endB), {a, b},
                                      {endA, endB}});
            }
            }
        }
        // Integers and dotted references are not compared with each other:
        // "3" against "3.12" is decided by the blank and the dot alone.
        for (const bool dotted : {false, true}) {
            std::vector<TReference> family;
            std::copy_if(references.begin(), references.end(), std::back_inserter(family),
                         [dotted](const TReference& r) { return r.text.contains(u'.') == dotted; });
            std::vector<TReference> byKey = family;
            // Different texts can share a key, such as "999" and "999-999"; their order does not
            // matter to the check below.
            std::stable_sort(byKey.begin(), byKey.end(), [](const TReference& x, const TReference& y) {
                return SortKey(x.text, 3) < SortKey(y.text, 3);
            });
            // Comparing neighbours is enough, since the order is transitive. Equal starts require
            // the end to fall or stay the same.
            for (size_t i = 1; i < byKey.size(); ++i) {
                const TReference& x = byKey[i - 1];
                const TReference& y = byKey[i];
                const bool ordered = x.start < y.start || (x.start == y.start && x.end >= y.end);
                EXPECT_TRUE(ordered) << x.text.toStdString() << " before " << y.text.toStdString();
            }
        }
    }
}
