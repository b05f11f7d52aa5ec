/*
 * Sends command ids and find-data messages to document windows and checks which work, macro
 * records, message boxes and undo steps come of them. A double installed in place of the window
 * operations writes its calls into a string list, so a test can compare that log with the calls it
 * wants, beside the host's Recorded list and the text's bytes. TCommandDocument ties a document,
 * its part windows and the double together for one test. The operations, find data, preferences
 * and recorder are program-wide, so the order in which scopes are set up and taken down matters.
 * Some end-to-end tests put the real main window, recorder and player behind the windows and go
 * through macro files.
 */
#include "tests/editor/MacroTestSupport.h"
#include "tests/editor/NavigationTestSupport.h"

#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommand.h"
#include "editor/window/TDChildCommandOps.h"
#include "editor/window/TDChildCommandTable.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/TUserInteraction.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>

namespace {

// An argument as the log shows it; a paragraph format by its text form, so
// that a played one must equal the recorded one.
QString Logged(const TCommandArg& arg)
{
    if (const auto* absatz = std::get_if<TAbsatz>(&arg)) {
        QByteArray text;
        // ToString is called on a copy, so the argument, which is const here, stays as the
        // dispatcher passed it. An indent of 50 with all else undefined comes out as I50.00, the
        // form the expected logs use.
        TAbsatz(*absatz).ToString(nullptr, nullptr, 0, text, true, false);
        return QString::fromUtf8(text);
    }
    if (const auto* schrift = std::get_if<TSchrift>(&arg)) {
        QByteArray text;
        schrift->ToString(nullptr, nullptr, 0, text);
        return QString::fromUtf8(text);
    }
    if (const auto* margin = std::get_if<TMargin>(&arg)) {
        QByteArray text;
        margin->ToString(nullptr, nullptr, 0, text);
        return QString::fromUtf8(text);
    }
    // Numbers, Booleans and strings go through ArgText: the expected logs show a string in single
    // quotes, as 'Verse', and a Boolean as true.
    return ArgText(arg);
}

// Operations that log their calls: "op <id> (caret, mark, argument)" for
// the window's work, "doc <id>" for the document's; dialogs answer from
// Results, searches from Found.
class TRecordingOps : public TDChildCommandOps {
public:
    // Keeps a reference, so the list must live longer than the installed double; TCommandDocument
    // sees to that by the order of its members.
    explicit TRecordingOps(QStringList& log) : FLog(log) {}
    // The line is logged before the change below, so caret and mark appear as the command found
    // them. The return value tells the dispatcher whether the text changed, on which the closing
    // of an undo step depends; Changes lets a test claim either without touching the text.
    bool Operation(TDChild& W, int32_t id, const TCommandArg& arg) override
    {
        FLog << QStringLiteral("op %1 (%2, %3, %4)")
                    .arg(id)
                    .arg(W.GetPosCaret())
                    .arg(W.GetPosMark())
                    .arg(Logged(arg));
        // Makes the claimed change real, for tests that look at bytes or undo steps. With the
        // caret at 1 this is Insert(0, 1, "z").
        if (Changes && InsertOnChange)
            W.Insert(W.GetPosCaret() - 1, W.GetPosCaret(), "z");
        return Changes;
    }
    // An id without an entry in Results answers nullopt, which stands for a cancelled dialog. The
    // call is logged in either case, so a test can tell a cancelled dialog from one that was not
    // opened.
    std::optional<TCommandArg> Dialog(TDChild&, int32_t id) override
    {
        FLog << QStringLiteral("dialog %1").arg(id);
        const auto it = Results.find(id);
        return it == Results.end() ? std::nullopt : std::optional<TCommandArg>(it->second);
    }
    void DocumentCommand(TDatei&, int32_t id, const TCommandArg&) override { FLog << QStringLiteral("doc %1").arg(id); }
    // Uses up Finds from the front and falls back on Found once it is empty: with Finds {true,
    // true, false} and Found true the answers are true, true, false and from then on true.
    bool Search(TDChild&, int32_t id) override
    {
        FLog << QStringLiteral("search %1").arg(id);
        if (Finds.empty())
            return Found;
        const bool found = Finds.front();
        Finds.erase(Finds.begin());
        return found;
    }
    // The result comes back as set. The tests use -1 for the case that ends in a beep, 0 for the
    // one that ends in a message that nothing more was found, and 1 as the default.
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
    // Logs the field type and the two positions, then reports success without inserting anything,
    // so the document's text stays the same in the field tests.
    bool InsertFromDialog(int32_t TypeID, TDCFile&, int32_t A1, int32_t A2) override
    {
        FLog << QStringLiteral("field %1 (%2, %3)").arg(TypeID).arg(A1).arg(A2);
        return true;
    }
    void LocationAdd(TDChild&) override { FLog << QStringLiteral("location"); }
    void SetInfoText(const QString& text) override { FLog << "info " + text; }
    // The one answer that leaves no log line, so a query for it does not disturb a comparison of
    // the whole log.
    bool KeyboardIsEffective() override { return Keyboard; }

    // Also true while InsertOnChange is false: the dispatcher is then told of a change although
    // the text stays as it is.
    bool Changes = true;
    bool InsertOnChange = false;  // a change is a "z" at the caret
    bool Found = true;
    std::vector<bool> Finds;  // the answers of the next searches, before Found
    int32_t ReplaceResult = 1;
    bool Keyboard = false;
    std::map<int32_t, TCommandArg> Results;

private:
    QStringList& FLog;
};

// Installs the double for as long as the scope lives. Ops is fetched before the move because the
// unique_ptr is empty afterwards; ownership lies with the installer, so Ops is a mere view and
// must not be used once other operations are installed. Scopes must not overlap, since the end of
// one uninstalls whatever is there.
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


// A document with apparatus 1 and notes 2 parts beside its main text.
struct TCommandDocument {
    // The two parts get different numbers, apparatus 1 and notes 2, so that a title or a lookup
    // that mixed up kind and number would show. Recorded is emptied last, so that a test sees just
    // the records made by its own commands.
    explicit TCommandDocument(TDChildFixture& fx, const QByteArray& text = NumberedParagraphs(8))
        : D(fx.MakeDocument(text)), Txt(TDChildFixture::Window(*D)), ops(log)
    {
        App = D->Format->AppNotFromNr('A', 1, true);
        Not = D->Format->AppNotFromNr('N', 2, true);
        fx.Host().Recorded.clear();
    }
    // Takes back the changed mark of D alone. A test that makes a second document has to do the
    // same for that one itself.
    ~TCommandDocument() { D->IsDirty = false; }
    // The cast result is dereferenced without a check, so the part's OpenWindow must hand back a
    // TDChild.
    TDChild& Open(TDCFile& part) { return *dynamic_cast<TDChild*>(part.OpenWindow()); }
    TDChild& AppWnd() { return Open(*App); }
    TDChild& NotWnd() { return Open(*Not); }
    TDChild& HdlWnd() { return Open(*D->Format->HdlFile()); }
    // What reached the window's work and what the document, by id.
    bool WindowTook() const
    {
        // Whatever does not begin with "doc " counts as the window's work: operations, dialogs,
        // searches, fields and info texts alike. An empty log gives false, which is how a command
        // dropped on the way shows.
        return std::any_of(log.begin(), log.end(), [](const QString& line) { return !line.startsWith("doc "); });
    }
    // Compares whole log lines, not parts of them, so "doc 4103" would not be taken for "doc
    // 41030".
    bool DocumentGot(int32_t id) const { return log.contains(QStringLiteral("doc %1").arg(id)); }

