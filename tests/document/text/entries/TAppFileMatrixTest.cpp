/*
 * Checks how apparatus readings turn into state letters, weights and name fields, and how these
 * make up the text of a character matrix. Ms and Reading build the input from bare numbers, and
 * States joins the letters of witnesses 1 to n so that a case compares one string. The static
 * functions are tested without an object; the last two tests create a matrix with witnesses,
 * labels and a weight mode, feed it through AddCharacter and read its text back.
 */
#include "document/text/entries/TAppFileMatrix.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Attr is a bit value; the default 1 is the lowest bit, the one for a witness without an attribute
// suffix.
TBlockMs Ms(uint32_t n, uint8_t attr = 1)
{
    TBlockMs ms;
    ms.Ms = n;
    ms.Attr = attr;
    return ms;
}

// An empty list gives a reading without witnesses, which takes no state index.
TAppFileMatrix::TReading Reading(std::vector<uint32_t> witnesses, bool uncertain = false)
{
    TAppFileMatrix::TReading r;
    for (uint32_t w : witnesses)
        r.Mss.push_back(Ms(w));
    r.Uncertain = uncertain;
    return r;
}

// The states of witnesses 1..n as one string.
QByteArray States(const TAppFileMatrix::TReadings& readings, uint32_t n)
{
    QByteArray states;
    for (uint32_t w = 1; w <= n; ++w)
        states += TAppFileMatrix::StateChar(readings, Ms(w));
    return states;
}

}  // namespace

