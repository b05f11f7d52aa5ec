#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include "core/files/ClipboardBlocks.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/clipboard/TQXDragAppInterface.h"
#include "editor/clipboard/TQXDropAppInterface.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace ClipboardFormats;

namespace {

uint32_t EffectOf(const QDropEvent& e)
{
    if (!e.isAccepted())
        return DropEffect::None;
    switch (e.dropAction()) {
    case Qt::CopyAction: return DropEffect::Copy;
    case Qt::MoveAction: return DropEffect::Move;
    case Qt::LinkAction: return DropEffect::Link;
    default: return DropEffect::None;
    }
}

Qt::DropActions ActionsOf(uint32_t effects)
{
    Qt::DropActions a;
    if (effects & DropEffect::Copy)
        a |= Qt::CopyAction;
    if (effects & DropEffect::Move)
        a |= Qt::MoveAction;
    return a;
}

// Synthetic drag events over a window's client area, as the window system
// sends them: enter, one move, then a drop (or a leave).
struct TDragOver {
    TDChild& Target;
    const QMimeData& Data;
    uint32_t Allowed = DropEffect::Copy | DropEffect::Move;
    Qt::KeyboardModifiers Keys = Qt::NoModifier;

    uint32_t Enter(QPoint p)
    {
        QDragEnterEvent e(p, ActionsOf(Allowed), &Data, Qt::LeftButton, Keys);
        QCoreApplication::sendEvent(Target.Client(), &e);
        return EffectOf(e);
    }
    uint32_t Move(QPoint p)
    {
        QDragMoveEvent e(p, ActionsOf(Allowed), &Data, Qt::LeftButton, Keys);
        QCoreApplication::sendEvent(Target.Client(), &e);
        return EffectOf(e);
    }
    uint32_t Drop(QPoint p)
    {
        Enter(p);
        Move(p);
        QDropEvent e(QPointF(p), ActionsOf(Allowed), &Data, Qt::LeftButton, Keys);
        QCoreApplication::sendEvent(Target.Client(), &e);
        return EffectOf(e);
    }
    void Leave()
    {
        QDragLeaveEvent e;
        QCoreApplication::sendEvent(Target.Client(), &e);
    }
};

// The client pixel of the caret before the n-th occurrence of s.
QPoint PointOf(TClipboardWindow& w, const QByteArray& s, int n = 0)
{
    w.W.SetCaretMark(At(w.F, s, n), -1);
    w.W.PaintPending();
    QPoint p;
    int32_t height = 0;
    w.W.GetCaret().GetPos(&p, &height);
    return p + QPoint(1, height / 2);
}

// The drag loop drops at a point of a target window with the keys given.
void DropInto(TClipboardWindow& target, QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier,
              uint32_t* allowedSeen = nullptr)
{
    DragLoop().Run = [&target, p, keys, allowedSeen](TWQDragDataObject& data, uint32_t allowed) {
        if (allowedSeen != nullptr)
            *allowedSeen = allowed;
        TDragOver over{target.W, data, allowed, keys};
        return over.Drop(p);
    };
}

}  // namespace

TEST(TWQDropAppInterface, StandardEffect)
{
    using namespace DropEffect;
    struct {
        const char* name;
        uint32_t keys, allowed;
        bool strict;
        uint32_t want;
    } rows[] = {
        {"copy and move, no keys", 0, Copy | Move, true, Move},
        {"copy only, no keys", 0, Copy, true, Copy},
        {"copy only, Shift, strict", DragKeys::Shift, Copy, true, None},
        {"copy only, Shift, not strict", DragKeys::Shift, Copy, false, Copy},
        {"Ctrl+Shift, link not allowed, strict", DragKeys::Shift | DragKeys::Ctrl, Copy | Move, true, None},
        {"Ctrl+Shift, link allowed", DragKeys::Shift | DragKeys::Ctrl, Copy | Link, true, Link},
        {"Ctrl", DragKeys::Ctrl, Copy | Move, true, Copy},
        {"nothing allowed", 0, None, true, None},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TWQDropAppInterface::Drop_StdEffect(r.keys, r.allowed, r.strict), r.want);
    }
}