    // Must stay ahead of Txt, whose initialiser looks up the window through D; members are
    // initialised in the order of declaration, whatever the initialiser list says.
    TDatei* D;
    TDChild& Txt;
    TAppNotFile* App = nullptr;
    TAppNotFile* Not = nullptr;
    // Must stand before ops: the double refers to this list, and since members go in reverse
    // order, ops uninstalls the double while the list still exists.
    QStringList log;
    TOpsScope ops;
};

}  // namespace

// ---- routing ----

// Ids whose work the dispatcher does itself (and which change the window's
// state), tested on their own below.
// Cut, copy, paste and "Paste as" are the window's own work too.
const std::set<int32_t> OwnWork = {24320, 24321, 24322, 24323, 24325, 40978, 40980, 41000, 41001, 41023, 41070,
                                   41090, 41091, 41095, 41151, 41152, 41153, 41154, 41264, 41275, 41313, 41322,
                                   41336, 41337, 41342};

// Both ends of a range belong to it, and ids in OwnWork are left out without notice. {41022,
// 41023} thus yields 41022 alone, {41260, 41264} yields 41260 to 41263, and {24320, 24322} yields
// nothing. A row in a table may therefore name a wider range than it tests.
std::vector<int32_t> Ids(std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    std::vector<int32_t> ids;
    for (const auto& [first, last] : ranges)
        for (int32_t id = first; id <= last; ++id)
            if (OwnWork.count(id) == 0)
                ids.push_back(id);
    return ids;
}

// Sends every id of the table to the four kinds of window and asks for exactly one taker: either
// the window's work was logged and no doc line for the id, or the doc line and nothing of the
// window's. A new id belongs in the row whose takers match, or in OwnWork if it leaves its trace
// elsewhere than in the log.
TEST(TDChildCommand, WindowClassesTakeTheirIdsAndTheDocumentGetsTheRest)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    // Needed for the row of every window, which includes 41015: without this setting a notes
    // window drops that id and the row would fail there.
    doc.D->Format->SiglaAcceptInNotes = true;
    doc.ops.Ops->Found = true;
    // One bit for each kind of window, so a row's takers are a sum. "Apparatus and notes" is 4 | 8
    // = 12: 12 & 8 is not zero, so the notes window takes the id, while 12 & 1 is zero for the
    // main text, where the document gets it. A row with 0 goes to the document from all four.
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
                doc.log.clear();
                // Laid ready anew for each id, so that a command which asks a question is answered
                // with No.
                fx.Context().UI().FAnswers = {MsgBox::IdNo};
                window.w->WMCommand(id, 0);
                const bool taken = (row.takers & window.kind) != 0;
                // A dialog line is enough to count as taken. Results is empty here, so the dialogs
                // count as cancelled and no operation needs to follow.
                EXPECT_EQ(doc.WindowTook(), taken) << doc.log.join(" | ").toStdString();
                EXPECT_EQ(doc.DocumentGot(id), !taken);
            }
        }
    }
}

// Covers the whole span of ids rather than the ids known to be in use, so one that newly gets a
// meaning is tested without a change here.
TEST(TDChildCommand, MinimisedWindowIgnoresEveryCommand)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    doc.Txt.SubWindow()->showMinimized();
    // Without this check the test could pass or fail for the wrong reason on a platform where the
    // window is not really minimised.
    ASSERT_TRUE(doc.Txt.IsMinimized());
    const QByteArray before = Bytes(*doc.D->Format->TxtFile);
    for (int32_t id : Ids({{100, 145}, {24320, 24325}, {40970, 41350}})) {
        doc.Txt.WMCommand(id, 0);
    }
    // Ids leaves these out, so they are sent separately. They act on the window directly and need
    // not show in the log, which is why text, records, lock and view mode are compared as well.
    for (int32_t id : OwnWork)
        doc.Txt.WMCommand(id, 0);
    EXPECT_EQ(doc.log, QStringList());
    EXPECT_EQ(fx.Host().Recorded, QStringList());
    EXPECT_EQ(Bytes(*doc.D->Format->TxtFile), before);
    EXPECT_FALSE(doc.D->Format->TxtFile->ReadOnly);
    EXPECT_EQ(doc.Txt.AnsichtModus(), 0);
}

// The sweep asks IsModifyingCommand which ids to send, so it checks that the dispatcher honours
// that table, not that the table is right. A modifying id must leave neither a log line nor a
// record, else a macro would replay something that was not done.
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
        doc.log.clear();
        fx.Host().Recorded.clear();
        doc.Txt.WMCommand(id, 0);
        EXPECT_EQ(doc.log, QStringList());
        EXPECT_EQ(fx.Host().Recorded, QStringList());
    }
    doc.log.clear();
    fx.Host().Recorded.clear();
    doc.Txt.WMCommand(24322, 0);  // paste
    doc.Txt.WMCommand(24321, 0);  // copy: the window's own work
    doc.Txt.WMCommand(41052, 0);  // find again
    // Paste leaves no trace, being a change. Copy does its work without the double and shows in
    // the records only; find again shows in both. The lists are compared whole, so a paste that
    // slipped through would show as an extra record.
    EXPECT_EQ(doc.log, QStringList({"search 41052"}));
    EXPECT_EQ(fx.Host().Recorded, QStringList({"recorded 24321 0", "recorded 41052 0"}));
    // Unlocking is no modification: the lock command itself stays open.
    doc.Txt.WMCommand(TDChildCommands::LockWindow, 0);
    EXPECT_FALSE(doc.D->Format->TxtFile->ReadOnly);
    // The text commands were all dropped, yet the document is dirty: switching the lock is itself
    // something to be saved.
    EXPECT_TRUE(doc.D->IsDirty);
}

// ---- recording ----