TEST(TAppFileMatrix, StatesOfWitnesses)
{
    struct {
        const char* name;
        TAppFileMatrix::TReadings readings;
        QByteArray want;  // witnesses 1..4
        // Counts the readings that have witnesses and are not uncertain, which need not be the
        // highest index plus one: with {1}, {2} uncertain and {3}, witness 3 has state 2 because
        // the uncertain reading holds index 1, yet the count is 2.
        int32_t states;
    } cases[] = {
        {"one reading each", {Reading({1}), Reading({2}), Reading({3, 4})}, "0122", 3},
        {"witness named by no reading", {Reading({1}), Reading({2})}, "01??", 2},
        {"uncertain reading gives ? and keeps its index",
         {Reading({1}), Reading({2}, true), Reading({3})}, "0?2?", 2},
        {"any uncertain reading naming a witness wins", {Reading({1}), Reading({1}, true)}, "????", 1},
        {"the last reading naming a witness counts", {Reading({1}), Reading({1, 2})}, "11??", 2},
        {"readings without witnesses take no index", {Reading({}), Reading({1}), Reading({}), Reading({2})},
         "01??", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(States(c.readings, 4), c.want);
        EXPECT_EQ(TAppFileMatrix::StateCount(c.readings), c.states);
    }
}

TEST(TAppFileMatrix, StateAndWeightLetters)
{
    EXPECT_EQ(TAppFileMatrix::StateLetter(0), '0');
    EXPECT_EQ(TAppFileMatrix::StateLetter(9), '9');
    EXPECT_EQ(TAppFileMatrix::StateLetter(10), 'K');  // not "A": weights use "A".."J"
    // From 10 on the letter is "A" plus the whole state number, so 11 gives "L" and "A" to "J"
    // stay free.
    EXPECT_EQ(TAppFileMatrix::StateLetter(11), 'L');
    EXPECT_EQ(TAppFileMatrix::WeightChar(0), '0');
    EXPECT_EQ(TAppFileMatrix::WeightChar(9), '9');
    EXPECT_EQ(TAppFileMatrix::WeightChar(10), 'A');
    EXPECT_EQ(TAppFileMatrix::WeightChar(35), 'Z');
    // "Z" is "A" plus 35 - 10, the last letter, so larger weights stay there.
    EXPECT_EQ(TAppFileMatrix::WeightChar(36), 'Z');
    EXPECT_EQ(TAppFileMatrix::WeightChar(1000), 'Z');
}

TEST(TAppFileMatrix, ElevenStatesWriteTheEleventhAsK)
{
    TAppFileMatrix::TReadings readings;
    for (uint32_t w = 1; w <= 11; ++w)
        readings.push_back(Reading({w}));
    EXPECT_EQ(States(readings, 11), "0123456789K");
}

TEST(TAppFileMatrix, PairWeights)
{
    // With d the edit distance and b the mean length limited to 1..10, the weight is (d + 10 * d
    // div b) div 2, at most 10. Each division drops its remainder.
    struct {
        const char* a;
        const char* b;
        int32_t want;
    } cases[] = {
        {"amor", "amor", 0},
        {"amor", "amot", 1},            // d 1, b 4: (1 + 10 div 4) div 2
        {"amor", "ramo", 3},            // d 2, b 4: (2 + 20 div 4) div 2
        {"a", "b", 5},                  // d 1, b 1: (1 + 10) div 2
        {"", "", 0},                    // mean limited to 1
        {"", "x", 5},                   // b (0 + 1) div 2 = 0, limited to 1
        {"abcdefghijkl", "abcdefghijkx", 1},  // mean 12 limited to 10: (1 + 1) div 2
        {"abc", "xyz", 6},              // d 3, b 3: (3 + 10) div 2
        {"abcdefghij", "", 10},         // d 10, b 5: (10 + 20) div 2 = 15, limited to 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + std::string(" / ") + c.b);
        EXPECT_EQ(TAppFileMatrix::PairWeight(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.want);
    }
    // Fewer than two readings form no pair, so there is nothing to weigh.
    EXPECT_EQ(TAppFileMatrix::AutoWeight({}), TAppFileMatrix::NoWeight);
    EXPECT_EQ(TAppFileMatrix::AutoWeight({QStringLiteral("amor")}), TAppFileMatrix::NoWeight);
    // The smallest pair weight counts: "xyzw" is 7 from both others, (4 + 40 div 4) div 2, while
    // "amor" and "amot" give 1.
    EXPECT_EQ(TAppFileMatrix::AutoWeight({QStringLiteral("amor"), QStringLiteral("xyzw"), QStringLiteral("amot")}), 1);
}

// A label used to be cut after 10 bytes, which can split a UTF-8 character,
// and kept characters that end or nest a PHYLIP name.
TEST(TAppFileMatrix, NameFieldsCutOnCharacterBoundariesWithoutForbiddenCharacters)
{
    struct {
        const char* name;
        QByteArray label;
        // Ten bytes in each case, not ten characters: a character that would cross the cut is
        // dropped whole and blanks fill its place.
        QByteArray want;
    } cases[] = {
        {"short padded", "A", "A         "},
        {"exactly ten", "ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"long cut", "ABCDEFGHIJKL", "ABCDEFGHIJ"},
        {"two-byte character across the cut", "ABCDEFGHI\xC3\xA9", "ABCDEFGHI "},
        {"three-byte character across the cut", "ABCDEFGH\xE2\x80\xA0x", "ABCDEFGH  "},
        {"character ending at the cut", "ABCDEFGH\xC3\xA9x", "ABCDEFGH\xC3\xA9"},
        {"forbidden characters", "a(b)[c]:;,", "a_b__c____"},
        {"empty", "", "          "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray field = TAppFileMatrix::NameField(c.label);
        EXPECT_EQ(field, c.want);
        EXPECT_EQ(field.size(), TAppFileMatrix::NameBytes);
        // Decoding replaces a broken UTF-8 sequence, so a split character would not come back as
        // the same bytes.
        EXPECT_TRUE(QString::fromUtf8(field).toUtf8() == field) << "valid UTF-8";
    }
}

TEST(TAppFileMatrix, MatrixTextLayout)
{
    TAppFileMatrix matrix({Ms(1), Ms(2)}, {"A", "B"}, TAppFileMatrix::TWeights::Ignore);
    // Eleven characters are one more than a group of ten, so the last state must stand behind a
    // blank.
    for (int i = 0; i < 11; ++i)
        matrix.AddCharacter({Reading({1}), Reading({2})}, 1);
    // The header gives the number of witnesses and of characters, each right-aligned in ten
    // columns; a row is the ten-byte name followed directly by the states.
    EXPECT_EQ(matrix.MatrixText(), "         2        11\r\n"
                                   "A         0000000000 0\r\n"
                                   "B         1111111111 1\r\n");
    EXPECT_EQ(matrix.WeightsText(), QByteArray());
}

TEST(TAppFileMatrix, WeightsIncludedOrSeparate)
{
    const TAppFileMatrix::TReadings readings{Reading({1}), Reading({2})};
    TAppFileMatrix include({Ms(1), Ms(2)}, {"A", "B"}, TAppFileMatrix::TWeights::Include);
    include.AddCharacter(readings, 3);
    include.AddCharacter(readings, 1);
    // Include repeats a character as often as its weight, so 3 + 1 gives four columns from two
    // calls.
    EXPECT_EQ(include.CharacterCount(), 4);
    EXPECT_EQ(include.MatrixText(), "         2         4\r\nA         0000\r\nB         1111\r\n");

    TAppFileMatrix separate({Ms(1), Ms(2)}, {"A", "B"}, TAppFileMatrix::TWeights::Separate);
    for (int32_t w : {3, 1, 10, 35, 36})
        separate.AddCharacter(readings, w);
    // Separate keeps one column per call and puts the weights in a string of their own, one letter
    // per character.
    EXPECT_EQ(separate.CharacterCount(), 5);
    EXPECT_EQ(separate.WeightsText(), "31AZZ");
}
