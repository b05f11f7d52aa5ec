/*
 * Checks whole macros: recording messages into a TRepeatMsg, saving and loading them as files, and
 * playing them against a fake window. TTestContext collects the message boxes, while
 * TFakeMacroHost supplies the window whose log shows what was performed and in which order. The
 * tests also set and read the shared MacroState(), whose MacroExecuting flag ties recording to
 * playing. The file tests compare the throwing calls ReadMacro and WriteMacro with LoadMacro and
 * SaveMacro, which answer false and show a box.
 */
#include "tests/editor/MacroTestSupport.h"

#include "core/TPreferences.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TFileOps.h"
#include "support/Fakes.h"
#include "support/TFileSizeLimit.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using namespace MacroIds;

namespace {

// Captions make a macro comparable as a list of readable words. Tests that depend on the data of a
// message check AsString or ToLine as well.
QStringList RepeatMsgTestCaptions(const TRepeatMsg& M)
{
    QStringList captions;
    for (int32_t i = 0; i < M.nMsg(); ++i)
        captions << M.Msg(i).Caption();
    return captions;
}

// Gives each message LParam 0 and hands its ownership to the macro through the unique_ptr.
void Add(TRepeatMsg& M, std::initializer_list<std::pair<uint32_t, uint32_t>> msgs)
{
    for (const auto& [msg, wParam] : msgs)
        M.AddMsg(std::make_unique<TMacroMsg>(msg, wParam, 0));
}

class TRecordClient : public TMacroRecordClient {
public:
    // The captions are copied during the call, because afterwards StopRecording puts the old macro
    // back into the TRepeatMsg and the recorded messages are no longer there to look at.
    void OnStopRecording(TRepeatMsg& M1) override { Received = RepeatMsgTestCaptions(M1); }
    QStringList Received;
};

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    // The local QFile is flushed and closed when the function returns, so the caller can open the
    // path at once.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

}  // namespace

// ---- recording ----

TEST(TRepeatMsg, RecordsOnlyWhileRecordingAndNotWhilePerforming)
{
    TTestContext context;
    TRepeatMsg M;
    // This item comes before StartRecording and must be dropped; the same command is kept once
    // recording has begun.
    M.RecordItem(MsgCommand, 103, 0);
    EXPECT_EQ(M.nMsg(), 0);
    M.StartRecording(nullptr);
    M.RecordItem(MsgCommand, 103, 0);
    const QString text = QStringLiteral("abc");
    M.RecordItem(MsgInsertString, 0, rm_WideText, TRepeatMsg::StrToData(text));
    // The flag is set by hand to imitate a running play. Without this rule, a macro played during
    // a recording would add its own messages to the recording.
    MacroState().MacroExecuting = true;
    M.RecordItem(MsgCommand, 104, 0);
    M.SetAndRecord(MsgCommand, 105, 0);
    EXPECT_FALSE(M.RepMsg().CanRepeat()) << "the repeatable command is not replaced while performing";
    MacroState().MacroExecuting = false;
    M.StopRecording();
    EXPECT_EQ(RepeatMsgTestCaptions(M), QStringList({"FontBold", "InsertString"}));
    EXPECT_EQ(M.Msg(1).AsString(), text);
}

