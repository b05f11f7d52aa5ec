/*
 * Exercises the progress dialog as a long operation would use it: open, poll with Check, read the
 * abort flag, close. Time comes from the test context's clock, so the delay before the dialog
 * shows is stepped to the millisecond. The global count of open progress dialogs links two of the
 * tests: constructing a dialog raises it, and closing or destroying it lowers it once.
 */
#include "editor/popups/TProcDlg.h"

#include "tests/editor/WidgetTestSupport.h"
#include "editor/popups/TQtInteraction.h"
#include "platform/ModalCounts.h"
#include "support/TTestContext.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(TProcDlg, StaysInvisibleForTheFirst300Ms)
{
    PrepareWidgetTests();
    TTestContext t;
    TProcDlg dlg(nullptr, "Caption", "Working", true);
    dlg.show();
    EXPECT_EQ(dlg.windowOpacity(), 0.0);
    t.Clock().Advance(300);
    dlg.Check();
    EXPECT_EQ(dlg.windowOpacity(), 0.0);  // a short operation never shows it
    // The limit is exclusive: at 300 ms the dialog is still hidden, at 301 ms the next Check shows
    // it.
    t.Clock().Advance(1);
    EXPECT_EQ(dlg.windowOpacity(), 0.0);  // only Check looks at the time
    dlg.Check();
    EXPECT_EQ(dlg.windowOpacity(), 1.0);
}

TEST(TProcDlg, AbortButtonAndKeys)
{
    PrepareWidgetTests();
    TTestContext t;
    TProcDlg withAbort(nullptr, "Caption", "Working", true);
    TProcDlg without(nullptr, "Caption", "Working", false);
    EXPECT_FALSE(withAbort.Abort->isHidden());
    EXPECT_TRUE(without.Abort->isHidden());
    EXPECT_FALSE(without.Abort->isEnabled());
    // QRect::bottom() is top + height - 1, so the 1 gives the first row below the bar; the 5 is
    // the margin under it.
    EXPECT_EQ(without.height(), without.PProzent->geometry().bottom() + 1 + 5);
    EXPECT_LT(without.height(), withAbort.height());
    struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Esc", Qt::Key_Escape}, {"Enter", Qt::Key_Return}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        without.show();
        QTest::keyClick(&without, k.key);
        EXPECT_FALSE(without.Aborted());
        EXPECT_TRUE(without.isVisible());
        withAbort.show();
        QTest::keyClick(&withAbort, k.key);
        EXPECT_TRUE(withAbort.Aborted());
        EXPECT_TRUE(withAbort.isVisible());  // the caller closes it
        // Cleared for the next key; a flag left over from Esc would let the Enter check pass by
        // itself.
        withAbort.SetAborted(false);
    }
    QTest::mouseClick(withAbort.Abort, Qt::LeftButton);
    EXPECT_TRUE(withAbort.Aborted());
}

// The operation must not lose its window while it runs; after Abort the
// close command goes through and the dialog no longer counts.
TEST(TProcDlg, CloseCommandOnlyAfterAbort)
{
    PrepareWidgetTests();
    TTestContext t;
    TProcDlg dlg(nullptr, "Caption", "Working", true);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.close());
    EXPECT_EQ(ProcDlgCount(), 1);
    QTest::mouseClick(dlg.Abort, Qt::LeftButton);
    QTest::keyClick(&dlg, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ProcDlgCount(), 0);
    dlg.Close();  // the caller's close after that counts nothing more
    EXPECT_EQ(ProcDlgCount(), 0);
}

TEST(TProcDlg, NestedDialogsCountOnceEachAlsoWhenTheOperationThrows)
{
    PrepareWidgetTests();
    TTestContext t;
    {
        TProcDlg outer(nullptr, "Caption", "Outer", true);
        TProcDlg inner(nullptr, "Caption", "Inner", false);
        EXPECT_EQ(ProcDlgCount(), 2);
        inner.Close();
        EXPECT_EQ(ProcDlgCount(), 1);
        EXPECT_FALSE(inner.isVisible());
        outer.Close();
        EXPECT_EQ(ProcDlgCount(), 0);
    }
    EXPECT_EQ(ProcDlgCount(), 0);
    InstallQtInteraction();
    auto operation = [] {
        // Both dialogs are held by locals, so the throw below destroys inner and then outer, and
        // the count has to reach 0 without a Close call.
        auto outer = TAppContext::Current().UI().OpenProgress("Outer", "Caption", true);
        auto inner = TAppContext::Current().UI().OpenProgress("Inner", "Caption", true);
        EXPECT_EQ(ProcDlgCount(), 2);
        inner->Check();
        throw std::runtime_error("failed half-way");
    };
    EXPECT_THROW(operation(), std::runtime_error);
    EXPECT_EQ(ProcDlgCount(), 0);
}

TEST(TProcDlg, SetProzentRoundsHalvesToEven)
{
    PrepareWidgetTests();
    TTestContext t;
    TProcDlg dlg(nullptr, "Caption", "Working", true);
    // The fractions 0.125 and 0.375 are exact in binary: the first gives 12.5, which goes to the
    // even 12, the second 37.5, which goes to 38. Values outside 0 to 1 are clamped, so 1.5
    // becomes 100 and -0.1 becomes 0.
    struct {
        double fraction;
        int32_t want;
    } cases[] = {{0.25, 25}, {1.0, 100}, {0.125, 12}, {0.375, 38}, {0.0, 0}, {1.5, 100}, {-0.1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        dlg.SetProzent(c.fraction);
        EXPECT_EQ(dlg.Percent(), c.want);
    }
}
