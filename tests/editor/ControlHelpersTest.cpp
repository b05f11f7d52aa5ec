/*
 * Checks helper functions for Qt controls: radio groups, number edits, custom colours, grid rows,
 * enabling, check lists and menus. Tests with several inputs walk a local table of cases, and
 * SCOPED_TRACE adds the case to a failure message. PrepareWidgetTests runs first in each test that
 * builds a widget; CustomColorsByLetterKey needs only string lists and goes without.
 */
#include "editor/ControlHelpers.h"

#include "WidgetTestSupport.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(ControlHelpers, CheckedRadioIndexCountsOnlyRadioButtons)
{
    PrepareWidgetTests();
    struct {
        const char* name;
        std::vector<const char*> children;  // "L" label, "r" radio, "R" checked radio
        // Position among the radios, not among all children: in L, r, R the checked one is the
        // third child but radio 1. -1 means none is checked.
        int32_t want;
    } cases[] = {
        {"label, radio A, radio B checked", {"L", "r", "R"}, 1},
        {"first checked", {"R", "L", "r"}, 0},
        {"none checked", {"L", "r", "r"}, -1},
        {"empty box", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QGroupBox box;
        for (const char* kind : c.children) {
            if (*kind == 'L') {
                new QLabel("label", &box);
                continue;
            }
            auto* radio = new QRadioButton("radio", &box);
            radio->setAutoExclusive(false);
            radio->setChecked(*kind == 'R');
        }
        EXPECT_EQ(CheckedRadioIndex(&box), c.want);
    }
}

// The whole text must be a number. A leading $ marks hexadecimal, so $1F is 1 * 16 + 15 = 31;
// 2147483648 is one above the int32_t maximum and fails rather than wraps.
TEST(ControlHelpers, TryEditToInt)
{
    PrepareWidgetTests();
    struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"12", true, 12}, {"-7", true, -7}, {"12a", false, 0}, {"", false, 0},
        {"2147483648", false, 0}, {"$1F", true, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit edit(c.text);
        // Starts at 99, so the failing cases prove that 0 is written on failure.
        int32_t value = 99;
        EXPECT_EQ(TryEditToInt(&edit, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ControlHelpers, CustomColorsByLetterKey)
{
    // An index picks its key by letter, not by place in the list: index 4 reads ColorE, though
    // that is the fourth entry. G is no hexadecimal digit, so ColorD gives -1, while a missing or
    // empty value gives 0.
    const QStringList colors = {"ColorA=000000", "ColorC=FFFFFF", "ColorD=FFFFFG", "ColorE=", "ColorF=12ab"};
    struct {
        const char* name;
        int32_t index;
        int32_t want;
    } cases[] = {
        {"index 2 reads ColorC", 2, 0xFFFFFF}, {"letter beyond F", 3, -1}, {"empty value", 4, 0},
        {"missing key", 1, 0},                 {"lower-case digits", 5, 0x12AB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCustomColor(colors, c.index), c.want);
    }
    QStringList stored = colors;
    // A known key is replaced in place, a new one appended; both get six upper-case digits.
    SetCustomColor(stored, 2, 0x0000FF);
    SetCustomColor(stored, 6, 0xABCDEF);
    EXPECT_EQ(stored.join(u' '), "ColorA=000000 ColorC=0000FF ColorD=FFFFFG ColorE= ColorF=12ab ColorG=ABCDEF");
    EXPECT_EQ(GetCustomColor(stored, 6), 0xABCDEF);
}

// The colour values keep red in the low byte, as the stored lists do.
TEST(ControlHelpers, CustomColorsReachTheColorDialog)
{
    PrepareWidgetTests();
    // Key B is slot 1. With blue in the high byte, FF0000 is pure blue; the other way round, pure
    // red is collected as 0000FF.
    ApplyCustomColors({"ColorB=FF0000"});
    EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 0, 255));
    QColorDialog::setCustomColor(2, QColor(255, 0, 0));
    QStringList stored;
    CollectCustomColors(stored);
    EXPECT_EQ(GetCustomColor(stored, 2), 0x0000FF);
    EXPECT_EQ(stored.size(), 16);
}

namespace {

QString Rows(const QTableWidget& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.item(r, 0)->text() + grid.item(r, 1)->text();
    return rows.join(u' ');
}

// Letter and number of a row belong together, so a move that shifted only one column would show in
// Rows. setItem needs an existing cell, hence the size first.
void FillGrid(QTableWidget& grid)
{
    grid.setRowCount(5);
    grid.setColumnCount(2);
    for (int r = 0; r < 5; ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(QString(QChar(u'a' + r))));
        grid.setItem(r, 1, new QTableWidgetItem(QString::number(r)));
    }
}

}  // namespace