TEST(TRepeatMsg, SetAndRecordReplacesTheRepeatableCommandAndPerformsIt)
{
    TTestContext context;
    TFakeMacroHost host;
    TRepeatMsg M;
    // This form stores the repeatable command but performs nothing: the active child's log is
    // still empty when it is checked further down.
    M.SetAndRecord(MsgCommand, 103, 7);
    EXPECT_EQ(M.RepMsg().WParam(), 103u);
    EXPECT_EQ(M.RepMsg().LParam(), 7);
    EXPECT_EQ(M.nMsg(), 0) << "not recording";

    TFakeMacroWindow tool;  // the command target, not the active child
    host.SetCommandTarget(&tool);
    M.StartRecording(nullptr);
    const QString name = QStringLiteral("Heading");
    // With the last argument 2 the command is also sent to its window. As a typed message it keeps
    // LParam 0, so the 7 of the command before does not linger.
    M.SetAndRecord(MsgCommand, 111, rm_ParaVorlage, TRepeatMsg::StrToData(name), 2);
    EXPECT_EQ(tool.Log, QStringList({"ParagraphTemplate"}));
    EXPECT_TRUE(host.Window()->Log.isEmpty());
    EXPECT_EQ(M.RepMsg().AsString(), name);
    EXPECT_EQ(M.RepMsg().LParam(), 0);
    ASSERT_EQ(M.nMsg(), 1);
    EXPECT_EQ(M.Msg(0).ToLine(), "273,111,0,T,Heading");

    host.SetCommandTarget(nullptr);
    M.SetAndRecord(MsgCommand, 104, rm_None, nullptr, 2);
    EXPECT_EQ(host.Window()->Log, QStringList({"FontItalic"})) << "without a command target, the active child";
    // Repeating uses the stored command and sends it again, hence the second FontItalic in the
    // log.
    M.DoRepeat(0);
    EXPECT_EQ(host.Window()->Log, QStringList({"FontItalic", "FontItalic"}));
}

TEST(TRepeatMsg, RecordingForTheEditorKeepsTheOldMacro)
{
    TTestContext context;
    TRepeatMsg M;
    Add(M, {{MsgCommand, 103}, {MsgCommand, 104}});
    M.SetFilename(QStringLiteral("/m/old.qxm"));
    TRecordClient editor;
    // With a client, the two old messages move into its PushNM and M starts empty. StopRecording
    // then hands the new recording to the client and restores the old messages together with their
    // file name.
    M.StartRecording(&editor);
    EXPECT_EQ(M.RecordFor(), &editor);
    EXPECT_EQ(M.nMsg(), 0);
    ASSERT_TRUE(editor.PushNM);
    EXPECT_EQ(editor.PushNM->nMsg(), 2);
    M.RecordItem(MsgCommand, 41052, 0);
    M.StopRecording();
    // The client sees only what was recorded in between, the one Find, and none of the two
    // messages that were set aside.
    EXPECT_EQ(editor.Received, QStringList({"Find"}));
    EXPECT_EQ(RepeatMsgTestCaptions(M), QStringList({"FontBold", "FontItalic"}));
    EXPECT_EQ(M.Filename(), QStringLiteral("/m/old.qxm"));
    EXPECT_EQ(M.RecordFor(), nullptr);
    EXPECT_FALSE(M.IsRecording());
}

// ---- files ----

TEST(TRepeatMsg, CorpusReadsAndWritesBackByteForByte)
{
    TTestContext context;
    const QDir corpus(TestData("macro"));
    const QStringList files = corpus.entryList({"*.qxm"}, QDir::Files);
    // Without this lower bound, a wrong or empty corpus folder would let the loop run zero times
    // and the test pass.
    ASSERT_GE(files.size(), 4);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        TRepeatMsg M;
        ASSERT_TRUE(M.LoadMacro(corpus.filePath(name)));
        const QString copy = QDir(context.TempFolder()).filePath(name);
        ASSERT_TRUE(M.SaveMacro(copy));
        // Comparing bytes instead of messages also catches changes in line ends, number format and
        // escapes that would read back as the same macro.
        EXPECT_EQ(FileBytes(copy), FileBytes(corpus.filePath(name)));
        EXPECT_EQ(M.Filename(), copy);
    }
}

