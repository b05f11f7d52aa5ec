// The Application and Document objects driven by clients on a bus of the
// test's own, in the windowed program's set-up: documents open with their
// windows and every member runs what its menu command runs.
#include "tests/app/automation/BusTestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include "app/TWindowedShell.h"
#include "app/automation/AutomationMembers.h"
#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/window/TDChild.h"
#include "platform/ErrorText.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "print/printing/TPrintDialogShell.h"
#include "print/printing/TQRXPrintDialog.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const QString ObjectsFactory = QStringLiteral("QRX.IClassFactory");
const QString ObjectsIApplication = QStringLiteral("QRX.IApplication");
const QString ObjectsIDocument = QStringLiteral("QRX.IDocument");
// D-Bus object paths cannot be empty, so the root path is the answer for "no object". The tests
// compare against it both for refused part numbers and for documents that are gone.
const QString ObjectsNone = QStringLiteral("/");

// The save dialog answers with Answer and counts how often it showed.
class TObjectsSaveShell : public TWindowedShell {
public:
    // FAnswer starts empty and the tests leave it so, which makes each answer a cancelled dialog.
    // What the tests read is FAsked: whether a bus call led to the question at all, and how often.
    QString SaveDialog(const QString&, const QString&) override
    {
        ++FAsked;
        return FAnswer;
    }
    int FAsked = 0;
    QString FAnswer;
};

// The part-number question, counted and cancelled.
class TObjectsPartDialogs : public TDocumentDialogs {
public:
    // The zero answer makes no choice, so an unexpected question would not hang the test. It would
    // show up in FAsked instead, which PartWindowsOpenOnlyForTheDocumentsParts expects to stay 0.
    int32_t ExecuteAppNotNrDlg(int32_t, int32_t) override
    {
        ++FAsked;
        return 0;
    }
    int FAsked = 0;
};

// A printer is installed; the print dialog notes the range it would show
// and is cancelled.
class TObjectsPrintShell : public TPrintDialogShell {
public:
    bool HasPrinter() override { return FPrinters; }
    // The range is read from the dialog's own printer at the moment it would appear, so a test can
    // tell what a user would have seen. Returning false counts as Cancel, so a File > Print that
    // gets here prints nothing.
    bool Execute(TQRXPrintDialog& D) override
    {
        FShownRange = D.Printer().printRange();
        FShownFrom = D.Printer().fromPage();
        FShownTo = D.Printer().toPage();
        ++FShown;
        return false;
    }
    // Cleared by a test through its raw pointer to act out a machine without a printer; the shell
    // itself stays installed.
    bool FPrinters = true;
    int FShown = 0;
    QPrinter::PrintRange FShownRange = QPrinter::AllPages;
    int FShownFrom = 0;
    int FShownTo = 0;
};

// A full file system: every write fails.
class TObjectsFullDisk : public TFileOps {
public:
    // Follows the contract of pwrite: -1 with the reason in errno. The errno matters, because the
    // SaveAs test expects the text for ENOSPC in the error reply. The other file operations stay
    // those of TFileOps.
    ssize_t PWrite(int, const void*, size_t, off_t) override
    {
        errno = ENOSPC;
        return -1;
    }
};

// Returns the main text from position 0 to its last position as bytes, which the tests search with
// contains and count. The document must have a format and a main text, since both are dereferenced
// unchecked.
QByteArray ObjectsMainText(TDatei& D)
{
    TTxtFile& text = *D.Format->TxtFile;
    return text.GetAnsiString(0, text.PosLast());
}

