// The Window and Range objects on the sample document, in the windowed
// program's set-up: most cases call the objects' members directly, as the
// server does for a client; the story of a client runs in Python on a bus
// of the test's own.
#include "tests/app/automation/BusTestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include "app/automation/AutomationMembers.h"
#include "app/automation/TAutoObjects.h"
#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TRange.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TPartPositions.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "support/Fakes.h"

#include "core/markup/MarkupBrackets.h"
#include "core/markup/MarkupConversion.h"
#include "app/automation/objects/TWindow.h"
#include "document/text/store/TUndoSteps.h"

#include <QDBusObjectPath>
#include <QFile>
#include <climits>
#include <gtest/gtest.h>

namespace {

const QString RangeClient = QStringLiteral(":test.range");

class AutomationRange : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FBus.IsRunning()) << "dbus-daemon did not start";
        FStart = std::make_unique<TWindowedStart>();
        auto ui = std::make_unique<TRecordingInteraction>();
        FUI = ui.get();
        TAppContext::Current().SetUI(std::move(ui));
        FServer = ProgramAutomationServer(FBus, QStringLiteral("qrx-range-server"));
                QString reason;
        ASSERT_TRUE(FServer->Start(&reason)) << reason.toStdString();
        FSample = FStart->Context().TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), FSample));
        QFile::setPermissions(FSample, QFile::ReadOwner | QFile::WriteOwner);
        FDoc = Dateien().Get(FSample, true, nullptr);
        ASSERT_NE(FDoc, nullptr);
        FMain = dynamic_cast<TDChild*>(FDoc->Format->TxtFile->Wnd);
        ASSERT_NE(FMain, nullptr);
    }
    void TearDown() override
    {
        FServer.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("qrx-range-server"));
        FStart.reset();
    }
    TAutoObjects& Objects() { return FServer->Objects(); }
    // The object held for the test's client, as a reply to a client holds it.
    TAutoObject* Held(TAutoObject* object)
    {
        if (object != nullptr)
            Objects().Hold(*object, RangeClient);
        return object;
    }
    TAutoObject* Window(TDChild& w) { return Held(WindowObjectOf(w)); }
    TAutoObject* Selection(TDChild& w) { return ObjectOf(Call(*Window(w), "Selection")); }
    TAutoObject* ObjectOf(const TAutoValue& v) { return Held(std::get<TAutoObject*>(v)); }
    TAutoValue Call(TAutoObject& o, const char* member, std::vector<TAutoValue> args = {})
    {
        const TAutoMember* m = o.FindMember(QLatin1String(member));
        EXPECT_NE(m, nullptr) << member;
        return o.Call(*m, TAutoArgs(std::move(args)));
    }
    void Write(TAutoObject& o, const char* member, const TAutoValue& v) { o.Write(*o.FindMember(QLatin1String(member)), v); }
    int32_t Int(TAutoObject& o, const char* member) { return std::get<int32_t>(Call(o, member)); }
    QString Str(TAutoObject& o, const char* member) { return std::get<QString>(Call(o, member)); }
    QByteArray MainText() { return FDoc->Format->TxtFile->GetAnsiString(0, FDoc->Format->TxtFile->PosLast()); }
    TTxtFile& Txt() { return *FDoc->Format->TxtFile; }
    // The position of the first occurrence of bytes in the main text.
    int32_t At(const char* bytes) { return Txt().Search(0, bytes); }

    TPrivateBus FBus;
    std::unique_ptr<TWindowedStart> FStart;
    std::unique_ptr<TAutomationServer> FServer;
    TRecordingInteraction* FUI = nullptr;
    QString FSample;
    TDatei* FDoc = nullptr;
    TDChild* FMain = nullptr;
};

}  // namespace


