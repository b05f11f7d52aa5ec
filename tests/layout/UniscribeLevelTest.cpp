/*
 * Checks how the shaping level is found and how it limits a format's rendering. Start combines its
 * argument with an environment variable, and the lower one wins, with 2 as the ceiling.
 */
#include "document/format/TDateiFormat.h"
#include "platform/UniscribeLevel.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

TEST(UniscribeLevel, SettingAndEnvironmentOnlyLowerIt)
{
    TTestContext test;
    EXPECT_EQ(UniscribeLevel::Get(), 2);
    // Set before Start is called, so that Start can take it into account. It belongs to the whole
    // process and is removed again below.
    qputenv("LECTIORA_SHAPING_LEVEL", "1");
    UniscribeLevel::Start(2);
    EXPECT_EQ(UniscribeLevel::Get(), 1);
    qputenv("LECTIORA_SHAPING_LEVEL", "5");
    UniscribeLevel::Start(0);
    EXPECT_EQ(UniscribeLevel::Get(), 0);
    qunsetenv("LECTIORA_SHAPING_LEVEL");
    UniscribeLevel::Start(7);
    EXPECT_EQ(UniscribeLevel::Get(), 2) << "a value that is no level lowers nothing";
}

TEST(UniscribeLevel, CapsEveryDocumentsRendering)
{
    TTestContext test;
    TDateiFormat format(nullptr, false);
    // The result is the smaller of level and rendering: level 1 with rendering 2 gives 1.
    struct { int32_t level; uint8_t rendering; uint8_t want; } cases[] = {
        {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", rendering " << int(c.rendering));
        UniscribeLevel::Set(c.level);
        format.Rendering = c.rendering;
        EXPECT_EQ(format.LocalRendering(), c.want);
    }
}