// A damaged file used to become the part before the damage, which then
// played something else than what was recorded; now it is refused whole.
TEST(TRepeatMsg, DamagedFileIsReportedAndKeepsTheMacro)
{
    // The number is the line that the error box must name. The macro already in M must survive
    // with its file name, so a load may not replace anything before the whole file has been read.
    struct {
        const char* file;
        int line;
    } cases[] = {
        {"two-fields.qxm", 3}, {"empty-line.qxm", 2}, {"zero-message.qxm", 2},
        {"flipped.qxm", 2},    {"truncated.qxm", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new context for each row starts with no boxes, so the count of one below belongs to
        // this load alone.
        TTestContext context;
        TRepeatMsg M;
        Add(M, {{MsgCommand, 103}});
        M.SetFilename(QStringLiteral("/m/kept.qxm"));
        const QString path = TestData(QStringLiteral("macro/damaged/") + c.file);
        EXPECT_FALSE(M.LoadMacro(path));
        EXPECT_EQ(RepeatMsgTestCaptions(M), QStringList({"FontBold"}));
        EXPECT_EQ(M.Filename(), QStringLiteral("/m/kept.qxm"));
        ASSERT_EQ(context.UI().FBoxes.size(), 1u);
        EXPECT_TRUE(context.UI().FBoxes[0].text.contains(path)) << context.UI().FBoxes[0].text.toStdString();
        EXPECT_TRUE(context.UI().FBoxes[0].text.contains(QStringLiteral("line %1 ").arg(c.line)))
            << context.UI().FBoxes[0].text.toStdString();
    }
}

TEST(TRepeatMsg, SavingAndLoadingFailures)
{
    TTestContext context;
    TFakeMacroFileDialogs& dialogs = UseFakeMacroDialogs();
    TRepeatMsg empty;
    // Saving an empty macro fails before a file is created, and without a box: the count of one
    // further down is used up by the missing folder.
    EXPECT_FALSE(empty.SaveMacro(QDir(context.TempFolder()).filePath("e.qxm")));
    EXPECT_FALSE(QFileInfo::exists(QDir(context.TempFolder()).filePath("e.qxm")));

    TRepeatMsg M;
    Add(M, {{MsgCommand, 103}});
    EXPECT_FALSE(M.SaveMacro(QDir(context.TempFolder()).filePath("no/such/folder/m.qxm")));
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.startsWith(QStringLiteral("No such file or directory")))
        << context.UI().FBoxes[0].text.toStdString();
    EXPECT_TRUE(M.Filename().isEmpty());

    // An empty name makes SaveMacro ask for a file. No answer is queued in the fake dialogs, which
    // counts as cancelled; this gives false but no box, since the next failure brings the count
    // only to two.
    EXPECT_FALSE(M.SaveMacro(QString())) << "the dialog was cancelled";
    EXPECT_EQ(dialogs.Asked.size(), 1);

    EXPECT_FALSE(M.LoadMacro(QDir(context.TempFolder()).filePath("missing.qxm")));
    ASSERT_EQ(context.UI().FBoxes.size(), 2u);
    EXPECT_TRUE(context.UI().FBoxes[1].text.startsWith(QStringLiteral("No such file or directory")))
        << context.UI().FBoxes[1].text.toStdString();
    EXPECT_EQ(M.nMsg(), 1) << "cleared only after the file is open";

    // The answer must be queued, and the folder made, before the save asks for a name. The chosen
    // folder is then remembered in MacroFolder, and M takes the chosen file as its name.
    dialogs.Answers << QDir(context.TempFolder()).filePath("sub/chosen.qxm");
    QDir(context.TempFolder()).mkdir("sub");
    EXPECT_TRUE(M.SaveMacro(QString()));
    EXPECT_EQ(MacroState().MacroFolder, QDir(context.TempFolder()).filePath("sub"));
    EXPECT_EQ(FileBytes(M.Filename()), "273,103,0\r\n");
}

