/*
 * Checks how the margin template dialog carries a TMargin into its boxes and back. The dialog
 * works on the caller's object: the boxes are filled from it at creation, and the object changes
 * only when the dialog is accepted. Most tests build the dialog directly and press its buttons or
 * keys. Where a call opens a dialog modally, a handler is registered beforehand to operate and
 * close it. Numbers are shown and read by the default locale, so the tests that compare decimals
 * set it to C first.
 */
#include "dialogs/margintemplate/TMarginDataDlg.h"

#include "core/format/FormatAlgebra.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/fontparagraph/TSchriftDlg.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t MarginTestNotSet = FormatAlgebra::NotSetInt;

// Gives each of the three boxes something to show. MinDistance counts hundredths, so 250 appears
// as 2.50.
TMargin SetMargin()
{
    TMargin m;
    m.Hierarchy = 3;
    m.MinDistance = 250;
    m.SetSep(QStringLiteral("||"));
    return m;
}

}  // namespace

TEST(TMarginDataDlg, ShowsTheSetFieldsAndLeavesTheOthersEmpty)
{
    EnsureApplication();
    TTestContext test;
    // Fixes the point as decimal sign; under a locale with a decimal comma, texts such as 2.50
    // would not match. The setting holds for the whole process.
    QLocale::setDefault(QLocale::c());
    TMargin set = SetMargin();
    TMarginDataDlg dlg(nullptr, nullptr, set);
    EXPECT_EQ(dlg.windowTitle(), "Margin Template");
    EXPECT_EQ(dlg.property("HelpContext").toInt(), 5064);
    EXPECT_EQ(dlg.SEHier->text(), "3");
    EXPECT_EQ(dlg.EMinDist->text(), "2.50");
    EXPECT_EQ(dlg.ESep->text(), "||");
    EXPECT_EQ(dlg.PFont->text(), "Abc 123");

    // A fresh TMargin has no field set, and the boxes must stay empty instead of showing the
    // number that marks an unset field.
    TMargin unset;
    TMarginDataDlg empty(nullptr, nullptr, unset);
    EXPECT_EQ(empty.SEHier->text(), "");
    EXPECT_EQ(empty.EMinDist->text(), "");
    EXPECT_EQ(empty.ESep->text(), "");
}

TEST(TMarginDataDlg, OkReadsEachBoxAndEmptyBoxesLeaveFieldsUnset)
{
    EnsureApplication();
    TTestContext test;
    QLocale::setDefault(QLocale::c());
    struct {
        const char* name;
        QString order, distance, separator;
        int32_t hierarchy, minDistance;
        QString sep;  // empty: the undefined separator
    } cases[] = {
        {"all typed", "5", "1.234", "--", 5, 123, "--"},
        {"empty separator: inherited", "3", "2.50", "", 3, 250, ""},
        {"empty distance: undefined", "3", "", "||", 3, MarginTestNotSet, "||"},
        {"no number as distance: undefined", "3", "abc", "||", 3, MarginTestNotSet, "||"},
        {"empty order: as it was", "", "2.50", "||", 3, 250, "||"},
        {"a half to the even hundredth", "3", "0.125", "||", 3, 12, "||"},
        {"at most ten characters", "3", "1", "abcdefghijkl", 3, 100, "abcdefghij"},
    };
    // The distance is rounded to whole hundredths: 1.234 is 123.4 and becomes 123, while 0.125 is
    // exactly 12.5 and goes to the even 12, not to 13.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new margin for each row, so the order kept by the row with the empty box is the 3 from
        // SetMargin and not a value left by the row before.
        TMargin m = SetMargin();
        TMarginDataDlg dlg(nullptr, nullptr, m);
        dlg.SEHier->SetText(c.order);
        dlg.EMinDist->setText(c.distance);
        // The box opens with the || of the margin, which would otherwise mix with the typed
        // characters.
        dlg.ESep->clear();
        QTest::keyClicks(dlg.ESep, c.separator);
        // nothing reaches the caller before OK
        EXPECT_EQ(m.MinDistance, 250);
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(m.Hierarchy, c.hierarchy);
        EXPECT_EQ(m.MinDistance, c.minDistance);
        // An empty separator counts as not set, so the expected flag follows from the expected
        // text.
        EXPECT_EQ(m.IsSepSet(), !c.sep.isEmpty());
        EXPECT_EQ(m.SepText(), c.sep);
    }
}

TEST(TMarginDataDlg, EnterInTheOrderBoxActsAsOk)
{
    EnsureApplication();
    TTestContext test;
    TMargin m = SetMargin();
    TMarginDataDlg dlg(nullptr, nullptr, m);
    dlg.SEHier->SetText("7");
    // While a user types, the focus is in the line edit inside the spin box, so Return is sent
    // there and has to find its way to the dialog.
    QLineEdit* inner = dlg.SEHier->findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    QTest::keyClick(inner, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m.Hierarchy, 7);

    TMargin kept = SetMargin();
    TMarginDataDlg cancelled(nullptr, nullptr, kept);
    cancelled.SEHier->SetText("9");
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(kept.Hierarchy, 3);
}

// Without a document the font dialog offers OpenType; with one, as the
// document renders.
TEST(TMarginDataDlg, OpenTypeIsOfferedWithoutADocument)
{
    EnsureApplication();
    TDialogTest dialog;
    TMargin m;
    TDatei* D = TDatei::M_New(false);
    struct {
        const char* name;
        TDatei* document;
        uint8_t rendering;
        int32_t openType;
    } cases[] = {
        {"no document", nullptr, 0, 1},
        {"plain rendering", D, 1, 0},
        {"OpenType rendering", D, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a document this value has no effect, since the dialog gets a null pointer; the
        // other rows show that 1 withholds OpenType and 2 offers it.
        D->Format->Rendering = c.rendering;
        TMarginDataDlg dlg(nullptr, c.document, m);
        EXPECT_EQ(dlg.OpenTypeMode(), c.openType);
    }
    // Each dialog on D ended with its pass of the loop, so none of them still refers to the
    // document when it closes.
    D->CloseWithoutSaving();

    TMarginDataDlg dlg(nullptr, nullptr, m);
    bool offered = false;
    // Registered before the click, because the click returns only once the font dialog is closed,
    // and the handler is what closes it. If it did not run, offered would stay false and the test
    // would fail.
    WhenOpen<TSchriftDlg>([&offered](TSchriftDlg& font) {
        offered = !font.GBOpenType->isHidden();
        font.reject();
    });
    dlg.BFont->click();
    EXPECT_TRUE(offered);
}

// The Templates tab opens the dialog with or without a document, and takes
// its result only on OK.
TEST(TMarginDataDlg, TemplatesTabOpensItWithoutADocument)
{
    EnsureApplication();
    TTestContext test;
    TWindowedTemplateTabDialogs dialogs;
    TMargin m = SetMargin();
    WhenOpen<TMarginDataDlg>([](TMarginDataDlg& dlg) {
        dlg.ESep->clear();
        dlg.OKBtn->click();
    });
    EXPECT_TRUE(dialogs.MarginData(nullptr, nullptr, m));
    EXPECT_FALSE(m.IsSepSet());

    WhenOpen<TMarginDataDlg>([](TMarginDataDlg& dlg) {
        dlg.SEHier->SetText("8");
        dlg.CancelBtn->click();
    });
    EXPECT_FALSE(dialogs.MarginData(nullptr, nullptr, m));
    // The 8 typed before Cancel is dropped, and the first round changed only the separator, so the
    // 3 from SetMargin is still there.
    EXPECT_EQ(m.Hierarchy, 3);
}
