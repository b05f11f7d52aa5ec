/*
 * Runs the automation server on a private D-Bus daemon and checks what a client sees of it:
 * introspection, calls, properties, errors and the life of objects. The fixture installs the
 * shells and hosts that documents need, then starts the server on the test thread. Client code
 * runs through RunClient on a second thread and blocks for its replies, while the test thread
 * serves the events that produce them. For introspection, one helper reads the XML and another the
 * member tables, both into the same string form, so that comparing two sets decides.
 */
#include "BusTestSupport.h"
#include "tests/app/AppTestSupport.h"

#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/automation/AutomationMembers.h"
#include "app/automation/TAutoObject.h"
#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TDocumentCommandHost.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"

#include <QDBusObjectPath>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

const QString Factory = QStringLiteral("QRX.IClassFactory");
const QString IObject = QStringLiteral("QRX.IObject");
const QString Introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

// An object whose members raise what the test asks for.
class TRaisingObject : public TAutoObject {
public:
    // Takes the class name "Font", so the object gets a path below /Font and the interface
    // QRX.IFont. Clear and Name have handlers here; Bold has none, which the failure test uses to
    // get its NotSupported reply.
    TRaisingObject() : TAutoObject("Font", nullptr)
    {
        // The handler reads FError at the time of the call, so a test can change the exception
        // between calls and keep the same object. FError must be set before Clear is called, since
        // rethrowing a null exception_ptr is undefined.
        Serve("Clear", [this](const TAutoArgs&) -> TAutoValue { std::rethrow_exception(FError); });
        Serve("Name", [](const TAutoArgs&) { return TAutoValue(QStringLiteral("Gentium")); });
    }
    std::exception_ptr FError;
};

// The server on a bus of its own, with the main window and the windowed
// shell, so that documents open with their windows as from the menu.
class AutomationServer : public testing::Test {
protected:
    // FBus is a member and has already tried to start its daemon when this runs, so IsRunning()
    // can be asked at once. If an ASSERT fails here, the test body is skipped but TearDown still
    // runs, with FForm and FServer possibly still empty.
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(FBus.IsRunning()) << "dbus-daemon did not start";
        SetDateiShell(std::make_unique<TWindowedShell>());
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        FServer = ProgramAutomationServer(FBus, QStringLiteral("qrx-test-server"));
                // Counts the calls instead of ending anything, so the test process lives on after
                // the last release. It is set before Start, so no release can go by uncounted.
                FServer->OnLastRelease = [this] { ++FLastReleases; };
        QString reason;
        ASSERT_TRUE(FServer->Start(&reason)) << reason.toStdString();
    }
    // The server goes first, while its connection is still open, then the connection, then the
    // main form. Without the disconnect Qt would keep the connection under its name, and the next
    // test's server would be given this one, tied to a daemon that has ended.
    void TearDown() override
    {
        FServer.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("qrx-test-server"));
        TearDownMainForm(FForm);
    }
    // Returns the path of a writable copy in the context's temporary folder. QFile::copy takes
    // over the permissions of the sample, so they are set afterwards in case the sample is
    // read-only. It also refuses to overwrite, so a name can be used once per test.
    QString CopySample(const QString& name)
    {
        const QString path = FContext.TempFolder() + u'/' + name;
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // An object held by a client that is no real bus client, so it stays.
    template <class T>
    T* Keep(std::unique_ptr<T> object)
    {
        // The plain pointer has to be taken before the move, since Adopt takes over the
        // unique_ptr. The caller does not own the result. The hold under ":kept" is not given back
        // by these tests, so the pointer serves until TearDown resets the server.
        T* kept = object.get();
        FServer->Objects().Hold(*FServer->Objects().Adopt(std::move(object)), QStringLiteral(":kept"));
        return kept;
    }

    // Members are destroyed in reverse order, so the server and the form go before the bus daemon,
    // and the context with its temporary folder goes last. Keep this order when adding fields.
    TTestContext FContext;
    TPrivateBus FBus;
    std::unique_ptr<TMainForm> FForm;
    std::unique_ptr<TAutomationServer> FServer;
    // A number, not a flag, so that a test can tell a second end of the server's life from the
    // first.
    int FLastReleases = 0;
};

