/*
 * Counts short in-memory parts with TStatisticsCounter and checks characters, characters without
 * spaces, words, paragraphs and entries. The fixture opens one small document for each test, and
 * Count builds a part for it from raw bytes and counts that part with the given option bits. Two
 * tests compare against figures worked out by hand. The last one needs none: it counts random text
 * plain and then with formatting added, and expects equal figures.
 */
#include "witnesses/statistics/TStatisticsCounter.h"

#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// One open document; every part counted is made in memory for it.
class StatisticsCounter : public testing::Test {
protected:
    void SetUp() override
    {
        // A minimal container: the number of notes and apparatus parts in Format matches the
        // Notes1 and Apparatus1 entries below.
        const QList<std::pair<QByteArray, QByteArray>> container{
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Text", "\r\n"},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
            {"Apparatus1", "\r\n"},
        };
        D = TDatei::Open(Test.Write("counter.qrx", TextContainer(container)), nullptr, false);
        // A fatal failure here keeps the test body from running, but TearDown still runs, hence
        // its check for null.
        ASSERT_NE(D, nullptr);
    }
    void TearDown() override
    {
        if (D != nullptr)
            D->CloseWithoutSaving();
    }
    // A part in memory ends with a paragraph end of its own: the last one
    // of Text is left to it.
    TStatisticsCounts Count(QByteArray text, uint8_t state = 0)
    {
        // Removes one paragraph end at most, so "ab\r\n\r\n" still has one of its own besides the
        // part's.
        if (text.endsWith("\r\n"))
            text.chop(2);
        // Only a pointer is passed and no length, so a test text must not contain a zero byte.
        std::unique_ptr<TDCFile> part = TDCFile::CreateVirtual(D, text.constData());
        return TStatisticsCounter(state).CountPart(*part);
    }

    TDocumentTest Test;
    TDatei* D = nullptr;
};

TStatisticsCounts CountsOf(int32_t chars, int32_t nonWhite, int32_t words, int32_t paragraphs, int32_t entries)
{
    TStatisticsCounts c;
    c.Values = {chars, nonWhite, words, paragraphs, entries};
    return c;
}

// Text in column order, such as "13,11,2,1,0", keeps the tables short and makes a failed
// comparison readable.
std::string CountsText(const TStatisticsCounts& c)
{
    return std::to_string(c[0]) + ',' + std::to_string(c[1]) + ',' + std::to_string(c[2]) + ','
           + std::to_string(c[3]) + ',' + std::to_string(c[4]);
}

struct TCountCase {
    const char* name;
    QByteArray text;
    uint8_t state;
    const char* counts;  // characters, without spaces, words, paragraphs, entries
};

}  // namespace

// Characters, white space, punctuation and escapes, one part each.
TEST_F(StatisticsCounter, CountingRules)
{
    // A paragraph end counts as one white character, and a paragraph counts only if it holds more
    // than white space. "Hello, world" has 12 characters and its end makes 13; without the space
    // and the end 11 remain. In the case with two entry areas the texts "ab", " c " and "d" give 6
    // characters, the end a seventh. Some literals are split because a following b or 0 would be
    // read as part of the hex escape.
    const TCountCase cases[] = {
        {"lone paragraph end", "\r\n", 0, "1,0,0,0,0"},
        {"hello world", "Hello, world\r\n", 0, "13,11,2,1,0"},
        {"apostrophe splits", "don't\r\n", 0, "6,5,2,1,0"},
        {"abbreviation periods split", "e.g.\r\n", 0, "5,4,2,1,0"},
        {"digits are one word", "1984\r\n", 0, "5,4,1,1,0"},
        {"blank paragraph adds a character only", "   \r\n", 0, "4,0,0,0,0"},
        {"empty first paragraph not counted", "\r\nab\r\n", 0, "4,2,1,1,0"},
        {"two paragraphs", "ab\r\ncd\r\n", 0, "6,4,2,2,0"},
        {"escaped brace is a space", "a^[b\r\n", 0, "4,2,2,1,0"},
        {"escaped asterisk is a letter", "a^*b\r\n", 0, "4,3,1,1,0"},
        {"no-break space is white", "a\xC2\xA0" "b\r\n", 0, "4,2,2,1,0"},
        {"right single quote is punctuation", "a\xE2\x80\x99" "b\r\n", 0, "4,3,2,1,0"},
        {"tab and symbols", "a\tb+c\r\n", 0, "6,4,2,1,0"},
        {"two entry areas", "{W\xC2\x80" "0-0\\ab\\W} c {W\xC2\x80" "0-0\\d\\W}\r\n", 0, "7,4,3,1,2"},
    };
    for (const TCountCase& c : cases)
        EXPECT_EQ(CountsText(Count(c.text, c.state)), c.counts) << c.name;
}