// Each test gets a bus, a windowed program and a server of its own. The fakes for message boxes,
// the save dialog and the part question are handed over to the program, while the fixture keeps
// plain pointers to read their counts. Clients then talk over FBus, and the test body checks the
// program's state directly through Form() and Dateien().
class AutomationObjects : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and skips the test body, but TearDown still runs.
        // That is why TearDown has to cope with a start and a quit action that were never set.
        ASSERT_TRUE(FBus.IsRunning()) << "dbus-daemon did not start";
        FStart = std::make_unique<TWindowedStart>();
        // The pointer is taken before the move, because ownership goes to the application context.
        // The same pattern follows for the save shell and the part dialogs, and the pointers hold
        // only as long as these fakes stay installed.
        auto ui = std::make_unique<TRecordingInteraction>();
        FUI = ui.get();
        TAppContext::Current().SetUI(std::move(ui));
        auto shell = std::make_unique<TObjectsSaveShell>();
        FShell = shell.get();
        SetDateiShell(std::move(shell));
        auto dialogs = std::make_unique<TObjectsPartDialogs>();
        FDialogs = dialogs.get();
        SetDocumentDialogs(std::move(dialogs));
        // The fakes are in place before the server starts, so no client call can reach a real
        // dialog. TearDown must use the same connection name to disconnect.
        FServer = ProgramAutomationServer(FBus, QStringLiteral("qrx-objects-server"));
                QString reason;
        ASSERT_TRUE(FServer->Start(&reason)) << reason.toStdString();
        // Saved before it is replaced, so that TearDown can put it back. With the replacement, a
        // client's Quit raises FQuits and the test process lives on.
        FQuitBefore = TApplication::QuitAction();
        TApplication::QuitAction() = [this] { ++FQuits; };
        // The tests save, rename and lock this file, so they work on a copy in the temporary
        // folder and the shared sample keeps its bytes.
        FSample = Folder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), FSample));
        // QFile::copy takes over the source's permissions. If the sample is read-only, its copy
        // would be too, and the tests that write to it would fail for the wrong reason.
        QFile::setPermissions(FSample, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        // Empty when SetUp stopped before saving it. Otherwise it must be restored, since the
        // replacement captures this fixture, which is destroyed after the test.
        if (FQuitBefore)
            TApplication::QuitAction() = FQuitBefore;
        // Taken down in reverse order of SetUp: the server goes first, then its named connection,
        // then the program it drives. Qt keeps connections by name, so without the disconnect the
        // next test's server could be handed this one, tied to a bus that is gone.
        FServer.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("qrx-objects-server"));
        // A test may have installed a shared print dialog. It is dropped while the windowed
        // program still exists, and skipped when SetUp never got as far as starting one.
        if (FStart)
            SetQRXPrintDialog(nullptr);
        FStart.reset();
    }
    TMainForm& Form() { return FStart->Form(); }
    QString Folder() { return FStart->Context().TempFolder(); }
    // Looks the document up among those open now, so a test that has not opened the file must not
    // count on a result.
    TDatei* Sample() { return Dateien().DateiFromPath(FSample); }
    // A plain-text file of Lines paragraphs.
    QString PlainText(const QString& name, int Lines)
    {
        const QString path = Folder() + u'/' + name;
        QFile f(path);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= Lines; ++i)
            f.write(QStringLiteral("Gallia est omnis divisa in partes tres, line %1.\n").arg(i).toUtf8());
        return path;
    }

    // Members are destroyed in reverse order of declaration, so the bus, declared first, outlives
    // the program and the server even when TearDown has already reset those two.
    TPrivateBus FBus;
    std::unique_ptr<TWindowedStart> FStart;
    std::unique_ptr<TAutomationServer> FServer;
    // Not owned: this and the next two pointers look into objects that SetUp handed to the
    // program. Deleting them here would free them twice.
    TRecordingInteraction* FUI = nullptr;
    TObjectsSaveShell* FShell = nullptr;
    TObjectsPartDialogs* FDialogs = nullptr;
    std::function<void()> FQuitBefore;
    int FQuits = 0;
    QString FSample;
};

// Asks the factory at the fixed path /Application for an Application object and returns the path
// where it lives. Client blocks call this first, since all other objects are reached from the one
// it gives.
QString ObjectsApplication(QDBusConnection& c)
{
    return PathOf(CallOn(c, QStringLiteral("/Application"), ObjectsFactory, QStringLiteral("CreateInstance")));
}

// For members that answer with an object path. The reply itself is lost here, so tests that check
// an error name or message use CallOn directly.
QString ObjectsCall(QDBusConnection& c, const QString& path, const QString& interface, const char* member,
                    const QVariantList& args = {})
{
    return PathOf(CallOn(c, path, interface, QLatin1String(member), args));
}

// Prints the error's name and message when a call failed, which a bare type comparison would not
// show. The failure is not fatal: the client block goes on, and the result tells a caller who
// wants to stop.
bool ObjectsOk(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorName().toStdString() << " "
                                                         << reply.errorMessage().toStdString();
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The client of the issue's story, in Python through python3-dbus.
const char* ObjectsDocumentScript = R"(
import sys, dbus
bus = dbus.SessionBus()
T = 120
def obj(path):
    return bus.get_object('QRX.Application', path)
def prop(path, interface, name):
    return obj(path).Get(interface, name, dbus_interface='org.freedesktop.DBus.Properties')
app_path = obj('/Application').CreateInstance(dbus_interface='QRX.IClassFactory', timeout=T)
app = dbus.Interface(obj(app_path), 'QRX.IApplication')
print('active', prop(app_path, 'QRX.IApplication', 'ActiveDocument'))
first = app.OpenFile(sys.argv[1], timeout=T)
print('again', first == app.OpenFile(sys.argv[1], timeout=T), first != '/')
try:
    print('missing', app.OpenFile(sys.argv[2], timeout=T))
except dbus.DBusException as e:
    print('missing fails:', e.get_dbus_message())
imported = app.ImportFile(sys.argv[3], timeout=T)
print('imported', imported not in ('/', first))
new = app.NewFile(timeout=T)
print('new', new not in ('/', first, imported), bool(prop(new, 'QRX.IDocument', 'Dirty')))
print('active', prop(app_path, 'QRX.IApplication', 'ActiveDocument') == new)
window = prop(first, 'QRX.IDocument', 'MainText')
print('window', window.startswith('/TextWindow/'))
print('active', prop(app_path, 'QRX.IApplication', 'ActiveDocument') == first)
print('name', prop(first, 'QRX.IDocument', 'FileName'))
)";

}  // namespace