// Calls the class object, which sits at "/" plus the class name; "TextWindow" gives
// "/TextWindow/1" for the first one. An error reply gives "". The new object is held for
// connection c and goes when that client releases it or leaves the bus.
QString CreateInstance(QDBusConnection& c, const char* coClass)
{
    return PathOf(CallOn(c, QStringLiteral("/") + QLatin1String(coClass), Factory, QStringLiteral("CreateInstance")));
}

// Gives an empty value whose Qt type marshals to the D-Bus type asked for, since a call with other
// types would be refused. An object path may not be empty, so "/" stands for no object. A type
// code other than b, i, s and o falls through to an empty map, so a new code in the tables needs a
// line here.
QVariant ZeroArgument(const QString& type)
{
    if (type == QLatin1String("b"))
        return false;
    if (type == QLatin1String("i"))
        return 0;
    if (type == QLatin1String("s"))
        return QString();
    if (type == QLatin1String("o"))
        return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    return QVariant::fromValue(QVariantMap());
}

// What introspection says of one object: "interface member kind:type:dispid".
std::set<std::string> Described(const QString& xml, QStringList* children = nullptr)
{
    // One pass over the XML. The variables keep the interface and member last opened, and an entry
    // is written when the member's QRX.DispId annotation comes. The arguments must therefore stand
    // before the annotation, and a member without one, such as Release, is left out. A readwrite
    // property of type s with id 3 ends in "readwrite:s:3".
    std::set<std::string> described;
    QXmlStreamReader reader(xml);
    QString interface, member, kind, signature;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            const auto a = reader.attributes();
            const QStringView name = reader.name();
            // The object asked about is itself the node at depth 1, so its children are the nodes
            // at depth 2. Their names are relative: "1" for /Font/1 when /Font is described.
            if (name == u"node" && depth == 2 && children != nullptr)
                children->append(a.value(QLatin1String("name")).toString());
            else if (name == u"interface")
                interface = a.value(QLatin1String("name")).toString();
            else if (name == u"method") {
                member = a.value(QLatin1String("name")).toString();
                kind = QStringLiteral("method");
                // Cleared because the arg elements that follow append to it; a property sets its
                // whole signature at once.
                signature.clear();
            } else if (name == u"property") {
                member = a.value(QLatin1String("name")).toString();
                kind = a.value(QLatin1String("access")).toString();
                signature = a.value(QLatin1String("type")).toString();
            } else if (name == u"arg") {
                // An argument without a direction counts as an input, the D-Bus default for
                // methods. The '>' goes before an out argument, so in i and out s give "i>s". This
                // agrees with FromTable as long as a method has one out argument at most.
                if (a.value(QLatin1String("direction")) == u"out")
                    signature += u'>';
                signature += a.value(QLatin1String("type")).toString();
            } else if (name == u"annotation" && a.value(QLatin1String("name")) == u"QRX.DispId")
                described.insert(QStringLiteral("%1 %2 %3:%4:%5")
                                     .arg(interface, member, kind, signature, a.value(QLatin1String("value")).toString())
                                     .toStdString());
        } else if (reader.isEndElement()) {
            // The reader reports an end for self-closing elements too, so the depth comes out even
            // for them.
            --depth;
        }
    }
    // The loop also ends on a parse error, so without this check broken or truncated XML would
    // just look like a smaller set.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return described;
}

