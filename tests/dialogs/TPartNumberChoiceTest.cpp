#include "dialogs/TPartNumberChoice.h"

#include <gtest/gtest.h>
#include <vector>

// The chooser asks only with two parts or more, offers each kind's last
// choice while it fits, and gives 0 for Cancel or a number out of range.
TEST(PartNumberChoice, AsksWithSeveralPartsAndRemembersEachKind)
{
    constexpr int32_t Notes = TPartNumberChoice::NotesKind, Apparatus = TPartNumberChoice::ApparatusKind;
    struct TStep {
        int32_t count;
        int32_t kind;
        int32_t answer;   // what the user picks; -1: no dialog expected
        int32_t offered;  // the number the dialog starts from
        int32_t result;
    };
    const std::vector<TStep> steps = {
        {1, Notes, -1, 0, 1},       // one part: no question
        {0, Apparatus, -1, 0, 0},   // no part at all
        {3, Notes, 2, 1, 2},
        {3, Notes, 3, 2, 3},        // the last choice is offered
        {3, Apparatus, 1, 1, 1},    // the other kind keeps its own
        {2, Notes, 2, 1, 2},        // a remembered 3 above the count: 1 offered
        {3, Notes, 0, 2, 0},        // Cancel
        {3, Notes, 3, 2, 3},        // Cancel remembered nothing
        {1, Notes, -1, 0, 1},       // a remembered 3 above the count stands back
    };
    TPartNumberChoice choice;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TStep& s = steps[i];
        SCOPED_TRACE(i);
        bool asked = false;
        const int32_t result = choice.Choose(s.count, s.kind, [&](int32_t offered, int32_t count, int32_t kind) {
            asked = true;
            EXPECT_EQ(offered, s.offered);
            EXPECT_EQ(count, s.count);
            EXPECT_EQ(kind, s.kind);
            return s.answer;
        });
        EXPECT_EQ(asked, s.answer >= 0);
        EXPECT_EQ(result, s.result);
    }
}
