/*
 * Checks the registry that decides how long automation objects live, the link between an object
 * and its editor object, how a call reaches a member, and how exceptions turn into bus errors. The
 * registry owns what it adopts: clients take holds by bus name, children keep their parents, and
 * an object that nothing keeps ends at a release, at a client's departure or at a collection, or
 * at the end of the outermost call if one is running. Pointers returned by the registry are
 * therefore borrowed and dangle once their object ends, which is why several tests look objects up
 * by path afterwards.
 */
#include "app/automation/AutomationErrors.h"
#include "app/automation/TAutoObject.h"
#include "app/automation/TAutoObjects.h"

#include <gtest/gtest.h>

namespace {

// An object of any class of the library that caches one child and keeps a
// link from an editor object, as the real ones do.
class TTestObject : public TAutoObject {
public:
    TTestObject(const char* coClass, TAutoObject* parent = nullptr, TCoClassLink* link = nullptr)
        : TAutoObject(coClass, parent), FLink(link)
    {
        if (FLink != nullptr)
            FLink->Set(this);
        Serve("Text", [](const TAutoArgs&) { return TAutoValue(QStringLiteral("text")); });
        // Stays callable after ObjectGone(), so a detached object still answers -1 here while its
        // Text handler is skipped.
        Serve("Execute", [](const TAutoArgs&) { return TAutoValue(int32_t(-1)); }, TServe::AlsoDetached);
        ServeWrite("Text", [this](const TAutoValue& v) { FWritten = std::get<QString>(v); });
    }
    ~TTestObject() override
    {
        // Clears the link while the editor side still exists. Once the editor object has gone, the
        // link is freed memory and must not be touched.
        if (FLink != nullptr && IsAttached())
            FLink->Clear();
    }
    TAutoObject* FCachedChild = nullptr;
    QString FWritten;

protected:
    // Runs while the child is ending. The comparison matters because a parent can have children it
    // does not cache, and their end must leave the cached pointer alone.
    void ChildGone(TAutoObject* child) override
    {
        if (FCachedChild == child)
            FCachedChild = nullptr;
    }
    // Drops the pointer when the editor object goes first, so the destructor finds nothing left to
    // clear.
    void Detach() override { FLink = nullptr; }

private:
    // Borrowed from the editor side, which may destroy it before this object.
    TCoClassLink* FLink;
};

// The registry owns the result. Without a hold or a child the object ends at the next collection.
// With counted set, it takes part in the count behind OnLastCountedRelease.
TTestObject* Make(TAutoObjects& objects, const char* coClass, TAutoObject* parent = nullptr,
                  TCoClassLink* link = nullptr, bool counted = false)
{
    return static_cast<TTestObject*>(objects.Adopt(std::make_unique<TTestObject>(coClass, parent, link), counted));
}

// Both names must be in the member tables, because the two lookups are dereferenced unchecked.
const TAutoMember& Member(const char* interface, const char* name)
{
    return *FindAutoMember(*FindAutoInterface(QLatin1String(interface)), QLatin1String(name));
}

}  // namespace

TEST(TAutoObjects, PathsCountPerClassAndAreNeverReused)
{
    TAutoObjects objects;
    TTestObject* d1 = Make(objects, "Document");
    TTestObject* r1 = Make(objects, "Range");
    EXPECT_EQ(d1->Path(), QStringLiteral("/Document/1"));
    EXPECT_EQ(r1->Path(), QStringLiteral("/Range/1"));
    objects.Collect();  // nobody held them
    EXPECT_EQ(objects.Count(), 0);
    // The first document has ended, yet its number is not given out again, so a client with the
    // old path cannot reach a different object by mistake.
    EXPECT_EQ(Make(objects, "Document")->Path(), QStringLiteral("/Document/2"));
}

TEST(TAutoObjects, AnObjectLivesWhileAnyClientHoldsIt)
{
    TAutoObjects objects;
    TTestObject* d = Make(objects, "Document");
    // Copied now, because d no longer exists when the path is looked up for the last time.
    const QString path = d->Path();
    objects.Hold(*d, QStringLiteral(":1.1"));
    objects.Hold(*d, QStringLiteral(":1.2"));
    objects.Hold(*d, QStringLiteral(":1.2"));  // a second hand-out to the same client is one hold
    objects.Release(*d, QStringLiteral(":1.2"));
    ASSERT_EQ(objects.Find(path), d);
    // Takes the last hold. If the repeated Hold above had counted twice, :1.2 would still keep the
    // object here and the lookup would find it.
    objects.ClientGone(QStringLiteral(":1.1"));
    EXPECT_EQ(objects.Find(path), nullptr);
}

