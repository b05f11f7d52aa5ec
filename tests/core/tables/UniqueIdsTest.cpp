#include "core/tables/UniqueIds.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

TEST(UniqueIds, LetterForm)
{
    struct { int64_t id; QByteArray letters; } cases[] = {
        {0, "A"}, {1, "AB"}, {25, "AZ"}, {26, "Aa"}, {51, "Az"}, {52, "ABA"},
        {52 * 52, "ABAA"}, {INT64_MAX, IdToLetters(INT64_MAX)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IdToLetters(c.id), c.letters);
        EXPECT_EQ(LettersToId(c.letters), c.id);
        EXPECT_EQ(PLettersToId(c.letters), c.id);
    }
    for (const int64_t id : {int64_t(-1), INT64_MIN, int64_t(45'000'000'000'000)})
        EXPECT_EQ(LettersToId(IdToLetters(id)), id) << id;
}

TEST(UniqueIds, ReadingLettersAndNumbers)
{
    EXPECT_EQ(LettersToId("12"), 12);
    EXPECT_EQ(LettersToId("4500000000000"), 4'500'000'000'000);
    EXPECT_EQ(LettersToId("A-B"), 1);     // other bytes skipped
    EXPECT_EQ(PLettersToId("AB|C"), 1);   // stops at the first non-letter
    EXPECT_EQ(PLettersToId("12x"), 12);
    // The lenient reader once took one digit too many here and wrapped to a
    // negative id; it stops before the digit that would not fit.
    EXPECT_EQ(PLettersToId("9223372036854775809"), 922337203685477580);
    EXPECT_EQ(LettersToId(""), 0);
    EXPECT_THROW(LettersToId("12x"), EQrxError);
    EXPECT_THROW(LettersToId("99999999999999999999"), EQrxError);
}

TEST(UniqueIds, StrictlyIncreasingWithFrozenClock)
{
    TTestContext test;
    test.Clock().FNow = QDateTime(QDate(1899, 12, 31), QTime(0, 0));
    const int64_t first = NewUniqueId();
    EXPECT_EQ(first, 10'000'000);  // one day after the origin
    EXPECT_EQ(NewUniqueId(), first + 1);
    EXPECT_EQ(NewUniqueId(), first + 2);
    test.Clock().Advance(1000);  // one second: 115.74 ids, rounded
    EXPECT_EQ(NewUniqueId(), first + 116);
    test.Clock().FNow = QDateTime(QDate(1899, 12, 30), QTime(6, 0));  // clock set back
    EXPECT_EQ(NewUniqueId(), first + 117);
    EXPECT_EQ(LettersToId(NewUniqueIdStr()), first + 118);
}

TEST(UniqueIds, EachContextStartsAfresh)
{
    for (int run = 0; run < 2; ++run) {
        TTestContext test;
        test.Clock().FNow = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        EXPECT_EQ(NewUniqueId(), 1);  // 0 is not larger than the start value
    }
}