// What the check boxes include or leave out.
TEST_F(StatisticsCounter, Options)
{
    // Without the hidden "hid" there remain a, two spaces, b and the paragraph end, 5 characters;
    // including it adds 3 characters and one word.
    const QByteArray hidden = "a {Fv+\\hid\\F} b\r\n";
    // The margin text m has its own state: the hidden span around it does not reach inside, so m
    // and the paragraph end count while x and y do not.
    const QByteArray marginInHidden = "{Fv+\\x{I\\m\\I}y\\F}\r\n";
    // The reverse case: the span hides only m within the margin. Once m is included it forms one
    // word with the x that follows.
    const QByteArray hiddenMargin = "{I\\{Fv+\\m\\F}\\I}x\r\n";
    // The command text touches the a before it, so including it adds 3 characters but no word.
    const QByteArray command = "a{Q\\cmd\\Q} b\r\n";
    // Excluding the entry text takes away the 2 characters and the word "ab"; the space, c and the
    // paragraph end stay, and the entry is still counted.
    const QByteArray entry = "{W\xC2\x80" "0-0\\ab\\W} c\r\n";
    const TCountCase cases[] = {
        {"hidden left out", hidden, 0, "5,2,2,1,0"},
        {"hidden included", hidden, TStatisticsCounter::IncludeHidden, "8,5,3,1,0"},
        {"margin inside hidden body text counts", marginInHidden, 0, "2,1,1,1,0"},
        {"hidden margin text left out, body counts", hiddenMargin, 0, "2,1,1,1,0"},
        {"hidden margin included", hiddenMargin, TStatisticsCounter::IncludeHidden, "3,2,1,1,0"},
        {"command text left out", command, 0, "4,2,2,1,0"},
        {"command text included", command, TStatisticsCounter::IncludeCommands, "7,5,2,1,0"},
        {"hidden box does not include commands", command, TStatisticsCounter::IncludeHidden, "4,2,2,1,0"},
        {"entry text counted", entry, 0, "5,3,2,1,1"},
        {"entry text excluded, entry counted", entry, TStatisticsCounter::ExcludeReferences, "3,1,1,1,1"},
        {"hidden entry text excluded, entry counted", "{W\xC2\x80" "0-0\\{Fv+\\ab\\F}\\W}\r\n", 0, "1,0,0,0,1"},
    };
    for (const TCountCase& c : cases)
        EXPECT_EQ(CountsText(Count(c.text, c.state)), c.counts) << c.name;
}

// Spans that are not hidden and paragraph-format areas change no figure; a
// hidden span counts as if it were not hidden once hidden text is included.
TEST_F(StatisticsCounter, FormattingLeavesTheFiguresAlone)
{
    // Escapes and multi-byte characters are single tokens, so markup put between tokens never cuts
    // one apart.
    const std::vector<QByteArray> tokens{"a", "b", "Z", "7", " ", " ", ",", ".", "'", "-", "\t",
                                         "\xC2\xA0", "\xE2\x80\x99", "\xC3\xA9", "^*", "^[", "\r\n"};
    // A fixed seed, with the raw output reduced by remainder and not by a library distribution,
    // gives the same texts on every platform.
    std::mt19937 random(139);
    for (int run = 0; run < 200; ++run) {
        std::vector<QByteArray> part;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            part.push_back(tokens[random() % tokens.size()]);
        // Every part ends with a paragraph end, so even a length of 0 leaves one token and the
        // random index in wrapped has a valid range.
        part.push_back("\r\n");
        // A range inside one paragraph: the span opens and closes there.
        auto wrapped = [&part, &random](const QByteArray& open) {
            // Works on a copy: part stays plain for the later comparisons, while random is shared,
            // so each call picks a new range.
            std::vector<QByteArray> out = part;
            size_t from = random() % out.size();
            size_t to = from;
            // Goes on with a chance of two in three per token and halts on a paragraph end.
            while (to + 1 < out.size() && out[to] != "\r\n" && random() % 3 != 0)
                ++to;
            // If the walk reached a paragraph end, the range shrinks back to its first token: with
            // a, b and an end, starting at a, only a is wrapped.
            if (out[to] == "\r\n")
                to = from;
            // The start itself may be a paragraph end; the text then stays unwrapped and the
            // comparison is trivially equal.
            if (out[from] == "\r\n")
                return out;
            // When the range is a single token, both go around it, as in "{Fb+\\a\\F}".
            out[from].prepend(open);
            out[to].append("\\F}");
            return out;
        };
        auto joined = [](const std::vector<QByteArray>& pieces) {
            QByteArray text;
            for (const QByteArray& p : pieces)
                text += p;
            return text;
        };
        const QByteArray plain = joined(part);
        // The plain text's own count is the standard here, so this test shows only that markup
        // changes nothing; the tables above check the figures themselves.
        const TStatisticsCounts expected = Count(plain);
        EXPECT_EQ(Count(joined(wrapped("{Fb+\\"))), expected) << plain.constData();
        std::vector<QByteArray> formatted = part;
        // Puts a paragraph-format area before about half of the paragraph ends, among them those
        // of blank paragraphs, which must remain uncounted.
        for (QByteArray& p : formatted)
            if (p == "\r\n" && random() % 2 == 0)
                p.prepend("{P\\P7\\P}");
        EXPECT_EQ(Count(joined(formatted)), expected) << plain.constData();
        // The option is needed here: without it the wrapped characters would be left out.
        EXPECT_EQ(Count(joined(wrapped("{Fv+\\")), TStatisticsCounter::IncludeHidden), expected)
            << plain.constData();
    }
}
