/*
 * Exercises the form helpers for three-state check boxes, nested busy windows and the click sound,
 * and the scroll box that reports each direction separately. Real widgets are used, while screen
 * cursors and beeps are read back from the test context's UI log.
 */
#include "editor/GuiProcs.h"

#include "WidgetTestSupport.h"
#include "core/GeneralProcs.h"
#include "editor/TNotifyScrollBox.h"
#include "support/TTestContext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(GuiProcs, CheckBoxesAllowGrayed)
{
    PrepareWidgetTests();
    QWidget form;
    auto* plain = new QCheckBox(&form);
    auto* group = new QGroupBox(&form);
    auto* nested = new QCheckBox(group);
    nested->setTristate(true);
    nested->setCheckState(Qt::PartiallyChecked);
    // With true, just the boxes that are partially checked at that moment get the third state;
    // with false each box gets it. The result tells whether some box has it afterwards. The nested
    // box shows that children of a group box are reached too.
    EXPECT_TRUE(SetCheckBoxesAllowGrayed(&form, true));
    EXPECT_FALSE(plain->isTristate());
    EXPECT_TRUE(nested->isTristate());
    EXPECT_TRUE(SetCheckBoxesAllowGrayed(&form, false));
    EXPECT_TRUE(plain->isTristate());
    nested->setCheckState(Qt::Checked);
    EXPECT_FALSE(SetCheckBoxesAllowGrayed(&form, true));
    QWidget empty;
    // A form without check boxes gives false even in the mode that grants the third state.
    EXPECT_FALSE(SetCheckBoxesAllowGrayed(&empty, false));
}

TEST(GuiProcs, BusyWindowsNestAndGiveTheCursorsBack)
{
    PrepareWidgetTests();
    TTestContext t;
    QWidget outer, inner;
    // The inner window has a cursor of its own, which must come back instead of the default arrow.
    inner.setCursor(Qt::IBeamCursor);
    BeginBusyWindow(&outer);
    BeginBusyWindow(&inner);
    EXPECT_EQ(BusyCount(), 2);
    EXPECT_EQ(outer.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(inner.cursor().shape(), Qt::WaitCursor);
    EndBusyWindow(&inner);
    EXPECT_EQ(inner.cursor().shape(), Qt::IBeamCursor);
    // One busy window is still open, so the screen cursor stays busy until the outer one ends as
    // well.
    EXPECT_EQ(t.UI().FCursors.back(), TScreenCursor::Busy);
    EndBusyWindow(&outer);
    EXPECT_EQ(outer.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(t.UI().FCursors.back(), TScreenCursor::Default);
}

TEST(GuiProcs, PlayClickOffSoundsThroughTheBeep)
{
    TTestContext t;
    PlayClickOff();
    EXPECT_EQ(t.UI().FBeeps, 1);
}

TEST(TNotifyScrollBox, ReportsEachDirection)
{
    PrepareWidgetTests();
    TNotifyScrollBox box;
    box.resize(100, 100);
    auto* content = new QWidget;
    // Content of 400 pixels in a box of 100 gives both scroll bars a range that holds the values
    // set below.
    content->resize(400, 400);
    box.setWidget(content);
    box.show();
    int horz = 0, vert = 0;
    // Connected after show(), so scrolling signals from the first layout are not counted.
    QObject::connect(&box, &TNotifyScrollBox::OnHorzScroll, [&] { ++horz; });
    QObject::connect(&box, &TNotifyScrollBox::OnVertScroll, [&] { ++vert; });
    box.verticalScrollBar()->setValue(50);
    EXPECT_EQ(vert, 1);
    EXPECT_EQ(horz, 0);
    EXPECT_EQ(content->y(), -50);
    box.horizontalScrollBar()->setValue(20);
    EXPECT_EQ(horz, 1);
}