TEST(TAutoObjects, AClientLeavingDropsOnlyItsOwnHolds)
{
    TAutoObjects objects;
    TTestObject* a = Make(objects, "Document");
    TTestObject* b = Make(objects, "Window");
    objects.Hold(*a, QStringLiteral(":1.7"));
    objects.Hold(*b, QStringLiteral(":1.7"));
    objects.Hold(*b, QStringLiteral(":1.8"));
    // The document had no other holder and ends; the window survives through :1.8.
    objects.ClientGone(QStringLiteral(":1.7"));
    EXPECT_FALSE(objects.HoldsAny(QStringLiteral(":1.7")));
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_EQ(objects.Find(QStringLiteral("/Window/1")), b);
}

// A child keeps its parent; the parent's cached link is cleared before
// the child goes, and the parent follows once nothing keeps it.
TEST(TAutoObjects, ChildrenKeepTheirParentsAndClearTheCachedLink)
{
    TAutoObjects objects;
    TTestObject* window = Make(objects, "Window");
    TTestObject* range = Make(objects, "Range", window);
    TTestObject* font = Make(objects, "Font", range);
    window->FCachedChild = range;
    range->FCachedChild = font;
    objects.Hold(*window, QStringLiteral(":1.1"));
    objects.Hold(*font, QStringLiteral(":1.2"));
    objects.Release(*window, QStringLiteral(":1.1"));
    ASSERT_EQ(objects.Count(), 3);  // the font keeps its range, the range its window
    EXPECT_EQ(window->ChildCount(), 1);
    // One release ends the whole chain from the bottom up: font, then range, then window. Each
    // parent must still exist when its child reports that it is going.
    objects.Release(*font, QStringLiteral(":1.2"));
    EXPECT_EQ(objects.Count(), 0);
}

TEST(TAutoObjects, ReleasingACachedChildClearsItsParentsLink)
{
    TAutoObjects objects;
    TTestObject* window = Make(objects, "Window");
    TTestObject* selection = Make(objects, "Range", window);
    window->FCachedChild = selection;
    // The window keeps a hold of its own, so it outlives the selection and its cleared pointer can
    // be read.
    objects.Hold(*window, QStringLiteral(":1.1"));
    objects.Hold(*selection, QStringLiteral(":1.1"));
    objects.Release(*selection, QStringLiteral(":1.1"));
    EXPECT_EQ(window->FCachedChild, nullptr);
    EXPECT_EQ(window->ChildCount(), 0);
    EXPECT_EQ(objects.Find(QStringLiteral("/Range/1")), nullptr);
}

// Calls let events in when they ask the user; a release served meanwhile
// must not end an object the outer call still works on.
TEST(TAutoObjects, NothingEndsWhileACallRuns)
{
    TAutoObjects objects;
    TTestObject* d = Make(objects, "Document");
    objects.Hold(*d, QStringLiteral(":1.1"));
    objects.BeginCall();
    // Calls nest. The depth is 2 here, the first EndCall() leaves it at 1 with the released
    // document still present, and the second brings it to 0 and ends the document.
    objects.BeginCall();
    objects.Release(*d, QStringLiteral(":1.1"));
    objects.EndCall();
    EXPECT_EQ(objects.Count(), 1);
    objects.EndCall();
    EXPECT_EQ(objects.Count(), 0);
}

TEST(TAutoObjects, OnlyTheLastCountedObjectEndsTheServersLife)
{
    TAutoObjects objects;
    int lastReleases = 0;
    objects.OnLastCountedRelease = [&] { ++lastReleases; };
    TTestObject* app1 = Make(objects, "Application", nullptr, nullptr, true);
    TTestObject* app2 = Make(objects, "Application", nullptr, nullptr, true);
    // Not counted, so its release has no say in the callback.
    TTestObject* doc = Make(objects, "Document");
    objects.Hold(*app1, QStringLiteral(":1.1"));
    objects.Hold(*app2, QStringLiteral(":1.2"));
    objects.Hold(*doc, QStringLiteral(":1.1"));
    objects.Release(*doc, QStringLiteral(":1.1"));
    objects.Release(*app1, QStringLiteral(":1.1"));
    EXPECT_EQ(lastReleases, 0);
    // The second application was the last counted object, so the callback fires on a client's
    // departure as well as on a plain release. The later Collect() finds nothing more to report.
    objects.ClientGone(QStringLiteral(":1.2"));
    EXPECT_EQ(lastReleases, 1);
    objects.Collect();
    EXPECT_EQ(lastReleases, 1);
}

