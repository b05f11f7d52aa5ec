/*
 * Checks which editor window carries out a command id and which ids go on to the document.
 * WMCommand is called on the windows of a test document while TOpsScope has TRecordingOps in
 * place, so the work is not done but leaves a line in a shared log. Lines beginning with "doc "
 * come from the document's side, the others from the window's, and the routing test decides by
 * that prefix. Ids the dispatcher handles itself may leave no line, so OwnWork keeps them apart.
 * The host's Recorded list shows separately whether a command was recorded.
 */
#include "NavigationTestSupport.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TAppNotFile.h"
#include "document/text/TDCFile.h"
#include "document/text/THdlFile.h"
#include "document/text/TTxtFile.h"
#include "editor/TDChild.h"
#include "editor/TDChildCommand.h"
#include "editor/TDChildCommandOps.h"
#include "editor/TDChildCommandTable.h"
#include "platform/TUserInteraction.h"

#include <QMdiSubWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Operations that log their calls: "op <id> (caret, mark, argument)" for
// the window's work, "doc <id>" for the document's; dialogs answer from
// Results, searches from Found.
class TRecordingOps : public TDChildCommandOps {
public:
    explicit TRecordingOps(QStringList& log) : FLog(log) {}
    bool Operation(TDChild& W, int32_t id, const TCommandArg& arg) override
    {
        // The positions are read at the call, so the line shows the caret and mark the command
        // started from.
        FLog << QStringLiteral("op %1 (%2, %3, %4)")
                    .arg(id)
                    .arg(W.GetPosCaret())
                    .arg(W.GetPosMark())
                    .arg(ArgText(arg));
        return Changes;
    }
    std::optional<TCommandArg> Dialog(TDChild&, int32_t id) override
    {
        FLog << QStringLiteral("dialog %1").arg(id);
        // An id without an entry in Results acts like a cancelled dialog and gives no argument.
        const auto it = Results.find(id);
        return it == Results.end() ? std::nullopt : std::optional<TCommandArg>(it->second);
    }
    void DocumentCommand(TDatei&, int32_t id, const TCommandArg&) override { FLog << QStringLiteral("doc %1").arg(id); }
    bool Search(TDChild&, int32_t id) override
    {
        FLog << QStringLiteral("search %1").arg(id);
        return Found;
    }
    int32_t ReplaceAgain(TDChild&) override
    {
        FLog << QStringLiteral("replace again");
        return ReplaceResult;
    }
    void ShiftReferences(TDChild&, int32_t Diff) override { FLog << QStringLiteral("shift %1").arg(Diff); }
    void Synchronize(TDChild&, int32_t W1, int32_t W2, bool Exp) override
    {
        FLog << QStringLiteral("synchronize %1 %2 %3").arg(W1).arg(W2).arg(Exp);
    }
    void LocationAdd(TDChild&) override { FLog << QStringLiteral("location"); }
    void SetInfoText(const QString& text) override { FLog << "info " + text; }
    bool KeyboardIsEffective() override { return Keyboard; }

    bool Changes = true;
    bool Found = true;
    int32_t ReplaceResult = 1;
    bool Keyboard = false;
    std::map<int32_t, TCommandArg> Results;

private:
    QStringList& FLog;
};

// Puts recording operations in place for its lifetime. Ops is noted before the move because
// Install takes over the object; it must not be used once the destructor has run.
struct TOpsScope {
    explicit TOpsScope(QStringList& log)
    {
        auto ops = std::make_unique<TRecordingOps>(log);
        Ops = ops.get();
        TDChildCommandOps::Install(std::move(ops));
    }
    ~TOpsScope() { TDChildCommandOps::Install(nullptr); }
    TRecordingOps* Ops;
};

// A main window whose RepeatMsgDo does what the real one does with the
// recorder: the result becomes the repeatable command, is recorded, and is
// performed on the window while recording is held off.
class TFakeMain : public TQRXMainBasic {
public:
    TFakeMain(TTestWindowHost& host, TDChild& w) : FHost(host), FW(w) {}
    void SetStatusLine(const QString&) override {}
    QObject* KeyboardPopupMenu() override { return nullptr; }
    bool TryPassMenuClick(int32_t) override { return false; }
    void CharMapDialog(QObject*, char16_t, bool, bool) override {}
    void KeyboardGetResult(char16_t, char16_t, QString&, bool&) override {}
    void MenuKeyboardDo(QObject*) override {}
    void RepeatMsgDo(uint32_t aMsg, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData) override
    {
        FHost.SetAndRecordCommand(int32_t(aWParam), aTyp, aData);
        FHost.Executing = true;
        FW.PerformMessage(aMsg, aWParam, reinterpret_cast<intptr_t>(aData));
        FHost.Executing = false;
    }

private:
    TTestWindowHost& FHost;
    TDChild& FW;
};

