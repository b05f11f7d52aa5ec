/*
 * Drives two dialog commands end to end: a fixture window gets the command, a handler prepared
 * beforehand operates the dialog, and the document text is then compared. The fixture installs the
 * command handling and the dialogs as process-wide hooks, so a command sent to a window reaches
 * the real dialog code. Each test also undoes its change and compares the text again, which shows
 * that one undo step covers the whole edit.
 */
#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include "app/windowed/TWindowedTextOpsDialogs.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/objectscale/TOLEScaleDlg.h"
#include "dialogs/sortparagraphs/TSortParagraphsDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/objects/EditorObjectClasses.h"
#include "editor/objects/InsertObjectCommand.h"
#include "editor/objects/TQRXImageObject.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/window/TDChildCommandOps.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t CmSortParagraphs = 41304;
constexpr int32_t CmObjectScale = 41133;

// The program's text-operation dialogs and command handling on the
// fixture's windows.
class WindowedTextOpsDialogs : public testing::Test {
protected:
    // The fixture member Fx is constructed before this runs, so its context and temporary folder
    // can already be used here.
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TTextOpsDialogs::Install(std::make_unique<TWindowedTextOpsDialogs>());
        Fx.Context().Context().SetDataFolder(Fx.Context().TempFolder());
    }
    // Documents are closed while both hooks are still installed, and the hooks are cleared last.
    // Fx itself is destroyed only after this method.
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TTextOpsDialogs::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
    }

    TDChildFixture Fx;
};

}  // namespace

// Edit > Sort paragraphs... over three selected paragraphs, descending in
// the dialog: one undo step puts them back.
TEST_F(WindowedTextOpsDialogs, SortParagraphsDescendingAsOneUndoStep)
{
    // Gives the dialog a known starting state: D0 is read back below as not descending, and a
    // confirmed descending sort turns it into D1.
    Settings().WriteString("Preferences", "SortParagraphs", "D0|ST2|SN1|");
    const QByteArray text = "first\r\nbeta\r\ngamma\r\nalpha\r\nlast\r\n";
    TDatei* D = Fx.MakeDocument(text);
    TDChild& W = TDChildFixture::Window(*D);
    TTxtFile& T = *D->Format->TxtFile;
    // Both ends lie inside a paragraph, two characters into "alpha" and one into "beta". The
    // expected result shows that whole paragraphs are sorted even so, and that "first" and "last"
    // outside the selection stay put.
    W.SetCaretMark(T.Search(1, "alpha") + 2, T.Search(1, "beta") + 1);
    // The handler has to be registered before the command is sent, because the checks after
    // PerformCommand rely on the dialog having been answered by then.
    WhenOpen<TSortParagraphsDlg>([](TSortParagraphsDlg& dlg) {
        EXPECT_FALSE(dlg.Descending());
        dlg.RBDescending->click();
        dlg.OKBtn->click();
    });
    W.PerformCommand(CmSortParagraphs, 0);
    EXPECT_EQ(MainTextBody(T), "first\r\ngamma\r\nbeta\r\nalpha\r\nlast\r\n");
    // Only the first three characters are compared, so this checks the saved direction and not the
    // other fields.
    EXPECT_EQ(Settings().ReadString("Preferences", "SortParagraphs", QString()).left(3), "D1|");

    D->Undo(false);
    EXPECT_EQ(MainTextBody(T), text);

    // Cancel changes nothing
    W.SetCaretMark(T.Search(1, "alpha") + 2, T.Search(1, "beta") + 1);
    WhenOpen<TSortParagraphsDlg>([](TSortParagraphsDlg& dlg) { dlg.CancelBtn->click(); });
    W.PerformCommand(CmSortParagraphs, 0);
    EXPECT_EQ(MainTextBody(T), text);
}

// Format > Object > Scale... at a picture: the size typed in the dialog
// goes into the picture's reference, with its scales, as one undo step.
TEST_F(WindowedTextOpsDialogs, ScaleObjectResizesThePictureAtTheCaret)
{
    InstallEditorObjectClasses();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("seal.png"));
    QImage picture(QSize(48, 48), QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    // A real file is needed because the insert command reads the picture from the path returned
    // below. The temporary folder lives until the test ends.
    ASSERT_TRUE(picture.save(file));
    TClipboardWindow w(Fx, "one two\r\n");
    w.CaretAfter("one ");
    // Replaces the file chooser, so the insert command gets the path without any user action.
    TQRXImageObject::OpenPictureDialog() = [&file] { return file; };
    ASSERT_TRUE(InsertPictureCommand(w.W, true));
    ASSERT_EQ(w.Body(), "one {L1|X50000|Y50000|RX1|RY1\\x\\L}two\r\n");

    // The dialog texts are compared as "0.50" and "2.00", so the decimal separator must not depend
    // on the machine's locale. It is set before the dialog opens.
    QLocale::setDefault(QLocale::c());
    w.CaretAfter("one ");
    WhenOpen<TOLEScaleDlg>([](TOLEScaleDlg& dlg) {
        EXPECT_EQ(dlg.EX->text(), "0.50");
        // Selecting the old text first makes the typed "2" replace "0.50" instead of being added
        // to it.
        dlg.EX->selectAll();
        QTest::keyClicks(dlg.EX, "2");
        // The height was not typed: it follows the width because the picture's proportions are
        // kept.
        EXPECT_EQ(dlg.EY->text(), "2.00");
        dlg.OKBtn->click();
    });
    w.W.PerformCommand(CmObjectScale, 0);
    // The reference stores 100000 per unit shown in the dialog, so 0.50 is X50000 and 2.00 is
    // X200000. The scales RX and RY grow by the same factor, 200000 / 50000 = 4.
    EXPECT_EQ(w.Body(), "one {L1|X200000|Y200000|RX4|RY4\\x\\L}two\r\n");
    EXPECT_EQ(w.D->GetUndoID(0), 1163);
    w.D->Undo(false);
    EXPECT_EQ(w.Body(), "one {L1|X50000|Y50000|RX1|RY1\\x\\L}two\r\n");
}
