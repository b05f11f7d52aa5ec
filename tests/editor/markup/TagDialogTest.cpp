/*
 * Runs the tag command in a real document window and checks which codes end up around the marked
 * word. The command handler and the dialog launcher are installed first, the tag file is written
 * where the dialog looks for it, and a callback answers the modal dialog. Both installs are
 * global, so the test takes them back at its end.
 */
#include "tests/editor/DChildTestSupport.h"

#include "dialogs/application/TSGMLTagDlg.h"
#include "dialogs/launchers/TWindowedMarkupDialogs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/window/TDChildCommandOps.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QStringList Shown(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

}  // namespace

// Insert > XML/TEI Tag... in the program: the tag dialog lists the shipped
// tag file, and the chosen pair goes around the selection unchanged, Greek
// included.
TEST(TWindowedMarkupDialogs, TheChosenTagWrapsTheSelection)
{
    constexpr int32_t CmTeiTag = 41027;
    TDChildFixture fx;
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    TMarkupDialogs::Install(std::make_unique<TWindowedMarkupDialogs>());
    const QString root = fx.Context().TempFolder();
    QDir().mkpath(root + "/bin");
    QDir().mkpath(root + "/share/lectiora");
    // The tag file is found from the program folder, in share beside bin, so this must be set
    // before the command opens the dialog.
    fx.Context().Context().SetProgramFolder(root + "/bin");
    QFile tags(root + "/share/lectiora/TEI.txt");
    ASSERT_TRUE(tags.open(QIODevice::WriteOnly));
    // A UTF-8 byte order mark, a starred line listed without its star, and a pair split at the
    // double bar into opening and closing tag.
    tags.write("\xEF\xBB\xBF*p\r\nforeign n=\"\xCE\xB1\"||/foreign\r\n");
    tags.close();

    TDatei* D = fx.MakeDocument("alpha beta gamma\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TTxtFile& text = *D->Format->TxtFile;
    // The mark ends before the blank, so the closing tag lands directly after "beta".
    W.SetCaretMark(text.Search(1, "beta"), text.Search(1, " gamma"));
    // Registered before the command runs, because the modal dialog holds up PerformCommand until
    // OK is clicked.
    WhenOpen<TSGMLTagDlg>([](TSGMLTagDlg& dlg) {
        EXPECT_EQ(Shown(*dlg.LBTags), QStringList({"p", "foreign n=\"\xCE\xB1\""}));
        dlg.LBTags->setCurrentRow(1);
        dlg.BOK->click();
    });
    W.PerformCommand(CmTeiTag, 0);
    EXPECT_EQ(MainTextBody(text), "alpha {Q\\t:foreign n=\"\xCE\xB1\"\\Q}beta{Q\\t:/foreign\\Q} gamma\r\n");

    for (TDatei* d : Dateien().GetAll())
        d->CloseWithoutSaving();
    TDChildFixture::Settle();
    TMarkupDialogs::Install(nullptr);
    TDChildCommandOps::Install(nullptr);
}