TEST_F(AutomationObjects, APythonClientOpensImportsAndMakesDocuments)
{
    const QString text = PlainText(QStringLiteral("Gallia.txt"), 5);
    const QString missing = Folder() + QStringLiteral("/missing.qrx");
    // With -c, Python puts "-c" into sys.argv[0], so the script sees the sample as argv[1], the
    // missing file as argv[2] and the text to import as argv[3]. The order here must match the
    // script.
    const TOutsideRun run = RunOutside(FBus, QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"), QLatin1String(ObjectsDocumentScript), FSample, missing, text},
                                       120000);
    // An exception the script does not catch ends Python with a nonzero code and a traceback on
    // stderr, which is printed here. Only the call for the missing file is expected to throw, and
    // the script catches it.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The three "active" lines follow the active document: none at first, then the new one, then
    // the first again. Nothing opens between the last two; reading MainText of the first document
    // is what makes it active.
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({"active /", "again True True", "missing fails: File not found or used by another application.",
                           "imported True", "new True False", "active True", "window True", "active True",
                           "name " + FSample}));
    EXPECT_EQ(FUI->FBoxes.size(), 0u) << "a client's failure shows no box";
    ASSERT_EQ(Dateien().Count(), 3);  // the sample once, the converted text, the new one
    // Looks for the last of the five paragraphs, so a text cut short would not count. Exactly one
    // match means the text was converted once and did not end up in another document.
    int converted = 0;
    for (TDatei* D : Dateien().GetAll())
        converted += ObjectsMainText(*D).contains("Gallia est omnis divisa in partes tres, line 5.") ? 1 : 0;
    EXPECT_EQ(converted, 1);
}

// Each mode as its menu or status-bar lamp shows it, written and read
// back; Visible hides and shows the main window.
TEST_F(AutomationObjects, ModesChangeTheMainWindowAsTheMenuDoes)
{
    // Pairs a bus property with a look at the window itself, so that a property that merely
    // remembers what was written to it would not pass.
    struct TMode {
        const char* property;
        std::function<bool()> state;
    };
    TMainForm& form = Form();
    // The lamps are found by object name, so renaming them in the form breaks this test at the
    // ASSERT and not further down with a null pointer.
    QLabel* over = form.findChild<QLabel*>(QStringLiteral("LOverwrite"));
    QLabel* expand = form.findChild<QLabel*>(QStringLiteral("LExpand"));
    ASSERT_NE(over, nullptr);
    ASSERT_NE(expand, nullptr);
    // For Overwrite and Expand the value true needs both the form's mode and its lit lamp, a lamp
    // being lit when its label is enabled.
    const TMode modes[] = {
        {"Overwrite", [&] { return form.Overwrite() && over->isEnabled(); }},
        {"Expand", [&] { return form.MarkierungErweitern() && expand->isEnabled(); }},
        {"SynchronizeAlways", [&] { return form.SyncWindowsAlways(); }},
        {"SyncDocumentsAlways", [&] { return form.SyncDocsAlways(); }},
        {"Visible", [&] { return form.isVisible(); }},
    };
    for (const TMode& mode : modes) {
        SCOPED_TRACE(mode.property);
        // Three writes make sure the value really changes, whatever it was before. If a mode
        // starts out true, the first write changes nothing, but the second switches it off and the
        // third on again.
        for (const bool value : {true, false, true}) {
            QVariant read;
            RunClient(FBus, [&](QDBusConnection& c) {
                const QString app = ObjectsApplication(c);
                ObjectsOk(SetProperty(c, app, ObjectsIApplication, QLatin1String(mode.property), value));
                read = GetProperty(c, app, ObjectsIApplication, QLatin1String(mode.property));
            });
            EXPECT_EQ(mode.state(), value);
            EXPECT_EQ(read, QVariant(value));
        }
    }
}

// A recorded macro is saved and played from its file without touching the
// macro loaded meanwhile, which PlayMacro then plays.
TEST_F(AutomationObjects, MacrosRecordSaveAndPlay)
{
    TDatei* D = Dateien().Get(FSample, true, nullptr);
    ASSERT_NE(D, nullptr);
    auto* window = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
    ASSERT_NE(window, nullptr);
    // The macro members name no window, so the document's main-text window is made the active one
    // before anything is recorded or played.
    Form().ActivateMDIChild(window);
    const QString recorded = Folder() + QStringLiteral("/typed.qxm");
    const QString loaded = Folder() + QStringLiteral("/loaded.qxm");
    RunClient(FBus, [&](QDBusConnection& c) {
        ObjectsOk(CallOn(c, ObjectsApplication(c), ObjectsIApplication, QStringLiteral("RecordMacroStart")));
    });
    // The recorder belongs to the program and not to a client: recording outlasts the client block
    // that started it, and another block stops it after the typing below.
    ASSERT_TRUE(RepeatMsg().IsRecording());
    // Typed in the program itself, as a user would between two client calls. The later counts rely
    // on the sample containing neither "Zyx" nor "Qwv".
    window->InputWideString(QStringLiteral("Zyx"));
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString app = ObjectsApplication(c);
        ObjectsOk(CallOn(c, app, ObjectsIApplication, QStringLiteral("RecordMacroStop")));
        ObjectsOk(CallOn(c, app, ObjectsIApplication, QStringLiteral("SaveMacro"), {recorded}));
    });
    ASSERT_TRUE(QFileInfo::exists(recorded));
    // The macro to load types another text: the recorded file with the text replaced.
    QFile in(recorded);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The second macro is made from the recorded file, so the test needs no knowledge of the file
    // format beyond the typed text appearing in it as plain bytes.
    QByteArray other = in.readAll();
    ASSERT_TRUE(other.contains("Zyx"));
    other.replace("Zyx", "Qwv");
    QFile out(loaded);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(other);
    out.close();
    EXPECT_EQ(ObjectsMainText(*D).count("Zyx"), 1);

    RunClient(FBus, [&](QDBusConnection& c) {
        const QString app = ObjectsApplication(c);
        ObjectsOk(CallOn(c, app, ObjectsIApplication, QStringLiteral("LoadMacro"), {loaded}));
        ObjectsOk(CallOn(c, app, ObjectsIApplication, QStringLiteral("PlayMacroFromFile"), {recorded}));
    });
    // The count of "Zyx" goes from 1, the typing itself, to 2. "Qwv" stays at 0, so the macro
    // played was the file's and not the loaded one.
    EXPECT_EQ(ObjectsMainText(*D).count("Zyx"), 2) << "the file's macro typed again";
    EXPECT_EQ(ObjectsMainText(*D).count("Qwv"), 0);
    // The three typed letters are kept as one message, so the loaded macro has exactly one.
    // Checking it after PlayMacroFromFile shows that playing a file did not replace it.
    ASSERT_EQ(RepeatMsg().nMsg(), 1);
    EXPECT_TRUE(RepeatMsg().Msg(0).ToLine().contains("Qwv")) << "the loaded macro stays";

    RunClient(FBus, [&](QDBusConnection& c) {
        ObjectsOk(CallOn(c, ObjectsApplication(c), ObjectsIApplication, QStringLiteral("PlayMacro")));
    });
    // PlayMacro now types the loaded macro: "Qwv" goes from 0 to 1, while "Zyx" stays at 2.
    EXPECT_EQ(ObjectsMainText(*D).count("Qwv"), 1);
    EXPECT_EQ(ObjectsMainText(*D).count("Zyx"), 2);
    EXPECT_TRUE(FUI->FBoxes.empty());
}

