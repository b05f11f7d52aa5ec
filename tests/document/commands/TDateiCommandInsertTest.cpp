// "Insert File": when it runs, how the source comes and goes, and how an
// error ends it.
#include "document/TDatei.h"

#include "tests/document/CommandTestSupport.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

// The conditions are taken away one after another. Requests add up in one list, so the single
// entry at the end also proves that none of the earlier calls opened the dialog.
TEST(TDateiCommandInsert, RunsOnlyAtACaretOutsideAreas)
{
    TCommandScene s;
    s.Doc().M_InsertFile();
    EXPECT_TRUE(s.Shell().FRequests.isEmpty()) << "no main-text window";
    s.Doc().M_TxtWnd();
    auto* W = static_cast<TFakeWindow*>(s.Text().Wnd);
    s.Text().Insert(0, 1, "{I\\margin\\I}");
    // Searching for "argin" puts the caret one byte behind the start of the margin text, clearly
    // within the area.
    W->SetPosAtCaret(int32_t(PartText(s.Text()).indexOf("argin")));
    s.Doc().M_InsertFile();
    EXPECT_TRUE(s.Shell().FRequests.isEmpty()) << "the caret inside margin text";
    // Searched again because the inserted margin text has moved the word. The caret is now outside
    // an area, which leaves the minimized window as the only obstacle.
    W->SetPosAtCaret(int32_t(PartText(s.Text()).indexOf("Gallia")) + 2);
    W->FMinimized = true;
    s.Doc().M_InsertFile();
    EXPECT_TRUE(s.Shell().FRequests.isEmpty()) << "a minimized window";
    W->FMinimized = false;
    s.Doc().M_InsertFile();
    EXPECT_EQ(s.Shell().FRequests, QStringList{"open " + LoadStr(28) + "|Readable Files|*.qrx;*.txt;*.rtf;*.doc;*.docx;"
                                                "*.cfg;*.xml;*sgml|Lectiora (*.qrx)|*.qrx|XML (*.xml)|*.xml|Text  "
                                                "(*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|Microsoft Word (*.docx; "
                                                "*.doc)|*.doc;*.docx|VRNA Configuration (*.cfg)|*.cfg|Any File|*.*"});
    EXPECT_EQ(s.UI().FBeeps, 0) << "Cancel";
}

TEST(TDateiCommandInsert, AnUnreadableFileIsReported)
{
    TCommandScene s;
    s.Doc().M_TxtWnd();
    s.Text().Wnd->SetPosAtCaret(3);
    // A folder with a document's extension: the path exists, yet it cannot be read as a file.
    QDir(s.Test().Docs()).mkdir(QStringLiteral("folder.qrx"));
    s.Shell().FOpenAnswers = {s.Test().Docs() + "/folder.qrx"};
    s.Doc().M_InsertFile();
    EXPECT_TRUE(s.Test().Boxes().endsWith(LoadStr(28) + ": " + LoadStr(406))) << "after what the import road said";
    // Only the scene's own document remains, so the failed source was not left in the list.
    EXPECT_EQ(Dateien().Count(), 1);
}

// Whatever the insertion does, the imported source goes without a trace
// and the windows are updated again; an error is only a beep.
TEST(TDateiCommandInsert, ATextFileLeavesNothingBehind)
{
    TCommandScene s;
    s.Doc().M_TxtWnd();
    s.Text().Wnd->SetPosAtCaret(3);
    const QByteArray before = PartText(s.Text());
    const QString source = s.Test().Write(QStringLiteral("source.txt"), "Belgae Aquitani Celtae");
    s.Shell().FOpenAnswers = {source};
    s.Doc().M_InsertFile();
    EXPECT_EQ(Dateien().Count(), 1);
    // A text file has to be imported before it can be inserted; no file from that may stay in the
    // folder.
    EXPECT_EQ(QDir(s.Test().Docs()).entryList(QDir::Files), (QStringList{"source.txt", "undo.qrx"}));
    EXPECT_EQ(s.Text().WindowUpdate, 0);
    EXPECT_EQ(s.Shell().FStatus, (QStringList{LoadStr(85), QString()}));
    EXPECT_EQ(s.Host().FToolbars, 1);
    // Both outcomes are accepted, but not a mixture: either the text is in and nothing beeps, or
    // there is exactly one beep and the main text is unchanged.
    const bool inserted = PartText(s.Text()).contains("Belgae");
    EXPECT_EQ(s.UI().FBeeps, inserted ? 0 : 1);
    if (!inserted)
        EXPECT_EQ(PartText(s.Text()), before);
}

TEST(TDateiCommandInsert, AShownSourceStaysOpen)
{
    TCommandScene s;
    TDatei* shown = s.OpenAnother(QStringLiteral("shown.qrx"));
    s.Doc().M_TxtWnd();
    s.Text().Wnd->SetPosAtCaret(3);
    s.Shell().FOpenAnswers = {shown->PathName()};
    s.Doc().M_InsertFile();
    // The counterpart to the imported text file: a source that was open before the command is used
    // where it is and must not be closed afterwards.
    EXPECT_EQ(Dateien().Count(), 2);
    EXPECT_TRUE(shown->IsAuf());
}
