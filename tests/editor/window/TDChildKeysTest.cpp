/*
 * Sends Qt key presses to the client widget of an editor window and checks where the caret and the
 * mark end up, or what is passed on to the logging seams. The first test checks the mapping from
 * Qt keys to key codes alone; the others build a document through a fixture first. Expected
 * positions are found by searching the text for a word, so they follow the sample text if it
 * changes. A mark of -1 stands for no selection. The scroll lock reader lives outside the window,
 * so the test that replaces it must put it back.
 */
#include "tests/editor/NavigationTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/KeyCodes.h"
#include "editor/window/TDChild.h"
#include "platform/ScrollLock.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// W and F refer into the document behind D, so D has to stay the first member: members are
// initialised in the order of their declaration.
struct TKeyWindow {
    explicit TKeyWindow(TDChildFixture& fx)
        : D(fx.MakeDocument(ThreeParagraphs(), QSize(700, 300))), W(TDChildFixture::Window(*D)),
          F(*D->Format->TxtFile)
    {
    }
    // Runs before the fixture is destroyed, because the tests declare the fixture first, so the
    // document is no longer marked dirty by then.
    ~TKeyWindow() { D->IsDirty = false; }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

constexpr uint32_t Shift = 1;
constexpr uint32_t Ctrl = 4;

}  // namespace

TEST(TDChildKeys, QtKeysMapToTheKeyCodesOfTheKeyTable)
{
    // A letter maps to its own character code, and a key without an entry, here F35, has to give
    // 0.
    struct { const char* name; int qt; int32_t vk; } cases[] = {
        {"page up", Qt::Key_PageUp, 33}, {"page down", Qt::Key_PageDown, 34}, {"end", Qt::Key_End, 35},
        {"home", Qt::Key_Home, 36},      {"left", Qt::Key_Left, 37},          {"up", Qt::Key_Up, 38},
        {"right", Qt::Key_Right, 39},    {"down", Qt::Key_Down, 40},          {"delete", Qt::Key_Delete, 46},
        {"back", Qt::Key_Back, 166},     {"forward", Qt::Key_Forward, 167},   {"refresh", Qt::Key_Refresh, 168},
        {"minus", Qt::Key_Minus, 189},   {"letter", Qt::Key_Q, 'Q'},          {"none", Qt::Key_F35, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyOf(c.qt), c.vk);
    }
    // The modifiers are bits that add up: Shift is 1 and Ctrl is 4, so both together give 5.
    EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier), 5u);
}