TEST(TDChildCommand, RecordingKeepsEachIdAsItsGroupSays)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    // A dialog's result is sent out again as the command that applies it, and main performs that
    // command on the window. It is made after doc because it refers to doc.Txt; the host gets no
    // more than a pointer to it.
    TPerformingMain main(fx.Host(), doc.Txt);
    fx.Host().Main = &main;
    // The formats can stay wholly undefined, because a record line shows a value's kind and not
    // its contents.
    TSchrift bold;
    bold.Undefine();
    TAbsatz para;
    para.Undefine();
    TMargin margin;
    margin.Undefine();
    doc.ops.Ops->Results = {{41030, bold},   {41031, para},          {41035, para},   {41289, margin},
                            {41345, QString("Emphasis")},            {41346, QString("Verse")},
                            {41282, QString("Greek")},               {41088, 3},      {41016, 2}};
    // The repair command asks before it shifts; without a Yes its row would have no record to
    // show.
    fx.Context().UI().FAnswers = {MsgBox::IdYes};
    // "Paste as" lists what the clipboard holds; the first entry is chosen.
    fx.Context().UseClipboard().FOffered = {QStringLiteral("text/plain")};
    PasteAsChoice().Choose = [](QWidget*, QPoint, const QStringList&) { return 0; };
    // The wanted lists hold all that the host is told. "Repeatable" entries are those that Repeat
    // can perform again, "recorded" ones go into the macro only, and an empty list means neither.
    // Where a dialog is involved, the id applying its result is wanted instead of the dialog's
    // own, as 121 for 41030. The kind does not follow from the C++ type alone: a string is kind 4
    // for a template name, 7 for a transliteration and 8 for inserted text.
    struct {
        const char* name;
        int32_t id;
        TCommandArg arg;
        QStringList want;
    } rows[] = {
        {"repeatable with its LParam", 103, 1, {"repeatable 103 1"}},
        {"repeatable range end", 41295, 0, {"repeatable 41295 0"}},
        {"repeatable with a record", 121, bold, {"repeatable 121 kind 2"}},
        {"repeatable though the window has no use for it", 41348, 0, {"repeatable 41348 0"}},
        {"recorded only", 24321, 0, {"recorded 24321 0"}},
        {"recorded only, find again", 41052, 0, {"recorded 41052 0"}},
        {"recorded only, bookmark", 41158, 0, {"recorded 41158 0"}},
        {"font name is not recorded", 101, QString("Gentium"), {}},
        {"settings dialog is not recorded", 41047, 0, {}},
        {"font dialog records its format", 41030, 0, {"repeatable 121 kind 2"}},
        {"paragraph dialog records its format", 41031, 0, {"repeatable 120 kind 1"}},
        {"tabs dialog records its format", 41035, 0, {"repeatable 120 kind 1"}},
        {"margin dialog records its format", 41289, 0, {"repeatable 141 kind 12"}},
        {"font template picker records the name", 41345, 0, {"repeatable 129 kind 4"}},
        {"paragraph template picker records the name", 41346, 0, {"repeatable 111 kind 4"}},
        {"transliteration records its replay", 41282, 0, {"repeatable 41283 kind 7"}},
        {"repair records its replay with the count", 41088, 0, {"recorded 41264 3"}},
        {"paste as records the format chosen", 41070, 0, {"recorded 41342 13"}},
        {"abbreviation dot records the text", 41075, 0, {"repeatable 41260 kind 8"}},
        {"reference with the part chosen", 41016, 0, {"recorded 41016 2"}},
        {"reference with the part given", 41017, 5, {"recorded 41017 5"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fx.Host().Recorded.clear();
        doc.Txt.WMCommand(row.id, row.arg);
        EXPECT_EQ(fx.Host().Recorded, row.want);
    }
}

TEST(TDChildCommand, DialogResultsArePerformedWithTheirData)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    TPerformingMain main(fx.Host(), doc.Txt);
    fx.Host().Main = &main;
    doc.ops.Ops->Results = {{41346, QString("Verse")}, {41075, 0}};
    doc.Txt.WMCommand(41346, 0);
    doc.Txt.WMCommand(41075, 0);
    const QString at = QStringLiteral("(%1, -1, ").arg(doc.Txt.GetPosCaret());
    // Mark -1 means that nothing is selected. 41075 has no dialog line: it passes its text on
    // directly as 41260, while 41346 opens its dialog first and then runs as 111 with the name
    // chosen.
    EXPECT_EQ(doc.log, QStringList({"dialog 41346", "op 111 " + at + "'Verse')", "op 41260 " + at + "'^*')"}));
}

TEST(TDChildCommand, NothingIsRecordedWhileAMacroPlays)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    doc.ops.Ops->Results = {{41088, 3}, {41016, 2}};
    fx.Context().UI().FAnswers = {MsgBox::IdYes};
    fx.Host().Playing = true;
    // One repeatable id, two that are recorded only, and two that would be recorded with the
    // result of their dialog, so each way of recording is tried while the play flag is on.
    for (int32_t id : {103, 24321, 41052, 41088, 41016})
        doc.Txt.WMCommand(id, 0);
    EXPECT_EQ(fx.Host().Recorded, QStringList());
    // Guards against an empty record list that comes from the commands having been dropped
    // altogether.
    EXPECT_TRUE(doc.log.contains("shift 3"));  // performed all the same
}

// ---- undo, repeat, steps ----

TEST(TDChildCommand, UndoTakesOneStepAndRepeatRedoesBeforeRepeating)
{
    TDChildFixture fx;
    TCommandDocument doc(fx, "alpha beta\r\n");
    TDCFile& F = *doc.D->Format->TxtFile;
    const QByteArray before = Bytes(F);
    doc.Txt.TypeString("xy");
    const QByteArray typed = Bytes(F);
    ASSERT_NE(typed, before);
    doc.Txt.WMCommand(TDChildCommands::Undo, 0);
    EXPECT_EQ(Bytes(F), before);
    doc.Txt.WMCommand(TDChildCommands::Repeat, 0);  // the document can redo
    EXPECT_EQ(Bytes(F), typed);
    // Undo and a Repeat that redid something are recorded under their own ids, not as the typing
    // they took back or restored.
    EXPECT_EQ(fx.Host().Recorded, QStringList({"recorded 24325 0", "recorded 41313 0"}));

    doc.Txt.WMCommand(103, 1);
    doc.Txt.WMCommand(TDChildCommands::Repeat, 0);  // nothing to redo
    // With nothing left to redo, Repeat turns to the host, which performs the last repeatable
    // command. The double leaves the text alone for 103, so the bytes stay as typed.
    EXPECT_EQ(fx.Host().Recorded.last(), "do repeat 103");
    EXPECT_EQ(Bytes(F), typed);
}

// The step column holds the id that the newest undo step must have after the command, or -1 if the
// typing step must still be on top. Copy is sent with Changes true and still closes none, because
// it does not go through the double.
TEST(TDChildCommand, AChangeClosesTheIdsStepAndNoChangeClosesNone)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    struct {
        const char* name;
        int32_t id;
        bool changes;
        int32_t step;
    } rows[] = {
        {"bold", 103, true, 1114},          {"paragraph template", 111, true, 1108},
        {"margin format", 141, true, 1124}, {"casing", 41293, true, 1135},
        {"bold without change", 103, false, -1}, {"copy", 24321, true, -1},
    };
    // A step needs a real change in the text, not just a claimed one.
    doc.ops.Ops->InsertOnChange = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        doc.ops.Ops->Changes = row.changes;
        // Puts a typing step with a known id on top before each command. Without it a row that
        // wants no new step could not tell its own outcome from the step left by the row before.
        doc.Txt.TypeString("q");
        const int32_t typed = doc.D->GetUndoID(0);
        ASSERT_GT(typed, 0);
        doc.Txt.WMCommand(row.id, 1);
        EXPECT_EQ(doc.D->GetUndoID(0), row.step > 0 ? row.step : typed);
    }
}

// ---- fields ----