// A document with apparatus 1 and notes 2 parts beside its main text.
struct TCommandDocument {
    explicit TCommandDocument(TDChildFixture& fx, const QByteArray& text = NumberedParagraphs(8))
        : D(fx.MakeDocument(text)), Txt(TDChildFixture::Window(*D)), ops(log)
    {
        App = D->Format->AppNotFromNr('A', 1, true);
        Not = D->Format->AppNotFromNr('N', 2, true);
        // Cleared last, so that tests see only what their own commands record.
        fx.Host().Recorded.clear();
    }
    // The body runs while the recording operations are still installed, as members are destroyed
    // after it.
    ~TCommandDocument() { D->IsDirty = false; }
    // Precondition: the part's window is a TDChild, because the result of the cast is dereferenced
    // at once.
    TDChild& Open(TDCFile& part) { return *dynamic_cast<TDChild*>(part.OpenWindow()); }
    TDChild& AppWnd() { return Open(*App); }
    TDChild& NotWnd() { return Open(*Not); }
    TDChild& HdlWnd() { return Open(*D->Format->HdlFile()); }
    // What reached the window's work and what the document, by id.
    bool WindowTook() const
    {
        // A line without the "doc " prefix is enough, so dialogs, searches and info texts count as
        // window work too; an empty log gives false.
        return std::any_of(log.begin(), log.end(), [](const QString& line) { return !line.startsWith("doc "); });
    }
    bool DocumentGot(int32_t id) const { return log.contains(QStringLiteral("doc %1").arg(id)); }

    // The order matters: Txt is found through D, and ops holds a reference to log, so log is built
    // before it and destroyed after it.
    TDatei* D;
    TDChild& Txt;
    TAppNotFile* App = nullptr;
    TAppNotFile* Not = nullptr;
    QStringList log;
    TOpsScope ops;
};

}  // namespace

// ---- routing ----

// Ids whose work the dispatcher does itself (and which change the window's
// state), tested on their own below.
const std::set<int32_t> OwnWork = {24323, 24325, 40978, 40980, 41000, 41001, 41090, 41091, 41095,
                                   41151, 41152, 41153, 41154, 41264, 41275, 41313};

// Expands ranges, both ends included, and leaves out the ids in OwnWork: {41260, 41264} gives
// 41260 to 41263, since 41264 is in that set.
std::vector<int32_t> Ids(std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    std::vector<int32_t> ids;
    for (const auto& [first, last] : ranges)
        for (int32_t id = first; id <= last; ++id)
            if (OwnWork.count(id) == 0)
                ids.push_back(id);
    return ids;
}

// Sends each listed id to four kinds of window and expects exactly one receiver: the window if its
// bit is in the row's takers, otherwise the document. A | N is 4 + 8 = 12, so the notes window (8)
// takes such an id, while for the main text 12 & 1 is 0 and the document gets it.
TEST(TDChildCommand, WindowClassesTakeTheirIdsAndTheDocumentGetsTheRest)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    doc.D->Format->SiglaAcceptInNotes = true;
    doc.ops.Ops->Found = true;
    constexpr uint8_t T = 1, H = 2, A = 4, N = 8, All = 15;
    struct {
        const char* name;
        std::vector<int32_t> ids;
        uint8_t takers;
    } rows[] = {
        {"document's own", Ids({{40970, 40973}, {40976, 40977}, {40979, 40979}, {41334, 41334}}), 0},
        {"object menus", Ids({{41305, 41306}, {41319, 41319}, {41321, 41321}, {41323, 41324}, {41328, 41329},
                              {41335, 41335}, {41338, 41341}}), 0},
        {"zoom buttons and preview", Ids({{40982, 40984}, {41002, 41004}}), 0},
        {"no table's", Ids({{118, 119}, {143, 143}, {41019, 41019}, {41037, 41037}, {41073, 41073}, {41150, 41150}}), 0},
        {"main text", Ids({{126, 127}, {41012, 41014}, {41016, 41017}, {41020, 41021}, {41029, 41029},
                           {41265, 41265}, {41278, 41279}, {41286, 41286}, {41330, 41330}}), T},
        {"apparatus", Ids({{41038, 41039}, {41054, 41056}, {41058, 41058}, {41060, 41069}, {41280, 41280},
                           {41300, 41300}, {41315, 41317}, {41333, 41333}, {41348, 41348}}), A},
        {"apparatus and notes", Ids({{41050, 41050}, {41081, 41086}, {41089, 41089}, {41270, 41270},
                                     {41331, 41332}}), A | N},
        {"text, apparatus and notes", Ids({{122, 122}, {41034, 41034}, {41036, 41036}, {41087, 41087}}), T | A | N},
        {"header and footer", Ids({{41074, 41074}, {41267, 41267}}), H},
        {"every window", Ids({{101, 117}, {120, 121}, {123, 125}, {128, 142}, {24320, 24322}, {40981, 40981},
                              {40990, 40991}, {41010, 41011}, {41015, 41015}, {41018, 41018}, {41022, 41023},
                              {41025, 41028}, {41030, 41033}, {41035, 41035}, {41040, 41049}, {41051, 41053},
                              {41057, 41057}, {41059, 41059}, {41070, 41072}, {41075, 41075}, {41088, 41088},
                              {41092, 41093}, {41096, 41096}, {41103, 41112}, {41122, 41126}, {41130, 41131},
                              {41133, 41133}, {41135, 41135}, {41138, 41149}, {41155, 41158}, {41260, 41264},
                              {41266, 41266}, {41268, 41269}, {41271, 41272}, {41281, 41285}, {41287, 41295},
                              {41301, 41304}, {41307, 41312}, {41314, 41314}, {41318, 41318}, {41320, 41320},
                              {41322, 41322}, {41325, 41327}, {41336, 41337}, {41342, 41347}}), All},
    };
    // The windows are opened once, ahead of the loops, and the same four serve all rows.
    struct {
        const char* name;
        TDChild* w;
        uint8_t kind;
    } windows[] = {{"text", &doc.Txt, T}, {"apparatus", &doc.AppWnd(), A}, {"notes", &doc.NotWnd(), N},
                   {"header", &doc.HdlWnd(), H}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            for (int32_t id : row.ids) {
                SCOPED_TRACE(id);
                // Log and answers are set anew for each id, so one command can neither leave a
                // line that counts for the next nor use up its answer.
                doc.log.clear();
                fx.Context().UI().FAnswers = {MsgBox::IdNo};
                window.w->WMCommand(id, 0);
                const bool taken = (row.takers & window.kind) != 0;
                EXPECT_EQ(doc.WindowTook(), taken) << doc.log.join(" | ").toStdString();
                // Counterpart of the check above: an id that both sides got, or neither, fails one
                // of the two.
                EXPECT_EQ(doc.DocumentGot(id), !taken);
            }
        }
    }
}

