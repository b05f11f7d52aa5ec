// The hyphenation dialog's flow, buttons, keys and options, over a dialog
// whose ten operations only record what they are asked.
#include "dialogs/hyphenation/THyphenationDlg.h"

#include "core/formatpart/TFormatSilbentrennung.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/hyphenation/PrevHyphParts.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/format/TDateiFormat.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <deque>

#include <gtest/gtest.h>

namespace {

class TRecordingHyphDlg : public THyphenationDlg {
public:
    TRecordingHyphDlg() : THyphenationDlg(nullptr), FFormat(nullptr, false) {}

    TDateiFormat& GetFormat() override { return FFormat; }
    void InsertHyphen(const QByteArray& H) override { Log << "insert " + QString::fromLatin1(H); }
    bool FindNext() override
    {
        Log << QStringLiteral("find");
        if (Found.empty()) {
            Esc = EscAtEnd;
            return false;
        }
        const bool found = Found.front();
        Found.pop_front();
        return found;
    }
    void CaretLeft() override { Log << QStringLiteral("char left"); }
    void CaretRight() override { Log << QStringLiteral("char right"); }
    void PrevHyphenationPos() override { Log << QStringLiteral("prev point"); }
    void NextHyphenationPos() override { Log << QStringLiteral("next point"); }
    bool CanUndo() override { return Undoable > 0; }
    void UndoHyphen() override
    {
        Log << QStringLiteral("undo");
        --Undoable;
    }

    TDateiFormat FFormat;
    QStringList Log;
    std::deque<bool> Found;
    bool EscAtEnd = false;
    int Undoable = 0;
};

class HyphenationDialog : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    int Boxes() { return int(Fx.Test().UI().FBoxes.size()); }

    TDialogTest Fx;
};

}  // namespace

// A found line enables Hyphenate and Break Line; the end of the search says
// so (not after Esc) and closes with OK.
TEST_F(HyphenationDialog, SearchEndsWithItsMessageUnlessEscEndedIt)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        TRecordingHyphDlg dlg;
        EXPECT_FALSE(dlg.BHyph->isEnabled());
        EXPECT_FALSE(dlg.BBreakLine->isEnabled());
        dlg.Found = {true};
        dlg.EscAtEnd = esc;
        const int before = Boxes();
        dlg.BNextClick();
        EXPECT_TRUE(dlg.BHyph->isEnabled());
        EXPECT_TRUE(dlg.BBreakLine->isEnabled());
        EXPECT_EQ(Boxes(), before);
        dlg.BNextClick();
        EXPECT_FALSE(dlg.BHyph->isEnabled());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(dlg.HyphPanelEnabled());
        if (esc) {
            EXPECT_EQ(Boxes(), before);
            continue;
        }
        ASSERT_EQ(Boxes(), before + 1);
        EXPECT_EQ(Fx.Test().UI().FBoxes.back().text, LoadStr(655));
        EXPECT_EQ(Fx.Test().UI().FBoxes.back().caption, LoadStr(654));
        EXPECT_EQ(LoadStr(655), QStringLiteral("Hyphenation is complete."));
    }
}

