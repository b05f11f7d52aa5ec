/*
 * Checks which font file the resolver picks for a key of family, weight and slant, and what it
 * records about families it had to replace. The choice is compared with that of fc-match under the
 * same fontconfig setup, so no expected path needs to be written down. The lookup of metric twins
 * is tested on its own, without fontconfig.
 */
#include "TestFonts.h"
#include "platform/fonts/EFontError.h"
#include "platform/fonts/MetricTwins.h"
#include "platform/fonts/TFontResolver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TFontResolverTest : public ::testing::Test {
protected:
    void SetUp() override { UseTestFonts(); }
};

TFontKey Key(const char* face, int32_t weight = 400, bool italic = false, uint8_t charset = 1)
{
    TFontKey key;
    key.FaceName = QString::fromUtf8(face);
    key.Weight = weight;
    key.Italic = italic;
    key.Charset = charset;
    return key;
}

}  // namespace

// fc-match, reading the same configuration, judges which file stands for a
// family; the Windows families are asked there under their twins' names.
TEST_F(TFontResolverTest, AgreesWithFcMatch)
{
    if (RunTool("fc-match", {"sans"}).isEmpty())
        GTEST_SKIP() << "fc-match not installed";
    struct {
        const char* name;
        TFontKey key;
        const char* pattern;
    } cases[] = {
        {"twin, regular", Key("Times New Roman"), "Liberation Serif"},
        {"twin, bold italic", Key("Arial", 700, true), "Liberation Sans:bold:italic"},
        {"twin, letter case differs", Key("courier new"), "Liberation Mono"},
        {"Calibri bold", Key("Calibri", 700), "Carlito:bold"},
        {"Cambria italic", Key("Cambria", 400, true), "Caladea:italic"},
        {"installed family, bold", Key("DejaVu Serif", 700), "DejaVu Serif:bold"},
        {"semi-bold rounds to a face", Key("Liberation Sans", 600), "Liberation Sans:weight=demibold"},
        {"missing family", Key("Garamond"), "Garamond"},
        {"no name", Key(""), ":"},
    };
    // One resolver serves all cases, so an answer remembered for one key must not turn up for
    // another.
    TFontResolver resolver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString want = RunTool("fc-match", {"-f", "%{file}", QString::fromUtf8(c.pattern)});
        ASSERT_FALSE(want.isEmpty());
        EXPECT_EQ(resolver.Resolve(c.key).File, want);
    }
}

TEST_F(TFontResolverTest, RecordsEachSubstitutionOnce)
{
    // Seven requests leave three records, in order of first request: the second and third repeat
    // the first with another style or letter case, an installed family is no substitution, and
    // neither is a key without a name. The flag tells a metric twin from a plain fallback.
    TFontResolver resolver;
    resolver.Resolve(Key("Times New Roman"));
    resolver.Resolve(Key("Times New Roman", 700, true));
    resolver.Resolve(Key("TIMES NEW ROMAN"));
    resolver.Resolve(Key("Liberation Serif"));
    resolver.Resolve(Key(""));
    resolver.Resolve(Key("Garamond"));
    resolver.Resolve(Key("Cambria"));
    const std::vector<TFontSubstitution> want = {
        {"Times New Roman", "Liberation Serif", true},
        {"Garamond", "Liberation Sans", false},  // the set's fallback for missing families
        {"Cambria", "Caladea", true},
    };
    EXPECT_EQ(resolver.Substitutions(), want);
}

TEST_F(TFontResolverTest, CachesPerStyleNotPerHeight)
{
    TFontResolver resolver;
    TFontKey small = Key("Arial", 700);
    small.Height = -100;
    TFontKey large = small.WithHeight(-4000);
    // Height takes no part in the choice of a file, while weight does.
    EXPECT_EQ(resolver.Resolve(small).File, resolver.Resolve(large).File);
    EXPECT_NE(resolver.Resolve(small).File, resolver.Resolve(Key("Arial")).File);
    EXPECT_EQ(resolver.Resolve(small).Family, "Liberation Sans");
}

// Outer spaces and letter case are ignored, but the name must match as a whole: Arial Narrow does
// not get Arial's twin. Having no twin is reported as an empty string.
TEST(MetricTwins, KnowsTheCommonWindowsFamilies)
{
    EXPECT_EQ(MetricTwinOf("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(MetricTwinOf(" arial "), "Liberation Sans");
    EXPECT_EQ(MetricTwinOf("Courier New"), "Liberation Mono");
    EXPECT_EQ(MetricTwinOf("Calibri"), "Carlito");
    EXPECT_EQ(MetricTwinOf("Cambria"), "Caladea");
    EXPECT_EQ(MetricTwinOf("Arial Narrow"), "");
    EXPECT_EQ(MetricTwinOf(""), "");
}