// Regression: the macro was written through QSaveFile, whose last bytes go
// out when it is committed, and a failure there went unseen: on a full file
// system the person's macro file became empty and the save said success.
// Also a missing folder, a folder and an empty macro "saved" nothing as
// success over automation. Now each fails with its reason, and the file is
// the earlier one or the new one whichever write, sync or rename fails.
TEST(TRepeatMsg, WriteMacroFailsWithTheReasonAndKeepsTheEarlierFile)
{
    TTestContext context;
    const QDir folder(context.TempFolder());
    const QString file = folder.filePath("f.qxm");
    TRepeatMsg M;
    Add(M, {{MsgCommand, 103}, {MsgCommand, 104}});
    struct {
        const char* name;
        QString target;
        int error;  // 0: no EFileError but another failure
    } refused[] = {
        {"a missing folder", folder.filePath("no/such/m.qxm"), ENOENT},
        {"a folder", folder.path(), EISDIR},
        {"no name", QString(), EINVAL},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            M.WriteMacro(c.target);
            ADD_FAILURE() << "written";
        } catch (const EFileError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.error);
        }
    }
    TRepeatMsg empty;
    // An empty macro is refused before the target is touched, so the file must not even exist
    // afterwards.
    EXPECT_THROW(empty.WriteMacro(file), EQrxError);
    EXPECT_FALSE(QFileInfo::exists(file));

    M.WriteMacro(file);
    // The bytes of an undisturbed write serve as the reference for each later run that reports
    // success.
    const QByteArray complete = FileBytes(file);
    int failures = 0;
    // Run n lets the n-th write, sync or rename fail with ENOSPC. The loop needs no knowledge of
    // how many such steps a save has: it ends with the first run in which the failure was never
    // reached, since that run was an ordinary complete save.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        // The old content is put back before the failing file operations are installed, so that
        // this write is not the one that fails.
        WriteAll(file, "abcd");
        auto& disk = context.UseFiles(std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite |
                                                                                    TFailingFileOps::kSync |
                                                                                    TFailingFileOps::kRename,
                                                                        ENOSPC));
        bool written = true;
        try {
            M.WriteMacro(file);
        } catch (const EFileError& e) {
            written = false;
            EXPECT_EQ(e.ErrorNumber(), ENOSPC);
        }
        // Fired is read while the failing operations are still installed, because the next call
        // replaces the object that disk refers to.
        const bool fired = disk.Fired();
        context.UseFiles(std::make_unique<TFileOps>());
        // No run may leave a temporary file behind, whether the save succeeded or failed.
        EXPECT_EQ(folder.entryList({QStringLiteral("QRX*.TMP")}), QStringList());
        if (!written) {
            ++failures;
            EXPECT_EQ(FileBytes(file), "abcd");
            continue;
        }
        // A run can fire and still count as written. In that case the new file must be complete,
        // and the loop goes on, as a later step may still fail.
        EXPECT_EQ(FileBytes(file), complete);
        if (!fired)
            break;
    }
    EXPECT_GE(failures, 3) << "the write, the sync and the rename";

    // The window's save says why, also under a real limit, which QSaveFile
    // met only in its commit.
    WriteAll(file, "abcd");
    context.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
    EXPECT_FALSE(M.SaveMacro(file));
    context.UseFiles(std::make_unique<TFileOps>());
    {
        // The limit of zero bytes applies to this save only. It must be lifted at the end of the
        // block, before later code writes files again.
        const TFileSizeLimit limit(0);
        EXPECT_FALSE(M.SaveMacro(file));
    }
    EXPECT_EQ(FileBytes(file), "abcd");
    // Box 0 comes from the injected ENOSPC and box 1 from the real size limit. The second must
    // also end with the file the user chose, not with the name of a temporary one.
    ASSERT_EQ(context.UI().FBoxes.size(), 2u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.startsWith(QStringLiteral("No space left on device")))
        << context.UI().FBoxes[0].text.toStdString();
    EXPECT_TRUE(context.UI().FBoxes[1].text.startsWith(QStringLiteral("File too large")))
        << context.UI().FBoxes[1].text.toStdString();
    EXPECT_TRUE(context.UI().FBoxes[1].text.endsWith(QStringLiteral("cannot write ") + file)) << "the chosen file";
}

