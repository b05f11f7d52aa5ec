/*
 * Drives the paragraph-number dialog through its real widgets: a command number sent to an editor
 * window opens it, a callback queued beforehand operates it, and the resulting document text is
 * compared byte for byte. The fixture installs the command handler, the dialog and a scripted font
 * dialog as global hooks and takes them out again once the documents are closed. The callback has
 * to be queued before PerformCommand, because the command returns only after the dialog has
 * closed.
 */
#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"
#include "tests/editor/formatting/FormatTestSupport.h"

#include "core/format/TParaVorl.h"
#include "dialogs/paragraphnumbers/TParagraphNrsDlg.h"
#include "dialogs/paragraphnumbers/TWindowedParagraphNumbersDialog.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t InsertParagraphNrs = 41013;

class TParagraphNrsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TParagraphNumbersDialog::Install(std::make_unique<TWindowedParagraphNumbersDialog>());
        auto fonts = std::make_unique<TScriptedFormatDialogs>();
        // The plain pointer is taken before the object is moved into the hook, so the test can
        // still script it and read its log. It must not be used after TearDown has replaced the
        // hook.
        Fonts = fonts.get();
        TFormatDialogs::Install(std::move(fonts));
    }
    void TearDown() override
    {
        // Documents go first, while the hooks are still in place; the hooks are then reset so that
        // no later test finds them.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TFormatDialogs::Install(nullptr);
        TParagraphNumbersDialog::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
    }
    QByteArray Body(TDatei& D)
    {
        TTxtFile& T = *D.Format->TxtFile;
        const QByteArray all = T.GetAnsiString(1, T.PosLast() - 1);
        // Cuts behind the last CR LF, which drops the closing markup. The text must hold a CR LF:
        // without one, lastIndexOf gives -1 and left(1) would return a single byte.
        return all.left(all.lastIndexOf("\r\n") + 2);
    }

    TDChildFixture Fx;
    TScriptedFormatDialogs* Fonts = nullptr;
};

void Retype(QLineEdit* edit, const QString& text)
{
    // With the old text selected, the first key typed replaces it instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

// The command opens the dialog; its controls follow the boxes and the
// scope, the font button edits the number's format, and OK numbers the
// paragraphs. The second time the same dialog shows what was set, with
// the next free number and the template left out.
TEST_F(TParagraphNrsDlgTest, NumbersFromTheMenuCommandAndKeepsItsSettings)
{
    TDatei* D = Fx.MakeDocument("alpha\r\nbeta\r\ngamma\r\n");
    TParaVorl verse;
    verse.Name = QStringLiteral("Verse");
    verse.ID = 7;
    D->Format->ParaVorl.push_back(verse);
    TDChild& W = TDChildFixture::Window(*D);
    W.SetCaretMark(1, -1);
    Fonts->Font = [](TSchrift& S) { S.SetFontStyle(TSchrift::fsBold, true); };

    TParagraphNrsDlg* first = nullptr;
    WhenOpen<TParagraphNrsDlg>([&first](TParagraphNrsDlg& dlg) {
        first = &dlg;
        EXPECT_FALSE(dlg.EnParagraphs->isEnabled());
        EXPECT_FALSE(dlg.EIText->isEnabled());
        EXPECT_TRUE(dlg.ECText->isEnabled());
        EXPECT_EQ(dlg.ECFont->text(), QStringLiteral("123"));
        EXPECT_EQ(dlg.LNr->text(), QStringLiteral("1"));
        QTest::mouseClick(dlg.RGScope->button(2), Qt::LeftButton);
        EXPECT_TRUE(dlg.EnParagraphs->isEnabled());
        Retype(dlg.EnParagraphs, QStringLiteral("2"));
        // Clicks near the left edge, on the indicator: a check box can be wider than its label,
        // and a click on the empty part does not toggle it.
        QTest::mouseClick(dlg.BInner, Qt::LeftButton, {}, QPoint(4, dlg.BInner->height() / 2));
        EXPECT_TRUE(dlg.EIText->isEnabled());
        EXPECT_TRUE(dlg.BIFont->isEnabled());
        Retype(dlg.EIText, QStringLiteral("[#]"));
        QTest::mouseClick(dlg.BIFont, Qt::LeftButton);
        EXPECT_TRUE(dlg.EIFont->font().bold());
        Retype(dlg.EBeginn, QStringLiteral("3"));
        // Looks the entry up by its stored style value, so the test does not depend on the order
        // of the rows.
        dlg.CBNumberType->setCurrentIndex(dlg.CBNumberType->findData(3));  // upper-case roman
        EXPECT_EQ(dlg.LNr->text(), QStringLiteral("III"));
        ASSERT_EQ(dlg.CBLTemplates->count(), 2);
        dlg.CBLTemplates->item(1)->setCheckState(Qt::Unchecked);
        dlg.OKBtn->click();
    });
    W.PerformCommand(InsertParagraphNrs, 0);
    // Start 3 over two paragraphs gives III and IV; gamma lies beyond the count. The chapter keeps
    // its plain text, while the inner number carries the brackets and the bold span.
    EXPECT_EQ(Body(*D), "{C\\III\\C}{I\\{Fb+\\[III]\\F}\\I}alpha\r\n{C\\IV\\C}{I\\{Fb+\\[IV]\\F}\\I}beta\r\n"
                        "gamma\r\n{S\\\\S}\r\n");
    EXPECT_TRUE(D->IsDirty);
    EXPECT_EQ(Fonts->Log, QStringList({"font 0"})) << "no grayed states";

    WhenOpen<TParagraphNrsDlg>([&first](TParagraphNrsDlg& dlg) {
        EXPECT_EQ(&dlg, first) << "one dialog for the run";
        EXPECT_EQ(dlg.EBeginn->text(), QStringLiteral("5"));
        EXPECT_TRUE(dlg.BInner->isChecked());
        EXPECT_EQ(dlg.CBLTemplates->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(dlg.CBLTemplates->item(0)->checkState(), Qt::Checked);
        dlg.CancelBtn->click();
    });
    // Cleared by hand, since the first run set it; only then does the check below show that Cancel
    // leaves it alone.
    D->IsDirty = false;
    W.PerformCommand(InsertParagraphNrs, 0);
    EXPECT_FALSE(D->IsDirty);
}
