/*
 * Checks window bounds kept as comma-separated text: parsed values are laid over a designed
 * rectangle, and a rectangle is moved back inside the screen.
 */
#include "witnesses/sigla/SiglaWindowBounds.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TSiglaWindowBounds, EntriesApplyInTurn)
{
    const QRect designed(30, 40, 300, 200);
    struct {
        const char* name;
        QString value;
        QRect want;
        std::optional<int32_t> font;
    } cases[] = {
        {"left and top only", "100,50", QRect(100, 50, 300, 200), std::nullopt},
        {"all five", "1,2,3,4,14", QRect(1, 2, 3, 4), 14},
        {"a bad entry is passed over", "1,x,50,60", QRect(1, 40, 50, 60), std::nullopt},
        {"empty", "", designed, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSiglaWindowBounds b = TSiglaWindowBounds::Parse(c.value);
        // Values count by position: in "1,x,50,60" the bad second one leaves the designed top of
        // 40, while width and height still apply.
        EXPECT_EQ(b.Apply(designed), c.want);
        EXPECT_EQ(b.FontHeight, c.font);
    }
    EXPECT_EQ(TSiglaWindowBounds::Format(QRect(1, 2, 3, 4), 14), "1,2,3,4,14");
}

TEST(TSiglaWindowBounds, KeptOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(KeptOnScreen(QRect(-5, -7, 100, 100), screen), QRect(0, 0, 100, 100));
    // The size is kept and only the corner moves: 1000 - 100 = 900 and 800 - 100 = 700.
    EXPECT_EQ(KeptOnScreen(QRect(950, 780, 100, 100), screen), QRect(900, 700, 100, 100));
    EXPECT_EQ(KeptOnScreen(QRect(10, 10, 100, 100), screen), QRect(10, 10, 100, 100));
}
