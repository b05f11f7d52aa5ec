#include "app/startup/TGuardedApplication.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// What escapes an event handler is reported and the delivery ends as
// unhandled; before the guard Qt ended the program on the first one.
TEST(TGuardedApplication, EscapedExceptionsAreReportedAndTheProgramGoesOn)
{
    struct {
        const char* name;
        std::function<bool()> deliver;
        bool answer;
        QString box;  // empty: no message
    } rows[] = {
        {"handled", [] { return true; }, true, QString()},
        {"silent abort", []() -> bool { throw ESilentAbort(); }, false, QString()},
        {"format error", []() -> bool { throw EQrxError("broken block"); }, false, u"broken block"_qs},
        {"foreign exception", []() -> bool { throw 42; }, false,
         u"An unexpected error occurred; the action was not completed."_qs},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TTestContext context;
        EXPECT_EQ(TGuardedApplication::Deliver(row.deliver), row.answer);
        const auto& boxes = context.UI().FBoxes;
        if (row.box.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes.front().text, row.box);
        }
    }
}
