/*
 * Checks the dialog that asks for a chapter and a line. It starts from the values accepted last,
 * not from those the caller passes in, and writes to the caller's variables only when accepted.
 * Tests that need an answer call AnswerLocation first and then the launcher, which opens the
 * dialog and meets the prepared keystrokes.
 */
#include "dialogs/application/TLocationDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/TWindowedMarkupDialogs.h"
#include "editor/TQRXUnicodeEdit.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types the texts into the dialog and presses OK, or Esc when ok is false.
void AnswerLocation(const QString& chapter, const QString& line, bool ok = true)
{
    // The texts are captured by value because the function runs only when the dialog opens, after
    // AnswerLocation has returned and its parameters are gone.
    WhenOpen<TLocationDlg>([chapter, line, ok](TLocationDlg& dlg) {
        dlg.ECap->setText(chapter);
        dlg.EZeilenNr->setText(line);
        QTest::keyClick(dlg.EZeilenNr, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
}

}  // namespace

TEST(TLocationDlg, ShowsTheValuesEnteredLastNotTheCallers)
{
    EnsureApplication();
    TTestContext test;
    {
        // Values that differ from the expected empty fields show that the dialog ignores what it
        // is given.
        QString chapter = QStringLiteral("passed in");
        int32_t line = 12;
        TLocationDlg dlg(nullptr, chapter, line);
        EXPECT_EQ(dlg.windowTitle(), "Goto Location");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5043);
        EXPECT_EQ(dlg.ECap->text(), "");
        EXPECT_EQ(dlg.EZeilenNr->text(), "");
    }
    QString chapter;
    int32_t line = 0;
    AnswerLocation(QString::fromUtf16(u"\u03B2 II"), "17");
    EXPECT_TRUE(ExecuteLocationDlg(nullptr, chapter, line));
    EXPECT_EQ(chapter, QString::fromUtf16(u"\u03B2 II"));
    EXPECT_EQ(line, 17);

    TLocationDlg again(nullptr, chapter, line);
    EXPECT_EQ(again.ECap->text(), QString::fromUtf16(u"\u03B2 II"));
    EXPECT_EQ(again.EZeilenNr->text(), "17");
    // Objects marked with deleteLater normally wait for an event loop. This deletes them now,
    // while the test context still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TLocationDlg, LineThatIsNoNumberComesBackAsMinusOneAndCancelWritesNothing)
{
    EnsureApplication();
    TTestContext test;
    // Blanks around a number are accepted, so " 4 " gives 4. Zero is a line of its own and must
    // not be mixed up with -1, the sign for no number.
    struct {
        const char* typed;
        int32_t line;
    } cases[] = {{"", -1}, {"x3", -1}, {" 4 ", 4}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString chapter;
        // The start value 99 is none of the expected results, so an unwritten line would be
        // noticed.
        int32_t line = 99;
        AnswerLocation("I", QString::fromLatin1(c.typed));
        EXPECT_TRUE(ExecuteLocationDlg(nullptr, chapter, line));
        EXPECT_EQ(line, c.line);
        // A dialog opened after a -1 shows an empty field, not the number.
        TLocationDlg shown(nullptr, chapter, line);
        EXPECT_EQ(shown.EZeilenNr->text(), c.line >= 0 ? QString::number(c.line) : QString());
    }
    QString chapter = QStringLiteral("kept");
    int32_t line = 5;
    // The last argument makes the answer Esc, so neither "other" nor 8 may reach the caller.
    AnswerLocation("other", "8", false);
    EXPECT_FALSE(ExecuteLocationDlg(nullptr, chapter, line));
    EXPECT_EQ(chapter, "kept");
    EXPECT_EQ(line, 5);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TLocationDlg, MarkupDialogsOfTheProgramAskIt)
{
    EnsureApplication();
    TTestContext test;
    // The same prepared answer must also serve the call through the markup dialogs, which shows
    // that they open this very dialog.
    TWindowedMarkupDialogs dialogs;
    QString chapter;
    int32_t line = 0;
    AnswerLocation("III", "2");
    EXPECT_TRUE(dialogs.LocationDialog(chapter, line));
    EXPECT_EQ(chapter, "III");
    EXPECT_EQ(line, 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
