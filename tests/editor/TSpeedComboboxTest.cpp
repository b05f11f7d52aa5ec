#include "editor/TSpeedCombobox.h"

#include "WidgetTestSupport.h"
#include "support/TTestContext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TComboFixture {
    TComboFixture()
    {
        box.addItems({"10", "12", "14", "16"});
        box.setCurrentIndex(1);
        box.resize(80, 24);
        box.WidthOffSet = 40;
        QObject::connect(&box, &TSpeedCombobox::OnSelEnd, [this] { events << "SelEnd"; });
        QObject::connect(&box, &TSpeedCombobox::OnSelEndOK, [this] { events << "SelEndOK"; });
        window.show();
        FocusIn();
    }
    void FocusIn()
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &in);
    }
    QWidget window;
    TSpeedCombobox box{&window};
    QStringList events;
};

}  // namespace

// The user moved through the list and left it with Esc: the box returns to
// its earlier item and only the end of the selection is reported.
TEST(TSpeedCombobox, EscRestoresThePreviousItem)
{
    PrepareWidgetTests();
    TTestContext t;
    TComboFixture f;
    f.box.showPopup();
    EXPECT_TRUE(f.box.IsDropped());
    EXPECT_EQ(f.box.width(), 120);
    f.box.setCurrentIndex(3);
    QTest::keyClick(f.box.view(), Qt::Key_Escape);
    if (f.box.IsDropped())
        f.box.hidePopup();  // where the platform's list does not close on its own
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.box.IsDropped());
    EXPECT_EQ(f.box.currentIndex(), 1);
    EXPECT_EQ(f.events.join(u' '), "SelEnd");
    EXPECT_EQ(f.box.width(), 80);
}

TEST(TSpeedCombobox, TakenItemReportsBothEnds)
{
    PrepareWidgetTests();
    TTestContext t;
    TComboFixture f;
    f.box.showPopup();
    f.box.hidePopup();
    emit f.box.activated(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.events.join(u' '), "SelEnd SelEndOK");
    f.events.clear();
    f.box.showPopup();
    f.box.hidePopup();  // closed by a click elsewhere
    QCoreApplication::processEvents();
    EXPECT_EQ(f.events.join(u' '), "SelEnd");
}

TEST(TSpeedCombobox, EscOnTheClosedBoxEndsTheSelection)
{
    PrepareWidgetTests();
    TTestContext t;
    TComboFixture f;
    QTest::keyClick(&f.box, Qt::Key_Escape);
    EXPECT_EQ(f.events.join(u' '), "SelEnd");
    QTest::keyClick(&f.box, Qt::Key_Down);
    EXPECT_TRUE(f.box.IsDropped());
    f.box.hidePopup();
}

// Hovering widens after 500 ms on the timer seam; leaving narrows.
TEST(TSpeedCombobox, HoverWidensAfterADelay)
{
    PrepareWidgetTests();
    TTestContext t;
    TComboFixture f;
    f.box.OffsetOnMouseOver = true;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&f.box, &out);
    f.box.resize(80, 24);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&f.box, &enter);
    t.Clock().Advance(499);
    EXPECT_EQ(f.box.width(), 80);
    t.Clock().Advance(1);
    EXPECT_EQ(f.box.width(), 120);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.box, &leave);
    EXPECT_EQ(f.box.width(), 80);
    f.FocusIn();
    EXPECT_EQ(f.box.width(), 120);  // focus widens at once
}
