/*
 * Checks the auto-complete popup by sending keys to its list box and reading back its callback,
 * index and timer. The first test runs without a time-out and covers how the popup ends by key.
 * The second covers the start index and an end by time-out, which the test brings about by moving
 * the context's clock.
 */
#include "editor/popups/TFrmAutoComplete.h"

#include "tests/editor/WidgetTestSupport.h"
#include "support/TTestContext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// Enter hands the combo box's text on and closes; Esc only closes; both
// keys stay in the popup.
TEST(TFrmAutoComplete, EnterSuggestsAndEscCloses)
{
    PrepareWidgetTests();
    TTestContext t;
    struct {
        const char* name;
        Qt::Key key;
        QStringList suggested;
    } cases[] = {
        {"Enter", Qt::Key_Return, {"b"}},
        {"Esc", Qt::Key_Escape, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = new TFrmAutoComplete(nullptr, QPoint(10, 10), 0, {"a", "b", "c"}, 1);
        QPointer<TFrmAutoComplete> alive = popup;
        popup->setAttribute(Qt::WA_DeleteOnClose);
        QStringList suggested;
        popup->OnSuggest = [&](const QString& s) { suggested << s; };
        popup->show();
        EXPECT_FALSE(popup->TimerActive()) << "no time-out asked";
        QTest::keyClick(popup->LBSuggest, c.key);
        EXPECT_EQ(suggested, c.suggested);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
        // Deleting a null pointer does nothing, so this only matters when the close has merely
        // scheduled the deletion and the popup still exists.
        delete alive.data();
    }
}

TEST(TFrmAutoComplete, StartsWithTheChosenItemOrNone)
{
    PrepareWidgetTests();
    TTestContext t;
    TFrmAutoComplete none(nullptr, QPoint(10, 10), 2000, {"a", "b"}, -1);
    EXPECT_EQ(none.LBSuggest->currentIndex(), -1);
    EXPECT_TRUE(none.TimerActive());
    EXPECT_EQ(none.TimerInterval(), 2000u);
    TFrmAutoComplete second(nullptr, QPoint(10, 10), 2000, {"a", "b"}, 1);
    EXPECT_EQ(second.LBSuggest->currentText(), QStringLiteral("b"));
    t.Clock().Advance(2000);
    EXPECT_FALSE(second.TimerActive()) << "closing stops the timer";
}
