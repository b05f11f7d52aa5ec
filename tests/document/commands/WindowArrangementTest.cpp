/*
 * Checks the rectangle arithmetic for arranging and fitting windows, without any window or
 * document. Each case passes plain rectangles and numbers in and compares the complete list that
 * comes back, so order and rounding count too. Results stay in the order of the input, which is
 * how a caller can match them to its windows.
 */
#include "document/commands/WindowArrangement.h"

#include "tests/document/CommandTestSupport.h"

#include <gtest/gtest.h>

TEST(WindowArrangement, TwoColumns)
{
    const TRect client{0, 0, 1000, 600};
    struct {
        const char* name;
        // The left column is half the client or the paragraph width + 10 if that is more: 690
        // gives 700, 300 stays at 500, and 900 is capped at 750. With -1 it keeps the half.
        int32_t count, paragraphWidth;
        std::vector<TRect> want;
    } cases[] = {
        {"text, header/footer, apparatus: text left, the others stacked right", 3, -1,
         {{0, 0, 500, 600}, {501, 0, 999, 300}, {501, 300, 999, 600}}},
        {"a wide paragraph widens the left column", 3, 690,
         {{0, 0, 700, 600}, {701, 0, 999, 300}, {701, 300, 999, 600}}},
        {"capped at three quarters", 2, 900, {{0, 0, 750, 600}, {751, 0, 999, 600}}},
        {"a narrow paragraph keeps half", 2, 300, {{0, 0, 500, 600}, {501, 0, 999, 600}}},
        {"five windows: two left, three right", 5, -1,
         {{0, 0, 500, 300}, {0, 300, 500, 600}, {501, 0, 999, 200}, {501, 200, 999, 400}, {501, 400, 999, 600}}},
        {"one window: nothing to arrange", 1, -1, {}},
        {"none", 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArrangeWindows(client, c.count, c.paragraphWidth), c.want);
    }
}

// The factors are 400 / 200 = 2 across and 300 / 100 = 3 down. The third window's top shows the
// order of steps: 70 - 20 = 50 from the union's edge, times 3, is 150. A direction that is not
// fitted keeps its old offset too.
TEST(WindowArrangement, FitTypes)
{
    // Three windows whose union starts at (10, 20), 200 x 100, fitted into 400 x 300.
    const std::vector<TRect> windows = {{10, 20, 110, 120}, {110, 20, 210, 70}, {110, 70, 210, 120}};
    const TRect client{0, 0, 400, 300};
    struct {
        const char* name;
        int32_t Typ;
        std::vector<TRect> want;
    } cases[] = {
        {"1: both directions on their own", 1, {{0, 0, 200, 300}, {200, 0, 400, 150}, {200, 150, 400, 300}}},
        {"2: the proportions kept", 2, {{0, 0, 200, 200}, {200, 0, 400, 100}, {200, 100, 400, 200}}},
        {"3: only horizontally", 3, {{0, 20, 200, 120}, {200, 20, 400, 70}, {200, 70, 400, 120}}},
        {"4: only vertically", 4, {{10, 0, 110, 300}, {110, 0, 210, 150}, {110, 150, 210, 300}}},
        {"0 changes nothing", 0, windows},
        {"a negative type changes nothing", -1, windows},
        {"an unknown type changes nothing", 5, windows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitWindows(windows, client, c.Typ), c.want);
    }
}

// The union's width and height divide the client's: a union without either
// used to divide by zero.
TEST(WindowArrangement, FitIgnoresAUnionWithoutWidthOrHeight)
{
    const TRect client{0, 0, 400, 300};
    const std::vector<TRect> flat = {{10, 20, 110, 20}, {30, 20, 60, 20}};
    const std::vector<TRect> thin = {{10, 20, 10, 120}};
    // Types 3 and 4 use one direction only, yet they also leave both lists alone, even where the
    // direction they use has a size.
    for (int32_t Typ = 1; Typ <= 4; ++Typ) {
        SCOPED_TRACE(Typ);
        EXPECT_EQ(FitWindows(flat, client, Typ), flat);
        EXPECT_EQ(FitWindows(thin, client, Typ), thin);
    }
    EXPECT_TRUE(FitWindows({}, client, 1).empty());
}

TEST(WindowArrangement, HalvesRoundToEven)
{
    // Factor 1.5: widths 1 -> 1.5 -> 2, the left edge 3 -> 4.5 -> 4.
    const std::vector<TRect> windows = {{0, 0, 1, 2}, {3, 0, 4, 2}};
    // Rounding halves up would put the second window's left edge at 5 and not at 4.
    const std::vector<TRect> want = {{0, 0, 2, 3}, {4, 0, 6, 3}};
    EXPECT_EQ(FitWindows(windows, TRect{0, 0, 6, 3}, 1), want);
}