// Regression: SaveMacro answered success when it wrote nothing: with
// nothing recorded, into a missing folder or onto a folder. Each now fails
// with the reason, shows nothing, and leaves the file system as it was.
TEST_F(AutomationObjects, SaveMacroFailsWithTheReason)
{
    const QString folder = Folder() + QStringLiteral("/macros");
    QDir().mkpath(folder);
    // The recorder is shared by the whole process, so a macro left by another test would let the
    // first case save something.
    RepeatMsg().Clear();
    struct {
        const char* name;
        QString file;
        const char* error;
        const char* reason;
    } cases[] = {
        {"nothing recorded", folder + QStringLiteral("/empty.qxm"), "QRX.Error.Unexpected", "nothing to save"},
        {"a missing folder", folder + QStringLiteral("/no/such/m.qxm"), "QRX.Error.System", "No such file or directory"},
        {"a folder", folder, "QRX.Error.System", "Is a directory"},
        {"no name", QString(), "QRX.Error.System", "Invalid argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunClient(FBus, [&](QDBusConnection& conn) {
            const QDBusMessage reply =
                CallOn(conn, ObjectsApplication(conn), ObjectsIApplication, QStringLiteral("SaveMacro"), {c.file});
            EXPECT_EQ(reply.errorName(), QLatin1String(c.error));
            EXPECT_TRUE(reply.errorMessage().contains(QLatin1String(c.reason))) << reply.errorMessage().toStdString();
        });
        // Runs after the first case and gives the recorder one message. Without it the later cases
        // would also stop at "nothing to save" and never reach the file system.
        if (RepeatMsg().nMsg() == 0)
            RepeatMsg().AddMsg(std::make_unique<TMacroMsg>(QByteArray("273,103,0")));
    }
    // The target folder must still be empty: neither empty.qxm nor the missing folder "no" may
    // have been created along the way.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_TRUE(FUI->FBoxes.empty());
    RepeatMsg().Clear();
}

// Part windows: numbers outside the document's parts give no object,
// open nothing and ask nothing; a part's window keeps its object while
// the client holds it.
TEST_F(AutomationObjects, PartWindowsOpenOnlyForTheDocumentsParts)
{
    TDatei* D = Dateien().Get(FSample, true, nullptr);
    ASSERT_NE(D, nullptr);
    // Parts are numbered from 1, so the calls below try the numbers just outside. With two notes
    // parts these would be 0, -1 and 3.
    const int32_t notes = D->Format->nNot();
    const int32_t apparatus = D->Format->nApp();
    // NotFile(1) is dereferenced next, so a sample without notes must stop the test here.
    ASSERT_GE(notes, 1);
    // Remembered to compare afterwards, whether or not the part has a window yet. With the count
    // of subwindows it shows that refused numbers neither opened nor replaced a window.
    TDChildBas* notesWindow = D->Format->NotFile(1)->Wnd;
    const int windowsBefore = int(Form().MdiArea()->subWindowList().size());
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        for (const int32_t n : {0, -1, notes + 1})
            EXPECT_EQ(ObjectsCall(c, doc, ObjectsIDocument, "Notes", {n}), ObjectsNone) << n;
        for (const int32_t n : {0, -1, apparatus + 1})
            EXPECT_EQ(ObjectsCall(c, doc, ObjectsIDocument, "Apparatus", {n}), ObjectsNone) << n;
    });
    EXPECT_EQ(int(Form().MdiArea()->subWindowList().size()), windowsBefore);
    EXPECT_TRUE(FUI->FBoxes.empty());
    EXPECT_EQ(FDialogs->FAsked, 0);
    EXPECT_EQ(D->Format->NotFile(1)->Wnd, notesWindow);

    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        const QString first = ObjectsCall(c, doc, ObjectsIDocument, "Notes", {1});
        EXPECT_TRUE(first.startsWith(QStringLiteral("/Window/"))) << first.toStdString();
        // Asking twice for the same part within one client must give the same path, not a second
        // object for one window.
        EXPECT_EQ(ObjectsCall(c, doc, ObjectsIDocument, "Notes", {1}), first);
        const QString header = GetProperty(c, doc, ObjectsIDocument, QStringLiteral("HeaderAndFooter")).value<QDBusObjectPath>().path();
        EXPECT_TRUE(header.startsWith(QStringLiteral("/Window/"))) << header.toStdString();
        EXPECT_NE(header, first);
        // The sample need not have an apparatus. If it has, the highest valid number is tried, one
        // below the number refused above.
        if (apparatus >= 1) {
            EXPECT_TRUE(ObjectsCall(c, doc, ObjectsIDocument, "Apparatus", {apparatus}).startsWith(QStringLiteral("/Window/")));
        }
    });
    EXPECT_NE(D->Format->NotFile(1)->Wnd, nullptr);
    EXPECT_NE(D->Format->HdlFile()->Wnd, nullptr);
}

