/*
 * The numbering dialog is filled from a TCounter, changed through its rows and closed by calling
 * its OK handler, after which the counter is checked. Each level has one TCounterLevelFrame in
 * Frames(), and the counter's levels are replaced from these only when OK succeeds. The Reset
 * masks record which values are given here and which are inherited, so they are checked along with
 * the values.
 */
#include "tests/dialogs/DialogTestSupport.h"

#include "core/format/TFontVorl.h"
#include "core/numbers/NumberFormatting.h"
#include "dialogs/counters/TCounterDlg.h"
#include "dialogs/counters/TCounterLevelFrame.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/counters/TCounter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One level that gives start, style and the text before, but not the text after. Its "After" must
// therefore appear empty and have no bit in Reset.
TCounter CounterDlgSample()
{
    TCounter c(nullptr, -1);
    c.Name = QStringLiteral("fig");
    c.FontVorl = 7;
    c.Reset = TCounter::FontGiven;
    TCounterLevel level;
    level.Nr = 3;
    level.NrType = NumberStyle::RomanUpper;
    level.Before = QStringLiteral("^[");
    level.Reset = TCounterLevel::StartGiven | TCounterLevel::StyleGiven | TCounterLevel::BeforeGiven;
    c.Levels = {level};
    return c;
}

}  // namespace

// The rows show what a level gives and nothing it inherits; OK writes back
// the same, with start "x" as 1 and "- None -" as template 0.
TEST(CounterDlg, RowsAndOK)
{
    EnsureApplication();
    TTestContext test;
    TDateiFormat format(nullptr, false);
    TFontVorl seven;
    seven.Name = QStringLiteral("Seven");
    seven.ID = 7;
    // The counter refers to template 7, so the format needs one with that ID for the box to show a
    // name.
    format.FontVorl.push_back(seven);
    TCounter c = CounterDlgSample();
    TCounterDlg dlg(nullptr, c, &format);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Numbering"));
    EXPECT_EQ(dlg.EName->text(), QStringLiteral("fig"));
    EXPECT_EQ(dlg.CBFontVorl->currentText(), QStringLiteral("Seven"));
    ASSERT_EQ(dlg.Frames().size(), size_t(1));
    TCounterLevelFrame& row = *dlg.Frames()[0];
    EXPECT_EQ(row.ENr->text(), QStringLiteral("3"));
    EXPECT_EQ(row.EBefore->text(), QStringLiteral("{")) << "escape codes shown as their characters";
    EXPECT_EQ(row.EAfter->text(), QString());

    row.ENr->setText(QStringLiteral("x"));
    row.EAfter->setText(QStringLiteral(") ]"));
    EXPECT_EQ(row.EAfter->text(), QStringLiteral(")]")) << "spaces are removed at once";
    dlg.CBFontVorl->setCurrentIndex(0);
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(c.FontVorl, 0);
    // Choosing no template still counts as a choice: template 0 is given, not inherited, so the
    // flag stays.
    EXPECT_EQ(c.Reset, TCounter::FontGiven);
    ASSERT_EQ(c.Levels.size(), size_t(1));
    EXPECT_EQ(c.Levels[0].Nr, 1);
    EXPECT_EQ(c.Levels[0].Before, QStringLiteral("^["));
    EXPECT_EQ(c.Levels[0].After, QStringLiteral(")]"));
    EXPECT_EQ(c.Levels[0].NrType, NumberStyle::RomanUpper);
    // The text typed after the number adds its bit to the three the sample had, which makes 15.
    EXPECT_EQ(c.Levels[0].Reset, 15u);
}

// "Add Level" puts "." after the level before when it has nothing there;
// the last level cannot be removed; an empty name keeps the dialog open.
TEST(CounterDlg, LevelsAndName)
{
    EnsureApplication();
    TTestContext test;
    TCounter c = CounterDlgSample();
    // A null format is allowed and leaves the template box with its first entry alone.
    TCounterDlg dlg(nullptr, c, nullptr);
    EXPECT_EQ(dlg.CBFontVorl->count(), 1) << "only \"- None -\" without a format";
    dlg.BAddClick();
    ASSERT_EQ(dlg.Frames().size(), size_t(2));
    EXPECT_EQ(dlg.Frames()[0]->EAfter->text(), QStringLiteral("."));
    dlg.Frames()[1]->EAfter->setText(QStringLiteral("-"));
    dlg.BAddClick();
    EXPECT_EQ(dlg.Frames()[1]->EAfter->text(), QStringLiteral("-")) << "a text there stays";

    // Removing the first row moves the others up, so two clicks on row 0 reduce three rows to the
    // one added last. That row is still empty, which is why the level written at the end has a
    // Reset of 0.
    QTest::mouseClick(dlg.Frames()[0]->BClose, Qt::LeftButton);
    QTest::mouseClick(dlg.Frames()[0]->BClose, Qt::LeftButton);
    ASSERT_EQ(dlg.Frames().size(), size_t(1));
    dlg.RemoveFrame(dlg.Frames()[0]);
    EXPECT_EQ(dlg.Frames().size(), size_t(1)) << "a counter keeps one level";

    // The name is trimmed before it is tested, so blanks alone count as empty. The refused OK must
    // leave the counter untouched, with its old name and level.
    dlg.EName->setText(QStringLiteral("   "));
    dlg.OKBtnClick();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(c.Name, QStringLiteral("fig"));
    EXPECT_EQ(c.Levels.size(), size_t(1));
    dlg.EName->setText(QStringLiteral(" tab "));
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(c.Name, QStringLiteral("tab"));
    ASSERT_EQ(c.Levels.size(), size_t(1));
    EXPECT_EQ(c.Levels[0].Reset, 0u) << "an empty row gives nothing";
    // Delivers pending deferred deletions by hand, since no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