// Regression: a file over the size limit only beeped in the window and
// answered success over automation, an empty file loaded as success, and
// the macro loaded before went on playing. Every load that fails now
// fails with its reason, in the window as a box, and the macro stays.
TEST(TRepeatMsg, ALoadThatFailsFailsWithItsReason)
{
    TTestContext context;
    const QDir folder(context.TempFolder());
    const QString large = folder.filePath("large.qxm");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("273,103,0\r\n");
        // 64 shifted left by 20 is 67,108,864 bytes, so the file is one byte over the limit. It
        // begins with a valid line, which leaves its size as the only reason to refuse it. The
        // enclosing block closes the file before it is loaded.
        ASSERT_TRUE(file.resize((qint64(64) << 20) + 1));
    }
    struct {
        const char* name;
        QString file;
        const char* reason;
    } cases[] = {
        {"over 64 MB", large, "is larger than 64 MB"},
        {"empty", WriteFile(folder.path(), "empty.qxm", ""), "holds no macro command"},
        {"blank lines only", WriteFile(folder.path(), "blank.qxm", "\r\n  \r\n"), "holds no macro command"},
        {"missing", folder.filePath("missing.qxm"), "No such file or directory"},
        {"a folder", folder.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRepeatMsg M;
        Add(M, {{MsgCommand, 103}});
        M.SetFilename(QStringLiteral("/m/kept.qxm"));
        // The same file goes through both ways: ReadMacro must throw the reason, LoadMacro must
        // show it in a box. EFileError is turned into text by FileErrorText, other failures carry
        // their reason in what().
        try {
            M.ReadMacro(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const EFileError& e) {
            EXPECT_TRUE(FileErrorText(e).contains(QLatin1String(c.reason))) << FileErrorText(e).toStdString();
        } catch (const EQrxError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.reason))) << e.what();
        }
        // Boxes from the setup and from ReadMacro are dropped, so the count below covers LoadMacro
        // alone.
        context.UI().FBoxes.clear();
        EXPECT_FALSE(M.LoadMacro(c.file));
        ASSERT_EQ(context.UI().FBoxes.size(), 1u);
        EXPECT_TRUE(context.UI().FBoxes[0].text.contains(QLatin1String(c.reason)))
            << context.UI().FBoxes[0].text.toStdString();
        // Checked after both attempts, so neither the throwing nor the reporting load may have
        // changed the messages or the file name.
        EXPECT_EQ(RepeatMsgTestCaptions(M), QStringList({"FontBold"}));
        EXPECT_EQ(M.Filename(), QStringLiteral("/m/kept.qxm"));
        EXPECT_FALSE(PlayMacroFile(c.file)) << "nothing played counts as no play";
    }
}

TEST(TRepeatMsg, IsMacroFileName)
{
    // The extension is compared without regard to case and must end the name after a dot, so "qxm"
    // alone and "a.qxml" are both refused.
    struct {
        const char* name;
        bool want;
    } cases[] = {
        {"A.QXM", true}, {"/x/b.qxm", true}, {"a.qxm.txt", false}, {"qxm", false}, {"a.qxml", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMacroFileName(c.name), c.want);
    }
}

// A macro file that arrives from outside (command line, file manager, a
// second start) used to play at once; it now asks, and No plays nothing.
TEST(TRepeatMsg, OutsideMacroFileAsksFirst)
{
    TTestContext context;
    TFakeMacroHost host;
    const QString path = WriteFile(context.TempFolder(), "m.qxm", "273,103,0\r\n");

    // The queued answers are used up in order, so each one must be pushed before the call that
    // asks.
    context.UI().FAnswers.push_back(MsgBox::IdNo);
    EXPECT_FALSE(PlayOutsideMacroFile(path));
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.contains(path));
    EXPECT_TRUE(host.Window()->Log.isEmpty());

    context.UI().FAnswers.push_back(MsgBox::IdYes);
    EXPECT_TRUE(PlayOutsideMacroFile(path));
    EXPECT_EQ(host.Window()->Log, QStringList({"FontBold"}));

    EXPECT_TRUE(PlayMacroFile(path)) << "the program's own menus ask nothing";
    // Both boxes are the questions of the two outside calls. The direct play added none, although
    // the log grew to two entries.
    EXPECT_EQ(context.UI().FBoxes.size(), 2u);
    EXPECT_EQ(host.Window()->Log.size(), 2);
}