// Within one window a drop after the range moves it: the source goes once,
// before the paste, and the whole move is one "Drag&Drop" step. Ctrl
// copies; a drop onto the dragged text does nothing.
TEST(TQXDropAppInterface, DragWithinTheWindow)
{
    TDChildFixture fx;
    TPreferencesScope prefs;
    Preferences().DragAndDrop = 0;
    struct {
        const char* name;
        const char* dropBefore;
        Qt::KeyboardModifiers keys;
        QByteArray want;
        bool dropped;
    } rows[] = {
        {"move after its end", "omega", Qt::NoModifier, "beta alpha omega\r\n", true},
        {"Ctrl copies", "omega", Qt::ControlModifier, "alpha beta alpha omega\r\n", true},
        {"onto itself", "lph", Qt::NoModifier, "alpha beta omega\r\n", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TClipboardWindow w(fx, "alpha beta omega\r\n");
        const QByteArray before = Bytes(w.F);
        const QPoint p = PointOf(w, row.dropBefore);
        w.Select("alpha ");
        w.W.PaintPending();
        DropInto(w, p, row.keys);
        EXPECT_EQ(w.W.DragApp().StartDrag(), row.dropped);
        EXPECT_EQ(w.Body(), row.want);
        EXPECT_TRUE(w.W.GetCaret().DropRect().isEmpty()) << "the drop caret is gone";
        if (row.dropped) {
            EXPECT_EQ(w.D->GetUndoID(0), TUndoSteps::DragDrop);
            w.D->Undo(false);
            EXPECT_EQ(Bytes(w.F), before) << "one step";
        }
        DragLoop().Run = nullptr;
    }
}

// A drop into another window of the program moves when allowed: the
// target pastes, the source deletes after the loop.
TEST(TQXDropAppInterface, DragIntoAnotherWindowMoves)
{
    TDChildFixture fx;
    TPreferencesScope prefs;
    Preferences().DragAndDrop = 0;
    TClipboardWindow a(fx, "alpha {Fb+\\bold\\F} omega\r\n");
    TClipboardWindow b(fx, "first second\r\n");
    const QPoint p = PointOf(b, "second");
    a.Select("{Fb+\\bold\\F} ");
    DropInto(b, p);
    EXPECT_TRUE(a.W.DragApp().StartDrag());
    EXPECT_EQ(b.Body(), "first {Fb+\\bold\\F} second\r\n");
    EXPECT_EQ(a.Body(), "alpha omega\r\n");
    EXPECT_EQ(DragOriginDateiID(), 0.0);
    DragLoop().Run = nullptr;
}

// "DragAndDrop": 0 moves, 1 and 2 copy out of the main text; 3 and 4 start
// no drag from the main text, and refuse drops there.
TEST(TQXDropAppInterface, DragAndDropPreference)
{
    TDChildFixture fx;
    struct {
        uint8_t mode;
        bool drags;
        uint32_t allowed;
        bool takesDrops;
    } rows[] = {
        {0, true, DropEffect::Copy | DropEffect::Move, true},
        {1, true, DropEffect::Copy, true},
        {2, true, DropEffect::Copy, true},
        {3, false, 0, false},
        {4, false, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.mode));
        TPreferencesScope prefs;
        Preferences().DragAndDrop = row.mode;
        TClipboardWindow w(fx, "alpha beta omega\r\n");
        const QPoint target = PointOf(w, "omega");
        w.Select("alpha");
        w.W.PaintPending();
        QPoint inside;
        w.W.GetCaret().GetPos(&inside, nullptr);
        uint32_t allowed = 0;
        bool ran = false;
        DragLoop().Run = [&](TWQDragDataObject&, uint32_t ok) {
            ran = true;
            allowed = ok;
            return DropEffect::None;
        };
        w.W.MouseDown(Qt::LeftButton, Qt::NoModifier, inside - QPoint(2, -2));
        EXPECT_EQ(ran, row.drags);
        EXPECT_EQ(allowed, row.allowed);
        DragLoop().Run = nullptr;

        QMimeData text;
        text.setData(PlainTextFormat, "x");
        TDragOver over{w.W, text};
        EXPECT_EQ(over.Enter(target) != DropEffect::None, row.takesDrops);
        over.Leave();
    }
}

// The drop caret shows while the pointer hovers and is gone after a leave;
// a locked part refuses drops; a file list is taken only when no text
// form is there, and then nothing can paste it.
TEST(TQXDropAppInterface, DropCaretLockAndFileLists)
{
    TDChildFixture fx;
    TPreferencesScope prefs;
    Preferences().DragAndDrop = 0;
    TClipboardWindow w(fx, "alpha beta\r\n");
    const QPoint p = PointOf(w, "beta");
    QMimeData both;
    both.setData(FileListFormat, "file:///tmp/x.qrx\r\n");
    both.setData(PlainTextFormat, "text ");
    TDragOver over{w.W, both};
    EXPECT_EQ(over.Enter(p), DropEffect::Move);
    EXPECT_EQ(over.Move(p), DropEffect::Move);
    EXPECT_FALSE(w.W.GetCaret().DropRect().isEmpty());
    EXPECT_EQ(w.W.DropApp().CarPos, At(w.F, "beta"));
    over.Leave();
    EXPECT_TRUE(w.W.GetCaret().DropRect().isEmpty());
    EXPECT_EQ(w.W.DropApp().CarPos, -1);

    EXPECT_EQ(over.Drop(p), DropEffect::Move);
    EXPECT_EQ(w.Body(), "alpha text beta\r\n");

    QMimeData files;
    files.setData(FileListFormat, "file:///tmp/x.qrx\r\n");
    TDragOver filesOver{w.W, files};
    const int beeps = fx.Context().UI().FBeeps;
    filesOver.Drop(p);
    EXPECT_EQ(w.Body(), "alpha text beta\r\n");
    EXPECT_EQ(fx.Context().UI().FBeeps, beeps + 1);

    w.F.ReadOnly = true;
    EXPECT_EQ(over.Enter(p), DropEffect::None);
    over.Leave();
    w.F.ReadOnly = false;
}
