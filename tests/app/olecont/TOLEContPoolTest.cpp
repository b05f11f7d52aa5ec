// The main window's pool of embedded-object containers, over a fake
// container; the program's own container refuses every live object.
#include "app/mainwindow/TMainForm.h"
#include "app/olecont/TOLEContPool.h"
#include "app/startup/ShellGlobals.h"
#include "app/timers/TMainTimers.h"
#include "app/timers/TTimerWindow.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/objects/TQRXObjects.h"
#include "editor/objects/TQRXOLEObject.h"
#include "support/TTestContext.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using TPoolState = TQRXOLEContainer::TState;

// The tests play the embedded object's server through the public fields: they set the state, the
// modified flag and the extent, and the pool reads them through the overrides. SetModified and
// SetCaption write to the same fields, so a test can also see what the pool did.
class TFakeOLEContainer : public TQRXOLEContainer {
public:
    TPoolState State() const override { return FState; }
    bool Modified() const override { return FModified; }
    void SetModified(bool modified) override { FModified = modified; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    QSize Extent() const override { return FExtent; }

    TPoolState FState = TPoolState::Loaded;
    bool FModified = false;
    QString FCaption;
    QSize FExtent;
};

// The timers need a window to report to. Nothing in the pool test looks at it, so the setters do
// nothing and no modal form is ever reported.
class TOLEContPoolTimerWindow : public TTimerWindow {
public:
    void SetLockLamps(bool, bool) override {}
    bool RecordMarkVisible() const override { return false; }
    void SetRecordMarkSolid(bool) override {}
    bool ModalFormShown() const override { return false; }
    void SetOnACPower(bool) override {}
};

// Members are built in the order of their declaration, and that order matters here: the
// application comes first, then the context with its clock, and FMaking and FMade stand before
// FPool because the pool may call the factory while it is being built. FD comes last, when the
// context is in place.
class OLEContainerPool : public testing::Test {
protected:
    OLEContainerPool()
        : FPool(nullptr, [this](int32_t) -> std::unique_ptr<TQRXOLEContainer> {
              if (FMaking == TMaking::Throws)
                  throw std::runtime_error("no container");
              if (FMaking == TMaking::Nothing)
                  return nullptr;
              auto container = std::make_unique<TFakeOLEContainer>();
              // The pool owns the container once it is returned. The raw pointers keep the order
              // of making, so FMade[0] is the pool's first container.
              FMade.push_back(container.get());
              return container;
          })
    {
        for (int32_t id = 1; id <= 5; ++id)
            FObjects[id - 1].ID = id;
    }
    ~OLEContainerPool() override
    {
        // This body runs before the members are destroyed, so the documents close while the pool
        // and the context still exist. The loop relies on each close taking the document off the
        // list, which puts another one at index 0.
        while (Dateien().Count() > 0)
            Dateien().Datei(0)->CloseWithoutSaving();
    }
    // Borrows the container for object id of D; the later the borrow, the
    // later its time stamp.
    bool Get(TDatei* D, int32_t id, bool& reload, TQRXOLEContainer*& C)
    {
        FContext.Clock().Advance(10);
        return FPool.GetOLECont(D, FObjects[id - 1], reload, C);
    }
    TQRXOLEContainer* Borrowed(TDatei* D, int32_t id)
    {
        // The reload answer is dropped here; a test that needs it calls Get. A refusal is reported
        // but does not end the test.
        bool reload = false;
        TQRXOLEContainer* C = nullptr;
        EXPECT_TRUE(Get(D, id, reload, C)) << id;
        return C;
    }

    enum class TMaking { Made, Throws, Nothing };
    // The comma expression is there to run EnsureApplication before the next member is built; the
    // value itself is just true.
    bool FApplication = (EnsureApplication(), true);
    TTestContext FContext;
    TMaking FMaking = TMaking::Made;
    std::vector<TFakeOLEContainer*> FMade;  // owned by the pool
    TQRXOLEObject FObjects[5];              // ids 1 to 5
    TOLEContPool FPool;
    TDatei* FD = TDatei::M_New(false);
};

}  // namespace

TEST_F(OLEContainerPool, SameObjectTwiceKeepsItsContainerLoaded)
{
    ASSERT_EQ(FPool.nOLECont(), 1) << "the first container comes with the pool";
    bool reload = false;
    TQRXOLEContainer* C = nullptr;
    // The first borrow has to load the object; the second finds it still in its container, so
    // reload goes from true to false.
    ASSERT_TRUE(Get(FD, 1, reload, C));
    EXPECT_TRUE(reload);
    EXPECT_EQ(C, FMade[0]);
    EXPECT_EQ(FMade[0]->FCaption, FD->PathName());
    TQRXOLEContainer* again = nullptr;
    ASSERT_TRUE(Get(FD, 1, reload, again));
    EXPECT_FALSE(reload);
    EXPECT_EQ(again, C);
    EXPECT_EQ(FPool.nOLECont(), 1);
}

