#include "core/formatpart/OptionStrings.h"
#include "core/formatpart/StringArgument.h"
#include "core/formatpart/TFormatAppComm.h"
#include "core/formatpart/TFormatCompatibility.h"
#include "core/formatpart/TFormatGuidelines.h"
#include "core/formatpart/TFormatLineNumbers.h"
#include "core/formatpart/TFormatPageNr.h"
#include "core/formatpart/TFormatSilbentrennung.h"
#include "core/formatpart/TLesezeichen.h"
#include "core/formatpart/TPageFormat.h"
#include "core/formatpart/TParaVorlAbst.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

TEST(OptionStrings, ReadIntSaturates)
{
    struct { const char* text; int32_t want; } cases[] = {
        {"12", 12}, {"-12x", -12}, {"", 0}, {"-", 0}, {"x5", 0}, {"007", 7},
        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN}, {"99999999999999999999999999999", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OptionStrings::ReadInt(c.text), c.want);
    }
    EXPECT_EQ(OptionStrings::ReadInt("300", 0, 255), 255);
    EXPECT_EQ(OptionStrings::ReadInt("-3", 0, 255), 0);
}

TEST(OptionStrings, FieldsAndKeys)
{
    const QByteArray text("a|bc||d\0|e", 10);
    const QList<QByteArrayView> fields = OptionStrings::Fields(text);
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[1], "bc");
    EXPECT_EQ(fields[2], "");
    EXPECT_EQ(fields[3], "d");
    EXPECT_EQ(OptionStrings::Fields("").size(), 1);
    EXPECT_TRUE(OptionStrings::HasKey("lb3", "LB"));
    EXPECT_TRUE(OptionStrings::HasKey("!p+", "!P"));
    EXPECT_FALSE(OptionStrings::HasKey("L", "LB"));
    EXPECT_FALSE(OptionStrings::HasKey("LA", "LB"));
    EXPECT_TRUE(OptionStrings::IsInteger("-12"));
    EXPECT_FALSE(OptionStrings::IsInteger("-"));
    EXPECT_FALSE(OptionStrings::IsInteger("1 "));
}

// Every reader of an option string meets damaged files: random texts over
// the bytes that matter must neither throw nor trip the sanitizers.
TEST(OptionStrings, ReadersSurviveRandomTexts)
{
    TTestContext test;
    const QByteArray alphabet = QByteArray("|\\^:,-+!0123456789IOWHLBAFPSTUMNXYCiowhlbafpstumnxyc12 ") + '\0' + "\xC2\x85\xFF";
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QByteArray text;
        const int length = int(rng() % 60);
        for (int i = 0; i < length; ++i)
            text += alphabet[qsizetype(rng() % uint32_t(alphabet.size()))];
        const uint32_t version = seed % 2 ? 100400 : 80000 + seed * 7;
        EXPECT_NO_THROW({
            TPageFormat().FromStr(text);
            TFormatPageNr().FromString(version, text, nullptr);
            TFormatSilbentrennung().FromString(text);
            TFormatGuidelines().FromString(text);
            TParaVorlAbst::ListFromString(text);
            TFormatAppComm().FromString(version, text);
            TFormatCompatibility().FromString(version, text);
            TFormatLineNumbers().FromString(version, text);
            TLesezeichen().FromString(text);
            GetStringArgument(version, text);
        });
    }
}
