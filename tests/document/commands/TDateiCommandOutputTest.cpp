// Printing, PDF, preview and the export commands through their seams.
#include "document/TDatei.h"

#include "tests/document/CommandTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Files in the folder other than those named.
QStringList StrayFiles(const QString& folder, const QStringList& known)
{
    // Returns the names instead of a count, so a failed comparison prints which file was left
    // behind.
    QStringList stray;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (!known.contains(name))
            stray << name;
    return stray;
}

}  // namespace

TEST(TDateiCommandOutput, PrintRanges)
{
    TCommandScene s;
    // The end of the whole-text range, four positions before PosLast(); the RTF export below uses
    // the same bound.
    const int32_t end = s.Text().PosLast() - 4;
    s.Doc().M_Print();
    s.Doc().M_MakePDF();
    s.Doc().M_PrintPreview();
    s.Doc().M_TxtWnd();
    // The mark is set before the caret in the text, and the range comes out as 3 to 9. Preview
    // takes one position instead of a range: 0 without a window, otherwise the caret's 9.
    s.Text().Wnd->SetPosAtCaret(9);
    s.Text().Wnd->SetPosAtMark(3);
    s.Doc().M_Print();
    s.Doc().M_MakePDF();
    s.Doc().M_PrintPreview();
    EXPECT_EQ(s.Output().FCalls, (QStringList{QStringLiteral("print 0 %1").arg(end), QStringLiteral("pdf 0 %1").arg(end),
                                              "preview 0", "print 3 9", "pdf 3 9", "preview 9"}));
}

TEST(TDateiCommandOutput, PreviewAndTeiApplyTheQueuedWordChanges)
{
    TCommandScene s;
    s.Doc().ChangeWords({2, 2, 4});
    // Without this check the test would pass even if nothing had been queued.
    ASSERT_FALSE(s.Doc().ChangeWordQueue().empty());
    s.Doc().M_PrintPreview();
    EXPECT_TRUE(s.Doc().ChangeWordQueue().empty());
    // The preview has emptied the queue, so it is filled again to test the TEI export by itself.
    s.Doc().ChangeWords({2, 2, 4});
    EXPECT_TRUE(s.Doc().ExportTEI(s.Test().Docs() + "/out.xml", 1));
    EXPECT_TRUE(s.Doc().ChangeWordQueue().empty());
}

TEST(TDateiCommandOutput, ExportTeiAsksAndOpensTheResult)
{
    TCommandScene s;
    const QString target = s.Test().Docs() + "/out.xml";
    // No answer has been given to the shell yet, which counts as Cancel: the dialog is asked but
    // the exporter is not called.
    s.Doc().M_ExportTEI();
    EXPECT_TRUE(s.Output().FCalls.isEmpty()) << "Cancel";
    s.Shell().FSaveAnswers = {target};
    // The chosen filter index is handed on to the exporter and appears as the 1 after the path.
    s.Shell().FSaveFilterIndex = 1;
    s.Doc().M_ExportTEI();
    EXPECT_EQ(s.Output().FCalls, QStringList{"tei " + target + " 1"});
    // The suggested name is that of the document, undo.qrx, with the extension exchanged.
    EXPECT_EQ(s.Shell().FRequests.last(), "save " + s.Test().Docs() + "/undo.xml|XML (*.xml)|*.xml|209");
    EXPECT_EQ(s.Test().Test().Shell().FOpened, QStringList{target});
    s.Output().FExportOk = false;
    s.Shell().FSaveAnswers = {target};
    s.Doc().M_ExportTEI();
    EXPECT_EQ(s.Test().Test().Shell().FOpened.size(), 1) << "a failed export is not opened";
}

TEST(TDateiCommandOutput, ExportRtfWritesTheWholeMainText)
{
    TCommandScene s;
    const QString target = s.Test().Docs() + "/out.rtf";
    s.Doc().M_ExportRTF();
    EXPECT_TRUE(s.Output().FCalls.isEmpty()) << "Cancel";
    EXPECT_EQ(s.Shell().FRequests.last(),
              "save " + s.Test().Docs() + "/undo.rtf|Rich Text Format (*.rtf)|*.rtf|214");
    s.Shell().FSaveAnswers = {target};
    s.Doc().M_ExportRTF();
    // The range starts at 1 here, while printing the whole text starts at 0; the end is the same.
    EXPECT_EQ(s.Output().FCalls, QStringList{QStringLiteral("rtf 1 %1").arg(s.Text().PosLast() - 4)});
    EXPECT_EQ(ReadAll(target), s.Output().FRtf);
    EXPECT_EQ(s.Test().Test().Shell().FOpened, QStringList{target});
    // The export goes through a second file beside the target, and that one must be gone after
    // success.
    EXPECT_EQ(StrayFiles(s.Test().Docs(), {"undo.qrx", "out.rtf"}), QStringList());
}

// The export used to empty the chosen file first and delete it when the
// exporter failed: a file the user chose to replace was lost. It is now
// written beside the target and renamed over it only on success.
TEST(TDateiCommandOutput, FailedRtfExportKeepsTheOldFile)
{
    // Three ways to fail, at different stages: the exporter returns false, it throws, or its
    // output is complete but cannot be renamed. An empty message means that no box may appear.
    struct {
        const char* name;
        bool reportsFailure;
        bool throws;
        bool renameFails;
        QString message;
    } cases[] = {
        {"the exporter reports failure", true, false, false, ""},
        {"the exporter throws", false, true, false, LoadStr(19) + ": " + LoadStr(22) + "\n\nexporter failed"},
        {"the rename fails", false, false, true, LoadStr(19) + ": " + LoadStr(22) + "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandScene s;
        const QString target = s.Test().Write(QStringLiteral("old.rtf"), "{\\rtf1 old}");
        // Lets the first rename fail while writing works, so the old file is at risk only in the
        // last step.
        if (c.renameFails)
            s.Test().Test().UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kRename));
        s.Output().FExportOk = !c.reportsFailure;
        s.Output().FExportThrows = c.throws;
        s.Shell().FSaveAnswers = {target};
        s.Doc().M_ExportRTF();
        EXPECT_EQ(ReadAll(target), "{\\rtf1 old}");
        EXPECT_EQ(StrayFiles(s.Test().Docs(), {"undo.qrx", "old.rtf"}), QStringList());
        // Only the start is compared, because the rename case has further text after the blank
        // line that the test does not fix.
        EXPECT_TRUE(c.message.isEmpty() ? s.Test().Boxes().isEmpty() : s.Test().Boxes().startsWith(c.message))
            << s.Test().Boxes().toStdString();
        EXPECT_TRUE(s.Test().Test().Shell().FOpened.isEmpty());
    }
}

TEST(TDateiCommandOutput, PlainTextRunsItsDialog)
{
    TCommandScene s;
    s.Doc().M_ExportPlainText();
    // The command only has to reach its dialog; no export result is checked here.
    EXPECT_EQ(s.Dialogs().FCalls, QStringList{"plain text"});
}