TEST(TDChildCommand, FieldsOfTheIndexAndTheBibliographiesGoWhereTheyMay)
{
    TDChildFixture fx;
    struct {
        const char* name;
        int32_t id;
        const char* at;  // where the caret stands
        bool bibliography;
        QStringList log;
        int beeps;
    } rows[] = {
        {"index in the text", 41322, "gamma", false, {"field 7 (%1, -1)"}, 0},
        {"index inside a margin", 41322, "note", false, {}, 1},
        {"bibliography without one", 41336, "gamma", false, {}, 0},
        {"citation without one", 41337, "gamma", false, {}, 0},
        {"bibliography", 41336, "gamma", true, {"field 11 (%1, -1)"}, 0},
        {"citation", 41337, "note", true, {"field 10 (%1, -1)"}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row, so a bibliography defined for one cannot help the next.
        TCommandDocument doc(fx, ThreeParagraphs());
        if (row.bibliography)
            doc.D->Format->FromString("\\Bibliography=|B", 1, false);
        // One further than the place found, which puts the caret inside the word instead of at its
        // edge, where it might count as belonging to the surroundings.
        const int32_t caret = At(*doc.D->Format->TxtFile, row.at) + 1;
        doc.Txt.SetCaretMark(caret, -1);
        // The fixture serves all rows and its count of beeps runs on, so the difference is
        // compared.
        const int beeps = fx.Context().UI().FBeeps;
        doc.Txt.WMCommand(row.id, 0);
        QStringList want;
        for (const QString& line : row.log)
            want << line.arg(caret);
        EXPECT_EQ(doc.log, want);
        EXPECT_EQ(fx.Context().UI().FBeeps - beeps, row.beeps);
        EXPECT_EQ(fx.Host().Recorded, QStringList()) << "fields are not recorded";
    }
}

// ---- repair ----

TEST(TDChildCommand, RepairAsksOncePerRunBeforeShifting)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    auto& ui = fx.Context().UI();
    doc.ops.Ops->Results = {{41088, 0}};
    doc.Txt.WMCommand(41088, 0);  // count 0
    doc.ops.Ops->Results.clear();
    // Count 0 and a cancelled dialog both end before the question: two dialog lines, no box and no
    // shift.
    doc.Txt.WMCommand(41088, 0);  // cancelled
    EXPECT_TRUE(ui.FBoxes.empty());
    EXPECT_EQ(doc.log, QStringList({"dialog 41088", "dialog 41088"}));
    EXPECT_EQ(fx.Host().Recorded, QStringList());

    doc.log.clear();
    doc.ops.Ops->Results = {{41088, 3}};
    ui.FAnswers = {MsgBox::IdNo};
    doc.Txt.WMCommand(41088, 0);
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    EXPECT_EQ(ui.FBoxes[0].caption, "Repair References");
    // DefButton2 makes No the default, so that pressing Enter does not start the shifting.
    EXPECT_EQ(ui.FBoxes[0].flags, MsgBox::YesNo | MsgBox::IconWarning | MsgBox::DefButton2);
    EXPECT_FALSE(doc.log.contains("shift 3"));

    ui.FAnswers = {MsgBox::IdYes};
    doc.Txt.WMCommand(41088, 0);
    // A second box after the first answer was No: a refusal is not remembered, and the next try
    // asks again.
    EXPECT_EQ(ui.FBoxes.size(), 2u);
    EXPECT_TRUE(doc.log.contains("shift 3"));

    doc.Txt.WMCommand(41264, -2);  // the replay takes its count from LParam; Yes holds
    EXPECT_EQ(ui.FBoxes.size(), 2u);
    EXPECT_EQ(doc.log.last(), "shift -2");
}

// ---- sigla in notes, bookmarks ----

TEST(TDChildCommand, NotesWindowInsertsSiglaOnlyWhenTheFormatAcceptsThem)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    TDChild& notes = doc.NotWnd();
    TDChild& app = doc.AppWnd();
    notes.WMCommand(41015, 0);
    app.WMCommand(41015, 0);
    EXPECT_EQ(doc.log.size(), 1);  // the apparatus only
    doc.D->Format->SiglaAcceptInNotes = true;
    notes.WMCommand(41015, 7);
    EXPECT_EQ(doc.log.size(), 2);
    // The argument reaches the operation unchanged, as the end of the log line shows.
    EXPECT_TRUE(doc.log.last().endsWith(", 7)"));
}

TEST(TDChildCommand, BookmarkKeepsTheFirstWordAndGoingThereNotesTheLocationFirst)
{
    TDChildFixture fx;
    TCommandDocument doc(fx, "alpha beta gamma delta\r\n");
    auto& txt = dynamic_cast<TTxtFile&>(*doc.D->Format->TxtFile);
    const int32_t gamma = At(txt, "gamma");
    // The word "gamma" and its blank take six places, so gamma + 8 lies in "delta" and gamma + 2
    // inside "gamma". The caret is the higher end here, so a bookmark that simply took the caret
    // would keep the wrong word.
    doc.Txt.SetCaretMark(gamma + 8, gamma + 2);  // from inside gamma into delta, backwards
    doc.Txt.WMCommand(41151, 0);
    const int32_t word = txt.Pos2Wort(gamma + 2);
    EXPECT_EQ(doc.D->Format->Lesezeichen.Pos[0], word);
    // Makes sure that the two ends lie in different words; if they shared one, the check above
    // would prove nothing.
    EXPECT_NE(word, txt.Pos2Wort(gamma + 8));
    doc.Txt.WMCommand(41155, 0);
    // The location has to be noted before the jump, or the place noted would be the target. A
    // single arg call fills both %1, so the range runs from the word to itself.
    EXPECT_EQ(doc.log, QStringList({"location", QStringLiteral("synchronize %1 %1 0").arg(word)}));
}

// ---- messages of find, replace and the searches ----

TEST(TDChildCommand, NotFoundNamesTheSearchedArea)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    auto& ui = fx.Context().UI();
    doc.ops.Ops->Found = false;
    struct {
        const char* name;
        uint8_t textType;
        QString text;
    } rows[] = {
        {"everywhere", 0, "The specified text could not be found."},
        {"text", 1, "The specified text could not be found.\nPlease note that you have searched only in 'Text'."},
        {"inner margin", 3,
         "The specified text could not be found.\nPlease note that you have searched only in 'Inner Mrg.'."},
        {"command", 5, "The specified text could not be found.\nPlease note that you have searched only in 'Command'."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui.FBoxes.clear();
        // The find data is shared by the whole program, so the type is set afresh for each row
        // before the search.
        FindReplData().Find->TextType = row.textType;
        doc.Txt.WMCommand(41052, 0);
        ASSERT_EQ(ui.FBoxes.size(), 1u);
        EXPECT_EQ(ui.FBoxes[0].text, row.text);
        EXPECT_EQ(ui.FBoxes[0].caption, "Find");
        EXPECT_EQ(ui.FBoxes[0].flags, MsgBox::Ok | MsgBox::IconInformation);
    }
    ui.FBoxes.clear();
    fx.Host().Recorded.clear();
    // A box would halt a running macro. The failed search is reported to the host instead, once
    // per command, and the player can act on it.
    fx.Host().Playing = true;
    doc.Txt.WMCommand(41052, 0);
    doc.Txt.WMCommand(41318, 0);
    EXPECT_TRUE(ui.FBoxes.empty());
    EXPECT_EQ(fx.Host().Recorded, QStringList({"search failed", "search failed"}));
    fx.Host().Playing = false;
    doc.ops.Ops->Found = true;
    doc.Txt.WMCommand(41052, 0);
    EXPECT_TRUE(ui.FBoxes.empty());
}

