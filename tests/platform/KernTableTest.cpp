/*
 * Builds font kerning tables byte by byte in memory, has ReadKernTable read them and compares the
 * pairs it returns. Format0 writes the body of a subtable, ShortTable puts headers around such
 * bodies, and Dump turns the result into one string, so that a case needs only a table and a text.
 * The first tests cover what is kept, merged or skipped in both header forms. The later ones use
 * an oversized subtable, truncated tables, false counts and random bytes.
 */
#include "platform/fonts/KernTable.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct TPair {
    uint16_t left, right;
    int16_t amount;
};

// High byte first, as font files store numbers; bits above the low 16 are dropped. An amount of
// -40 arrives as 0xFFD8 and is written as FF D8.
void Put16(QByteArray& bytes, uint32_t value)
{
    bytes.append(char(value >> 8)).append(char(value));
}

void Put32(QByteArray& bytes, uint32_t value)
{
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

// The count is written as claimed, without a check against the pairs. The three zero words fill
// the format's binary search fields. A body takes 8 + 6 × pairs bytes.
QByteArray Format0(const std::vector<TPair>& pairs, uint32_t claimedCount)
{
    QByteArray body;
    Put16(body, claimedCount);
    Put16(body, 0);
    Put16(body, 0);
    Put16(body, 0);
    for (const TPair& pair : pairs) {
        Put16(body, pair.left);
        Put16(body, pair.right);
        Put16(body, uint16_t(pair.amount));
    }
    return body;
}

struct TSubtable {
    // The high byte is the format; the low bits are 1 horizontal, 2 minimum, 4 cross-stream and 8
    // override. So 0x9 is a horizontal override and 0x0201 a horizontal table of format 2.
    uint16_t coverage;
    std::vector<TPair> pairs;
};

// The 16-bit header form; coverage 1 is a plain horizontal format-0 table.
QByteArray ShortTable(const std::vector<TSubtable>& subtables)
{
    QByteArray table;
    Put16(table, 0);
    Put16(table, uint32_t(subtables.size()));
    for (const TSubtable& sub : subtables) {
        const QByteArray body = Format0(sub.pairs, uint32_t(sub.pairs.size()));
        Put16(table, 0);
        Put16(table, uint32_t(6 + body.size()) & 0xFFFF);  // wraps like real tools write it
        Put16(table, sub.coverage);
        table += body;
    }
    return table;
}

// Each pair ends in a blank, the last one too, so the expected texts need it; no pairs give an
// empty string.
std::string Dump(const std::vector<TGlyphKernPair>& pairs)
{
    std::string text;
    for (const TGlyphKernPair& p : pairs)
        text += std::to_string(p.Left) + "," + std::to_string(p.Right) + ":" + std::to_string(p.Amount) + " ";
    return text;
}

}  // namespace

TEST(KernTable, ReadsHorizontalFormat0Subtables)
{
    // In the last case only the first four bytes are exchanged and a good subtable follows, so the
    // version alone can explain the empty result.
    struct {
        const char* name;
        QByteArray table;
        std::string want;
    } cases[] = {
        {"sorted by glyphs", ShortTable({{1, {{5, 6, -40}, {2, 9, 12}, {2, 3, -7}}}}), "2,3:-7 2,9:12 5,6:-40 "},
        {"subtables add up", ShortTable({{1, {{1, 2, -10}}}, {1, {{1, 2, -5}, {3, 4, 1}}}}), "1,2:-15 3,4:1 "},
        {"override replaces", ShortTable({{1, {{1, 2, -10}}}, {0x9, {{1, 2, -5}}}}), "1,2:-5 "},
        {"pairs adding to 0 vanish", ShortTable({{1, {{1, 2, -10}}}, {1, {{1, 2, 10}}}}), ""},
        {"minimum, cross-stream, vertical skipped",
         ShortTable({{0x3, {{1, 1, 1}}}, {0x5, {{2, 2, 2}}}, {0x0, {{3, 3, 3}}}, {1, {{4, 4, 4}}}}), "4,4:4 "},
        {"other formats skipped", ShortTable({{0x0201, {{1, 1, 1}}}, {1, {{4, 4, 4}}}}), "4,4:4 "},
        {"empty", QByteArray(), ""},
        {"unknown version", QByteArray("\0\2\0\1", 4) + ShortTable({{1, {{1, 2, 3}}}}).mid(4), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(ReadKernTable(c.table)), c.want);
    }
}

TEST(KernTable, ReadsTheLongHeaderForm)
{
    // Here version and subtable count take 32 bits each, and a subtable header takes 8 bytes:
    // length, coverage and a tuple index. Coverage 0 means horizontal in this form, while in the
    // short form it lacks the horizontal bit and is skipped.
    QByteArray table;
    Put32(table, 0x00010000);
    Put32(table, 2);
    const QByteArray body = Format0({{7, 8, -20}}, 1);
    Put32(table, 8 + body.size());
    Put16(table, 0x0000);  // horizontal, format 0
    Put16(table, 0);
    table += body;
    Put32(table, 8 + body.size());
    Put16(table, 0x8000);  // vertical: skipped
    Put16(table, 0);
    table += Format0({{9, 9, 5}}, 1);
    EXPECT_EQ(Dump(ReadKernTable(table)), "7,8:-20 ");
}

// A subtable of more than 10920 pairs has a length that wraps at 16 bits;
// the next subtable is found from the pair count instead.
TEST(KernTable, LargeSubtableDoesNotHideTheNextOne)
{
    // The length would be 14 + 6 × 11000 = 66014 and is stored as 478. All left/right combinations
    // differ, so no pairs merge and 11001 must come back; the left glyphs start at 100, which
    // sorts 1,1 to the front.
    std::vector<TPair> many;
    for (uint16_t i = 0; i < 11000; ++i)
        many.push_back({uint16_t(100 + i / 100), uint16_t(i % 100), -1});
    const std::vector<TGlyphKernPair> pairs = ReadKernTable(ShortTable({{1, many}, {1, {{1, 1, 9}}}}));
    ASSERT_EQ(pairs.size(), 11001u);
    EXPECT_EQ(Dump({pairs.front()}), "1,1:9 ");
}

TEST(KernTable, DamagedTablesNeverReadPastTheirEnd)
{
    // Three pairs in all, so no cut may yield more.
    const QByteArray whole = ShortTable({{1, {{1, 2, -3}, {4, 5, 6}}}, {1, {{7, 8, 9}}}});
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly that size, so the sanitizer sees any overread.
        const QByteArray cut(whole.constData(), length);
        EXPECT_LE(ReadKernTable(cut).size(), 3u);
    }

    // Bytes 2 and 3 hold the subtable count; the first subtable's header fills 4 to 9, which puts
    // its pair count at 10 and 11.
    QByteArray absurd = ShortTable({{1, {{1, 2, -3}}}});
    absurd[2] = char(0xFF);  // 65535 subtables claimed
    absurd[3] = char(0xFF);
    absurd[10] = char(0xFF);  // 65535 pairs claimed, one present
    absurd[11] = char(0xFF);
    EXPECT_EQ(Dump(ReadKernTable(absurd)), "1,2:-3 ");

    // The fixed seed repeats the same 500 tables in every run. Nothing is compared: getting
    // through without a crash or a sanitizer report is the test.
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        QByteArray noise(qsizetype(rng() % 64), Qt::Uninitialized);
        for (char& byte : noise)
            byte = char(rng());
        if (round % 2 == 0 && noise.size() >= 2)
            noise[0] = noise[1] = 0;  // pass the version check half of the time
        ReadKernTable(QByteArray(noise.constData(), noise.size()));
    }
}