TEST(TRepeatMsg, QuickMacroSlots)
{
    TTestContext context;
    TFakeMacroHost host;
    // Slots count from 1 while the array counts from 0, so slot 3 plays entry 2. An empty slot and
    // the numbers 0 and 13 must do nothing, without a box.
    Preferences().QuickMacroFiles[2] = WriteFile(context.TempFolder(), "q3.qxm", "273,103,0\r\n");
    PlayQuickMacro(3);
    PlayQuickMacro(1);   // an empty slot
    PlayQuickMacro(13);  // no such slot
    PlayQuickMacro(0);
    EXPECT_EQ(host.Window()->Log, QStringList({"FontBold"}));
    EXPECT_TRUE(context.UI().FBoxes.empty());
}

// The macro server's lines: each one read and performed; what is no
// message is passed over.
TEST(TMacroMsg, ExecuteServerLines)
{
    TTestContext context;
    TFakeMacroHost host;
    TMacroMsg M;
    // The lines are performed in order and the unreadable one in the middle does not stop the
    // third. Afterwards M holds the last message performed, which the text check below relies on.
    M.Execute({QStringLiteral("273,103,0"), QStringLiteral("no message"), QStringLiteral("1026,0,0,W,caf\u00e9")});
    EXPECT_EQ(host.Window()->Log, QStringList({"FontBold", "InsertString"}));
    EXPECT_EQ(M.AsString(), QStringLiteral("caf\u00e9"));
}

