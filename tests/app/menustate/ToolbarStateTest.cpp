/*
 * Checks how a character or paragraph format turns into tool bar state, and how the font, size and
 * template boxes turn user input into commands. The first tests call plain functions that need no
 * widgets. The box tests create real combo boxes, replace their callbacks with lambdas that record
 * what is sent, and then simulate keys or emit activated, the signal Qt gives for a user's choice.
 * Much of what they check is silence: showing a value in a box must not send it back as a command.
 * The last test covers the captions of the recent files.
 */
#include "tests/app/AppTestSupport.h"
#include "app/menustate/FontSizeInput.h"
#include "app/menustate/RecentFileCaption.h"
#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFontSizeBox.h"
#include "app/menustate/TTemplateBox.h"
#include "app/menustate/ToolbarFormat.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The result refers into the table itself, so the table must outlive the call. An unknown id
// throws, which makes the test fail instead of checking a wrong button.
const TStyleButtonBits& Button(int32_t id)
{
    for (const TStyleButtonBits& b : StyleButtonBits())
        if (b.CommandId == id)
            return b;
    throw std::invalid_argument("no such button");
}

}  // namespace

TEST(ToolbarFormat, StyleButtonsFollowTheBitTable)
{
    // Each attribute has a pair of bits, on and off, the off bit being twice the on bit: bold is
    // 0x4 and 0x8, subscript 0x40000 and 0x80000. Both together, such as 0xC, mean a mixed
    // selection, and the button stays up. Bits of other attributes must not interfere.
    struct {
        const char* name;
        int32_t id;
        uint32_t flags;
        bool down;
    } cases[] = {
        {"bold on", 103, 0x4, true},          {"bold off", 103, 0x8, false},
        {"bold mixed", 103, 0xC, false},      {"italic on", 104, 0x1, true},
        {"capitals", 105, 0x100, true},       {"small capitals", 106, 0x4000, true},
        {"strikeout", 108, 0x40, true},       {"hidden", 109, 0x400, true},
        {"direction", 110, 0x1000, true},     {"superscript", 124, 0x10000, true},
        {"subscript", 125, 0x40000, true},    {"subscript off", 125, 0x80000, false},
        {"bold among others", 103, 0x4 | 0x1 | 0x40000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift s;
        s.Flags = c.flags;
        EXPECT_EQ(ToolbarFormatOf(nullptr, &s).StyleDown(Button(c.id)), c.down);
    }
    // The rows above use nine different ids, so a tenth button would fail here until it gets a row
    // of its own.
    EXPECT_EQ(StyleButtonBits().size(), 9u);
    EXPECT_FALSE(ToolbarFormatOf(nullptr, nullptr).StyleDown(Button(103)));
}

TEST(ToolbarFormat, AlignmentLettersSetTheButtons)
{
    // Several letters share a set of buttons, and justified combines with a side: B and J press
    // left and justified, P and S right and justified, D centre and justified, A justified alone.
    // A zero letter presses none.
    struct {
        char align;
        bool left, right, center, justified;
    } cases[] = {
        {'L', true, false, false, false}, {'B', true, false, false, true},  {'I', true, false, false, false},
        {'J', true, false, false, true},  {'R', false, true, false, false}, {'O', false, true, false, false},
        {'P', false, true, false, true},  {'S', false, true, false, true},  {'C', false, false, true, false},
        {'D', false, false, true, true},  {'A', false, false, false, true}, {0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        TAbsatz a;
        a.A[0].Align = c.align;
        const TToolbarFormatView v = ToolbarFormatOf(&a, nullptr);
        EXPECT_EQ((std::array{v.Left, v.Right, v.Center, v.Justified}), (std::array{c.left, c.right, c.center, c.justified}));
        // Only a paragraph format was passed in, so the view must mark its character part as
        // missing.
        EXPECT_FALSE(v.HasSchrift);
    }
}

TEST(ToolbarFormat, FontNameSizeAndUnderline)
{
    TSchrift s;
    s.NID = -1;  // mixed fonts
    s.Size = 125;
    // Zero already counts as underlined; -1 means no underline, and an unset value also leaves the
    // button up.
    s.Underline = 0;
    TToolbarFormatView v = ToolbarFormatOf(nullptr, &s);
    EXPECT_FALSE(v.FontName.has_value());
    EXPECT_TRUE(v.Underline);
    // Sizes are held in tenths: 125 becomes "12.5" with the given decimal sign, and 120 becomes
    // "12" without a decimal.
    EXPECT_EQ(FontSizeText(125, u'.'), "12.5");
    EXPECT_EQ(FontSizeText(120, u','), "12");
    EXPECT_EQ(FontSizeText(75, u','), "7,5");
    EXPECT_EQ(FontSizeText(FormatAlgebra::NotSetInt, u'.'), "");
    s.Underline = -1;
    EXPECT_FALSE(ToolbarFormatOf(nullptr, &s).Underline);
    s.Underline = FormatAlgebra::NotSetInt;
    EXPECT_FALSE(ToolbarFormatOf(nullptr, &s).Underline);
}

TEST(FontSizeInput, TypedAndChosenSizes)
{
    using namespace FontSizeInput;
    // Enter always yields a number, while a list choice may yield nothing: 20 is withheld and 30
    // is sent. The value is ten times the text, capped at 1600 and stripped of its sign, and text
    // that is no number gives 0. Halves go to the even neighbour: 0.25 is 2.5 and becomes 2, 0.75
    // is 7.5 and becomes 8. Of "12.3456789" only "12.345" is read, giving 123.
    struct {
        const char* name;
        const char* text;
        char16_t point;
        int32_t enter;                  // sent by Enter
        std::optional<int32_t> chosen;  // sent by a list choice
    } cases[] = {
        {"two", "2", u'.', 20, std::nullopt},
        {"one", "1", u'.', 10, std::nullopt},
        {"comma locale", "12,5", u',', 125, 125},
        {"list entry", "7.5", u'.', 75, 75},
        {"letters", "abc", u'.', 0, std::nullopt},
        {"empty", "", u'.', 0, std::nullopt},
        {"smallest", "3", u'.', 30, 30},
        {"too big", "999", u'.', 1600, 1600},
        {"negative", "-12", u'.', 120, 120},
        {"half to even down", "0.25", u'.', 2, std::nullopt},
        {"half to even up", "0.75", u'.', 8, std::nullopt},
        {"dot in a comma locale", "7.5", u',', 0, std::nullopt},
        {"Enter reads six characters", "12.3456789", u'.', 123, 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromEnter(QString::fromLatin1(c.text), c.point), c.enter);
        EXPECT_EQ(FromList(QString::fromLatin1(c.text), c.point), c.chosen);
    }
    const QStringList sizes = DesignSizes(u',');
    EXPECT_EQ(sizes.size(), 32);
    EXPECT_EQ(sizes[5], "7,5");
    // Typed text need not be an entry of the list: "11,7" leads to "12", while text that is no
    // number finds nothing and gives -1.
    EXPECT_EQ(EntryForTyped("11,7", sizes, u','), int32_t(sizes.indexOf("12")));
    EXPECT_EQ(EntryForTyped("x", sizes, u','), -1);
}

TEST(FontSizeBox, EnterSendsTypedSizeAndListChoiceSendsItsEntry)
{
    EnsureApplication();
    TFontSizeBox box(nullptr);
    std::vector<int32_t> sent;
    int focusBack = 0;
    box.OnSend = [&](int32_t tenths) { sent.push_back(tenths); };
    box.OnFocusBack = [&] { ++focusBack; };
    // The decimal sign is asked from the box and used to build the texts below, so the test does
    // not depend on the locale it runs in.
    const QChar point = box.DecimalPoint();
    box.setEditText("2");
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    box.setEditText("12");  // a list entry typed: sent once, as typed
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    box.setEditText("abc");
    QTest::keyClick(box.lineEdit(), Qt::Key_Enter);
    QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
    // Three sizes but four returns of the focus: Escape gives the focus back without sending, and
    // unreadable text still sends 0.
    EXPECT_EQ(sent, (std::vector<int32_t>{20, 120, 0}));
    EXPECT_EQ(focusBack, 4);

    sent.clear();
    const int index = box.findText(QStringLiteral("7") + point + QStringLiteral("5"));
    ASSERT_GE(index, 0);
    // Changing the index from code does not emit activated, so the signal is raised by hand to
    // stand for a user's pick.
    emit box.activated(index);
    EXPECT_EQ(sent, (std::vector<int32_t>{75}));

    // Clears the current entry, so that the step up has to start from the typed text and not from
    // an earlier choice.
    box.setCurrentIndex(-1);
    box.setEditText(QStringLiteral("13") + point + QStringLiteral("6"));  // Up finds "14" without sending
    QTest::keyClick(box.lineEdit(), Qt::Key_Up);
    EXPECT_EQ(box.currentText(), "14");
    EXPECT_EQ(sent.size(), 1u);
}

TEST(FontNameBox, RecentFontsComeFirstAndAreKeptToSix)
{
    EnsureApplication();
    QStringList recent{"Gentium", "Junicode"};
    // The box works on the caller's list by reference, which is why the checks below can read the
    // new order from the local variable.
    TFontNameBox box(recent, nullptr);
    QStringList sentFonts;
    box.OnChoose = [&](const QString& name) { sentFonts << name; };
    const QStringList families{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "Gentium"};
    box.FillFontNames(families);
    // Two recent fonts, the separator and eight families; Gentium appears in both parts.
    ASSERT_EQ(box.count(), 2 + 1 + 8);
    EXPECT_EQ(box.itemText(0), "Gentium");
    EXPECT_EQ(box.itemText(2), TFontNameBox::Separator);

    // The chosen font moves to the top; a seventh pushes the oldest out of both.
    for (const char* name : {"A1", "A2", "A3", "A4", "A5"})
        box.SelectRecentFont(QLatin1String(name));
    // A4 fills the sixth place, A5 then pushes out Junicode, and A6 below pushes out Gentium.
    EXPECT_EQ(recent, (QStringList{"A5", "A4", "A3", "A2", "A1", "Gentium"}));
    box.SelectRecentFont("A6");
    EXPECT_EQ(recent, (QStringList{"A6", "A5", "A4", "A3", "A2", "A1"}));
    QStringList shown;
    // Runs one past the recent fonts so that the separator after them is compared as well.
    for (int i = 0; i <= recent.size(); ++i)
        shown << box.itemText(i);
    EXPECT_EQ(shown, recent + QStringList{TFontNameBox::Separator});
    EXPECT_EQ(box.currentIndex(), 0);

    box.SelectRecentFont("A3");  // one already listed moves up
    EXPECT_EQ(recent, (QStringList{"A3", "A6", "A5", "A4", "A2", "A1"}));
    EXPECT_EQ(box.itemText(0), "A3");
    EXPECT_EQ(box.itemText(6), TFontNameBox::Separator);

    // The separator can be activated like any entry but must send nothing. Only A7 is recorded, so
    // the seven SelectRecentFont calls above stayed silent too.
    emit box.activated(box.findText(TFontNameBox::Separator));
    emit box.activated(box.findText("A7"));
    EXPECT_EQ(sentFonts, QStringList{"A7"});
    EXPECT_EQ(recent.first(), "A7");
    EXPECT_EQ(box.currentText(), "A7");
}

TEST(TemplateBox, EmptyEntryMeansNoTemplateAndNamesAreCut)
{
    EnsureApplication();
    TTemplateBox box(1, nullptr);
    QStringList sent;
    box.OnChoose = [&](const QString& name) { sent << name; };
    const QString longName = QString(40, u'x');
    box.Fill({"Verse", longName});
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "");
    EXPECT_EQ(box.itemText(2).size(), TTemplateBox::NameShown);
    emit box.activated(0);
    emit box.activated(1);
    emit box.activated(2);
    // Choosing the empty entry sends the character U+0001 and not an empty string, so a receiver
    // can tell "no template" from a missing name. The name of forty letters arrives cut to 31.
    EXPECT_EQ(sent, (QStringList{QString(QChar(0x0001)), "Verse", QString(31, u'x')}));

    box.SelectName("Verse");
    EXPECT_EQ(box.currentIndex(), 1);
    box.SelectName("");
    EXPECT_EQ(box.currentIndex(), 0);
    // An unknown name clears the choice with -1, as opposed to the empty name, which selects entry
    // 0.
    box.SelectName("Missing");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(sent.size(), 3);  // showing a name sends nothing
}

TEST(TemplateBox, RightButtonOpensItsMenu)
{
    EnsureApplication();
    QWidget window;
    // The window owns the box as its parent and deletes it; the menu is a local object that the
    // box only points to.
    auto* box = new TTemplateBox(2, &window);
    QMenu menu;
    menu.addAction(QStringLiteral("Redefine font template"));
    box->PopupMenu = &menu;
    window.show();
    // The click must return while the menu is still open: a menu running its own event loop would
    // hold the test here.
    QTest::mouseClick(box, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(RecentFileCaption, RelativeToTheDocumentsFolderWithAmpersandsDoubled)
{
    // An ampersand in a Qt menu text marks the shortcut key, so one in a file name is doubled to
    // appear literally. The shortcut is the last digit of the number, so entry 10 gets 0. The
    // folder may end in a slash or not, subfolders stay in the caption, and without a folder the
    // full path is shown.
    EXPECT_EQ(RecentFileCaption(1, "/home/u/Documents/a&b.qrx", "/home/u/Documents"), "&1 - a&&b.qrx");
    EXPECT_EQ(RecentFileCaption(10, "/home/u/Documents/Ed/x.qrx", "/home/u/Documents/"), "&0 - Ed/x.qrx");
    EXPECT_EQ(RecentFileCaption(3, "/srv/y.qrx", ""), "&3 - /srv/y.qrx");
}
