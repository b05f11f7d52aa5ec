#include "app/batch/TBatchInteraction.h"

#include <gtest/gtest.h>

// A batch run takes no step it was not asked for, and a self-closing box
// answers as when its time is up; only error boxes fail the run.
TEST(TBatchInteraction, AnswersWithoutWaitingAndCountsErrors)
{
    using namespace MsgBox;
    TBatchInteraction ui;
    struct {
        const char* name;
        uint32_t flags;
        bool timeOut;
        int32_t answer;
    } cases[] = {
        {"question: No", YesNo | IconQuestion, false, IdNo},
        {"save question: No", YesNoCancel | IconWarning, false, IdNo},
        {"message: OK", Ok | IconInformation, false, IdOk},
        {"retry: the default", RetryCancel | IconError, false, IdRetry},
        {"self-closing offer: No", YesNo | IconQuestion, true, IdNo},
        {"self-closing message: OK", Ok, true, IdOk},
        {"self-closing OK/Cancel: Cancel", OkCancel, true, IdCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.timeOut ? ui.TimeOutBox("text", "caption", c.flags, 5000) : ui.MessageBox("text", "caption", c.flags),
                  c.answer);
    }
    EXPECT_EQ(ui.ErrorCount(), 1);
    QString value = "kept";
    EXPECT_FALSE(ui.InputBox("caption", "prompt", value));
    EXPECT_FALSE(ui.OpenProgress("text", "caption", true)->Aborted());
}