// The first three ids belong to the apparatus and are sent to its window, for the main text would
// hand them to the document and no search would run. The two manuscript searches share one
// caption.
TEST(TDChildCommand, EachSearchHasItsOwnNotFoundMessage)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    auto& ui = fx.Context().UI();
    doc.ops.Ops->Found = false;
    TDChild& app = doc.AppWnd();
    struct {
        const char* name;
        TDChild* w;
        int32_t id;
        QString caption;
    } rows[] = {
        {"dirty reference", &app, 41050, "Dirty Reference"},
        {"misplaced manuscripts", &app, 41058, "Misplaced Mss"},
        {"positive apparatus errors", &app, 41300, "Misplaced Mss"},
        {"missing glyphs", &doc.Txt, 41318, "Find"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui.FBoxes.clear();
        row.w->WMCommand(row.id, 0);
        ASSERT_EQ(ui.FBoxes.size(), 1u);
        EXPECT_EQ(ui.FBoxes[0].caption, row.caption);
    }
}

TEST(TDChildCommand, ReplaceAgainBeepsOrReturnsWhenNothingFollows)
{
    TDChildFixture fx;
    TCommandDocument doc(fx, "alpha beta gamma\r\n");
    auto& ui = fx.Context().UI();
    TDCFile& F = *doc.D->Format->TxtFile;
    const int32_t beta = At(F, "beta");
    // Caret behind and mark before the word, so "beta" is selected, as after a successful find.
    doc.Txt.SetCaretMark(beta + 4, beta);
    doc.ops.Ops->ReplaceResult = -1;
    doc.Txt.WMCommand(41053, 0);
    EXPECT_EQ(ui.FBeeps, 1);
    EXPECT_TRUE(ui.FBoxes.empty());

    doc.ops.Ops->ReplaceResult = 0;
    // Selects again so that the final comparison starts from a known state: when nothing further
    // is found, caret and mark must be where the user had them.
    doc.Txt.SetCaretMark(beta + 4, beta);
    doc.Txt.WMCommand(41053, 0);
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    EXPECT_EQ(ui.FBoxes[0].text, "No further occurence found.");
    EXPECT_EQ(ui.FBoxes[0].caption, "Replace");
    EXPECT_EQ(doc.Txt.GetPosCaret(), beta + 4);
    EXPECT_EQ(doc.Txt.GetPosMark(), beta);
}

// ---- the find-data option message ----

TEST(TDChildCommand, FindDataOptionsSetTheProgramsFindData)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    TFindReplData& data = FindReplData();
    TSchrift bold;
    bold.Undefine();
    bold.SetFontStyle(TSchrift::fsBold, true);
    TAbsatz centred;
    centred.Undefine();
    centred.A[0].Align = 'C';
    // Longer than a template name may be, so the row for option 4 can see that 31 of the 40
    // characters are kept.
    const QString longName(40, u'n');
    struct {
        const char* name;
        uint32_t wParam;
        TCommandArg arg;
        std::function<bool()> holds;
    } rows[] = {
        {"match case with 5", 5, -1, [&] { return data.Find->Flags == TFindData::MatchCase; }},
        {"match case with 133 sets the find data too", 133, -1, [&] { return data.Find->Flags == TFindData::MatchCase; }},
        {"a Boolean True sets", 5, true, [&] { return data.Find->Flags == TFindData::MatchCase; }},
        {"0 clears", 5, 0, [&] { return data.Find->Flags == 0; }},
        {"backwards", 14, -1, [&] { return data.Find->Flags == TFindData::Backwards; }},
        {"regular expression", 13, -1, [&] { return data.Find->Flags == TFindData::RegularExpression; }},
        {"whole words", 9, -1, [&] { return data.Find->Flags == TFindData::WholeWords; }},
        {"text type", 6, 4, [&] { return data.Find->TextType == 4; }},
        {"find text clears the rest",
         1, QString("abc"),
         [&] {
             return data.Find->Str == "abc" && data.Find->Flags == 0 && data.Find->TextType == 0 &&
                    data.Find->Template.isEmpty() && data.Find->Schrift.GetFontStyle(TSchrift::fsBold) == 2;
         }},
        {"replace text only",
         129, QString("xyz"),
         [&] { return data.Repl->Str == "xyz" && data.Find->Flags == TFindData::WholeWords && data.Find->Str == "old"; }},
        {"character format", 2, bold, [&] { return data.Find->Schrift.GetFontStyle(TSchrift::fsBold) == 1; }},
        {"replace character format", 130, bold, [&] { return data.Repl->Schrift.GetFontStyle(TSchrift::fsBold) == 1; }},
        {"paragraph format", 3, centred, [&] { return data.Find->Absatz.A[0].Align == 'C'; }},
        {"paragraph template cut to 31", 4, longName, [&] { return data.Find->Template == longName.left(31); }},
        {"font template of the replace data", 139, QString("Emphasis"),
         [&] { return data.Repl->FontTemplate == "Emphasis" && data.Find->FontTemplate.isEmpty(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Fills the data with values unlike the expected ones, so that a message which clears too
        // little or too much is noticed. Find text "abc" must wipe whole words, type 2, the font
        // style and template "T", while replace text "xyz" must leave "old" and whole words in
        // place.
        data.Find->Undefine();
        data.Repl->Undefine();
        data.Find->Str = "old";
        data.Find->Flags = TFindData::WholeWords;
        data.Find->TextType = 2;
        data.Find->Schrift.SetFontStyle(TSchrift::fsBold, false);
        data.Find->Template = "T";
        // The flag rows compare Flags as a whole, so the whole-words flag set above would spoil
        // them: match case alone must be the entire value.
        if (row.wParam % 128 == 5 || row.wParam % 128 == 14 || row.wParam % 128 == 13 || row.wParam % 128 == 9)
            data.Find->Flags = 0;
        doc.Txt.WMUFindData(row.wParam, row.arg);
        EXPECT_TRUE(row.holds());
    }
}

// Here the message carries an address in its LParam, as a macro or another window would send it,
// unlike the typed argument in the test above. The data behind the address must outlive the call,
// which the local strings do.
TEST(TDChildCommand, FindDataMessagesCarryTheirValuesByPointer)
{
    TDChildFixture fx;
    TCommandDocument doc(fx, "alpha beta\r\n");
    TFindReplData& data = FindReplData();
    const QString text = "Ἀθῆναι";
    doc.Txt.PerformMessage(TDChildCommands::WM_UFindData, 1, reinterpret_cast<intptr_t>(text.utf16()));
    EXPECT_EQ(data.Find->Str, text);
    // The first bar ends the manuscripts that must be present, the second those that must be
    // absent; all after that is the rule text, including its own bar. So "1 2a" gives two entries,
    // the second with number 2, then 3 is absent, and "present & absent | more" stays whole.
    const QByteArray mss = "1 2a|3|present & absent | more";
    doc.Txt.PerformMessage(TDChildCommands::WM_UFindData, 10, reinterpret_cast<intptr_t>(mss.constData()));
    const TFindMssData& found = FindMssData();
    ASSERT_EQ(found.Present.size(), 2u);
    EXPECT_EQ(found.Present[1].Ms, 2u);
    ASSERT_EQ(found.Absent.size(), 1u);
    EXPECT_EQ(found.Absent[0].Ms, 3u);
    EXPECT_EQ(found.Rules, "present & absent | more");
    doc.Txt.PerformMessage(TDChildCommands::WM_UFindData, 1, 0);  // no text at all
    EXPECT_EQ(data.Find->Str, "");
    // A hand-written macro line with a number where a pointer belongs.
    doc.Txt.PerformMessage(TDChildCommands::WM_UFindData, 4, 5);
    // A small number such as 5 or 7 must not be read as an address. The template ends up empty,
    // and the format command still runs, only without a usable record.
    doc.Txt.PerformMessage(TDChildCommands::CommandMsg, 121, 7);
    EXPECT_EQ(data.Find->Template, "");
    EXPECT_TRUE(doc.log.last().startsWith("op 121"));
    TDCFile& F = *doc.D->Format->TxtFile;
    doc.Txt.SetCaretMark(At(F, "beta") + 4, At(F, "beta"));
    doc.log.clear();
    // Option 8 changes no find data but shows the selected text in the info line, so the selection
    // has to be made first.
    doc.Txt.PerformMessage(TDChildCommands::WM_UFindData, 8, 0);
    EXPECT_EQ(doc.log, QStringList({"info beta"}));
}

// ---- keyboard query ----

TEST(TDChildCommand, KeyboardQueryAnswersTwoOnlyForTheInternalKeyboardRule)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    // The preferences belong to the whole program, so they are copied here and put back at the
    // end, or the last row's setting would reach later tests.
    const TPreferences saved = Preferences();
    struct {
        bool effective, autoDisable;
        intptr_t want;
    } rows[] = {{true, true, 2}, {true, false, 1}, {false, true, 1}, {false, false, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.effective << row.autoDisable);
        doc.ops.Ops->Keyboard = row.effective;
        Preferences().TVAutoDisable = row.autoDisable;
        EXPECT_EQ(doc.Txt.PerformMessage(TDChildCommands::WM_UNoInverse, 0, 0), row.want);
    }
    Preferences() = saved;
}

// ---- title, zoom, view mode ----

TEST(TDChildCommand, TitlesNameThePart)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    const QString caption = doc.D->Caption();
    doc.App->Bezeichnung = "Fontes";
    TAppNotFile* unnamedApp = doc.D->Format->AppNotFromNr('A', 2, true);
    TAppNotFile* unnamedNotes = doc.D->Format->AppNotFromNr('N', 1, true);
    doc.Not->Bezeichnung = "Loci";
    struct {
        const char* name;
        TDChild* w;
        QString want;
    } rows[] = {
        {"main text", &doc.Txt, caption + " - Text"},
        {"header and footer", &doc.HdlWnd(), caption + " - Header & Footer"},
        {"named apparatus", &doc.AppWnd(), caption + " - A1: Fontes"},
        {"unnamed apparatus", &doc.Open(*unnamedApp), caption + " - Apparatus 2"},
        {"named notes", &doc.NotWnd(), caption + " - N2: Loci"},
        {"unnamed notes", &doc.Open(*unnamedNotes), caption + " - Notes 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.w->SetTitle();
        EXPECT_EQ(row.w->windowTitle(), row.want);
    }
}

namespace {

// Makes the building of the title fail on demand. While the base constructor runs, virtual calls
// stay in TDChild, so the window gets its normal title first and Fail matters only for later
// calls.
class TFailingTitleWindow : public TDChild {
public:
    using TDChild::TDChild;
    void ExpandTitle() override
    {
        if (Fail)
            throw std::runtime_error("no title");
        TDChild::ExpandTitle();
    }
    bool Fail = false;
};

}  // namespace

TEST(TDChildCommand, AFailureWhileBuildingTheTitleLeavesTheOldOne)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    TFailingTitleWindow w(*doc.D->Format->HdlFile(), fx.Host());
    const QString before = w.windowTitle();
    ASSERT_TRUE(before.endsWith(" - Header & Footer"));
    w.Fail = true;
    // The exception must end inside SetTitle: one that got out would fail the test before the
    // comparison.
    w.SetTitle();
    EXPECT_EQ(w.windowTitle(), before);
}