// Four objects fill the pool; a fifth takes the least recently lent
// container that is not busy, else the first; it is refused when the
// container it must reload is open or locked.
TEST_F(OLEContainerPool, FifthObjectTakesAContainerOrIsRefused)
{
    struct {
        const char* name;
        TPoolState first;
        bool firstLocked;
        bool thirdIdle;
        int want;  // index of the container lent, -1 refused
    } cases[] = {
        {"all busy: the first, reloaded", TPoolState::Running, false, false, 0},
        {"all busy, the first open: refused", TPoolState::Open, false, false, -1},
        {"all busy, the first locked: refused", TPoolState::Loaded, true, false, -1},
        {"one idle: that one", TPoolState::Running, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from free nodes and idle containers, so ids 1 to 4 land in containers 0
        // to 3 again and container 0 is the one borrowed longest ago. In the first round the
        // missing containers are made on demand.
        FPool.ReleaseOLEConts(FD);
        for (TFakeOLEContainer* made : FMade)
            made->FState = TPoolState::Loaded;
        for (int32_t id = 1; id <= 4; ++id) {
            TQRXOLEContainer* C = Borrowed(FD, id);
            EXPECT_EQ(C, FMade.at(size_t(id - 1)));
        }
        ASSERT_EQ(FPool.nOLECont(), TOLEContPool::MaxOLEConts);
        // All are made busy, then the case changes the first and perhaps the third. In the last
        // case container 2 is lent although container 0 was borrowed earlier, because Running
        // counts as busy.
        for (TFakeOLEContainer* made : FMade)
            made->FState = TPoolState::InPlaceActive;
        FMade[0]->FState = c.first;
        if (c.firstLocked)
            FPool.OLELockCont(FMade[0], true);
        if (c.thirdIdle)
            FMade[2]->FState = TPoolState::Loaded;

        bool reload = false;
        TQRXOLEContainer* C = nullptr;
        const bool lent = Get(FD, 5, reload, C);
        // Even a refusal sets reload and hands out container 0, so a caller must go by the return
        // value. Node 0 then still names object 1, while a loan writes 5 into the node it takes.
        EXPECT_TRUE(reload);
        EXPECT_EQ(lent, c.want >= 0);
        EXPECT_EQ(C, FMade[c.want >= 0 ? size_t(c.want) : 0]);
        EXPECT_EQ(FPool.Node(c.want >= 0 ? c.want : 0).ObjID, c.want >= 0 ? 5 : 1) << "a refusal leaves the node";
        // A release does not undo a lock, so it is taken back by hand before the next case.
        if (c.firstLocked)
            FPool.OLELockCont(FMade[0], false);
    }
    EXPECT_EQ(FPool.nOLECont(), TOLEContPool::MaxOLEConts);
}

// Locks are counted: two locks need two unlocks, the count going 2, 1, 0, and a third unlock
// leaves it at 0. Had it gone to -1, the next lock would only bring it back to 0 and hold nothing.
TEST_F(OLEContainerPool, LockedContainerWaitsForItsUnlock)
{
    TQRXOLEContainer* C = Borrowed(FD, 1);
    FPool.OLELockCont(C, true);
    FPool.OLELockCont(C, true);
    FPool.ReleaseOLECont(C);  // free, but still locked
    bool reload = false;
    TQRXOLEContainer* other = nullptr;
    // The pool has room for more containers, yet it settles on the free node and refuses because
    // of the lock instead of making a second one.
    EXPECT_FALSE(Get(FD, 2, reload, other));
    FPool.OLELockCont(C, false);
    EXPECT_FALSE(Get(FD, 2, reload, other)) << "locked twice";
    FPool.OLELockCont(C, false);
    FPool.OLELockCont(C, false);  // one unlock too many: not below zero
    EXPECT_TRUE(Get(FD, 2, reload, other));
    EXPECT_EQ(other, C);
    FPool.OLELockCont(C, true);
    // Object 3 may get a container of its own, so a successful borrow alone is no failure; only a
    // loan of the locked container is.
    EXPECT_FALSE(Get(FD, 3, reload, other) && other == C) << "a lock after an extra unlock still holds";
}

TEST_F(OLEContainerPool, ContainerThatCannotBeMadeLeavesThePool)
{
    // The pool already has its first container when making starts to fail, so the failure hits the
    // attempt to add a second. An exception must have the same effect as a null pointer: the count
    // stays 1 and object 2 displaces object 1.
    for (TMaking making : {TMaking::Throws, TMaking::Nothing}) {
        FMaking = making;
        TQRXOLEContainer* first = Borrowed(FD, 1);
        EXPECT_EQ(Borrowed(FD, 2), first) << "the one container is lent again";
        EXPECT_EQ(FPool.nOLECont(), 1);
        EXPECT_EQ(FPool.Node(0).ObjID, 2);
    }
}

TEST_F(OLEContainerPool, ClosingADocumentFreesItsNodes)
{
    // Both documents borrow for object id 1, so a node has to be matched by document and id
    // together; by id alone the two would share a container.
    TDatei* other = TDatei::M_New(false);
    TQRXOLEContainer* mine = Borrowed(FD, 1);
    TQRXOLEContainer* theirs = Borrowed(other, 1);
    ASSERT_NE(mine, theirs);
    FPool.ReleaseOLEConts(FD);
    EXPECT_EQ(FPool.Node(0).D, nullptr);
    EXPECT_EQ(FPool.Node(1).D, other);
    EXPECT_EQ(Borrowed(other, 2), mine) << "the freed container is the first free one";
}

// Driven by the general timer's ticks: a container the server modified
// gives its object the new extent once; nothing while objects are drawn.
TEST_F(OLEContainerPool, CheckTakesOverAModifiedExtentOnce)
{
    // OLEResizeAllowed belongs to the macro globals, so these must be made before the test can set
    // it.
    ShellGlobals().MakeMacros();
    auto* objects = dynamic_cast<TQRXObjects*>(FD->Objects());
    ASSERT_NE(objects, nullptr);
    TQRXObject& object = objects->AddObject(std::make_unique<TQRXOLEObject>());
    object.SetSize(10000, 10000);
    bool reload = false;
    TQRXOLEContainer* C = nullptr;
    // Borrowed from the pool directly, since Get knows only the fixture's own five objects.
    ASSERT_TRUE(FPool.GetOLECont(FD, object, reload, C));
    TOLEContPoolTimerWindow window;
    TMainTimers timers(window);
    timers.CheckEmbeddedObjects = [this] { FPool.OnOleConResize(); };

    FMade[0]->FState = TPoolState::Running;
    FMade[0]->FModified = true;
    FMade[0]->FExtent = QSize(20000, 30000);
    // While resizing is not allowed, a tick leaves the modified flag set, so the change is kept
    // for the first tick that may take it over.
    ShellGlobals().Macros().OLEResizeAllowed = false;
    FContext.Clock().Advance(TMainTimers::GeneralIntervalMs);
    EXPECT_EQ(object.CX(), 10000);
    EXPECT_TRUE(FMade[0]->FModified);

    ShellGlobals().Macros().OLEResizeAllowed = true;
    FContext.Clock().Advance(TMainTimers::GeneralIntervalMs);
    EXPECT_EQ(object.CX(), 20000);
    EXPECT_EQ(object.CY(), 30000);
    EXPECT_FALSE(FMade[0]->FModified);
    EXPECT_EQ(FPool.Node(0).LastState, TPoolState::Empty);

    // The container's extent is still 20000 by 30000, but with the flag cleared the tick must
    // leave the new size alone.
    object.SetSize(10000, 10000);
    FContext.Clock().Advance(TMainTimers::GeneralIntervalMs);
    EXPECT_EQ(object.CX(), 10000) << "taken over once";
}

// The program's container cannot hold a live object: a borrow that must
// load one is refused, so the object keeps its stand-in. The main window
// makes its pool and hands it every general tick.
TEST(OLEContPoolOfTheMainWindow, RefusesLiveObjects)
{
    EnsureApplication();
    TTestContext context;
    auto form = std::make_unique<TMainForm>();
    TOLEContPool* pool = OLEContPool(*form);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(form->Timers().CheckEmbeddedObjects);
    TQRXOLEObject object;
    object.ID = 1;
    bool reload = false;
    TQRXOLEContainer* C = nullptr;
    // The refusal needs no document. Reload and the container are filled in all the same, as with
    // the fake containers.
    EXPECT_FALSE(pool->GetOLECont(nullptr, object, reload, C));
    EXPECT_TRUE(reload);
    EXPECT_NE(C, nullptr);
    TearDownMainForm(form);
}