TEST(ControlHelpers, GridRowMovesAndDeletes)
{
    PrepareWidgetTests();
    struct {
        const char* name;
        // The target is the row's final index: moving 1 to 3 lifts c2 and d3 by one and puts b1
        // after them. Target 5 is past the last row, 4, and changes nothing.
        int32_t from, to;
        QString want;
    } moves[] = {
        {"down", 1, 3, "a0 c2 d3 b1 e4"},
        {"up to the top", 4, 0, "e4 a0 b1 c2 d3"},
        {"onto itself", 2, 2, "a0 b1 c2 d3 e4"},
        {"beyond the grid", 1, 5, "a0 b1 c2 d3 e4"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        QTableWidget grid;
        FillGrid(grid);
        GridMoveRow(&grid, m.from, m.to);
        EXPECT_EQ(Rows(grid), m.want);
    }
    QTableWidget grid;
    FillGrid(grid);
    GridDeleteRow(&grid, 0);
    // Indexes count the rows still there: with a0 gone, row 3 is e4. Row 7 is out of range and
    // ignored.
    GridDeleteRow(&grid, 3);
    GridDeleteRow(&grid, 7);
    EXPECT_EQ(Rows(grid), "b1 c2 d3");
}

TEST(ControlHelpers, EnablingReachesNestedChildren)
{
    PrepareWidgetTests();
    QWidget panel;
    auto* inner = new QGroupBox(&panel);
    auto* edit = new QLineEdit(inner);
    auto* list = new QListWidget(&panel);
    auto* label = new QLabel("label", inner);
    EnableControl(&panel, false, QColor(Qt::gray));
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::gray));
    EXPECT_EQ(list->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::gray));
    EXPECT_NE(label->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::gray));
    // In Qt a child disabled on its own stays so when its parent is enabled. PropagateEnabled
    // therefore has to hand the panel's state down, as far as the edit inside the inner box.
    panel.setEnabled(true);
    PropagateEnabled(&panel);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(list->isEnabled());
}

TEST(ControlHelpers, CheckListsAndMenus)
{
    PrepareWidgetTests();
    QListWidget list;
    for (const char* text : {"a", "b", "c"})
        (new QListWidgetItem(text, &list))->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(AnyChecked(&list));
    list.item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(AnyChecked(&list));
    SetAllChecked(&list, true);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    SetAllChecked(&list, false);
    EXPECT_FALSE(AnyChecked(&list));

    QMenu menu;
    QAction* on = menu.addAction("on");
    QAction* off = menu.addAction("off");
    off->setEnabled(false);
    QMenu* sub = menu.addMenu("sub");
    // Sits one menu deeper, so hiding it takes a descent into submenus.
    QAction* subOff = sub->addAction("sub off");
    subOff->setEnabled(false);
    HideDisabledMenuItems(&menu);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_FALSE(subOff->isVisible());
}

TEST(ControlHelpers, PopupMenuBelowTheControl)
{
    PrepareWidgetTests();
    QWidget form;
    form.setGeometry(100, 100, 300, 200);
    auto* button = new QPushButton("Options", &form);
    button->setGeometry(20, 30, 80, 24);
    QMenu menu;
    menu.addAction("one");
    form.show();
    PopupMenuBelow(button);
    EXPECT_FALSE(menu.isVisible());  // a button without a menu
    // The button does not take ownership of the menu, so it may stay on the stack.
    button->setMenu(&menu);
    PopupMenuBelow(button);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 24)));
    menu.hide();
}

// Unlike EnableControl, which greys an edit two levels down in the test above, EnableGroupBox sets
// the state of the box and its direct children and stops there.
TEST(ControlHelpers, EnableGroupBoxReachesTheControlsDirectlyInIt)
{
    PrepareWidgetTests();
    QGroupBox box;
    auto* edit = new QLineEdit(&box);
    auto* inner = new QGroupBox(&box);
    auto* nested = new QPushButton(inner);
    nested->setEnabled(false);  // on its own: not a direct child, stays so
    edit->setEnabled(false);    // on its own: enabled again with the box

    EnableGroupBox(&box, true);
    EXPECT_TRUE(box.isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_FALSE(nested->isEnabled());

    EnableGroupBox(&box, false);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(inner->isEnabled());

    // Enabling the box alone would leave its controls disabled on their own.
    EnableGroupBox(&box, true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_FALSE(nested->isEnabled());
    EnableGroupBox(nullptr, true);  // ignored
}

TEST(ControlHelpers, SendMenuKeyOpensTheMenuOfItsAccessKey)
{
    PrepareWidgetTests();
    struct {
        const char* name;
        QChar key;
        const char* want;  // title of the menu opened, "" for none
    } cases[] = {
        {"upper case", u'V', "&View"},
        {"lower case", u't', "&Tools"},
        {"an ampersand written twice is no key", u'H', ""},
        {"second letter as key", u'O', "F&ormat"},
        {"disabled menu", u'E', ""},
        {"no such key", u'Q', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow window;
        QMenuBar* bar = window.menuBar();
        for (const char* title : {"&File", "&&Help", "&View", "F&ormat", "&Tools", "&Edit"}) {
            QMenu* menu = bar->addMenu(QString::fromUtf8(title));
            menu->addAction("item");
            // The title is compared as a QByteArray, because comparing two const char pointers
            // would compare addresses. A menu's enabled state sits on its menuAction.
            menu->menuAction()->setEnabled(QByteArray(title) != "&Edit");
        }
        window.show();
        SendMenuKey(bar, c.key);
        QAction* active = bar->activeAction();
        // The action's text keeps its ampersand, so the wanted titles do too. Without an active
        // action the null QString equals the empty one.
        EXPECT_EQ(active != nullptr ? active->text() : QString(), QString::fromUtf8(c.want));
        if (active != nullptr)
            active->menu()->close();
    }
    SendMenuKey(nullptr, u'V');  // ignored
}
