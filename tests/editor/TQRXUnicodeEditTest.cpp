#include "editor/TQRXUnicodeEdit.h"

#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"
#include "core/TPreferences.h"
#include "core/TQRXMainBasic.h"
#include "core/keyboard/TKeyboard.h"
#include "support/TTestContext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The main window as the box sees it: the layout's results, a keyboard
// menu, and a log of the character map's openings.
class TKeyboardMain : public TQRXMainBasic {
public:
    void SetStatusLine(const QString&) override {}
    QObject* KeyboardPopupMenu() override { return &Menu; }
    bool TryPassMenuClick(int32_t) override { return false; }
    void CharMapDialog(QObject* sender, char32_t wc, bool extChar, bool wildCards) override
    {
        // Logged as decimal code, then 0 or 1 for each flag: a selected b with wildcards on gives
        // "98 0 1".
        CharMaps << QStringLiteral("%1 %2 %3").arg(uint32_t(wc)).arg(extChar).arg(wildCards);
    }
    void KeyboardGetResult(char32_t lastChar, char32_t thisChar, QString& result, bool& backSpace) override
    {
        Keyboard()->GetResult(lastChar, thisChar, result, backSpace);
    }
    void MenuKeyboardDo(QObject*) override {}
    void RepeatMsgDo(uint32_t, uintptr_t, TRepeatMsgTypen, const void*) override {}

    QMenu Menu;
    QStringList CharMaps;
};

// A box in a window, typing through a layout whose key "k" gives kappa and
// whose pair (a, "/") gives U+00E1.
class UnicodeEdit : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareWidgetTests();
        const QString shipped = QDir(FContext.TempFolder()).filePath(QStringLiteral("Keyboard.ini"));
        QFile file(shipped);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as Latin-1, so the acute accent in front of each code is the single byte B4 and
        // not a UTF-8 pair. The first section maps single keys, the second pairs of characters.
        file.write(QString::fromUtf8("[L.M]\nk=´03BA\n[L.X]\na/=´00E1\n").toLatin1());
        file.close();
        FKeyboard = std::make_unique<TKeyboard>(TKeyboardFile(QString(), shipped));
        FKeyboard->FromName(QStringLiteral("L"));
        FMain = std::make_unique<TKeyboardMain>();
        FMain->Menu.addAction(QStringLiteral("None"));
        FHost = std::make_unique<TTestWindowHost>();
        // The host gets a plain pointer; FMain keeps ownership and must outlive its use.
        FHost->Main = FMain.get();
        TWindowHost::Install(FHost.get());
        FWindow = std::make_unique<QWidget>();
        FWindow->resize(300, 60);
        FEdit = new TQRXUnicodeEdit(FWindow.get());
        FEdit->setGeometry(10, 10, 200, 26);
        FWindow->show();
        FWindow->activateWindow();
        FEdit->setFocus();
    }
    // Runs before the fixture's members are destroyed, so the installed pointer never refers to a
    // host that is already gone.
    void TearDown() override { TWindowHost::Install(nullptr); }

    void SendText(const QString& text)
    {
        // The key code is 0 and only the text is filled in, so the box has to act on the character
        // rather than on a particular key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(FEdit, &press);
    }

    TTestContext FContext;
    std::unique_ptr<TKeyboard> FKeyboard;
    std::unique_ptr<TKeyboardMain> FMain;  // its menu is made once the application is
    std::unique_ptr<TTestWindowHost> FHost;  // made once the application is
    // Declared last of the owning members and therefore destroyed first, so the box goes while the
    // host, main window and layout still exist.
    std::unique_ptr<QWidget> FWindow;
    // Owned by FWindow as its parent, so it is not deleted separately.
    TQRXUnicodeEdit* FEdit = nullptr;
};

}  // namespace

