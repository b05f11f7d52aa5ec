// The undo and redo list: its lines, what a release on a line takes back
// or redoes, a release outside, and the undo buttons while it is open.
#include "dialogs/DialogTestSupport.h"
#include "tests/document/UndoTestSupport.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/undolist/TUndoDlg.h"
#include "document/TDatei.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QByteArray UndoListOriginal = "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n";

// A shown document whose main text took count insertions, each its own
// step, named in turn Edit, Paste, Insert text.
class TUndoListScene {
public:
    explicit TUndoListScene(int32_t count)
    {
        EnsureApplication();
        const int32_t names[] = {TUndoSteps::Edit, TUndoSteps::Paste, TUndoSteps::InsertText};
        for (int32_t i = 0; i < count; ++i) {
            // Alternating kinds, so that no insertion folds into the one before.
            FScene.Change(i % 2 == 0 ? im_Insert : im_Paste, 0, 1, "x ");
            FScene.Doc().SetUndo(names[i % 3], false);
        }
    }
    ~TUndoListScene() { FScene.Doc().CloseWithoutSaving(); }

    TDatei& Doc() { return FScene.Doc(); }
    QByteArray Text() { return MainText(FScene.Doc()); }
    // The list's pop-up, shown at the screen's top left.
    std::unique_ptr<TUndoDlg> Open(QWidget* owner = nullptr)
    {
        auto dlg = std::make_unique<TUndoDlg>(owner, QPoint(0, 0), TPopupFrm::AlignTop | TPopupFrm::AlignLeft, Doc());
        dlg->show();
        return dlg;
    }
    static QPoint Centre(TUndoDlg& dlg, int row) { return dlg.LBDo->visualItemRect(dlg.LBDo->item(row)).center(); }

private:
    TUndoScene FScene;
};

int32_t UndoListStepCount(TDatei& D)
{
    int32_t n = 0;
    while (D.GetUndoID(n) > 0)
        ++n;
    return n;
}

}  // namespace

TEST(TUndoDlg, ThreeStepsShowMostRecentFirstAndReleaseOnTheThirdUndoesAll)
{
    TUndoListScene scene(3);
    const QByteArray edited = scene.Text();
    ASSERT_NE(edited, UndoListOriginal);
    auto dlg = scene.Open();
    EXPECT_EQ(Captions(*dlg->LBDo),
              QStringList({QStringLiteral("Undo: Insert text"), QStringLiteral("Undo: Paste"),
                           QStringLiteral("Undo: Edit")}));
    EXPECT_EQ(dlg->List().UndoI(), 0);
    EXPECT_EQ(dlg->LBDo->currentRow(), 0);
    dlg->LBDoMouseMove(TUndoListScene::Centre(*dlg, 1));
    EXPECT_EQ(dlg->LBDo->currentRow(), 1);
    dlg->LBDoMouseUp(TUndoListScene::Centre(*dlg, 2));
    EXPECT_EQ(dlg->MyModalResult(), MsgBox::IdOk);
    EXPECT_EQ(scene.Text(), UndoListOriginal);
    EXPECT_FALSE(scene.Doc().CanUndo());
    EXPECT_EQ(scene.Doc().GetRedoID(0), TUndoSteps::Edit);  // the oldest step comes back first
}

TEST(TUndoDlg, OnlyTheTenMostRecentStepsAreListed)
{
    TUndoListScene scene(12);
    auto dlg = scene.Open();
    ASSERT_EQ(dlg->LBDo->count(), 10);
    dlg->LBDoMouseUp(TUndoListScene::Centre(*dlg, 9));
    EXPECT_EQ(UndoListStepCount(scene.Doc()), 2);
}

