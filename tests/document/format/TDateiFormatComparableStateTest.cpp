/*
 * Makes one change after another, each to a new format, and checks that the bytes from
 * ComparableState() differ afterwards, while two calls with no change between them agree.
 */
#include "FormatTestSupport.h"

#include "support/TTestContext.h"

#include <functional>
#include <gtest/gtest.h>

// The comparable state of a format changes with every change a line's
// layout can read, and taking it changes nothing in the format.

namespace {

struct TComparableStateChange {
    const char* Name;
    std::function<void(TDateiFormat&)> Apply;
};

}  // namespace

TEST(TDateiFormatComparableState, ChangesWithTheFormatAndLeavesItAsItWas)
{
    TTestContext context;
    const TComparableStateChange changes[] = {
        {"hyphenation zone", [](TDateiFormat& f) { f.Silbentrennung.Breite += 25; }},
        {"bidirectional compatibility",
         [](TDateiFormat& f) { f.Compatibility.SetRedirecting0901(!f.Compatibility.GetRedirecting0901()); }},
        {"rendering level", [](TDateiFormat& f) { f.Rendering = uint8_t(f.Rendering == 2 ? 1 : 2); }},
        {"version", [](TDateiFormat& f) { f.Version = 90300; }},
        {"font table", [](TDateiFormat& f) { f.FontToID("DejaVu Sans Mono"); }},
    };
    for (const TComparableStateChange& change : changes) {
        SCOPED_TRACE(change.Name);
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        // Writing with AsString turns version 0 into the current version. A 0 that is still there
        // after ComparableState() therefore shows that the call skipped this adjustment, which
        // would otherwise change the format it only has to look at.
        f.Version = 0;
        const QByteArray before = f.ComparableState();
        EXPECT_EQ(f.Version, 0u) << "not set for writing";
        EXPECT_EQ(f.ComparableState(), before);
        change.Apply(f);
        EXPECT_NE(f.ComparableState(), before);
    }
}