// Values outside 10 to 2000 percent are brought to the nearer limit, so 5 is stored as 10 and 3000
// as 2000, while 150 stays. The host's log is emptied for each row, so the ruler entry must come
// from that row's command.
TEST(TDChildCommand, ZoomCommandKeepsTheRangeAndTheRulerFollows)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    struct {
        int32_t percent, stored;
    } rows[] = {{5, 10}, {3000, 2000}, {150, 150}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        fx.Host().Log.clear();
        doc.Txt.WMCommand(TDChildCommands::ZoomValue, row.percent);
        EXPECT_EQ(doc.D->Format->TxtFile->WndZoom, row.stored);
        EXPECT_TRUE(fx.Host().Log.contains("ruler"));
    }
    // The dialog's value lands in the same field as one sent directly with the zoom command.
    doc.ops.Ops->Results = {{TDChildCommands::ZoomOther, 300}};
    doc.Txt.WMCommand(TDChildCommands::ZoomOther, 0);
    EXPECT_EQ(doc.D->Format->TxtFile->WndZoom, 300);
}

TEST(TDChildCommand, ViewModeSwitchHoldsUpdatesAndRebuildsFromALineStart)
{
    TDChildFixture fx;
    QByteArray paragraph;
    for (int i = 1; i <= 60; ++i)
        paragraph += "word" + QByteArray::number(i) + " ";
    TCommandDocument doc(fx, paragraph + "\r\n" + NumberedParagraphs(10));
    TDCFile& F = *doc.D->Format->TxtFile;
    TDChild& w = doc.Txt;
    // Narrow enough for the sixty words to wrap over several lines; otherwise one line down would
    // already be the next paragraph.
    TDChildFixture::SetClientSize(w, QSize(250, 200));
    std::vector<int32_t> held;
    // Samples the hold count at the moment the toolbar is refreshed, which is during the switch.
    // The result {1} says two things: the toolbar was refreshed once, and updates were held at
    // that time. Afterwards the count must be back at 0, or the window would no longer repaint.
    fx.Host().OnToolbar = [&] { held.push_back(F.WindowUpdate); };
    w.VScrollLine(true);  // the first line shown is inside the long paragraph
    const int32_t first = w.Zeilen()[1].ActPos;
    // The case is worth testing only if the first line shown does not begin its paragraph.
    ASSERT_NE(F.AbsatzBeginn(first), first);

    w.WMCommand(TDChildCommands::ViewMadeUp, 0);
    EXPECT_EQ(w.AnsichtModus(), 1);
    EXPECT_EQ(held, std::vector<int32_t>({1}));
    EXPECT_EQ(F.WindowUpdate, 0);
    // Lines break elsewhere in the other mode, so the old position need not start a line. The new
    // first line must contain it: its start is not beyond the position, and the next line starts
    // after it.
    EXPECT_LE(w.Zeilen()[1].ActPos, first);
    EXPECT_GT(w.Zeilen()[2].ActPos, first);
    EXPECT_TRUE(fx.Host().Log.contains("ruler"));
    EXPECT_EQ(fx.Host().Recorded.last(), "recorded 41001 0");

    w.WMCommand(TDChildCommands::ViewEdit, 0);
    EXPECT_EQ(w.AnsichtModus(), 0);
    EXPECT_EQ(F.WindowUpdate, 0);
}

// ---- recording and playing back ----