// The Selection of a window is its caret and mark: a write types in its
// place as one "Insert text" step; moves go by visible characters and show
// in the window.
TEST_F(AutomationRange, TheSelectionTypesAndMovesByVisibleCharacters)
{
    FMain->SetCaretMark(1, -1);
    TAutoObject* sel = Selection(*FMain);
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(Int(*sel, "Pos1"), 1);
    EXPECT_EQ(Int(*sel, "Pos2"), 1);
    EXPECT_EQ(Str(*sel, "Text"), QString());

    const int32_t stepBefore = FDoc->GetUndoID(0);
    Write(*sel, "Text", QStringLiteral("abc"));
    EXPECT_TRUE(MainText().startsWith("\x01" "abcGallia"));
    EXPECT_EQ(FDoc->GetUndoID(0), TUndoSteps::InsertText);
    EXPECT_EQ(FDoc->GetUndoID(1), stepBefore) << "one step";

    Call(*sel, "Move", {int32_t(-2), true});
    EXPECT_EQ(Str(*sel, "Text"), QStringLiteral("bc"));
    EXPECT_EQ(FMain->GetSelectedText(), QStringLiteral("bc")) << "the window shows it";
    EXPECT_EQ(FMain->GetPosCaret(), 2);
    EXPECT_EQ(FMain->GetPosMark(), 4);

    // Bold on "al" of "Gallia": its markup is skipped, not counted.
    TSchrift bold;
    bold.Flags = 0x4;
    Txt().ChangeSchrift(5, 7, bold, -1, true);
    ASSERT_EQ(At("Gallia"), -1) << "the markup splits the word";
    Call(*sel, "Collapse", {int32_t(1)});
    EXPECT_EQ(FMain->GetPosMark(), -1);
    EXPECT_EQ(Int(*sel, "Pos1"), 4);
    Call(*sel, "Move", {int32_t(3), true});
    EXPECT_EQ(Str(*sel, "Text"), QStringLiteral("Gal"));
    EXPECT_GT(Int(*sel, "Pos2") - Int(*sel, "Pos1"), 3);
    Call(*sel, "Move", {int32_t(3)});  // from the start, which it leaves
    const int32_t after = Int(*sel, "Pos1");
    EXPECT_EQ(Int(*sel, "Pos2"), after);
    EXPECT_EQ(FMain->GetPosCaret(), after);
    Call(*sel, "Move", {int32_t(-2), true});
    EXPECT_EQ(Str(*sel, "Text"), QStringLiteral("al")) << "moving left out from behind the format's end";
    Call(*sel, "Move", {int32_t(-1), true});
    EXPECT_EQ(Str(*sel, "Text"), QStringLiteral("Gal")) << "a selection grows at its start";

    // Beyond the end: the last position, also for the largest counts.
    const int32_t last = Txt().Pos2LeftPos(FMain->PosLast());
    for (const int32_t count : {int32_t(100000), INT_MAX}) {
        Call(*sel, "Move", {count});
        EXPECT_EQ(Int(*sel, "Pos1"), last) << count;
    }
    Call(*sel, "Move", {INT_MIN});
    EXPECT_EQ(Int(*sel, "Pos1"), last);
}

// Regression: a move left past the start put the Selection at position 0,
// on the part's framing before the window's first position, and a
// character typed there (the first of a macro played next) was lost. The
// walk stops at the first position, also across markup at the start.
TEST_F(AutomationRange, AMoveLeftStopsAtTheFirstPosition)
{
    TSchrift bold;
    bold.Flags = 0x4;
    Txt().ChangeSchrift(1, 3, bold, -1, true);
    for (const int32_t count : {int32_t(-1), int32_t(-3), int32_t(-100000), INT_MIN + 1}) {
        SCOPED_TRACE(count);
        FMain->SetCaretMark(At("llia"), -1);
        TAutoObject* sel = Selection(*FMain);
        Call(*sel, "Move", {count});
        if (count == -1)
            continue;
        EXPECT_EQ(Int(*sel, "Pos1"), FMain->PosFirst());
        EXPECT_EQ(FMain->GetPosCaret(), FMain->PosFirst());
    }
    TAutoObject* sel = Selection(*FMain);
    Write(*sel, "Text", QStringLiteral("xyz"));
    const QByteArray text = MainText();
    EXPECT_EQ(text.left(1), QByteArray("\x01")) << "the framing stays first";
    EXPECT_GE(text.indexOf("xyz"), 1) << text.constData();
    EXPECT_LT(text.indexOf("xyz"), text.indexOf("Ga")) << text.constData();
}