// One key on the fixture of three paragraphs, from a caret and mark given
// as text marks (offset added), through Qt's key events.
TEST(TDChildKeys, KeyTable)
{
    TDChildFixture fx;
    TKeyWindow t(fx);
    TDCFile& F = t.F;
    // The offsets are taken once, before the table is built. They stay valid for the whole loop
    // because the keys in it only move the caret and change no text.
    const int32_t p2 = At(F, "Delta");
    const int32_t p3 = At(F, "Theta");
    const int32_t last = F.Pos2LeftPos(t.W.PosLast());
    // Where a selection collapses, the arrow key decides the end and not the caret: with caret and
    // mark at p3 + 9 and p3 + 6, Left gives p3 + 6 and Right gives p3 + 9, whichever of the two
    // held the caret.
    struct {
        const char* name;
        int32_t caret, mark;
        int key;
        Qt::KeyboardModifiers mods;
        int32_t wantCaret, wantMark;
    } cases[] = {
        {"Home goes to the line start", At(F, "eta") + 1, -1, Qt::Key_Home, {}, 1, -1},
        {"End goes to the line end", At(F, "Alpha"), -1, Qt::Key_End, {}, At(F, "\r\n"), -1},
        {"Ctrl+Home goes to the first position", p3 + 2, -1, Qt::Key_Home, Qt::ControlModifier, 1, -1},
        {"Ctrl+End goes to the last position", 3, -1, Qt::Key_End, Qt::ControlModifier, last, -1},
        {"Ctrl+Up at a paragraph start", p2, -1, Qt::Key_Up, Qt::ControlModifier, 1, -1},
        {"Ctrl+Up inside a paragraph", p2 + 3, -1, Qt::Key_Up, Qt::ControlModifier, p2, -1},
        {"Ctrl+Down to the next paragraph", 3, -1, Qt::Key_Down, Qt::ControlModifier, p2, -1},
        {"Ctrl+Down in the last paragraph", p3 + 2, -1, Qt::Key_Down, Qt::ControlModifier, last, -1},
        {"Left collapses to the start", p3 + 9, p3 + 6, Qt::Key_Left, {}, p3 + 6, -1},
        {"Left collapses a backward selection", p3 + 6, p3 + 9, Qt::Key_Left, {}, p3 + 6, -1},
        {"Right collapses to the end", p3 + 6, p3 + 9, Qt::Key_Right, {}, p3 + 9, -1},
        {"Right stays at the end", p3 + 9, p3 + 6, Qt::Key_Right, {}, p3 + 9, -1},
        {"Ctrl+Right over a space", 1, -1, Qt::Key_Right, Qt::ControlModifier, At(F, "beta"), -1},
        {"Ctrl+Right over byte 29", At(F, "eps"), -1, Qt::Key_Right, Qt::ControlModifier, At(F, "ilon"), -1},
        {"Ctrl+Right over a tab", p3, -1, Qt::Key_Right, Qt::ControlModifier, At(F, "iota"), -1},
        {"Ctrl+Right over CR LF", At(F, "gamma"), -1, Qt::Key_Right, Qt::ControlModifier, p2, -1},
        {"Ctrl+Left to the word start", At(F, "kappa") + 2, -1, Qt::Key_Left, Qt::ControlModifier, At(F, "kappa"), -1},
        {"Ctrl+Left from a word start", At(F, "kappa"), -1, Qt::Key_Left, Qt::ControlModifier, At(F, "iota"), -1},
        {"Shift+Right extends", p3, -1, Qt::Key_Right, Qt::ShiftModifier, p3 + 1, p3},
        {"Shift+Left keeps the mark", p3 + 3, p3 + 1, Qt::Key_Left, Qt::ShiftModifier, p3 + 2, p3 + 1},
        {"Right steps over a footnote mark whole", At(F, "{ 1"), -1, Qt::Key_Right, {}, At(F, " }") + 2, -1},
        {"Right steps over an entry whole", At(F, "{W"), -1, Qt::Key_Right, {}, At(F, "\\W}") + 3, -1},
        {"Down keeps the column", At(F, "Alpha") + 1, -1, Qt::Key_Down, {}, p2 + 1, -1},
        {"Up keeps the column", p3 + 1, -1, Qt::Key_Up, {}, p2 + 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets both ends anew, so no case depends on where the one before it left the caret.
        t.W.SetCaretMark(c.caret, c.mark);
        QTest::keyClick(t.W.Client(), Qt::Key(c.key), c.mods);
        EXPECT_EQ(t.W.GetPosCaret(), c.wantCaret);
        EXPECT_EQ(t.W.GetPosMark(), c.wantMark);
        // The caret object that is drawn keeps a position of its own, which has to agree with the
        // window's after every key.
        EXPECT_EQ(t.W.GetCaret().PosA(), t.W.GetPosCaret());
    }
}

TEST(TDChildKeys, ExtendedSelectionKeepsTheMarkUntilEsc)
{
    TDChildFixture fx;
    TKeyWindow t(fx);
    const int32_t p3 = At(t.F, "Theta");
    fx.Host().Extended = true;
    // Starting without a mark shows that the first Right sets it at the old caret, p3, and that
    // the second one leaves it there.
    t.W.SetCaretMark(p3, -1);
    QTest::keyClick(t.W.Client(), Qt::Key_Right);
    QTest::keyClick(t.W.Client(), Qt::Key_Right);
    EXPECT_EQ(t.W.GetPosCaret(), p3 + 2);
    EXPECT_EQ(t.W.GetPosMark(), p3);
    QTest::keyClick(t.W.Client(), Qt::Key_Escape);
    EXPECT_FALSE(fx.Host().Extended);
    // With the extended state gone, a plain Right drops the mark again.
    QTest::keyClick(t.W.Client(), Qt::Key_Right);
    EXPECT_EQ(t.W.GetPosMark(), -1);
}

TEST(TDChildKeys, ReadOnlyMainTextStepsAndSelectsByWords)
{
    TDChildFixture fx;
    TKeyWindow t(fx);
    t.F.ReadOnly = true;
    const int32_t iota = At(t.F, "iota");
    // The mark goes to the start of the new word and the caret to its end for both directions, so
    // even Left leaves the caret on the right. Both words have five letters, hence the + 5.
    struct { const char* name; int key; int32_t wantMark, wantCaret; } cases[] = {
        {"Right selects the next word", Qt::Key_Right, At(t.F, "kappa"), At(t.F, "kappa") + 5},
        {"Left selects the word before", Qt::Key_Left, At(t.F, "Theta"), At(t.F, "Theta") + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.W.SetCaretMark(iota + 4, iota);  // "iota" selected
        QTest::keyClick(t.W.Client(), Qt::Key(c.key));
        EXPECT_EQ(t.W.GetPosMark(), c.wantMark);
        EXPECT_EQ(t.W.GetPosCaret(), c.wantCaret);
    }
    t.F.ReadOnly = false;
}

TEST(TDChildKeys, KeysHandedToTheSeams)
{
    TDChildFixture fx;
    QStringList log;
    // The scope comes after the log it writes to and before the window, so it is in place for the
    // window's whole life.
    TSeamsScope scope(log);
    TKeyWindow t(fx);
    const int32_t kappa = At(t.F, "kappa");
    const int32_t iota = At(t.F, "iota");
    QTest::keyClick(t.W.Client(), Qt::Key_Back);
    QTest::keyClick(t.W.Client(), Qt::Key_Forward);
    // The caret stands behind the five letters of "kappa", so deleting back to the word start must
    // report kappa..kappa + 5. The next case deletes forward from the start of "iota" and must
    // stop at its end, four letters on.
    t.W.SetCaretMark(kappa + 5, -1);
    QTest::keyClick(t.W.Client(), Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    t.W.SetCaretMark(iota, -1);
    QTest::keyClick(t.W.Client(), Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    t.W.SetCaretMark(iota, -1);
    QTest::keyClick(t.W.Client(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(t.W.Client(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(t.W.Client(), Qt::Key_Minus, Qt::ControlModifier);
    // One list checks the order as well as the content: the last three entries belong to Return,
    // Space and Minus, in that order.
    EXPECT_EQ(log, QStringList({"back", "forward", QStringLiteral("delete %1..%2").arg(kappa).arg(kappa + 5),
                                QStringLiteral("delete %1..%2").arg(iota).arg(iota + 4), "insert \x1D", "insert ^.",
                                "insert ^-"}));
}

TEST(TDChildKeys, ScrollLockScrollsWithTheCaret)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(40), QSize(300, 120));
    TDChild& w = TDChildFixture::Window(*D);
    SetScrollLockReader([] { return true; });
    // The start of the first visible line. A single Down from the top would not need to scroll
    // this window, so a change here comes from scroll lock.
    const int32_t first = w.Zeilen()[1].ActPos;
    QTest::keyClick(w.Client(), Qt::Key_Down);
    EXPECT_GT(w.Zeilen()[1].ActPos, first);
    // The reader outlasts this test, so leaving the lambda in place would make Down scroll in
    // later tests too.
    SetScrollLockReader(nullptr);
    EXPECT_FALSE(ScrollLockOn());
    // This test does without TKeyWindow and has to clear the flag itself.
    D->IsDirty = false;
}
