/*
 * Runs the font and paragraph commands against real dialogs and compares the formats going in and
 * coming out with those at the caret. The fixture installs the command work and the windowed
 * dialogs, and takes both away after closing the documents. Each test step arms WhenOpen first and
 * calls Dialog afterwards, because the modal dialog has to be answered from inside that call.
 */
#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include "core/format/TFontVorl.h"
#include "dialogs/fontparagraph/TAbsatzDlg.h"
#include "dialogs/fontparagraph/TSchriftDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/formatting/TWindowedFormatDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr int32_t EditFont = 41030, EditParagraph = 41031;

class FormatDialogCommands : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TFormatDialogs::Install(std::make_unique<TWindowedFormatDialogs>());
    }
    void TearDown() override
    {
        for (TDatei* D : Dateien().GetAll())
            D->CloseWithoutSaving();
        TDChildCommandOps::Install(nullptr);
        TFormatDialogs::Install(nullptr);
    }
    TDChildFixture F;
};

}  // namespace

// Format > Font... and Paragraph... open the dialogs on the formats at the
// caret; OK hands the edited format on, Cancel nothing.
TEST_F(FormatDialogCommands, FontAndParagraphDialogsOpenOnTheCaretsFormats)
{
    TDatei* D = F.MakeDocument("alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TSchrift caret;
    TFontVorl fontVorl;
    W.GetCaretFont(caret, fontVorl);
    // The caret needs one definite size here; with an unset size the comparison inside the dialog
    // would prove nothing.
    ASSERT_NE(caret.Size, FormatAlgebra::NotSetInt);
    WhenOpen<TSchriftDlg>([&caret](TSchriftDlg& dlg) {
        EXPECT_EQ(dlg.Working().Size, caret.Size);
        dlg.CBSize->setEditText(QStringLiteral("20"));
        dlg.OKBtn->click();
    });
    const std::optional<TCommandArg> font = TDChildCommandOps::Current().Dialog(W, EditFont);
    ASSERT_TRUE(font.has_value());
    ASSERT_TRUE(std::holds_alternative<TSchrift>(*font));
    // The typed 20 comes back as 200, so Size counts tenths of the typed unit. NID was not edited
    // and has to pass through unchanged.
    EXPECT_EQ(std::get<TSchrift>(*font).Size, 200);
    EXPECT_EQ(std::get<TSchrift>(*font).NID, caret.NID);

    TAbsatz paragraph;
    W.GetAbsatz(W.GetPosCaret(), -1, paragraph, nullptr);
    WhenOpen<TAbsatzDlg>([&paragraph](TAbsatzDlg& dlg) {
        EXPECT_TRUE(dlg.Working().IsEqual(paragraph, true));
        dlg.CancelBtn->click();
    });
    EXPECT_FALSE(TDChildCommandOps::Current().Dialog(W, EditParagraph).has_value());
}