// Server lines arrive as Unicode. Through the legacy code page a Greek text
// arrived as "?", and an 8-bit text mixing that code page with escaped
// characters could not be read back; every character now comes through.
TEST(TMacroMsg, ExecuteServerLinesKeepEveryCharacter)
{
    TTestContext context;
    TFakeMacroHost host;
    struct {
        const char* name;
        QString line;
        QString want;
    } cases[] = {
        {"Greek wide text", QStringLiteral("1026,0,0,W,\u03A9\u03BC\u03AD\u03B3\u03B1"),
         QStringLiteral("\u03A9\u03BC\u03AD\u03B3\u03B1")},
        {"8-bit text, Latin and Greek", QStringLiteral("273,41072,0,X,caf\u00e9 \u03B1"), QStringLiteral("caf\u00e9 \u03B1")},
        {"find text beyond the basic plane", QStringLiteral("273,41052,0,R,\U0001D504x"), QStringLiteral("\U0001D504x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroMsg M;
        M.Execute({c.line});
        EXPECT_EQ(M.AsString(), c.want);
    }
    // ASCII stays as it is, while other characters become their hex code between \x1E and \x1F: é
    // gives E9 and α gives 3B1. The leading zeros are not written, though the reader accepts them,
    // as in 00E9.
    EXPECT_EQ(ToCodeEscapedText(QStringLiteral("a\u00e9\u03B1")), QByteArray("a\x1E" "E9\x1F\x1E" "3B1\x1F"));
}

// ---- playing ----

TEST(TRepeatMsgPlay, LoopBlockRepeatsUntilTheSearchFailsAndEscEndsAll)
{
    TTestContext context;
    TFakeMacroHost host;
    TFakeMacroWindow& w = *host.Window();
    // The fake window passes the running number of the search, so searches 3 and 6 fail. Each pass
    // therefore has two successful rounds of the loop and a failed third.
    w.SearchFails = [](int32_t n) { return n % 3 == 0; };
    // The pump runs while the macro plays and acts as the user. Each call presses A, which must
    // not show up in the log, and the ninth presses Escape to end a play that would otherwise have
    // no limit.
    SetCurrentEventPump(std::make_unique<TScriptedPump>([&](int32_t call) {
        PressKey(w, Qt::Key_A);  // user input during a play is dropped
        if (call == 9)
            PressKey(w, Qt::Key_Escape);
    }));
    PressKey(w, Qt::Key_B);
    // Shows that PressKey does reach the log outside a play. Without this check, the missing A
    // below could simply mean that the fake never logs keys.
    ASSERT_EQ(w.Log, QStringList({QStringLiteral("key %1").arg(Qt::Key_B)})) << "outside a play keys arrive";
    w.Log.clear();
    TRepeatMsg M;
    Add(M, {{MsgStartLoop, 0}, {MsgCommand, CmdFind}, {MsgCommand, 103}, {MsgEndLoop, 0}, {MsgCommand, 104}});
    // A count of 0 repeats the macro until it is stopped, and false tells that Escape ended it.
    // The failed search leaves only the loop: FontItalic after END LOOP still runs, and then the
    // next pass begins.
    EXPECT_FALSE(M.Play(0));
    const QStringList pass = {"Find", "FontBold", "Find", "FontBold", "Find failed", "FontItalic"};
    EXPECT_EQ(w.Log, pass + pass);
    // The stop request must be cleared after the play, or it could still be set when the next one
    // starts.
    EXPECT_FALSE(MacroState().MacroStop);
    EXPECT_FALSE(MacroState().MacroExecuting);
}

TEST(TRepeatMsgPlay, Ranges)
{
    // In the second row both START LOOPs end at the same END LOOP. Search 2 fails and ends the
    // inner loop, the outer one starts again with FontBold, search 3 succeeds and Escape ends the
    // play, so FontItalic behind the loop is never reached. In the fourth row the first search
    // fails outside a loop: the rest of the pass and the other two passes are dropped, yet Play
    // returns true, because nobody stopped it.
    struct {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> msgs;
        int32_t nr;
        std::function<bool(int32_t)> fails;
        int32_t escAtCall;  // 0: never
        bool want;
        QStringList log;
    } cases[] = {
        {"START LOOP without END LOOP repeats the rest",
         {{MsgCommand, 103}, {MsgStartLoop, 0}, {MsgCommand, CmdFind}, {MsgCommand, 104}},
         1, [](int32_t n) { return n == 3; }, 0, true,
         {"FontBold", "Find", "FontItalic", "Find", "FontItalic", "Find failed"}},
        {"a second START LOOP pairs with the first END LOOP after it",
         {{MsgStartLoop, 0}, {MsgCommand, 103}, {MsgStartLoop, 0}, {MsgCommand, CmdFind}, {MsgEndLoop, 0},
          {MsgCommand, 104}},
         1, [](int32_t n) { return n % 2 == 0; }, 7, false,
         {"FontBold", "Find", "Find failed", "FontBold", "Find"}},
        {"three passes", {{MsgCommand, 103}}, 3, nullptr, 0, true, {"FontBold", "FontBold", "FontBold"}},
        {"a failed search outside loops ends the pass and the repetition",
         {{MsgCommand, CmdFind}, {MsgCommand, 104}}, 3, [](int32_t n) { return n == 1; }, 0, true,
         {"Find failed"}},
        {"an END LOOP without START LOOP is not sent", {{MsgEndLoop, 0}, {MsgCommand, 103}}, 1, nullptr, 0, true,
         {"FontBold"}},
        {"empty macro", {}, 0, nullptr, 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext context;
        TFakeMacroHost host;
        TFakeMacroWindow& w = *host.Window();
        if (c.fails)
            w.SearchFails = c.fails;
        auto pump = std::make_unique<TScriptedPump>([&](int32_t call) {
            if (call == c.escAtCall)
                PressKey(w, Qt::Key_Escape);
        });
        // The pointer is moved away on the next line, so this reference is kept for counting the
        // calls. It is good only while that pump stays installed.
        TScriptedPump& pumpRef = *pump;
        SetCurrentEventPump(std::move(pump));
        TRepeatMsg M;
        // Add takes an initializer_list and cannot be given the vector of a table row, hence the
        // loop.
        for (const auto& [msg, wParam] : c.msgs)
            M.AddMsg(std::make_unique<TMacroMsg>(msg, wParam, 0));
        EXPECT_EQ(M.Play(c.nr), c.want);
        EXPECT_EQ(w.Log, c.log);
        // The empty macro is played with count 0, which means no limit. No pump call shows that
        // Play returned at once instead of looping over nothing.
        if (c.msgs.empty())
            EXPECT_EQ(pumpRef.Calls(), 0);
    }
}

// Regression: a message that failed ended the play with the failure's
// bare text, or with nothing at all: the person could not tell where the
// macro had stopped. The failure now names the message; the messages after
// it are not played, and a silent abort stays silent.
TEST(TRepeatMsgPlay, AMessageThatFailsStopsThePlayAndSaysWhere)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent abort" : "failure");
        TTestContext context;
        TFakeMacroHost host;
        // The hook runs after the window has logged the message, so FontItalic appears in the log
        // although it is the message that fails.
        host.Window()->AfterMessage = [&](uint32_t, uintptr_t wParam) {
            if (wParam != 104)
                return;
            if (silent)
                throw ESilentAbort();
            throw EQrxError("the window refused it");
        };
        TRepeatMsg M;
        Add(M, {{MsgCommand, 103}, {MsgCommand, 104}, {MsgCommand, 105}});
        try {
            M.Play(1);
            ADD_FAILURE() << "played to its end";
        } catch (const ESilentAbort&) {
            EXPECT_TRUE(silent);
        } catch (const EQrxError& e) {
            EXPECT_FALSE(silent);
            // Messages are counted from 1 in the text: command 104 has index 1 and is reported as
            // message 2, followed by its caption and the original reason.
            EXPECT_STREQ(e.what(), "The macro stopped at its message 2 (FontItalic): the window refused it");
        }
        EXPECT_EQ(host.Window()->Log, QStringList({"FontBold", "FontItalic"}));
        // The flag must be reset on the way out through an exception too. Left set, it would keep
        // later commands from being recorded.
        EXPECT_FALSE(MacroState().MacroExecuting);
    }
}

TEST(TRepeatMsgPlay, MessageWhoseWindowHasGoneIsSkipped)
{
    TTestContext context;
    TFakeMacroHost host;
    QStringList log;
    // The log is a local list, not the window's own, because the window is closed during the first
    // message and could not be asked afterwards.
    host.Window()->AfterMessage = [&](uint32_t, uintptr_t wParam) {
        log << QString::number(wParam);
        host.CloseWindow();
    };
    TRepeatMsg M;
    Add(M, {{MsgCommand, 103}, {MsgCommand, 104}, {MsgCommand, 105}});
    // A vanished window is no failure: messages 104 and 105 are passed over and the play still
    // counts as completed.
    EXPECT_TRUE(M.Play(1));
    EXPECT_EQ(log, QStringList({"103"}));
}

TEST(TRepeatMsgPlay, TypedDataReachesTheWindow)
{
    TTestContext context;
    TFakeMacroHost host;
    QStringList seen;
    // A local class cannot use the variables of the function around it, so it gets a pointer to
    // the list, which must be set before the first message arrives.
    struct TWindow : TFakeMacroWindow {
        QStringList* seen;
        // For typed messages lParam is a pointer whose type follows from the message: UTF-16 text
        // for MsgInsertString, a uint16_t for MsgKeyDown, UTF-8 bytes for CmdInsertText. The data
        // is copied into the list during the call, so nothing depends on the pointer afterwards.
        intptr_t PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override
        {
            if (msg == MsgInsertString)
                *seen << QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam));
            else if (msg == MsgKeyDown)
                *seen << QString::number(*reinterpret_cast<const uint16_t*>(lParam)) +
                             QStringLiteral(" shift %1").arg(MacroState().MacroShiftState);
            else if (msg == MsgCommand && wParam == CmdInsertText)
                *seen << QString::fromUtf8(reinterpret_cast<const char*>(lParam));
            return 0;
        }
    };
    TRepeatMsg M;
    ASSERT_TRUE(M.LoadMacro(TestData("macro/typing.qxm")));
    TWindow w;
    w.seen = &seen;
    host.SetCommandTarget(&w);
    for (int32_t i = 0; i < M.nMsg(); ++i)
        M.Msg(i).DoRepeat(2);
    // The shared MacroShiftState must match the data of each key while it is handled: 4, then 5 (4
    // for C plus 1 for S), then back to 0, so no modifier sticks to the next key. The Greek text
    // checks that characters outside the legacy code page arrive whole.
    EXPECT_EQ(seen, QStringList({"4 shift 4", "5 shift 5", "0 shift 0", "text, with comma",
                                 QStringLiteral("Ἐν ἀρχῇ ἦν ὁ λόγος")}));
}
