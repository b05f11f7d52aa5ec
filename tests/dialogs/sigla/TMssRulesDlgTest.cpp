/*
 * Checks when the rules dialog writes its memo back to the siglum. The dialog edits a copy of the
 * rules in MRules; accepting it stores the text, with characters turned into single bytes and line
 * ends into CR LF, while rejecting leaves the siglum alone. The simple rules button opens a
 * second, modal dialog whose result goes into the memo first.
 */
#include "dialogs/sigla/TMssRulesDlg.h"

#include "core/text/LegacyCodePage.h"
#include "core/witnesses/TSiglum.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/sigla/TMssGroupsDlg.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The start for both tests: three witnesses, a factor of 50, which returns as the closing ">=50%"
// of the generated rules, and a short rule that is easy to tell from a new one.
TSiglum RulesSiglum()
{
    TSiglum sig;
    sig.Mss = {{1, 0}, {2, 0}, {3, 0}};
    sig.Factor = 50;
    sig.Rules = "1&2";
    return sig;
}

}  // namespace

TEST(TMssRulesDlg, OkStoresTheMemoInTheLegacyCodePage)
{
    EnsureApplication();
    TTestContext context;
    struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool stored;
    } cases[] = {
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, true},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglum sig = RulesSiglum();
        TMssRulesDlg dlg(nullptr, sig);
        EXPECT_EQ(dlg.MRules->toPlainText(), "1&2");
        dlg.MRules->setPlainText(QStringLiteral("(1,2>=50%) | 3\u00E9"));
        QTest::keyClick(dlg.MRules, Qt::Key(c.key), c.modifiers);
        // The accented letter is stored as the single byte E9, not as its two-byte UTF-8 form.
        EXPECT_EQ(sig.Rules, c.stored ? QByteArray("(1,2>=50%) | 3\xE9") : QByteArray("1&2"));
        EXPECT_EQ(dlg.result(), c.stored ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The generated rules go to the memo; OK stores them with their CR LF.
TEST(TMssRulesDlg, SimpleRulesFillTheMemoOnly)
{
    EnsureApplication();
    TTestContext context;
    TSiglum sig = RulesSiglum();
    TMssRulesDlg dlg(nullptr, sig);
    // The click below does not return until the groups dialog closes, so the work in it is queued
    // beforehand and runs in that dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* groups = qobject_cast<TMssGroupsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(groups, nullptr);
        // Row 1 is the second witness. The new group starts there, which splits 1, 2, 3 into (1)
        // and (2,3).
        groups->LBMss->setCurrentRow(1);
        groups->BNewGroup->click();
        groups->accept();
    });
    dlg.BSimpleRules->click();
    EXPECT_EQ(dlg.MRules->toPlainText(), "(1>=100%),\n(2,3>=100%)\n>=50%");
    EXPECT_EQ(sig.Rules, "1&2");
    dlg.accept();
    EXPECT_EQ(sig.Rules, "(1>=100%),\r\n(2,3>=100%)\r\n>=50%");
}