std::set<std::string> FromTable(const TAutoObject& object)
{
    // Builds from the tables the strings that Described() reads from the XML, so both must change
    // together. A property has its type in Out and no '>'; what is neither Get nor GetSet is
    // written as a method.
    std::set<std::string> expected;
    for (const TAutoInterface* i : object.Interfaces())
        for (const TAutoMember& m : i->Members) {
            QString signature;
            QString kind = QStringLiteral("method");
            if (m.Kind == TAutoKind::Get || m.Kind == TAutoKind::GetSet) {
                kind = m.Kind == TAutoKind::Get ? QStringLiteral("read") : QStringLiteral("readwrite");
                signature = QLatin1String(m.Out);
            } else {
                for (const TAutoParam& p : AutoParams(m.In))
                    signature += p.Type;
                // An empty Out means no result, and then no '>' is written. Out is read without a
                // null check, so a table entry must have at least "".
                if (*m.Out != 0)
                    signature += u'>' + QLatin1String(m.Out);
            }
            // The arg() with several arguments takes strings, so the number goes in by a second
            // call, which fills the one marker left, %5.
            expected.insert(QStringLiteral("QRX.%1 %2 %3:%4:%5")
                                .arg(QLatin1String(i->Name), QLatin1String(m.Name), kind, signature)
                                .arg(m.DispId)
                                .toStdString());
        }
    return expected;
}

}  // namespace

// Every class of the library, one object each: the tree under "/" names
// them, and each describes exactly the members of the table.
TEST_F(AutomationServer, IntrospectionShowsEveryInterfaceWithTheTablesMembers)
{
    // The objects are made before the client starts and stay held, so the tree does not change
    // while it is read. The map leads from the bus path back to the object whose table is the
    // expectation.
    std::map<QString, TAutoObject*> objects;
    for (const TAutoCoClass& c : AutoCoClasses()) {
        // A plain TAutoObject with no handlers is enough, since the test reads descriptions and
        // calls no member of the object.
        TAutoObject* object = Keep(std::make_unique<TAutoObject>(c.Name, nullptr));
        objects[object->Path()] = object;
    }
    RunClient(FBus, [&](QDBusConnection& c) {
        QStringList top;
        Described(CallOn(c, QStringLiteral("/"), Introspectable, QStringLiteral("Introspect")).arguments().value(0).toString(),
                  &top);
        EXPECT_TRUE(top.contains(QStringLiteral("Application")));
        EXPECT_TRUE(top.contains(QStringLiteral("MarginParagraph")));
        for (const auto& [path, object] : objects) {
            SCOPED_TRACE(path.toStdString());
            QStringList folder;
            // For "/Font/1" the sections 0 to 1 give the folder "/Font" and section 2 gives "1".
            // One object per class is held, so the folder must list exactly that one child.
            Described(CallOn(c, path.section(u'/', 0, 1), Introspectable, QStringLiteral("Introspect")).arguments().value(0).toString(),
                      &folder);
            EXPECT_EQ(folder, QStringList({path.section(u'/', 2)}));
            const QString xml = CallOn(c, path, Introspectable, QStringLiteral("Introspect")).arguments().value(0).toString();
            EXPECT_EQ(Described(xml), FromTable(*object));
            // Release is looked for in the raw text because it carries no QRX.DispId and so does
            // not appear in the compared sets.
            EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"Release\"/>")));
            EXPECT_TRUE(xml.contains(QLatin1String(object->CoClassInfo().Clsid)));
        }
    });
    // The bus's own tool reads the same tree.
    const TOutsideRun gdbus = RunOutside(FBus, QStringLiteral("gdbus"),
        {"introspect", "--session", "--dest", "QRX.Application", "--object-path", "/", "--recurse"});
    // The exit code is -1 also when gdbus does not start or runs out of time, and then err is
    // empty.
    ASSERT_EQ(gdbus.exitCode, 0) << gdbus.err.toStdString();
    // Recursion can show just the nodes that exist, so this relies on the objects kept above, one
    // of each class, still being there.
    for (const TAutoInterface& i : AutoInterfaces())
        EXPECT_TRUE(gdbus.out.contains(QStringLiteral("interface QRX.%1 {").arg(QLatin1String(i.Name)))) << i.Name;
    // This looks at argument names as well, which Described() drops.
    EXPECT_TRUE(gdbus.out.contains(QStringLiteral("Move(in  i Count,")));
    EXPECT_TRUE(gdbus.out.contains(QStringLiteral("CreateInstance(out o Instance);")));
}