TEST(TAutoObjects, TheEditorLinkIsClearedWhicheverSideGoesFirst)
{
    {
        SCOPED_TRACE("the automation object goes first");
        TAutoObjects objects;
        TCoClassLink link;
        TTestObject* d = Make(objects, "Document", nullptr, &link);
        EXPECT_EQ(link.Get(), d);
        objects.Collect();
        EXPECT_EQ(link.Get(), nullptr);  // the next request makes a new object
    }
    {
        SCOPED_TRACE("the editor object goes first");
        TAutoObjects objects;
        auto link = std::make_unique<TCoClassLink>();
        TTestObject* d = Make(objects, "Document", nullptr, link.get());
        objects.Hold(*d, QStringLiteral(":1.1"));
        // Destroying the link detaches the object but does not end it, since the client still
        // holds it.
        link.reset();
        EXPECT_FALSE(d->IsAttached());
        objects.Release(*d, QStringLiteral(":1.1"));  // must not reach the freed link
        EXPECT_EQ(objects.Count(), 0);
    }
}

TEST(TAutoObject, DetachedMembersSucceedWithTheZeroValueOfTheirType)
{
    TAutoObjects objects;
    TTestObject* find = Make(objects, "Find");
    EXPECT_EQ(std::get<QString>(find->Call(Member("IReplace", "Text"), TAutoArgs())), QStringLiteral("text"));
    // While attached, a member without a handler throws. After ObjectGone() the same RegEx call
    // succeeds and returns false.
    EXPECT_THROW(find->Call(Member("IFind", "RegEx"), TAutoArgs()), EAutoNotServed);
    find->ObjectGone();
    struct {
        const char* interface;
        const char* member;
        TAutoValue want;
    } cases[] = {
        {"IReplace", "Text", QString()},
        {"IFind", "RegEx", false},
        {"IFind", "SearchIn", int32_t(0)},
        {"IFind", "Replacement", static_cast<TAutoObject*>(nullptr)},
        {"IFind", "Execute", int32_t(-1)},  // served also without its editor object
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(find->Call(Member(c.interface, c.member), TAutoArgs()), c.want);
    }
    // A write to a detached object is dropped without an error, so the handler does not run and
    // FWritten stays empty.
    find->Write(Member("IReplace", "Text"), QStringLiteral("new"));
    EXPECT_EQ(find->FWritten, QString());
}

TEST(TAutoObject, AnswersItsInterfaceAndItsBases)
{
    TAutoObjects objects;
    struct {
        const char* coClass;
        QStringList interfaces;
    } cases[] = {
        {"Find", {"IFind", "IReplace"}},
        {"TextWindow", {"ITextWindow", "IWindow"}},
        {"MarginParagraph", {"IMarginParagraph", "IParagraphPart"}},
        {"Window", {"IWindow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coClass);
        QStringList names;
        for (const TAutoInterface* i : Make(objects, c.coClass)->Interfaces())
            names << QLatin1String(i->Name);
        // Compared as lists, so the order counts too: the object's own interface comes before its
        // base.
        EXPECT_EQ(names, c.interfaces);
    }
}

// The expected text is a prefix. For a file error the system's text for code 28 comes first, and
// the check after the loop makes sure the path is still in the message. Throwing 42 covers
// exceptions that do not derive from std::exception.
TEST(AutomationErrors, ExceptionsBecomeBusErrors)
{
    struct {
        const char* name;
        std::exception_ptr error;
        QString wantName;
        QString wantMessageStart;
    } cases[] = {
        {"system error", std::make_exception_ptr(EFileError("Cannot write /x/y", 28)), "QRX.Error.System",
         "No space left on device"},
        {"own error", std::make_exception_ptr(EQrxError("The document is locked.")), "QRX.Error.Unexpected",
         "The document is locked."},
        {"silent abort", std::make_exception_ptr(ESilentAbort()), "QRX.Error.Unexpected", "silent abort"},
        {"library error", std::make_exception_ptr(std::runtime_error("bad")), "QRX.Error.Unexpected", "bad"},
        {"anything else", std::make_exception_ptr(42), "QRX.Error.Unexpected", "An unknown error"},
        {"not served", std::make_exception_ptr(EAutoNotServed("IRange.Move is not available")),
         "org.freedesktop.DBus.Error.NotSupported", "IRange.Move"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TAutoError e = AutoErrorOf(c.error);
        EXPECT_EQ(e.Name, c.wantName);
        EXPECT_TRUE(e.Message.startsWith(c.wantMessageStart)) << e.Message.toStdString();
    }
    EXPECT_TRUE(AutoErrorOf(std::make_exception_ptr(EFileError("Cannot write /x/y", 28))).Message.contains("/x/y"));
}
