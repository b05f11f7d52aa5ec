/*
 * Tests the application context, which owns lazily created global objects and is found through
 * TAppContext::Current, and the message box helpers. Contexts nest, so the tests open them in
 * blocks and look at the state after the block has ended.
 */
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The destructors below write through this pointer, so it must be set before the context goes and
// its vector must outlive the context.
std::vector<std::string>* FreedLog = nullptr;

struct TFirstGlobal {
    ~TFirstGlobal() { FreedLog->push_back("first"); }
};
struct TSecondGlobal {
    ~TSecondGlobal() { FreedLog->push_back("second"); }
};

}  // namespace

TEST(TAppContext, FreesGlobalsInReverseOrderOfCreation)
{
    std::vector<std::string> freed;
    FreedLog = &freed;
    {
        TAppContext context;
        context.Global<TFirstGlobal>();
        context.Global<TSecondGlobal>();
        // A repeated request returns the existing object; a second one would also show up in the
        // log.
        EXPECT_EQ(&context.Global<TFirstGlobal>(), &context.Global<TFirstGlobal>());
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"second", "first"}));
    FreedLog = nullptr;
}

TEST(TAppContext, NestedContextRestoresOuterOne)
{
    TAppContext outer;
    {
        TTestContext inner;
        EXPECT_EQ(&TAppContext::Current(), &inner.Context());
    }
    EXPECT_EQ(&TAppContext::Current(), &outer);
}

TEST(TAppContext, CurrentWithoutContextThrows)
{
    // A context left over from elsewhere would make the next check meaningless.
    ASSERT_FALSE(TAppContext::Exists());
    EXPECT_THROW(TAppContext::Current(), EQrxError);
}

TEST(TUserInteraction, DefaultButtonFollowsFlags)
{
    using namespace MsgBox;
    // Without a DefButton flag the first button is the default; an icon flag does not change that.
    struct { const char* name; uint32_t flags; int32_t want; } cases[] = {
        {"ok", Ok, IdOk},
        {"yes/no", YesNo, IdYes},
        {"yes/no, second default", YesNo | DefButton2, IdNo},
        {"yes/no/cancel, third default", YesNoCancel | DefButton3, IdCancel},
        {"retry/cancel", RetryCancel | IconWarning, IdRetry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefaultButtonOf(c.flags), c.want);
    }
}

TEST(TUserInteraction, ResMessageBoxShowsStringTableTexts)
{
    TTestContext test;
    // The answer is queued before the call, which takes it and records the box shown.
    test.UI().FAnswers.push_back(MsgBox::IdOk);
    EXPECT_EQ(ResMessageBox(88, 19, MsgBox::Ok | MsgBox::IconError), MsgBox::IdOk);
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(test.UI().FBoxes[0].text, QString("File not found or used by another application."));
    EXPECT_EQ(test.UI().FBoxes[0].caption, QString("File Error"));
}