// A TextWindow made by its class object belongs to no window: every member
// succeeds and does nothing, its Selection is no object.
TEST_F(AutomationServer, ATextWindowOfTheClassObjectAnswersEveryMember)
{
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString path = CreateInstance(c, "TextWindow");
        // Objects are numbered from 1 within their class. A failed ASSERT leaves the client
        // function and not the whole test; RunClient still ends in order.
        ASSERT_EQ(path, QStringLiteral("/TextWindow/1"));
        const TAutoInterface& window = *FindAutoInterface(QStringLiteral("IWindow"));
        // The calls are built from the table, so a member added to IWindow is tested without a
        // change here. Methods get empty arguments of the declared types. Properties are read, and
        // written back with an empty value where the table allows writing.
        for (const TAutoMember& m : window.Members) {
            SCOPED_TRACE(m.Name);
            if (m.Kind == TAutoKind::Method) {
                QVariantList args;
                for (const TAutoParam& p : AutoParams(m.In))
                    args << ZeroArgument(p.Type);
                EXPECT_EQ(CallOn(c, path, QStringLiteral("QRX.IWindow"), QLatin1String(m.Name), args).type(),
                          QDBusMessage::ReplyMessage);
                continue;
            }
            EXPECT_TRUE(GetProperty(c, path, QStringLiteral("QRX.IWindow"), QLatin1String(m.Name)).isValid());
            if (m.Kind == TAutoKind::GetSet) {
                EXPECT_EQ(SetProperty(c, path, QStringLiteral("QRX.IWindow"), QLatin1String(m.Name),
                                      ZeroArgument(QLatin1String(m.Out))).type(),
                          QDBusMessage::ReplyMessage);
            }
        }
        // D-Bus has no null object, so "no selection" comes as the path "/".
        EXPECT_EQ(GetProperty(c, path, QStringLiteral("QRX.IWindow"), QStringLiteral("Selection"))
                      .value<QDBusObjectPath>().path(),
                  QStringLiteral("/"));
        // An empty interface is left out of the message, which D-Bus allows; the server must then
        // find Close by its name alone.
        EXPECT_EQ(CallOn(c, path, QString(), QStringLiteral("Close")).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(CallOn(c, path, IObject, QStringLiteral("Release")).type(), QDBusMessage::ReplyMessage);
        // This client was the one holder, so the Release before has removed the object, and even a
        // member that worked in the loop now meets an unknown path.
        EXPECT_EQ(CallOn(c, path, QStringLiteral("QRX.IWindow"), QStringLiteral("Undo")).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    });
}