// Keys go in one by one, so the pair case first puts in a, then finds it in front of "/" and
// replaces both with U+00E1. With the b of "abc" selected, "/" only replaces the selection,
// although an a stands before it.
TEST_F(UnicodeEdit, TypesThroughTheActiveLayout)
{
    struct {
        const char* name;
        int32_t keyboardAuto;
        QString before;
        int selectFrom, selectLength;  // -1: the caret at the end, no selection
        QString keys;
        QString after;
    } cases[] = {
        {"a pair replaces the character before", 0, QString(), -1, 0, QStringLiteral("a/"),
         QStringLiteral("\u00E1")},
        {"a mapped key", 0, QStringLiteral("x"), -1, 0, QStringLiteral("k"), QStringLiteral("x\u03BA")},
        {"layouts disabled", 2, QString(), -1, 0, QStringLiteral("a/k"), QStringLiteral("a/k")},
        {"no pair with a selection", 0, QStringLiteral("abc"), 1, 1, QStringLiteral("/"), QStringLiteral("a/c")},
        {"other keys go in unchanged", 0, QStringLiteral("x"), -1, 0, QStringLiteral("\u00E9\U0001D11E"),
         QStringLiteral("x\u00E9\U0001D11E")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value 2 switches the layout off, and the same keys then go in as typed.
        Preferences().KeyboardAuto = c.keyboardAuto;
        FEdit->setText(c.before);
        if (c.selectFrom >= 0)
            FEdit->setSelection(c.selectFrom, c.selectLength);
        // Going by code points sends a character beyond U+FFFF as one event instead of two
        // surrogate halves.
        for (const uint code : c.keys.toUcs4()) {
            const char32_t c32 = code;
            SendText(QString::fromUcs4(&c32, 1));
        }
        EXPECT_EQ(FEdit->text(), c.after);
    }
}

// The remaining codes from 1 to 31 must neither be inserted nor disturb the text already there.
TEST_F(UnicodeEdit, ControlCharactersAreSwallowed)
{
    for (char16_t c = 1; c < 32; ++c) {
        if (c >= 8 && c <= 10)
            continue;  // the box's own
        SCOPED_TRACE(int(c));
        FEdit->setText(QStringLiteral("x"));
        SendText(QString(QChar(c)));
        EXPECT_EQ(FEdit->text(), QStringLiteral("x"));
    }
}

TEST_F(UnicodeEdit, PopupMenuFollowsTheBox)
{
    FEdit->setText(QStringLiteral("Lorem"));
    FEdit->deselect();
    const auto enabled = [this](const char* name) {
        // PopupMenu is called anew for every query, so the state read belongs to the present
        // selection and clipboard. The name must be that of an existing action, since findChild
        // gives null for an unknown one.
        return FEdit->PopupMenu()->findChild<QAction*>(QLatin1String(name))->isEnabled();
    };
    EXPECT_FALSE(enabled("Copy"));
    EXPECT_FALSE(enabled("Cut"));
    EXPECT_TRUE(enabled("SelectAll"));
    FEdit->setSelection(0, 2);
    EXPECT_TRUE(enabled("Copy"));
    EXPECT_TRUE(enabled("Cut"));
    QApplication::clipboard()->setText(QStringLiteral("ipsum"));
    EXPECT_TRUE(enabled("Paste"));
    QApplication::clipboard()->clear();
    EXPECT_FALSE(enabled("Paste"));
}

TEST_F(UnicodeEdit, CtrlKOpensTheKeyboardMenuBelowTheBox)
{
    QTest::keyClick(FEdit, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(FMain->Menu.isVisible());
    // The menu's top left corner meets the bottom left corner of the box, in screen coordinates.
    EXPECT_EQ(FMain->Menu.pos(), FEdit->mapToGlobal(QPoint(0, FEdit->height())));
    FMain->Menu.close();
    FEdit->setText(QStringLiteral("abc"));
    QTest::keyClick(FEdit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(FEdit->text(), QStringLiteral("abc"));  // not the box's delete to the end
    FMain->Menu.close();
}

TEST_F(UnicodeEdit, CharacterMapIsOfferedTheSelection)
{
    struct {
        const char* name;
        QString text;
        // Counted in UTF-16 units, so the character beyond U+FFFF needs a length of 2 to be
        // selected whole. It is offered as one code, 119070, which is 1D11E in hexadecimal.
        int from, length;
        bool wildcards;
        QString offered;  // code, special, wildcards
    } cases[] = {
        {"nothing selected", QStringLiteral("abc"), 0, 0, false, QStringLiteral("0 0 0")},
        {"one character", QStringLiteral("abc"), 1, 1, true, QStringLiteral("98 0 1")},
        {"several: the first", QStringLiteral("abc"), 1, 2, false, QStringLiteral("98 0 0")},
        {"a caret code of a special character", QStringLiteral("^s"), 0, 2, false, QStringLiteral("95 1 0")},
        {"a caret code of a plain character", QStringLiteral("^t"), 0, 2, false, QStringLiteral("9 0 0")},
        {"beyond U+FFFF", QStringLiteral("\U0001D11E"), 0, 2, false, QStringLiteral("119070 0 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The main window serves all rows, so the log is emptied to leave only the request of the
        // current one.
        FMain->CharMaps.clear();
        FEdit->SetWildcards(c.wildcards);
        FEdit->setText(c.text);
        FEdit->setSelection(c.from, c.length);
        QTest::keyClick(FEdit, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(FMain->CharMaps, QStringList{c.offered});
    }
}

TEST_F(UnicodeEdit, InsertedTextReplacesTheSelectionAsSearchCodes)
{
    FEdit->setText(QStringLiteral("abc"));
    FEdit->setSelection(1, 1);
    // The selected b is replaced and the caret ends up behind the alpha, which is where the next
    // insertion goes. The tab then arrives as the search code ^t, not as a control character.
    FEdit->InsertWideString(QStringLiteral("\u03B1"));
    EXPECT_EQ(FEdit->text(), QStringLiteral("a\u03B1c"));
    FEdit->InsertWideString(QStringLiteral("\t"));
    EXPECT_EQ(FEdit->text(), QStringLiteral("a\u03B1^tc"));
}

TEST_F(UnicodeEdit, ButtonsSitInTheTextMargin)
{
    EXPECT_EQ(FEdit->textMargins().left(), 12);
    EXPECT_LE(FEdit->BMap->geometry().right(), 12);
    EXPECT_LE(FEdit->BKbd->geometry().right(), 12);
    // The two buttons are stacked without overlapping, the map button above the keyboard button,
    // within the 12 pixels kept free of text.
    EXPECT_LT(FEdit->BMap->geometry().bottom(), FEdit->BKbd->geometry().top());
    EXPECT_LT(FEdit->BKbd->geometry().bottom(), FEdit->height());
    FEdit->BKbd->click();
    EXPECT_TRUE(FMain->Menu.isVisible());
    FMain->Menu.close();
    FEdit->BMap->click();
    EXPECT_EQ(FMain->CharMaps.size(), 1);
}

TEST(TQRXUnicodeEdit, OutsideKeyboardProgramIsToldWhetherToAct)
{
    TTestContext t;
    PrepareWidgetTests();
    TQRXUnicodeEdit edit;
    struct {
        // The answer is 2 if a layout is in effect and TVAutoDisable is on, or if TastoviaAuto is
        // 2. The other rows give 1, among them a layout in effect without TVAutoDisable.
        bool effective, autoDisable;
        int32_t tastoviaAuto;
        int32_t answer;
    } cases[] = {
        {false, true, 0, 1}, {true, true, 0, 2}, {true, false, 0, 1}, {false, false, 2, 2}, {true, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effective << c.autoDisable << c.tastoviaAuto);
        KeyboardEffective() = c.effective;
        Preferences().TVAutoDisable = c.autoDisable;
        Preferences().TastoviaAuto = c.tastoviaAuto;
        EXPECT_EQ(edit.NoInverseAnswer(), c.answer);
    }
}