// Takes one document through its properties in order: clean after opening, dirty after a change,
// clean again under its new name after SaveAs. It then checks the two questions a user can cancel,
// the one for a name and the one on closing.
TEST_F(AutomationObjects, SaveAsCloseAndTheDocumentsProperties)
{
    const QString copy = Folder() + QStringLiteral("/Copy.qrx");
    TDatei* D = nullptr;
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("Dirty")), QVariant(false));
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(FSample));
        // Outer spaces, a tab, a line break and accented Greek are all things that trimming or a
        // narrow encoding would damage. The text must come back unchanged over the bus and also
        // stand so in the document.
        const QString description = QStringLiteral("  Ἀρχή\ttwo lines\nand spaces  ");
        ObjectsOk(SetProperty(c, doc, ObjectsIDocument, QStringLiteral("Description"), description));
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("Description")), QVariant(description));
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("Dirty")), QVariant(true));

        ObjectsOk(CallOn(c, doc, ObjectsIDocument, QStringLiteral("SaveAs"), {copy}));
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(copy));
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("Dirty")), QVariant(false));
        // An empty name means "ask the user". The fake dialog answers with no name, which counts
        // as Cancel: the call succeeds and the document keeps the name Copy.qrx.
        ObjectsOk(CallOn(c, doc, ObjectsIDocument, QStringLiteral("SaveAs"), {QString()}));
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(copy)) << "cancelled";
    });
    EXPECT_EQ(FShell->FAsked, 1) << "only the empty name asks";
    EXPECT_TRUE(QFileInfo::exists(copy));
    D = Dateien().DateiFromPath(copy);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Beschreibung, QStringLiteral("  Ἀρχή\ttwo lines\nand spaces  "));

    // Close on a changed document asks with Cancel; Cancel keeps it open
    // and is no failure.
    D->IsDirty = true;
    // Queued before the call, because the box is answered while Close is still running.
    FUI->FAnswers.push_back(MsgBox::IdCancel);
    RunClient(FBus, [&](QDBusConnection& c) {
        // The file is already open, so OpenFile gives an object for the existing document and does
        // not load it a second time.
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {copy});
        ObjectsOk(CallOn(c, doc, ObjectsIDocument, QStringLiteral("Close")));
    });
    ASSERT_EQ(FUI->FBoxes.size(), 1u);
    // The mask leaves just the button bits, so a change of the box's icon does not fail the test.
    EXPECT_EQ(FUI->FBoxes[0].flags & MsgBox::ButtonMask, MsgBox::YesNoCancel);
    EXPECT_EQ(Dateien().DateiFromPath(copy), D);
}

// A Document object kept after its document closed: every member succeeds
// and does nothing; objects give none, texts are empty.
TEST_F(AutomationObjects, AGoneDocumentsMembersSucceedAndDoNothing)
{
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString app = ObjectsApplication(c);
        const QString doc = ObjectsCall(c, app, ObjectsIApplication, "OpenFile", {FSample});
        ObjectsOk(CallOn(c, doc, ObjectsIDocument, QStringLiteral("Close")));
        // Walks the interface's own member table, so a member added to IDocument is tested here
        // without a change to this test.
        const TAutoInterface& document = *FindAutoInterface(QStringLiteral("IDocument"));
        for (const TAutoMember& m : document.Members) {
            SCOPED_TRACE(m.Name);
            if (m.Kind == TAutoKind::Get || m.Kind == TAutoKind::GetSet) {
                const QVariant value = GetProperty(c, doc, ObjectsIDocument, QLatin1String(m.Name));
                if (QByteArray(m.Out) == "o")
                    EXPECT_EQ(value.value<QDBusObjectPath>().path(), ObjectsNone);
                else if (QByteArray(m.Out) == "s")
                    EXPECT_EQ(value, QVariant(QString()));
                else
                    EXPECT_TRUE(value.isValid());
                // Writes a string to each writable property. A new writable property of another
                // type would need a value of its own here.
                if (m.Kind == TAutoKind::GetSet)
                    ObjectsOk(SetProperty(c, doc, ObjectsIDocument, QLatin1String(m.Name), QStringLiteral("x")));
                continue;
            }
            // Builds arguments from the declared signature: 1 for an integer, an empty text for a
            // string, and for anything else an options map such as Print takes. A parameter of a
            // new type would need its own branch.
            QVariantList args;
            for (const TAutoParam& p : AutoParams(m.In))
                args << (p.Type == QLatin1String("i")   ? QVariant(1)
                         : p.Type == QLatin1String("s") ? QVariant(QString())
                                                        : QVariant::fromValue(QVariantMap{{"Range", 0}}));
            const QDBusMessage reply = CallOn(c, doc, ObjectsIDocument, QLatin1String(m.Name), args);
            ObjectsOk(reply);
            if (*m.Out == 'o') {
                EXPECT_EQ(PathOf(reply), ObjectsNone);
            }
        }
    });
    // No member may have brought the document back. The next two checks add that none, SaveAs with
    // its empty name included, asked anything.
    EXPECT_EQ(Dateien().Count(), 0);
    EXPECT_EQ(FShell->FAsked, 0);
    EXPECT_TRUE(FUI->FBoxes.empty());
}