TEST_F(AutomationServer, FailuresReachTheClientAsBusErrors)
{
    TRaisingObject* font = Keep(std::make_unique<TRaisingObject>());
    const QString path = font->Path();
    // One row for each kind of exception and what becomes of it on the bus. The program's own
    // errors keep their text under QRX.Error.Unexpected. A system error goes under
    // QRX.Error.System, with the system's reason on the first line and the program's text on the
    // second.
    struct {
        const char* name;
        std::exception_ptr error;
        const char* wantError;
        const char* wantMessage;
    } raised[] = {
        {"own error", std::make_exception_ptr(EQrxError("The template is missing.")), "QRX.Error.Unexpected",
         "The template is missing."},
        {"silent abort", std::make_exception_ptr(ESilentAbort()), "QRX.Error.Unexpected", "silent abort"},
        {"system error", std::make_exception_ptr(EFileError("Cannot write /tmp/x.qrx", 28)), "QRX.Error.System",
         "No space left on device\nCannot write /tmp/x.qrx"},
    };
    for (const auto& r : raised) {
        SCOPED_TRACE(r.name);
        // Set while no client is running, since RunClient joins its thread before it returns, so
        // the handler does not read FError while it changes.
        font->FError = r.error;
        RunClient(FBus, [&](QDBusConnection& c) {
            const QDBusMessage reply = CallOn(c, path, QStringLiteral("QRX.IFont"), QStringLiteral("Clear"));
            EXPECT_EQ(reply.errorName(), QLatin1String(r.wantError));
            EXPECT_EQ(reply.errorMessage(), QLatin1String(r.wantMessage));
        });
    }
    // The error names tell which step of the lookup failed. /Font/99 fails at the object;
    // QRX.IRange fails at the interface, although Move exists there, because a Font does not have
    // it; Embolden fails at the member. CreateInstance takes no argument, and a call with one
    // counts as an unknown method.
    struct {
        const char* name;
        QString path, interface, member;
        QVariantList args;
        const char* wantError;
    } refused[] = {
        {"unknown member", path, "QRX.IFont", "Embolden", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {"member of another interface", path, "QRX.IRange", "Move", {1}, "org.freedesktop.DBus.Error.UnknownInterface"},
        {"a property called as a method", path, "QRX.IFont", "Name", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {"unknown object", "/Font/99", "QRX.IFont", "Clear", {}, "org.freedesktop.DBus.Error.UnknownObject"},
        {"class object with arguments", "/Application", Factory, "CreateInstance", {1},
         "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    RunClient(FBus, [&](QDBusConnection& c) {
        for (const auto& r : refused) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(CallOn(c, r.path, r.interface, r.member, r.args).errorName(), QLatin1String(r.wantError));
        }
        const QString app = CreateInstance(c, "Application");
        // A known member given a value of the wrong type: a number where OpenFile, and below it
        // Name, wants a string. That is InvalidArgs, as opposed to the unknown names above.
        EXPECT_EQ(CallOn(c, app, QStringLiteral("QRX.IApplication"), QStringLiteral("OpenFile"), {42}).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        EXPECT_EQ(SetProperty(c, path, QStringLiteral("QRX.IFont"), QStringLiteral("Name"), 7).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        EXPECT_EQ(SetProperty(c, path, QStringLiteral("QRX.IFont"), QStringLiteral("Bold"), 1).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
        // The refused calls and writes leave the object in service.
        EXPECT_EQ(GetProperty(c, path, QStringLiteral("QRX.IFont"), QStringLiteral("Name")).toString(),
                  QStringLiteral("Gentium"));
    });
}

// The same document gives the same object while a client holds it and a
// new one after the release; an object kept after its document closed
// does nothing and succeeds.
TEST_F(AutomationServer, DocumentObjectsFollowTheirDocumentAndTheirClients)
{
    const QString file = CopySample(QStringLiteral("Sample.qrx"));
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString app = CreateInstance(c, "Application");
        const QString IApplication = QStringLiteral("QRX.IApplication");
        const QString IDocument = QStringLiteral("QRX.IDocument");
        const QString first = PathOf(CallOn(c, app, IApplication, QStringLiteral("OpenFile"), {file}));
        EXPECT_EQ(first, QStringLiteral("/Document/1"));
        // OpenFile on a file that is already open finds the open document and hands out the object
        // the client already has.
        EXPECT_EQ(PathOf(CallOn(c, app, IApplication, QStringLiteral("OpenFile"), {file})), first);
        EXPECT_EQ(GetProperty(c, first, IDocument, QStringLiteral("FileName")).toString(), file);
        // The object was handed out twice, yet one Release is enough: a client's hold is not
        // counted. The document stays open, and the next OpenFile gives it a new object with the
        // next number, /Document/2, as numbers are not used again.
        EXPECT_EQ(CallOn(c, first, IObject, QStringLiteral("Release")).type(), QDBusMessage::ReplyMessage);
        const QString second = PathOf(CallOn(c, app, IApplication, QStringLiteral("OpenFile"), {file}));
        EXPECT_EQ(second, QStringLiteral("/Document/2"));

        // Close ends the document but not the object, which the client still holds. From here on
        // its methods succeed without effect and its properties read as empty.
        EXPECT_EQ(CallOn(c, second, IDocument, QStringLiteral("Close")).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(CallOn(c, second, IDocument, QStringLiteral("Save")).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(GetProperty(c, second, IDocument, QStringLiteral("FileName")).toString(), QString());
        // A missing file is the call's failure, with the reason, not a box.
        EXPECT_EQ(CallOn(c, app, IApplication, QStringLiteral("OpenFile"), {FContext.TempFolder() + QStringLiteral("/missing.qrx")})
                      .type(),
                  QDBusMessage::ErrorMessage);
    });
    // Shows that Close really closed the document, and that the failed OpenFile left no
    // half-opened one behind.
    EXPECT_EQ(Dateien().Count(), 0);
}

// A client that leaves the bus without releasing frees what it held; the
// last object of a class object ends the server's life once, after the
// reply.
TEST_F(AutomationServer, ClientsLeavingOrReleasingEndTheServersLife)
{
    const QString file = CopySample(QStringLiteral("Sample.qrx"));
    RunClient(FBus, [&](QDBusConnection& c) {
        CreateInstance(c, "Application");
        PathOf(CallOn(c, QStringLiteral("/Application/1"), QStringLiteral("QRX.IApplication"), QStringLiteral("OpenFile"),
                      {file}));
    });
    // RunClient has closed the connection, but the server hears of it through an event from the
    // bus, so events must be served until it arrives. Two objects go, the Application and the
    // Document, yet the count rises by one.
    ASSERT_TRUE(ServeUntil([&] { return FServer->Objects().Count() == 0 && FLastReleases == 1; }));
    EXPECT_EQ(Dateien().Count(), 1);  // the document stays open: the last release is the program's to act on

    RunClient(FBus, [&](QDBusConnection& c) {
        const QString app = CreateInstance(c, "Application");
        const QString window = CreateInstance(c, "TextWindow");
        CallOn(c, app, IObject, QStringLiteral("Release"));
        EXPECT_EQ(FLastReleases, 1);  // the TextWindow still counts
        CallOn(c, window, IObject, QStringLiteral("Release"));
    });
    // Waited for and not read at once, because the reply may reach the client before the callback
    // has run.
    EXPECT_TRUE(ServeUntil([&] { return FLastReleases == 2; }));
}

// CloseFiles of the application: a document that stays open stops the run
// and the client hears why; the program goes on.
TEST_F(AutomationServer, CloseFilesFailureReachesTheCaller)
{
    class TRefusingShell : public TWindowedShell {
    public:
        void CloseWindows(TDatei& D) override
        {
            // Refuses a set number of times and then hands over to the real shell, so that closes
            // after the two calls under test work again.
            if (FRefusals > 0) {
                --FRefusals;
                throw EQrxError("The window cannot close now.");
            }
            TWindowedShell::CloseWindows(D);
        }
        int FRefusals = 2;  // Quit, then CloseFiles
    };
    // Takes the place of the fixture's shell for this test; SetUp installs a fresh one for the
    // next.
    SetDateiShell(std::make_unique<TRefusingShell>());
    // The open document gives both calls a window to close, and so something to fail on.
    TDatei* D = TDatei::M_New(false);
    ASSERT_NE(D, nullptr);
    RunClient(FBus, [&](QDBusConnection& c) {
        const QString app = CreateInstance(c, "Application");
        for (const char* member : {"Quit", "CloseFiles"}) {
            SCOPED_TRACE(member);
            // With one document open, each call asks for one close: Quit takes FRefusals from 2 to
            // 1, CloseFiles from 1 to 0.
            const QDBusMessage reply = CallOn(c, app, QStringLiteral("QRX.IApplication"), QLatin1String(member));
            EXPECT_EQ(reply.errorName(), QStringLiteral("QRX.Error.Unexpected"));
            EXPECT_EQ(reply.errorMessage(), QStringLiteral("The window cannot close now."));
        }
        // The program goes on serving.
        EXPECT_EQ(GetProperty(c, app, QStringLiteral("QRX.IApplication"), QStringLiteral("Visible")).toBool(), true);
    });
    // Both closes were refused, so the document must still be open.
    EXPECT_EQ(Dateien().Count(), 1);
}