namespace {

// Plays the fake's macro on a window as the player sends it: characters as
// WM_CHAR, commands with their data, recording held off meanwhile.
void PlayBack(TTestWindowHost& host, TDChild& w)
{
    // Plays from a copy, so the loop does not depend on what a command does to the host's own list
    // meanwhile.
    const std::vector<TTestWindowHost::TMacroItem> macro = host.Macro;
    host.Executing = true;
    for (const auto& item : macro) {
        if (item.message == 258)
            w.WMChar(uint32_t(item.wParam), uint32_t(item.lParam));
        else
            w.WMCommand(item.wParam, item.data);
    }
    host.Executing = false;
}

}  // namespace

// With the real player this becomes a save, load and play of a macro file.
TEST(TDChildCommand, EndToEndWithARecorderFakeReplaysTheSameOperations)
{
    // The caret stands before the same word in both documents, since the log lines contain its
    // position. The double is installed for the program, not for one window, so what the copy's
    // window does is written to doc.log as well.
    TDChildFixture fx;
    const QByteArray text = "alpha beta gamma\r\nsecond line\r\n";
    TCommandDocument doc(fx, text);
    TPerformingMain main(fx.Host(), doc.Txt);
    fx.Host().Main = &main;
    fx.Host().Recording = true;
    fx.Host().Macro.clear();
    TAbsatz indent;
    indent.Undefine();
    indent.A[0].Einzug = 50;
    doc.ops.Ops->Results = {{41031, indent}};
    doc.ops.Ops->Changes = false;
    TDCFile& F = *doc.D->Format->TxtFile;
    doc.Txt.SetCaretMark(At(F, "beta"), -1);
    doc.Txt.WMChar('x');
    doc.Txt.WMChar('y');
    doc.Txt.WMCommand(103, 1);
    doc.Txt.WMCommand(41031, 0);
    doc.Txt.WMCommand(41052, 0);
    fx.Host().Recording = false;
    // Leaves out the dialog line, which a play cannot have: 41031 was recorded as 120 with the
    // format chosen. Remaining are 103, 120 and the search, while the macro holds five items
    // because the two characters count too.
    QStringList recorded = doc.log.filter(QRegularExpression("^(op|search)"));
    ASSERT_EQ(recorded.size(), 3);
    ASSERT_EQ(fx.Host().Macro.size(), 5u);

    TDatei* copy = fx.MakeDocument(text);
    TDChild& w = TDChildFixture::Window(*copy);
    TDCFile& copyF = *copy->Format->TxtFile;
    w.SetCaretMark(At(copyF, "beta"), -1);
    doc.log.clear();
    PlayBack(fx.Host(), w);
    EXPECT_EQ(doc.log, recorded);
    EXPECT_EQ(Bytes(copyF), Bytes(F));
    copy->IsDirty = false;
}

namespace {

// The program's main window as the windows' host, with the program's
// recorder and player behind it; documents made while it stands open their
// windows in its MDI area.
class TMainFormScope {
public:
    // Clears the old command target before the form is built and installs the host last, when the
    // form is there to serve it. Tests declare this scope between the fixture and the document, so
    // the document's windows open in the form and the document helper goes first at the end.
    TMainFormScope()
    {
        CommandTargetForm() = nullptr;
        Form = std::make_unique<TMainForm>();
        Form->show();
        TWindowHost::Install(&MainFormHost());
    }
    ~TMainFormScope()
    {
        // The order counts: windows are closed, those still listed are deleted, and pending events
        // are worked off while form and host exist. Then the host is uninstalled before the form
        // it leads to is destroyed. subWindowList returns a list of its own, so deleting while
        // looping does not disturb it.
        Form->MdiArea()->closeAllSubWindows();
        for (QMdiSubWindow* sub : Form->MdiArea()->subWindowList())
            delete sub;
        TDChildFixture::Settle();
        TWindowHost::Install(nullptr);
        Form.reset();
        CommandTargetForm() = nullptr;
        // The recorder outlives the form, so its macro and last command are dropped here and
        // cannot reach the next test.
        RepeatMsg().Clear();
    }
    std::unique_ptr<TMainForm> Form;
};

// Sets one chosen field and leaves the others undefined, so the text form shows that field alone:
// Einzug with 50 gives I50.00, AbstVor with 60 gives SB60.0.
TAbsatz Paragraph(int32_t TAbsatzTeil::*field, int32_t value)
{
    TAbsatz format;
    format.Undefine();
    format.A[0].*field = value;
    return format;
}

// A macro recorded on a document and played from its file on a fresh copy.
struct TMacroRun {
    QStringList Done;       // the operations of the recorded run
    QString Path;           // the macro file
    TDatei* Copy = nullptr; // played on
    QByteArray CopyBefore;  // its text before the play
};

// Records what user does on the document's main-text window with the
// program's recorder, the caret before word; saves the macro, loads it
// again and plays it on a fresh copy of text, the caret before the same
// word. doc.log then holds what the play did.
TMacroRun RecordAndPlay(TDChildFixture& fx, TCommandDocument& doc, const QByteArray& text, const QByteArray& word,
                        const std::function<void(TDChild&)>& user)
{
    TMacroRun run;
    doc.Txt.SetCaretMark(At(*doc.D->Format->TxtFile, word), -1);
    RepeatMsg().StartRecording(nullptr);
    user(doc.Txt);
    RepeatMsg().StopRecording();
    // Dialog lines are left out, since the play is expected to do the same work without them.
    run.Done = doc.log.filter(QRegularExpression("^(op|search|shift)"));
    run.Path = QDir(fx.Context().TempFolder()).filePath("recorded.qxm");
    EXPECT_TRUE(RepeatMsg().SaveMacro(run.Path));
    // Empties the recorder, so that what is played can only have come from the file.
    RepeatMsg().Clear();

    run.Copy = fx.MakeDocument(text);
    TDChild& w = TDChildFixture::Window(*run.Copy);
    // The player sends its commands to the active window, so the copy's window must be in front
    // before the play starts. The checks in this helper are EXPECT ones because ASSERT cannot be
    // used in a function that returns a value.
    MainFormHost().ActivateMDIChild(&w);
    EXPECT_EQ(MainFormHost().ActiveDChild(), &w);
    w.SetCaretMark(At(*run.Copy->Format->TxtFile, word), -1);
    // Taken right before the play, so a test can undo once and compare.
    run.CopyBefore = Bytes(*run.Copy->Format->TxtFile);
    doc.log.clear();
    EXPECT_TRUE(RepeatMsg().LoadMacro(run.Path));
    EXPECT_TRUE(RepeatMsg().Play(1));
    return run;
}

}  // namespace

