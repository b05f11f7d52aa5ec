/*
 * Exercises the small popup forms on a live screen: where they are placed, which keys close them
 * and what they return. The modal tests hand WhenModal their key presses and clicks before calling
 * ShowModal, because that call blocks until the form closes. Result 1 stands for acceptance, 2 for
 * cancelling and 0 for a form still open. Cases at the right and bottom edges compute their points
 * from the actual screen size.
 */
#include "editor/popups/TPopupFrm.h"
#include "editor/popups/TStringPopupDlg.h"
#include "editor/popups/TTransparentPopupFrm.h"
#include "editor/popups/TZKForm.h"

#include "WidgetTestSupport.h"
#include "support/TTestContext.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(TPopupFrm, PlacedAtThePointInsideTheScreen)
{
    PrepareWidgetTests();
    const QSize screen = ScreenSize();
    const QSize size(160, 120);
    struct {
        const char* name;
        QPoint posi;
        int32_t align;
        QPoint want;
    } cases[] = {
        {"top-left at the point", {100, 100}, 10, {100, 100}},
        {"bottom-right at the point", {300, 300}, 20, {140, 180}},
        {"pushed back from the right edge", {screen.width() - 10, 100}, 10, {screen.width() - 160, 100}},
        {"bottom above the screen", {100, 50}, 12, {100, 0}},
        {"no bits keep the designed place", {300, 300}, 0, {0, 0}},
    };
    // With the 160 by 120 form, the second case gives 300 - 160 = 140 and 300 - 120 = 180. In the
    // fourth the top would be 50 - 120 = -70 and is raised to 0, while the left edge stays at 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPopupFrm popup(nullptr, c.posi, c.align, size);
        EXPECT_EQ(popup.pos(), c.want);
    }
}

namespace {

// Makes both refusals switchable, so one class serves the four key cases.
class TGuardedPopup : public TPopupFrm {
public:
    TGuardedPopup() : TPopupFrm(nullptr, {100, 100}, 10) {}
    bool CanOK() override { return FAllowOK; }
    bool CanCancel() override { return FAllowCancel; }
    bool FAllowOK = true;
    bool FAllowCancel = true;
};

}  // namespace

// Enter and Esc reach the form before its controls, and only what CanOK
// and CanCancel allow closes it.
TEST(TPopupFrm, EnterAndEscThroughCanOKAndCanCancel)
{
    PrepareWidgetTests();
    struct {
        const char* name;
        Qt::Key key;
        bool allowOK, allowCancel;
        int32_t want;
        bool closed;
    } cases[] = {
        {"Enter", Qt::Key_Return, true, true, 1, true},
        {"Esc", Qt::Key_Escape, true, true, 2, true},
        {"Enter refused", Qt::Key_Return, false, true, 0, false},
        {"Esc refused", Qt::Key_Escape, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGuardedPopup popup;
        auto* edit = new QLineEdit(&popup);
        popup.FAllowOK = c.allowOK;
        popup.FAllowCancel = c.allowCancel;
        popup.show();
        // The key goes to the child edit, not to the form, so the case proves that the form sees
        // it first.
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(popup.MyModalResult(), c.want);
        EXPECT_EQ(popup.isVisible(), !c.closed);
    }
}

TEST(TPopupFrm, ModalRunEndsWithTheResult)
{
    PrepareWidgetTests();
    TTestContext t;
    TPopupFrm popup(nullptr, {100, 100}, 10);
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(popup.ShowModal(), 1);
}

TEST(TStringPopupDlg, EscLeavesMinusOneDoubleClickTakesTheItem)
{
    PrepareWidgetTests();
    TTestContext t;
    const QStringList items = {"first", "second", "third"};
    // Neither -1 nor an index of the list, so the check below shows that the constructor resets
    // it.
    int32_t res = 7;
    {
        TStringPopupDlg popup(nullptr, {100, 100}, 10, items, res, "Choose");
        EXPECT_EQ(res, -1);
        EXPECT_EQ(popup.RGItems->title(), "Choose");
        EXPECT_TRUE(popup.FItems[0]->isChecked());
        WhenModal([&](QWidget* w) {
            // Down moves the choice within the group, yet res must still be -1 after Esc: a mere
            // change of selection does not write it.
            QTest::keyClick(popup.FItems[1], Qt::Key_Down);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(popup.ShowModal(), 2);
        EXPECT_EQ(res, -1);
    }
    {
        TStringPopupDlg popup(nullptr, {100, 100}, 10, items, res);
        // The height before the form is shown; it must have grown by the time the modal loop runs.
        const int designed = popup.height();
        WhenModal([&](QWidget*) {
            EXPECT_GT(popup.height(), designed);
            QTest::mouseDClick(popup.FItems[1], Qt::LeftButton);
        });
        EXPECT_EQ(popup.ShowModal(), 1);
        EXPECT_EQ(res, 1);
    }
    {
        TStringPopupDlg popup(nullptr, {100, 100}, 10, items, res);
        WhenModal([&](QWidget* w) {
            popup.FItems[2]->setChecked(true);
            QTest::keyClick(w, Qt::Key_Return);
        });
        EXPECT_EQ(popup.ShowModal(), 1);
        EXPECT_EQ(res, 2);
    }
}

TEST(TZKForm, CenterKeepsTheFormOnTheScreen)
{
    PrepareWidgetTests();
    const QSize screen = ScreenSize();
    struct {
        const char* name;
        QPoint pt;
        QPoint want;
    } cases[] = {
        {"middle", {300, 300}, {250, 260}},
        {"near the top-left corner", {10, 10}, {0, 0}},
        {"near the bottom-right corner", {screen.width(), screen.height()},
         {screen.width() - 100, screen.height() - 80}},
    };
    // The 100 by 80 form is shifted by half its size: 300 - 50 = 250 and 300 - 40 = 260. At {10,
    // 10} both results would be negative, so both become 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZKForm form;
        form.resize(100, 80);
        form.Center(c.pt);
        EXPECT_EQ(form.pos(), c.want);
    }
}

TEST(TTransparentPopupFrm, CoversItsOwnerInvisibly)
{
    PrepareWidgetTests();
    QWidget owner;
    owner.setGeometry(50, 60, 400, 300);
    TTransparentPopupFrm cover(&owner);
    EXPECT_EQ(cover.size(), owner.frameGeometry().size());
    EXPECT_EQ(cover.windowOpacity(), 0.0);
    EXPECT_TRUE(cover.windowFlags() & Qt::WindowStaysOnTopHint);
}