// CloseFiles and Quit close everything, asking about a changed document
// with Yes and No only; Quit then ends the program.
TEST_F(AutomationObjects, CloseFilesAndQuitCloseEveryDocument)
{
    // Both members run the same steps. The boxes are cleared on each pass, so the single box
    // counted below belongs to that pass.
    for (const char* member : {"CloseFiles", "Quit"}) {
        SCOPED_TRACE(member);
        FUI->FBoxes.clear();
        TDatei* D = Dateien().Get(FSample, true, nullptr);
        // A second, unchanged document is open beside the changed one. Both must close, but just
        // one box may appear, for the changed document.
        ASSERT_NE(TDatei::M_New(true), nullptr);
        D->IsDirty = true;
        // No discards the change, so the file stays as it was and the second pass can open it
        // again.
        FUI->FAnswers.push_back(MsgBox::IdNo);
        RunClient(FBus, [&](QDBusConnection& c) {
            ObjectsOk(CallOn(c, ObjectsApplication(c), ObjectsIApplication, QLatin1String(member)));
        });
        EXPECT_EQ(Dateien().Count(), 0);
        ASSERT_EQ(FUI->FBoxes.size(), 1u);
        EXPECT_EQ(FUI->FBoxes[0].flags & MsgBox::ButtonMask, MsgBox::YesNo);
    }
    // Counted after both passes: CloseFiles must leave the program running, and Quit must end it
    // once.
    EXPECT_EQ(FQuits, 1);
}

// Print sets the shared print dialog and prints without showing it; the
// next File > Print shows what it set.
TEST_F(AutomationObjects, PrintUsesAndKeepsThePrintDialogsSettings)
{
    // The number of printed pages is read from the PDF by pdfinfo, so without that tool the test
    // is skipped and not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is missing";
    auto printShell = std::make_unique<TObjectsPrintShell>();
    TObjectsPrintShell* shell = printShell.get();
    TPrintDialogShell::Install(std::move(printShell));
    auto dialog = std::make_unique<TQRXPrintDialog>();
    const QString pdf = Folder() + QStringLiteral("/printed.pdf");
    // Printing goes to a PDF file, so the test needs no real printer and can inspect the result.
    dialog->Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog->Printer().setOutputFileName(pdf);
    TQRXPrintDialog* D = dialog.get();
    SetQRXPrintDialog(std::move(dialog));
    // Long enough to fill at least three pages, since pages 2 to 3 are printed below.
    const QString text = PlainText(QStringLiteral("Long.txt"), 400);

    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "ImportFile", {text});
        // Inside a client block a failed ASSERT leaves only that block; the test body after
        // RunClient still runs.
        ASSERT_NE(doc, ObjectsNone);
        // Range 1 means a page range here, which is not QPrinter's own numbering, where 1 is
        // Selection. From 2 to 3 includes both ends, so two pages are expected.
        const QVariantMap pages{{"Range", 1}, {"FromPage", 2}, {"ToPage", 3}};
        ObjectsOk(CallOn(c, doc, ObjectsIDocument, QStringLiteral("Print"), {QVariant::fromValue(pages)}));
    });
    EXPECT_EQ(shell->FShown, 0) << "printed without the dialog";
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    // The line break in the pattern ends the number, so a count of 20 pages would not pass for 2.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

    QAction* print = MenuAction(Form(), "FilePrint");
    ASSERT_NE(print, nullptr);
    // Opens the dialog the way a user would. The fake shell notes the range and cancels, so what
    // it notes is what the client's Print left behind: pages 2 to 3.
    print->trigger();
    EXPECT_EQ(shell->FShown, 1);
    EXPECT_EQ(shell->FShownRange, QPrinter::PageRange);
    EXPECT_EQ(shell->FShownFrom, 2);
    EXPECT_EQ(shell->FShownTo, 3);

    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = GetProperty(c, ObjectsApplication(c), ObjectsIApplication, QStringLiteral("ActiveDocument"))
                                .value<QDBusObjectPath>()
                                .path();
        // A Range value with no meaning is accepted and leaves the range as it was, whereas an
        // option with an unknown name is refused with an error.
        ObjectsOk(CallOn(c, doc, ObjectsIDocument, QStringLiteral("Print"), {QVariant::fromValue(QVariantMap{{"Range", 7}})}));
        const QDBusMessage bad = CallOn(c, doc, ObjectsIDocument, QStringLiteral("Print"),
                                        {QVariant::fromValue(QVariantMap{{"Copies", 2}})});
        EXPECT_EQ(bad.errorName(), QStringLiteral("QRX.Error.Unexpected"));
    });
    EXPECT_EQ(D->Printer().printRange(), QPrinter::PageRange);

    // Without a printer Print succeeded and printed nothing; it fails with
    // the reason, as the batch print does, and shows nothing in the program.
    SetQRXPrintDialog(nullptr);
    shell->FPrinters = false;
    // The earlier calls left a PDF behind. With it removed, a file found at the end could only
    // come from the calls that must fail.
    QFile::remove(pdf);
    const size_t boxes = FUI->FBoxes.size();
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = GetProperty(c, ObjectsApplication(c), ObjectsIApplication, QStringLiteral("ActiveDocument"))
                                .value<QDBusObjectPath>()
                                .path();
        // Tries both no options at all and a full page range, since neither may get past the
        // missing printer.
        for (const QVariantMap& options : {QVariantMap(), QVariantMap{{"Range", 1}, {"FromPage", 1}, {"ToPage", 1}}}) {
            const QDBusMessage reply = CallOn(c, doc, ObjectsIDocument, QStringLiteral("Print"), {QVariant::fromValue(options)});
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("No printer"))) << reply.errorMessage().toStdString();
        }
    });
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(FUI->FBoxes.size(), boxes);
}