// A minimised window must drop commands completely. An empty log does not prove this for the ids
// in OwnWork, so the bytes, the lock and the view mode are checked too.
TEST(TDChildCommand, MinimisedWindowIgnoresEveryCommand)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    doc.Txt.SubWindow()->showMinimized();
    ASSERT_TRUE(doc.Txt.IsMinimized());
    const QByteArray before = Bytes(*doc.D->Format->TxtFile);
    for (int32_t id : Ids({{100, 145}, {24320, 24325}, {40970, 41350}})) {
        doc.Txt.WMCommand(id, 0);
    }
    // Ids() filters these out of the ranges above, so they are sent separately.
    for (int32_t id : OwnWork)
        doc.Txt.WMCommand(id, 0);
    EXPECT_EQ(doc.log, QStringList());
    EXPECT_EQ(fx.Host().Recorded, QStringList());
    EXPECT_EQ(Bytes(*doc.D->Format->TxtFile), before);
    EXPECT_FALSE(doc.D->Format->TxtFile->ReadOnly);
    EXPECT_EQ(doc.Txt.AnsichtModus(), 0);
}

// Sets the lock by its command and tests it from both sides: modifying ids from the ranges must
// leave neither a log line nor a recorded command, while copy and find again still get through.
TEST(TDChildCommand, LockedPartIgnoresModifyingCommandsOnly)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    doc.Txt.WMCommand(TDChildCommands::LockWindow, 0);
    ASSERT_TRUE(doc.D->Format->TxtFile->ReadOnly);
    for (int32_t id : Ids({{100, 145}, {24320, 24325}, {40970, 41350}})) {
        if (!IsModifyingCommand(id))
            continue;
        SCOPED_TRACE(id);
        // Clearing both lists for each id also removes what the lock command above may have left.
        doc.log.clear();
        fx.Host().Recorded.clear();
        doc.Txt.WMCommand(id, 0);
        EXPECT_EQ(doc.log, QStringList());
        EXPECT_EQ(fx.Host().Recorded, QStringList());
    }
    doc.log.clear();
    doc.Txt.WMCommand(24322, 0);  // paste
    doc.Txt.WMCommand(24321, 0);  // copy
    doc.Txt.WMCommand(41052, 0);  // find again
    // Paste modifies and must be missing, so two lines remain: copy with the caret, no mark (-1)
    // and argument 0, then the search.
    const QString copy = QStringLiteral("op 24321 (%1, -1, 0)").arg(doc.Txt.GetPosCaret());
    EXPECT_EQ(doc.log, QStringList({copy, "search 41052"}));
    // Unlocking is no modification: the lock command itself stays open.
    doc.Txt.WMCommand(TDChildCommands::LockWindow, 0);
    EXPECT_FALSE(doc.D->Format->TxtFile->ReadOnly);
    EXPECT_TRUE(doc.D->IsDirty);
}