// Ranges other than the Selection keep covering the same text while the
// text before them grows and shrinks; each holds one registration.
TEST_F(AutomationRange, RangesFollowTheEditsOfTheirPart)
{
    const int32_t omnis = At("omnis");
    FMain->SetCaretMark(omnis, omnis + 5);
    TAutoObject* sel = Selection(*FMain);
    TAutoObject* range = ObjectOf(Call(*sel, "CreateRange"));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(TPartPositions::Count(Txt()), 1);
    EXPECT_EQ(Str(*range, "Text"), QStringLiteral("omnis"));

    FMain->SetCaretMark(1, -1);
    Call(*Window(*FMain), "InsertText", {QStringLiteral("Liber primus. ")});
    EXPECT_EQ(Str(*range, "Text"), QStringLiteral("omnis"));
    EXPECT_EQ(Int(*range, "Pos1"), omnis + 14);

    const int32_t est = At("est ");
    FMain->SetCaretMark(est, est + 4);
    Write(*ObjectOf(Call(*sel, "CreateRange")), "Text", QString());
    EXPECT_TRUE(MainText().contains("Gallia omnis"));
    EXPECT_EQ(Str(*range, "Text"), QStringLiteral("omnis"));
    Write(*range, "Text", QStringLiteral("tota"));
    EXPECT_TRUE(MainText().contains("Gallia tota divisa"));

    Objects().ClientGone(RangeClient);
    EXPECT_EQ(TPartPositions::Count(Txt()), 0) << "released ranges let go of their positions";
}

// A window that closes while ranges are held: each member succeeds and
// does nothing; the part's registrations went with the window.
TEST_F(AutomationRange, RangesOfAClosedWindowDoNothing)
{
    FDoc->NotWnd(1);
    auto* notes = dynamic_cast<TDChild*>(FDoc->Format->NotFile(1)->Wnd);
    ASSERT_NE(notes, nullptr);
    TDCFile& notesPart = *FDoc->Format->NotFile(1);
    notes->SetCaretMark(3, 8);
    TAutoObject* window = Window(*notes);
    TAutoObject* sel = Selection(*notes);
    TAutoObject* range = ObjectOf(Call(*sel, "CreateRange"));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(TPartPositions::Count(notesPart), 1);
    const QByteArray notesText = notesPart.GetAnsiString(0, notesPart.PosLast());
    const QByteArray mainText = MainText();

    Call(*window, "Close");
    EXPECT_EQ(TPartPositions::Count(notesPart), 0);
    EXPECT_EQ(FDoc->Format->NotFile(1)->Wnd, nullptr);
    for (TAutoObject* r : {sel, range}) {
        for (const TAutoMember& m : FindAutoInterface(QStringLiteral("IRange"))->Members) {
            SCOPED_TRACE(m.Name);
            std::vector<TAutoValue> args;
            for (const TAutoParam& p : AutoParams(m.In))
                args.push_back(p.Type == QLatin1String("i")   ? TAutoValue(int32_t(1))
                               : p.Type == QLatin1String("s") ? TAutoValue(QStringLiteral("x"))
                               : p.Type == QLatin1String("b") ? TAutoValue(true)
                                                              : TAutoValue(static_cast<TAutoObject*>(nullptr)));
            const TAutoValue v = Call(*r, m.Name, args);
            // The format and search objects stay reachable; their setters do nothing.
            const bool kept = QByteArray(m.Name) == "Font" || QByteArray(m.Name) == "Find" || QByteArray(m.Name) == "Paragraph";
            if (QByteArray(m.Out) == "o") {
                EXPECT_EQ(std::get<TAutoObject*>(v) != nullptr, kept);
            }
            if (QByteArray(m.Out) == "s") {
                EXPECT_EQ(std::get<QString>(v), QString());
            }
            if (m.Kind == TAutoKind::GetSet && QByteArray(m.Out) == "s")
                Write(*r, m.Name, QStringLiteral("x"));
        }
    }
    TSchrift font;
    static_cast<TRange*>(range)->GetSchrift(font);
    EXPECT_EQ(static_cast<TRange*>(range)->FindText(), -1);
    EXPECT_EQ(notesPart.GetAnsiString(0, notesPart.PosLast()), notesText);
    EXPECT_EQ(MainText(), mainText);
    EXPECT_EQ(Call(*window, "Selection").index(), TAutoValue(sel).index());
    EXPECT_EQ(std::get<TAutoObject*>(Call(*window, "Selection")), sel) << "the range made before";
    Objects().ClientGone(RangeClient);
    EXPECT_EQ(Objects().Count(), 0);
}