// OpenFile bound a file of another kind to an empty document, and Save
// wrote a container over it. It imports the file as File > Open does; the
// untitled import is written only where Save As is told to.
TEST_F(AutomationObjects, OpenFileImportsAFileOfAnotherKindAndSaveLeavesItAlone)
{
    // One case for each of plain text, RTF and TEI XML. The expected text is a piece without
    // markup, so finding it shows that the content was converted or read to its later lines.
    const struct { const char* file; QByteArray bytes; QByteArray text; } cases[] = {
        {"words.txt", "alpha beta\ngamma delta\n", "gamma delta"},
        {"note.rtf", "{\\rtf1\\ansi Alpha beta\\par}", "Alpha beta"},
        {"text.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader/>"
         "<text><body><p>Alpha TEI</p></body></text></TEI>\n",
         "Alpha TEI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Folder() + u'/' + QLatin1String(c.file);
        WriteAll(path, c.bytes);
        RunClient(FBus, [&](QDBusConnection& con) {
            const QString doc = ObjectsCall(con, ObjectsApplication(con), ObjectsIApplication, "OpenFile", {path});
            ASSERT_NE(doc, ObjectsNone);
            // The import must not carry the source's path as its file name, or the Save below
            // would write to the source.
            EXPECT_NE(GetProperty(con, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(path));
            // The reply is not checked. An untitled document asks for a name, the fake dialog
            // gives none, and what counts is that the source keeps its bytes.
            CallOn(con, doc, ObjectsIDocument, QStringLiteral("Save"));
        });
        EXPECT_EQ(ReadAll(path), c.bytes);
        TDatei* imported = Dateien().Active();
        ASSERT_NE(imported, nullptr);
        EXPECT_TRUE(ObjectsMainText(*imported).contains(c.text)) << ObjectsMainText(*imported).toStdString();
    }
    // One question for each of the three cases. A lower count would mean that a Save found a file
    // name and wrote without asking.
    EXPECT_EQ(FShell->FAsked, 3) << "each Save asks for a name";
}

// Save As with a name another holder locks replaced that document without
// a word; it fails with the reason, and the file keeps its bytes.
TEST_F(AutomationObjects, SaveAsOntoAFileAnotherHolderLocksFailsWithTheReason)
{
    const QString taken = Folder() + QStringLiteral("/Taken.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), taken));
    QFile::setPermissions(taken, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = ReadAll(taken);
    // The lock is held until the test ends, so it covers the call and the final comparison.
    // Without it SaveAs would simply meet an existing file.
    const std::unique_ptr<TFileLock> holder = TFileLock::Acquire(taken);
    ASSERT_NE(holder, nullptr);
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        const QDBusMessage reply = CallOn(c, doc, ObjectsIDocument, QStringLiteral("SaveAs"), {taken});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("it was not replaced"))) << reply.errorMessage().toStdString();
        // After a refused SaveAs the document still belongs to its old file; a later Save must not
        // go to the name that was refused.
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(FSample));
    });
    EXPECT_EQ(ReadAll(taken), before);
}