// Each button asks for its operation; Hyphenate and Break Line insert their
// mark and search on; undo only while there is something to undo.
TEST_F(HyphenationDialog, ButtonsAskForTheirOperations)
{
    struct {
        const char* name;
        std::function<void(TRecordingHyphDlg&)> press;
        QStringList want;
    } cases[] = {
        {"hyphenate", [](TRecordingHyphDlg& d) { d.BHyphClick(); }, {"insert ^-", "find"}},
        {"break line", [](TRecordingHyphDlg& d) { d.BBreakLineClick(); }, {"insert ^!", "find"}},
        {"left", [](TRecordingHyphDlg& d) { d.BLeftClick(false); }, {"prev point"}},
        {"shift left", [](TRecordingHyphDlg& d) { d.BLeftClick(true); }, {"char left"}},
        {"right", [](TRecordingHyphDlg& d) { d.BRightClick(false); }, {"next point"}},
        {"shift right", [](TRecordingHyphDlg& d) { d.BRightClick(true); }, {"char right"}},
        {"undo with nothing to undo", [](TRecordingHyphDlg& d) { d.BUndoClick(); }, {}},
        {"undo", [](TRecordingHyphDlg& d) { d.Undoable = 1; d.BUndoClick(); }, {"undo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingHyphDlg dlg;
        dlg.Found = {true, true};
        dlg.BNextClick();
        dlg.Log.clear();
        c.press(dlg);
        EXPECT_EQ(dlg.Log, c.want);
    }
    TRecordingHyphDlg dlg;
    dlg.BHyphClick();
    EXPECT_TRUE(dlg.Log.isEmpty()) << "no mark without a line found";
    dlg.Found = {true, true};
    dlg.Undoable = 1;
    dlg.BNextClick();
    dlg.BHyphClick();
    EXPECT_TRUE(dlg.BUndo->isEnabled());
    EXPECT_TRUE(dlg.MIUndo->isEnabled());
    dlg.BUndoClick();
    EXPECT_FALSE(dlg.BUndo->isEnabled());
}

// The arrows and the minus key act on the dialog wherever the focus is
// while the hyphenation panel is enabled; with the options open the minus
// key types into the width box.
TEST_F(HyphenationDialog, KeysActOnlyWhileThePanelIsEnabled)
{
    TRecordingHyphDlg dlg;
    dlg.Found = {true, true, true};
    dlg.BNextClick();
    dlg.Log.clear();
    dlg.Undoable = 5;
    QWidget* focus = dlg.BClose;
    QTest::keyClick(focus, Qt::Key_Left);
    QTest::keyClick(focus, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(focus, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_Up);
    QTest::keyClick(focus, Qt::Key_Down);
    QTest::keyClick(focus, Qt::Key_Minus);
    QTest::keyClick(focus, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(dlg.Log, QStringList({"prev point", "char left", "next point", "char right", "undo", "find",
                                    "insert ^-", "find"}));

    dlg.Log.clear();
    dlg.BOptionsClick();
    EXPECT_FALSE(dlg.HyphPanelEnabled());
    EXPECT_TRUE(dlg.POptions->isEnabled());
    dlg.EBreite->setText(QStringLiteral("4"));
    QTest::keyClick(dlg.EBreite, Qt::Key_Minus);
    QTest::keyClick(dlg.EBreite, Qt::Key_Left);
    EXPECT_EQ(dlg.EBreite->text(), QStringLiteral("4-"));
    EXPECT_TRUE(dlg.Log.isEmpty()) << dlg.Log.join(u',').toStdString();
    dlg.BCancel2Click();
    EXPECT_TRUE(dlg.HyphPanelEnabled());
    EXPECT_FALSE(dlg.POptions->isEnabled());
}

// The keys belong to the dialog only while it is open.
TEST_F(HyphenationDialog, KeysPassOnceTheDialogIsClosed)
{
    QLineEdit other;
    {
        TRecordingHyphDlg dlg;
        EXPECT_EQ(THyphenationDlg::Current(), &dlg);
        dlg.Found = {true};
        dlg.BNextClick();
        dlg.reject();
        EXPECT_EQ(THyphenationDlg::Current(), nullptr);
        QTest::keyClick(&other, Qt::Key_Minus);
        EXPECT_TRUE(dlg.Log == QStringList({"find"})) << dlg.Log.join(u',').toStdString();
    }
    EXPECT_EQ(other.text(), QStringLiteral("-"));
}

class HyphenationOptions : public TUserLocaleTest {
protected:
    void SetUp() override
    {
        TUserLocaleTest::SetUp();
        EnsureApplication();
    }
};

// The minimum width is typed in millimetres in the user's number format and
// kept in tenths; letter counts below 1 keep 1; text that is no number
// leaves the width.
TEST_P(HyphenationOptions, OkStoresTheTypedValues)
{
    struct {
        const char* name;
        QString width;
        int32_t before, after;
        TFormatSilbentrennung want;
    } cases[] = {
        {"a decimal", Local("4.5"), 2, 3, {45, 2, 3}},
        {"a half of a tenth goes to the even one", Local("0.25"), 1, 1, {2, 1, 1}},
        {"letters below 1", Local("3"), 0, -4, {30, 1, 1}},
        {"no number", QStringLiteral("abc"), 2, 2, {70, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatSilbentrennung s{70, 5, 5};
        THyphenationDlg::StoreOptions(s, c.width, c.before, c.after);
        EXPECT_EQ(s, c.want);
    }

    TDialogTest fx;
    TRecordingHyphDlg dlg;
    dlg.FFormat.Silbentrennung = {37, 2, 3};
    dlg.BOptionsClick();
    EXPECT_EQ(dlg.EBreite->text(), Local("3.7"));
    int32_t before = 0;
    ASSERT_TRUE(dlg.SEMinLettersBefore->Value(before));
    EXPECT_EQ(before, 2);
    dlg.EBreite->setText(Local("4.5"));
    dlg.SEMinLettersAfter->SetValue(4);
    dlg.BOKClick();
    EXPECT_EQ(dlg.FFormat.Silbentrennung, (TFormatSilbentrennung{45, 2, 4}));
    EXPECT_TRUE(dlg.HyphPanelEnabled());
}

INSTANTIATE_USER_LOCALES(HyphenationOptions);

// The preview's part list: ticks read from and written to the stored text,
// items beyond it ticked, the last tick kept, captions with the document's
// name when there are several documents.
TEST(PrevHyphParts, TicksAreStoredAndOneStaysTicked)
{
    EXPECT_EQ(PrevHyphParts::ChecksFromStore("10", 4), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(PrevHyphParts::ChecksFromStore("", 2), (std::vector<bool>{true, true}));
    EXPECT_EQ(PrevHyphParts::ChecksFromStore("0011", 2), (std::vector<bool>{false, false}));
    EXPECT_EQ(PrevHyphParts::StoreOf({true, false, true}), QByteArray("101"));

    std::vector<bool> checks{false, true, false};
    checks[1] = false;
    PrevHyphParts::KeepOneTicked(checks, 1);
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));
    checks = {true, true};
    checks[0] = false;
    PrevHyphParts::KeepOneTicked(checks, 0);
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));

    EXPECT_EQ(PrevHyphParts::ItemCaption("Ovid", "Notes 1", true), QStringLiteral("Ovid - Notes 1"));
    EXPECT_EQ(PrevHyphParts::ItemCaption("Ovid", "Notes 1", false), QStringLiteral("Notes 1"));
}