// Three steps undone: the redo lines stand above, the nearest last; a
// release on it redoes one step, on the top line all three.
TEST(TUndoDlg, RedoLinesRedoUpToTheLineReleasedOn)
{
    struct {
        const char* name;
        int row;
        int32_t wantRedoLeft;
    } cases[] = {
        {"nearest redo line", 2, 2},
        {"farthest redo line", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoListScene scene(3);
        for (int i = 0; i < 3; ++i)
            scene.Doc().Undo(false);
        auto dlg = scene.Open();
        EXPECT_EQ(dlg->List().UndoI(), 3);
        EXPECT_EQ(dlg->LBDo->currentRow(), 2);
        EXPECT_EQ(dlg->LBDo->item(2)->text(), QStringLiteral("Redo: Edit"));
        dlg->LBDoMouseUp(TUndoListScene::Centre(*dlg, c.row));
        int32_t redoLeft = 0;
        while (scene.Doc().GetRedoID(redoLeft) > 0)
            ++redoLeft;
        EXPECT_EQ(redoLeft, c.wantRedoLeft);
        EXPECT_EQ(UndoListStepCount(scene.Doc()), 3 - c.wantRedoLeft);
    }
}

TEST(TUndoDlg, ReleasingOutsideTheListChangesNothing)
{
    TUndoListScene scene(3);
    const QByteArray edited = scene.Text();
    auto dlg = scene.Open();
    dlg->LBDoMouseMove(TUndoListScene::Centre(*dlg, 2));
    const QRect list = dlg->LBDo->viewport()->rect();
    dlg->LBDoMouseUp(QPoint(list.right() + 20, list.bottom() + 20));
    EXPECT_EQ(dlg->MyModalResult(), MsgBox::IdCancel);
    EXPECT_EQ(scene.Text(), edited);
    EXPECT_EQ(UndoListStepCount(scene.Doc()), 3);
}

// Lines from the selection to the boundary between redo and undo lines are
// the ones a choice takes.
TEST(TUndoDlg, MarkedLinesRunFromTheSelectionToTheBoundary)
{
    TUndoListScene scene(3);
    scene.Doc().Undo(false);
    scene.Doc().Undo(false);
    const TUndoList lines(scene.Doc());  // redo 0-1, undo 2
    ASSERT_EQ(lines.UndoI(), 2);
    auto marked = [&lines](int32_t selected) {
        QString out;
        for (int32_t line = 0; line < lines.Count(); ++line)
            out += lines.IsMarked(line, selected) ? u'x' : u'.';
        return out;
    };
    EXPECT_EQ(marked(0), QStringLiteral("xx."));
    EXPECT_EQ(marked(1), QStringLiteral(".x."));
    EXPECT_EQ(marked(2), QStringLiteral("..x"));
    EXPECT_EQ(marked(-1), QStringLiteral("..."));
}

// The buttons' hints would cover the list; the list button never saw the
// release and would stay drawn pressed.
TEST(TUndoDlg, UndoButtonsLoseTheirHintsWhileOpen)
{
    TUndoListScene scene(1);
    QWidget owner;
    auto* undo = new QToolButton(&owner);
    undo->setObjectName(QStringLiteral("TBUndo1"));
    undo->setToolTip(QStringLiteral("Undo (Ctrl+Z)"));
    auto* list = new QToolButton(&owner);
    list->setObjectName(QStringLiteral("TBUndo2"));
    list->setToolTip(QStringLiteral("Undo/Redo list... (Ctrl+U)"));
    list->setDown(true);
    auto dlg = scene.Open(&owner);
    EXPECT_EQ(undo->toolTip(), QString());
    EXPECT_EQ(list->toolTip(), QString());
    dlg->LBDoMouseUp(TUndoListScene::Centre(*dlg, 0));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_EQ(list->toolTip(), QStringLiteral("Undo/Redo list... (Ctrl+U)"));
    EXPECT_FALSE(list->isDown());
    EXPECT_FALSE(scene.Doc().CanUndo());
}

// The whole gesture with real mouse events: the press on the list button
// opens the list, the held mouse moves to the third line and is released.
TEST(TUndoDlg, PressDragReleaseFromTheListButtonUndoesUpToTheLine)
{
    TUndoListScene scene(3);
    QWidget owner;
    auto* list = new QToolButton(&owner);
    list->setObjectName(QStringLiteral("TBUndo2"));
    QObject::connect(list, &QToolButton::pressed, &owner, [&] {
        ExecuteUndoDlg(&owner, owner.mapToGlobal(QPoint(0, list->height())), scene.Doc(), false);
    });
    owner.show();
    QTest::mousePress(list, Qt::LeftButton);
    auto* dlg = qobject_cast<TUndoDlg*>(QApplication::activePopupWidget());
    ASSERT_NE(dlg, nullptr);
    QWidget* lines = dlg->LBDo->viewport();
    QTest::mouseMove(lines, TUndoListScene::Centre(*dlg, 1));
    QTest::mouseRelease(lines, Qt::LeftButton, Qt::NoModifier, TUndoListScene::Centre(*dlg, 2));
    EXPECT_EQ(scene.Text(), UndoListOriginal);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(list->isDown());
}