// SaveAs onto a folder, into a missing folder or onto a full file system
// showed a modal "Critical Error" box and answered only once someone
// clicked it. The call fails with the system's reason and shows nothing.
TEST_F(AutomationObjects, SaveAsThatCannotWriteFailsWithTheReasonAndShowsNothing)
{
    // The folder is named like a document, so it is the kind of the target and not its ending that
    // stops the save.
    QDir(Folder()).mkdir(QStringLiteral("Folder.qrx"));
    const struct { const char* name; QString target; bool fullDisk; int error; } cases[] = {
        {"a folder", Folder() + QStringLiteral("/Folder.qrx"), false, EISDIR},
        {"a missing folder", Folder() + QStringLiteral("/missing/New.qrx"), false, ENOENT},
        {"a full file system", Folder() + QStringLiteral("/Full.qrx"), true, ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t boxes = FUI->FBoxes.size();
        RunClient(FBus, [&](QDBusConnection& con) {
            const QString doc = ObjectsCall(con, ObjectsApplication(con), ObjectsIApplication, "OpenFile", {FSample});
            ASSERT_NE(doc, ObjectsNone);
            // The failing file system comes in only after the document is open, and the normal one
            // is put back right after the call. The checks below and the next case then run on
            // working files.
            if (c.fullDisk)
                FStart->Context().UseFiles(std::make_unique<TObjectsFullDisk>());
            const QDBusMessage reply = CallOn(con, doc, ObjectsIDocument, QStringLiteral("SaveAs"), {c.target});
            FStart->Context().UseFiles(std::make_unique<TFileOps>());
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            // Both sides take their wording from the system's error text, so the comparison does
            // not depend on a fixed English message.
            EXPECT_TRUE(reply.errorMessage().contains(SystemErrorText(c.error))) << reply.errorMessage().toStdString();
            EXPECT_EQ(GetProperty(con, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(FSample));
        });
        EXPECT_EQ(FUI->FBoxes.size(), boxes) << "no box waits for a click";
        // Asks for a regular file and not for mere existence, because in the first case the target
        // is a folder and has to remain one.
        EXPECT_FALSE(QFileInfo(c.target).isFile());
    }
}

// Print of a document without laid-out pages showed a box and answered
// success: nothing printed fails with the reason, and nothing is shown.
TEST_F(AutomationObjects, PrintWithoutLaidOutPagesFailsWithTheReasonAndShowsNothing)
{
    // This shell reports a printer, so the error can only come from the missing pages and not from
    // a missing printer.
    auto printShell = std::make_unique<TObjectsPrintShell>();
    TPrintDialogShell::Install(std::move(printShell));
    auto dialog = std::make_unique<TQRXPrintDialog>();
    dialog->Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog->Printer().setOutputFileName(Folder() + QStringLiteral("/printed.pdf"));
    SetQRXPrintDialog(std::move(dialog));
    // Must be installed before the document is opened, so that the document never gets any pages.
    TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());  // lays out nothing
    const size_t boxes = FUI->FBoxes.size();
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        const QDBusMessage reply = CallOn(c, doc, ObjectsIDocument, QStringLiteral("Print"), {QVariant::fromValue(QVariantMap())});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("no laid-out pages"))) << reply.errorMessage().toStdString();
    });
    EXPECT_EQ(FUI->FBoxes.size(), boxes);
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("/printed.pdf")));
}

// A client's Save wrote over the version another program had renamed over
// the document's file since it was opened. Nobody at the window chose the
// step: the call fails with the reason, asks nothing, and the other
// version stays.
TEST_F(AutomationObjects, SaveOverAnotherProgramsVersionFailsWithTheReason)
{
    // In the same folder as the sample, because a rename works only within one file system.
    const QString other = Folder() + QStringLiteral("/Other.qrx");
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        // Gives the document a change of its own, so the Save has something to write and the
        // conflict is real.
        ObjectsOk(SetProperty(c, doc, ObjectsIDocument, QStringLiteral("Description"), QStringLiteral("ours")));
        QByteArray foreign = ReadAll(FSample);
        // Two extra bytes make the other version differ from the opened one, so the last check can
        // tell which of them is on disk.
        foreign.append("\r\n");
        WriteAll(other, foreign);
        // The C function replaces an existing target in one step, as programs do that save through
        // a temporary file. QFile::rename would refuse, since the sample already exists.
        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(FSample).constData()), 0);
        const size_t boxes = FUI->FBoxes.size();
        const QDBusMessage reply = CallOn(c, doc, ObjectsIDocument, QStringLiteral("Save"));
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("changed by another program"))) << reply.errorMessage().toStdString();
        EXPECT_EQ(FUI->FBoxes.size(), boxes);
        // Compares whole contents: the other version must be there byte for byte, without the
        // description set above.
        EXPECT_EQ(ReadAll(FSample), foreign);
    });
}

// A warning alone is no failure: a document another holder has opens
// read-only for the client, without a box waiting for a click.
TEST_F(AutomationObjects, OpenFileOfAHeldDocumentSucceedsReadOnlyAndShowsNothing)
{
    // Taken before the client opens the document, so that opening meets a lock already held. It
    // lasts until the end of the test.
    const std::unique_ptr<TFileLock> holder = TFileLock::Acquire(FSample);
    ASSERT_NE(holder, nullptr);
    const size_t boxes = FUI->FBoxes.size();
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString doc = ObjectsCall(c, ObjectsApplication(c), ObjectsIApplication, "OpenFile", {FSample});
        ASSERT_NE(doc, ObjectsNone);
        EXPECT_EQ(GetProperty(c, doc, ObjectsIDocument, QStringLiteral("FileName")), QVariant(FSample));
    });
    EXPECT_EQ(FUI->FBoxes.size(), boxes);
    ASSERT_NE(Sample(), nullptr);
    // The client received an ordinary object with the usual file name, so the read-only state is
    // checked on the document itself.
    EXPECT_TRUE(Sample()->IsReadOnly());
}