// Typing, a bold button, a paragraph format sent and one chosen in the
// dialog, and find again, recorded by the program's recorder, saved to a
// macro file, loaded and played on a fresh copy of the document.
TEST(TDChildCommand, EndToEndThroughTheProgramsRecorderAndAMacroFile)
{
    TDChildFixture fx;
    TMainFormScope main;
    const QByteArray text = "alpha beta gamma\r\nsecond line\r\n";
    TCommandDocument doc(fx, text);
    doc.ops.Ops->InsertOnChange = true;
    doc.ops.Ops->Results = {{41031, Paragraph(&TAbsatzTeil::Einzug, 50)}};
    ASSERT_EQ(MainFormHost().ActiveDChild(), &doc.Txt);
    // Six entries are recorded but four operations logged, because typing does not pass through
    // the double. The first number of a line in the file tells its sort: 258 for a character, 273
    // for a command. So 258,120 is the letter x, whereas 273,120 is the paragraph format.
    const TMacroRun run = RecordAndPlay(fx, doc, text, "beta", [](TDChild& w) {
        w.WMChar('x');
        w.WMChar('y');
        w.WMCommand(103, 1);
        w.WMCommand(120, Paragraph(&TAbsatzTeil::AbstVor, 60));
        w.WMCommand(41031, 0);
        w.WMCommand(41052, 0);
    });
    EXPECT_EQ(run.Done.size(), 4);
    EXPECT_EQ(FileBytes(run.Path), "258,120,0,K,\r\n258,121,0,K,\r\n273,103,1\r\n273,120,0,P,SB60.0\r\n"
                                   "273,120,0,P,I50.00\r\n273,41052,0\r\n")
        << "the dialog's result is kept as the command that applies it";
    EXPECT_EQ(doc.log, run.Done) << "no dialog opens while the macro plays";
    TDCFile& copyF = *run.Copy->Format->TxtFile;
    EXPECT_EQ(Bytes(copyF), Bytes(*doc.D->Format->TxtFile));
    EXPECT_EQ(run.Copy->GetUndoID(0), TUndoSteps::Macro);
    // A single Undo must remove the typing and all inserted letters together.
    run.Copy->Undo(false);
    EXPECT_EQ(Bytes(copyF), run.CopyBefore) << "the play is one step";
    // The document helper takes back the changed mark of its own document only, so the copy needs
    // this here.
    run.Copy->IsDirty = false;
}

// Each dialog's result is kept in the macro file as the command that
// applies it, with its data, and plays back the same.
TEST(TDChildCommand, EveryDialogResultPlaysBackFromTheMacroFile)
{
    TDChildFixture fx;
    TMainFormScope main;
    const QByteArray text = "alpha beta gamma\r\nsecond line\r\n";
    TCommandDocument doc(fx, text);
    TRecordingOps& ops = *doc.ops.Ops;
    ops.InsertOnChange = true;
    TSchrift font;
    font.Undefine();
    font.SetFontStyle(TSchrift::fsBold, true);
    font.Size = 120;
    TMargin margin;
    margin.Undefine();
    margin.MinDistance = 30;
    margin.SetSep(QStringLiteral("] "));
    // A map, so the loop below runs by ascending id, from 41016 to 41346, whatever the order
    // written here. An entry added to it is run as well and raises the expected number of
    // operations by one.
    ops.Results = {{41030, font},           {41031, Paragraph(&TAbsatzTeil::AbstVor, 40)},
                   {41035, Paragraph(&TAbsatzTeil::Einzug, 20)},
                   {41289, margin},         {41345, QStringLiteral("Emphasis")},
                   {41346, QStringLiteral("Heading 1")}, {41268, 5},
                   {41282, QStringLiteral("Greek")},     {41343, QStringLiteral("ae|\u00e6")},
                   {41088, 3},              {41016, 2}};
    fx.Context().UI().FAnswers = {MsgBox::IdYes};  // the repair warning
    const TMacroRun run = RecordAndPlay(fx, doc, text, "beta", [&](TDChild& w) {
        for (const auto& [id, result] : ops.Results)
            w.WMCommand(id, 0);
        w.WMCommand(41075, 0);
    });
    // Eleven entries of Results and 41075 give one operation or shift each. The log of the play is
    // compared unfiltered, so a dialog opened while playing would show as an extra line.
    EXPECT_EQ(run.Done.size(), 12);
    EXPECT_EQ(doc.log, run.Done);
    EXPECT_EQ(Bytes(*run.Copy->Format->TxtFile), Bytes(*doc.D->Format->TxtFile));
    run.Copy->IsDirty = false;
}

// "Repeat" with nothing to redo performs the program recorder's last
// repeatable command again, with its data, on the active window.
TEST(TDChildCommand, RepeatPerformsTheRecordersLastCommandAgain)
{
    TDChildFixture fx;
    TMainFormScope main;
    TCommandDocument doc(fx, "alpha beta\r\n");
    doc.ops.Ops->Results = {{41031, Paragraph(&TAbsatzTeil::Einzug, 50)}};
    doc.Txt.WMCommand(103, 1);
    doc.Txt.WMCommand(41313, 0);
    doc.Txt.WMCommand(41031, 0);
    doc.Txt.WMCommand(41313, 0);
    // Repeating after the dialog runs 120 with the same format and does not open the dialog again.
    // The double changes no text here, so there is nothing to redo and the caret stays at 1
    // throughout.
    EXPECT_EQ(doc.log, QStringList({"op 103 (1, -1, 1)", "op 103 (1, -1, 1)", "dialog 41031", "op 120 (1, -1, I50.00)",
                                    "op 120 (1, -1, I50.00)"}));
}

// A played loop of find again and bold ends where find again finds nothing;
// while the macro plays no message says so.
TEST(TDChildCommand, APlayedLoopEndsWhereFindAgainFindsNothingWithoutAMessage)
{
    TDChildFixture fx;
    TMainFormScope main;
    TCommandDocument doc(fx, "alpha beta\r\n");
    // Two hits and a miss: the loop body runs twice in full, and the third pass ends at the
    // search, before its 103.
    doc.ops.Ops->Finds = {true, true, false};
    const QString path = QDir(fx.Context().TempFolder()).filePath("loop.qxm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1056,0,0\r\n273,41052,0\r\n273,103,1\r\n1057,0,0\r\n273,104,1\r\n");
    file.close();
    ASSERT_TRUE(RepeatMsg().LoadMacro(path));
    ASSERT_TRUE(RepeatMsg().Play(1));
    QStringList ids;
    // Keeps the first two words of a line, so "op 103 (1, -1, 1)" becomes "op 103" and the
    // comparison does not depend on caret positions.
    for (const QString& line : doc.log)
        ids << line.section(' ', 0, 1);
    EXPECT_EQ(ids, QStringList({"search 41052", "op 103", "search 41052", "op 103", "search 41052", "op 104"}));
    EXPECT_TRUE(fx.Context().UI().FBoxes.empty());
    // Finds is used up by now, so Found gives the answer for the search outside the play.
    doc.ops.Ops->Found = false;
    doc.Txt.WMCommand(41052, 0);
    EXPECT_EQ(fx.Context().UI().FBoxes.size(), 1u) << "outside a play the miss is shown";
}

TEST(TDChildCommand, WindowStateCommandsActOnTheWindowAndTheMainWindow)
{
    TDChildFixture fx;
    TCommandDocument doc(fx);
    const bool marks = doc.Txt.GetShowAbsatzMarken();
    doc.Txt.WMCommand(41090, 0);
    EXPECT_EQ(doc.Txt.GetShowAbsatzMarken(), !marks);
    doc.Txt.WMCommand(41275, true);
    EXPECT_TRUE(fx.Host().Extended);
    doc.Txt.WMCommand(41275, 0);
    EXPECT_FALSE(fx.Host().Extended);
    doc.Txt.WMCommand(40975, true);  // overwrite is the main window's state
    EXPECT_TRUE(doc.log.last().startsWith("op 40975"));
    EXPECT_TRUE(doc.log.last().endsWith(", true)"));
    // A true is recorded as -1 and comes back as set when played. Switching the paragraph marks
    // and overwriting leave no record, as the exact list shows.
    EXPECT_EQ(fx.Host().Recorded, QStringList({"recorded 41275 -1", "recorded 41275 0"}));
}