// Closing the document frees its parts while ranges keep registrations
// in them: neither side reaches the other afterwards.
TEST_F(AutomationRange, ClosingTheDocumentUnderHeldRanges)
{
    FMain->SetCaretMark(10, 20);
    TAutoObject* sel = Selection(*FMain);
    TAutoObject* range = ObjectOf(Call(*sel, "CreateRange"));
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(FDoc->M_Close(false));
    FDoc = nullptr;
    EXPECT_EQ(Str(*range, "Text"), QString());
    EXPECT_EQ(std::get<TAutoObject*>(Call(*range, "CreateRange")), nullptr);
    Call(*range, "Move", {int32_t(2), true});
    Objects().ClientGone(RangeClient);
    EXPECT_EQ(Objects().Count(), 0);
}

// Members whose work depends on where the range stands or on the window
// kind, one case each.
TEST_F(AutomationRange, MembersOnTheirWindowsAndPlaces)
{
    auto range = [&](TDChild& w, int32_t n, int32_t m) {
        w.SetCaretMark(n, m);
        return ObjectOf(Call(*Selection(w), "CreateRange"));
    };
    const int32_t omnis = At("omnis");
    const QByteArray before = MainText();

    // A command goes only at an insertion point; inside a margin behind
    // it; its letters survive whatever their script.
    Call(*range(*FMain, omnis, omnis + 5), "InsertCommand", {QStringLiteral("x")});
    EXPECT_EQ(MainText(), before);
    const QByteArray margin = AreaBeginBsStr('I') + "nota" + AreaEndStr('I');
    Txt().Insert(omnis - 1, omnis, margin.constData());
    const QString greek = QStringLiteral("Ἀρχὴ λόγου");
    Call(*range(*FMain, At("nota") + 2, -1), "InsertCommand", {greek});
    EXPECT_TRUE(MainText().contains(margin + AreaBeginBsStr('Q') + StrToMarkup(greek, false) + AreaEndStr('Q')));
    EXPECT_TRUE(MainText().contains(greek.toUtf8()));
    FDoc->Undo(false);
    FDoc->Undo(false);
    ASSERT_EQ(MainText(), before);

    // Bookmarks 1 to 4 only; going to any other goes to the first.
    const TLesezeichen marks = FDoc->Format->Lesezeichen;
    TAutoObject* onOmnis = range(*FMain, omnis, omnis + 5);
    for (const int32_t n : {0, 5})
        Call(*onOmnis, "SetBookmark", {n});
    EXPECT_EQ(FDoc->Format->Lesezeichen, marks);
    Call(*onOmnis, "SetBookmark", {int32_t(1)});
    EXPECT_EQ(FDoc->Format->Lesezeichen.Pos[0], Txt().Pos2Wort(omnis));
    for (const int32_t n : {1, 0, 9}) {
        FMain->SetCaretMark(1, -1);
        Call(*Window(*FMain), "GotoBookmark", {n});
        EXPECT_EQ(FMain->GetPosCaret(), omnis) << n;
    }

    // Letter case of the word at an insertion point; a paragraph with its
    // CR LF; collapsing to the end.
    Call(*range(*FMain, omnis + 2, -1), "ChangeCasing", {int32_t(1)});
    EXPECT_TRUE(MainText().contains("est OMNIS divisa"));
    TAutoObject* paragraph = range(*FMain, omnis, -1);
    Call(*paragraph, "ExpandToParagraph");
    EXPECT_EQ(Int(*paragraph, "Pos1"), 1);
    EXPECT_EQ(Int(*paragraph, "Pos2"), At("Hi omnes"));
    EXPECT_TRUE(Str(*paragraph, "Text").endsWith(QStringLiteral("appellantur.\r\n")));
    Call(*paragraph, "Collapse", {int32_t(1)});
    EXPECT_EQ(Int(*paragraph, "Pos1"), At("Hi omnes"));
    EXPECT_EQ(Int(*paragraph, "Pos2"), At("Hi omnes"));

    // Members of the main text or the apparatus do nothing in notes.
    FDoc->NotWnd(1);
    auto* notes = dynamic_cast<TDChild*>(FDoc->Format->NotFile(1)->Wnd);
    ASSERT_NE(notes, nullptr);
    TDCFile& notesPart = *FDoc->Format->NotFile(1);
    const QByteArray notesBefore = notesPart.GetAnsiString(0, notesPart.PosLast());
    const QByteArray mainBefore = MainText();
    TAutoObject* inNotes = range(*notes, 3, 8);
    Call(*inNotes, "NewReference", {int32_t(1), int32_t(1)});
    Call(*inNotes, "SiglaBuildBlock");
    EXPECT_EQ(notesPart.GetAnsiString(0, notesPart.PosLast()), notesBefore);
    EXPECT_EQ(MainText(), mainBefore);

    // A cross reference made from the notes leads back to its words; past
    // the last one there is none, with the warning beep.
    const int32_t gaul = notesPart.Search(0, " beyond");
    TAutoObject* target = range(*FMain, At("divisa"), At("divisa") + 6);
    TAutoObject* here = range(*notes, gaul, -1);
    Call(*here, "NewCrossReference", {target});
    ASSERT_GT(notesPart.Search(0, "{R"), 0);
    TAutoObject* found = ObjectOf(Call(*range(*notes, 1, -1), "CrossReferenceTarget"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Str(*found, "Text").trimmed(), QStringLiteral("divisa"));
    EXPECT_EQ(static_cast<TRange*>(found)->Parent(), WindowObjectOf(*FMain));
    const int beeps = FUI->FBeeps;
    EXPECT_EQ(std::get<TAutoObject*>(Call(*range(*notes, notesPart.Search(0, "{R") + 3, -1), "CrossReferenceTarget")),
              nullptr);
    EXPECT_EQ(FUI->FBeeps, beeps + 1);
}

// The window's own members: view mode, typing, undo and redo.
TEST_F(AutomationRange, WindowMembers)
{
    TAutoObject* window = Window(*FMain);
    const int32_t mode = Int(*window, "DisplayMode");
    Write(*window, "DisplayMode", int32_t(2));
    EXPECT_EQ(Int(*window, "DisplayMode"), mode);
    Write(*window, "DisplayMode", int32_t(1));
    EXPECT_EQ(Int(*window, "DisplayMode"), 1);
    EXPECT_EQ(FMain->AnsichtModus(), 1);
    Write(*window, "DisplayMode", int32_t(0));
    EXPECT_EQ(FMain->AnsichtModus(), 0);
    for (const bool shown : {true, false}) {
        Write(*window, "ShowNonprintingCharacters", shown);
        EXPECT_EQ(FMain->GetShowAbsatzMarken(), shown);
        EXPECT_EQ(std::get<bool>(Call(*window, "ShowNonprintingCharacters")), shown);
    }

    const QByteArray before = MainText();
    FMain->SetCaretMark(1, -1);
    Call(*window, "InsertText", {QStringLiteral("Ἀ xyz")});
    EXPECT_TRUE(MainText().startsWith("\x01" + QStringLiteral("Ἀ xyz").toUtf8() + "Gallia"));
    EXPECT_EQ(FDoc->GetUndoID(0), TUndoSteps::InsertText);
    Call(*window, "Undo");
    EXPECT_EQ(MainText(), before);
    Call(*window, "Redo");
    EXPECT_EQ(MainText(), before);
}

// A main-text window's object answers both window interfaces, a notes
// window's only IWindow; the Selection is one object while held and a
// new one after its release.
TEST_F(AutomationRange, WindowObjectsAndTheirSelection)
{
    auto names = [](const TAutoObject& o) {
        QStringList list;
        for (const TAutoInterface* i : o.Interfaces())
            list << QLatin1String(i->Name);
        return list;
    };
    FDoc->NotWnd(1);
    auto* notes = dynamic_cast<TDChild*>(FDoc->Format->NotFile(1)->Wnd);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(names(*Window(*FMain)), QStringList({"ITextWindow", "IWindow"}));
    EXPECT_EQ(names(*Window(*notes)), QStringList({"IWindow"}));

    TAutoObject* first = Selection(*FMain);
    const QString path = first->Path();
    EXPECT_EQ(Selection(*FMain), first);
    Objects().Release(*first, RangeClient);
    EXPECT_EQ(Objects().Find(path), nullptr);
    TAutoObject* again = Selection(*FMain);
    EXPECT_NE(again->Path(), path);
    EXPECT_TRUE(static_cast<TRange*>(again)->IsSelection());
}

namespace {

// The client of the story, in Python through python3-dbus.
const char* RangeStoryScript = R"(
import sys, dbus
bus = dbus.SessionBus()
T = 120
P = 'org.freedesktop.DBus.Properties'
def obj(path):
    return bus.get_object('QRX.Application', path)
def prop(path, interface, name):
    return obj(path).Get(interface, name, dbus_interface=P, timeout=T)
app = obj('/Application').CreateInstance(dbus_interface='QRX.IClassFactory', timeout=T)
doc = dbus.Interface(obj(app), 'QRX.IApplication').OpenFile(sys.argv[1], timeout=T)
win = prop(doc, 'QRX.IDocument', 'MainText')
xml = obj(win).Introspect(dbus_interface='org.freedesktop.DBus.Introspectable')
print('interfaces', 'QRX.ITextWindow' in xml, 'QRX.IWindow' in xml)
sel = prop(win, 'QRX.IWindow', 'Selection')
print('same', sel == prop(win, 'QRX.IWindow', 'Selection'))
r = dbus.Interface(obj(sel), 'QRX.IRange')
print('empty', prop(sel, 'QRX.IRange', 'Pos1'), prop(sel, 'QRX.IRange', 'Pos2'), repr(str(prop(sel, 'QRX.IRange', 'Text'))))
obj(sel).Set('QRX.IRange', 'Text', 'abc', dbus_interface=P, timeout=T)
r.Move(-2, True, timeout=T)
print('marked', prop(sel, 'QRX.IRange', 'Text'))
r.Move(3, signature='i', timeout=T)  # Select left out
print('moved', prop(sel, 'QRX.IRange', 'Pos1'), prop(sel, 'QRX.IRange', 'Pos2'))
)";

}  // namespace

TEST_F(AutomationRange, APythonClientTypesAndSelectsThroughTheSelection)
{
    ASSERT_TRUE(FMain->Document()->M_Close(false));
    FDoc = nullptr;
    const TOutsideRun run = RunOutside(FBus, QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"), QLatin1String(RangeStoryScript), FSample}, 120000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({"interfaces True True", "same True", "empty 1 1 ''", "marked bc", "moved 5 5"}));
    TDatei* D = Dateien().DateiFromPath(FSample);
    ASSERT_NE(D, nullptr);
    EXPECT_TRUE(D->Format->TxtFile->GetAnsiString(0, 10).startsWith("\x01" "abcGallia"));
    EXPECT_EQ(D->GetUndoID(0), TUndoSteps::InsertText);
}
