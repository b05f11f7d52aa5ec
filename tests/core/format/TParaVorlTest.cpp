/*
 * Checks how a template name gives a heading number: -1 unless the name contains the word heading
 * in any letter case, otherwise its first run of ASCII digits, or 0 without one.
 */
#include "core/format/TParaVorl.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TParaVorl, ToHeaderNrReadsTheFirstNumberOfAHeadingName)
{
    // 4294967297 is 2^32 + 1, so only 1 is left in 32 bits.
    struct {
        const char* name;
        QString templateName;
        int32_t want;
    } cases[] = {
        {"numbered heading", QStringLiteral("Heading 2"), 2},
        {"no heading in the name", QStringLiteral("Überschrift 1"), -1},
        {"heading without digit", QStringLiteral("My heading"), 0},
        {"digits end at a letter", QStringLiteral("heading 12b"), 12},
        {"first digit of the whole name", QStringLiteral("h1 heading 3"), 1},
        {"letter case ignored", QStringLiteral("HEADING 4"), 4},
        {"empty name", QString(), -1},
        {"wraps like 32-bit arithmetic", QStringLiteral("heading 4294967297"), 1},
        {"non-ASCII digits do not count", QStringLiteral("heading \u0663 5"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TParaVorl vorlage;
        vorlage.Name = c.templateName;
        EXPECT_EQ(vorlage.ToHeaderNr(), c.want);
        // Ignoring letter case must not alter the stored name.
        EXPECT_EQ(vorlage.Name, c.templateName);
    }
}
