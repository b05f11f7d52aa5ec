/*
 * Checks the tab stop list and the dialog built on it. Paragraph parts are made from literal
 * stops, changed through the list's Add and Delete or by clicks on the dialog's widgets, and
 * compared as short text dumps. The list tests take the user locale as a parameter, so decimals
 * typed or shown in them pass through Local, while the dialog tests expect a decimal point. The
 * dialog edits its own set of stops: the paragraph handed in stays as it was until OK is pressed.
 */
#include "dialogs/tabstops/TTabulatorDlg.h"

#include "core/format/TAbsatz.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Button ids of the kind group, also the align argument of Add and the AlignItem that Choice
// answers. They stand for the stored kind, not for the caption, which changes in right-to-left
// paragraphs.
constexpr int32_t TabLeft = 0, TabRight = 1, TabCenter = 2, TabVertical = 3;
// Button ids of the fill group. They are not the stored fill: 0 and 1 are kept as they are, but 2
// is stored as the character '.' (46) and 5 as the middle dot (183).
constexpr int32_t TabBlank = 0, TabJustify = 1, TabDots = 2, TabMiddleDots = 5;

// Sets the right-to-left bit in the font flags when asked, which makes the list and the dialog
// swap the words Left and Right, then adds the stops through AddTab.
TAbsatzTeil TabPart(std::initializer_list<TTab> tabs, bool rtl = false)
{
    TAbsatzTeil part;
    if (rtl)
        part.Schrift.Flags |= 0x1000u;
    for (const TTab& tab : tabs)
        part.AddTab(tab);
    return part;
}

// Writes each used stop as position, kind letter and numeric fill. {500, 'L', 0} gives "500L0",
// and a centred stop at 250 filled with '.' gives "250C46", because the fill is printed as its
// character code. Trimming drops the blank after the last stop, so a part without used stops gives
// an empty string.
QString TabDump(const TAbsatzTeil& part)
{
    QString dump;
    for (const TTab& tab : part.Tabs)
        if (tab.IsUsed())
            dump += QStringLiteral("%1%2%3 ").arg(tab.X).arg(QChar::fromLatin1(tab.T)).arg(int(tab.Fill));
    return dump.trimmed();
}

}  // namespace

class TTabStopListTest : public TUserLocaleTest {};

// Positions are typed in centimetres and stored in hundredths, so 2.5 becomes 250. A position must
// be above 0 and below 200, except that a vertical line may stand at 0.
TEST_P(TTabStopListTest, AddChecksKindAndPosition)
{
    TTestContext test;
    struct {
        const char* name;
        QString position;
        int32_t align, fill;
        bool added;
        QString want;  // the stops afterwards
    } cases[] = {
        {"no kind chosen", "2", TTabStopList::NoChoice, TabBlank, false, "500L0"},
        {"no number", "x", TabLeft, TabBlank, false, "500L0"},
        {"0 cm refused", "0", TabLeft, TabBlank, false, "500L0"},
        {"0 cm for a vertical line", "0", TabVertical, TabBlank, true, "0V0 500L0"},
        {"a vertical line takes no fill", "7", TabVertical, TabDots, true, "500L0 700V0"},
        {"negative refused", "-1", TabLeft, TabBlank, false, "500L0"},
        {"200 cm refused", "200", TabLeft, TabBlank, false, "500L0"},
        {"199.99 cm accepted", Local("199.99"), TabRight, TabJustify, true, "500L0 19999R1"},
        {"ordered by position", Local("2.5"), TabCenter, TabDots, true, "250C46 500L0"},
        {"the same position replaces", "5", TabRight, TabMiddleDots, true, "500R183"},
        {"no fill chosen is blank", "3", TabLeft, TTabStopList::NoChoice, true, "300L0 500L0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list with one left stop at 5 cm for each case: the dump then shows both what was
        // added and that a refused call left the old stop alone.
        TTabStopList stops(TabPart({{500, 'L', 0}}), true);
        EXPECT_EQ(stops.Add(c.position, c.align, c.fill), c.added);
        EXPECT_EQ(TabDump(stops.Part()), c.want);
    }
}

TEST_P(TTabStopListTest, ListLinesShowKindAndFill)
{
    TTestContext test;
    // One stop for each kind letter the list words differently, with fills spread over them. A
    // fill character is shown four times in the line, so '.' reads "....".
    const std::initializer_list<TTab> tabs = {
        {100, 'L', 0}, {200, 'R', 1}, {300, 'C', u'.'}, {400, 'V', 0}, {500, 'X', 0}, {600, 'L', u'\u00B7'}};
    // The position in the user's number format, then the rest as it stands.
    const auto line = [](const char* position, const QString& rest) { return Local(position) + rest; };
    const QStringList ltr = TTabStopList(TabPart(tabs), true).Lines();
    EXPECT_EQ(ltr, QStringList({line("1.00", " Left"), line("2.00", " Right >"), line("3.00", " Center ...."),
                                line("4.00", " Vertical line"), line("5.00", " Deleted"),
                                line("6.00", QString::fromUtf8(" Left \u00B7\u00B7\u00B7\u00B7"))}));
    // In a right-to-left part the stored 'L' reads Right and 'R' reads Left, and the arrow of fill
    // 1 turns round from ">" to "<".
    const QStringList rtl = TTabStopList(TabPart(tabs, true), true).Lines();
    EXPECT_EQ(rtl.mid(0, 2), QStringList({line("1.00", " Right"), line("2.00", " Left <")}));
}

// With delTabs the stop leaves the list. Without it the stop keeps its position but gets kind 'X'
// and fill 0, so {200, 'R', 1} turns into "200X0".
TEST_P(TTabStopListTest, DeleteRemovesOrMarks)
{
    TTestContext test;
    const std::initializer_list<TTab> tabs = {{100, 'L', 0}, {200, 'R', 1}, {300, 'C', 0}};
    struct {
        const char* name;
        bool delTabs;
        int32_t line;
        int32_t select;
        QString want;
    } cases[] = {
        {"removed, the next moves up", true, 1, 1, "100L0 300C0"},
        {"removed last, the new last selected", true, 2, 1, "100L0 200R1"},
        {"marked deleted", false, 1, 1, "100L0 200X0 300C0"},
        {"no line", true, -1, -1, "100L0 200R1 300C0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTabStopList stops(TabPart(tabs), c.delTabs);
        EXPECT_EQ(stops.Delete(c.line), c.select);
        EXPECT_EQ(TabDump(stops.Part()), c.want);
    }
}

// Choice is the way back from a stored stop to the input fields: the position as text in the
// user's number format, and the ids of the buttons to check.
TEST_P(TTabStopListTest, ChoiceOfALine)
{
    TTestContext test;
    // The fill '_' must come back as item 4, and the deletion mark 'X' has no button of its own,
    // so its kind is NoChoice.
    TTabStopList stops(TabPart({{150, 'C', 1}, {250, 'V', 0}, {350, 'X', 0}, {450, 'R', u'_'}}), false);
    struct {
        int32_t line;
        QString position;
        int32_t align, fill;
    } cases[] = {
        {0, Local("1.50"), TabCenter, TabJustify},
        {1, Local("2.50"), TabVertical, TabBlank},
        {2, Local("3.50"), TTabStopList::NoChoice, TabBlank},
        {3, Local("4.50"), TabRight, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TTabStopList::TChoice choice = stops.Choice(c.line);
        EXPECT_EQ(choice.Position, c.position);
        EXPECT_EQ(choice.AlignItem, c.align);
        EXPECT_EQ(choice.FillItem, c.fill);
    }
}

INSTANTIATE_USER_LOCALES(TTabStopListTest);

namespace {

// Uses click() because it emits clicked as a user's press does, which setChecked would not. The id
// must exist in the group, since button() answers null for an unknown one.
void ChooseTabItem(QButtonGroup* group, int32_t id)
{
    group->button(id)->click();
}

}  // namespace

// The ids keep their meaning while the captions swap: button 0 reads "&Right" here, yet choosing
// it stores an 'L' stop, which the list box again words as Right.
TEST(TTabulatorDlg, RightToLeftFirstItemReadsRightAndAddsLeft)
{
    EnsureApplication();
    TTestContext test;
    TAbsatz absatz;
    absatz.A[0] = TabPart({}, true);
    TTabulatorDlg dlg(nullptr, absatz, true);
    EXPECT_EQ(dlg.windowTitle(), "Tab Stops");
    EXPECT_EQ(dlg.RGTabItems->button(0)->text(), "&Right");
    EXPECT_EQ(dlg.RGTabItems->button(1)->text(), "&Left");
    dlg.ETab->setText("3");
    ChooseTabItem(dlg.RGTabItems, TabLeft);
    dlg.BAdd->click();
    EXPECT_EQ(TabDump(dlg.Stops().Part()), "300L0");
    ASSERT_EQ(dlg.LBTab->count(), 1);
    EXPECT_EQ(dlg.LBTab->item(0)->text(), "3.00 Right");
}

TEST(TTabulatorDlg, AddWithoutKindBeepsAndVerticalLineHasNoFill)
{
    EnsureApplication();
    TTestContext test;
    TAbsatz absatz;
    absatz.A[0] = TabPart({{500, 'L', 0}});
    TTabulatorDlg dlg(nullptr, absatz, true);
    dlg.ETab->setText("2");
    dlg.BAdd->click();
    EXPECT_EQ(test.UI().FBeeps, 1);
    // The refused position is left selected, so typing again replaces it.
    EXPECT_EQ(dlg.ETab->selectedText(), "2");
    ChooseTabItem(dlg.RGTabItems, TabVertical);
    EXPECT_FALSE(dlg.RGTyp->isEnabled());
    ChooseTabItem(dlg.RGTabItems, TabCenter);
    EXPECT_TRUE(dlg.RGTyp->isEnabled());
    // Selecting a line loads its stop into the edit field and both button groups, replacing the
    // "2" and the Center choice from above.
    dlg.LBTab->setCurrentRow(0);  // the stop at 5 cm: left, blank
    EXPECT_EQ(dlg.ETab->text(), "5.00");
    EXPECT_EQ(dlg.RGTabItems->checkedId(), TabLeft);
    EXPECT_EQ(dlg.RGTypItems->checkedId(), TabBlank);
    // Still the one beep of the refused Add: choosing kinds and selecting a line are silent.
    EXPECT_EQ(test.UI().FBeeps, 1);
}

// Replace is Delete then Add: the selected stop goes, the typed one comes.
// Without DelTabs the old stop stays as a deletion mark.
TEST(TTabulatorDlg, ReplaceAndOkWriteThePart)
{
    EnsureApplication();
    TTestContext test;
    TAbsatz absatz;
    absatz.A[0] = TabPart({{500, 'L', 0}, {800, 'R', 0}});
    TTabulatorDlg dlg(nullptr, absatz, false);
    dlg.LBTab->setCurrentRow(1);
    dlg.ETab->setText("6");
    ChooseTabItem(dlg.RGTabItems, TabCenter);
    ChooseTabItem(dlg.RGTypItems, TabJustify);
    dlg.BReplace->click();
    EXPECT_EQ(dlg.LBTab->item(2)->text(), "8.00 Deleted");
    // Replace has changed only the dialog's stops; the paragraph still holds the old ones.
    EXPECT_EQ(TabDump(absatz.A[0]), "500L0 800R0");
    dlg.OKBtn->click();
    EXPECT_EQ(TabDump(absatz.A[0]), "500L0 600C1 800X0");
}

TEST(TTabulatorDlg, LauncherWritesOnlyOnOk)
{
    EnsureApplication();
    TTestContext test;
    TAbsatz absatz;
    absatz.A[0] = TabPart({{500, 'L', 0}});
    // The script has to be registered before the launcher is called, because the launcher returns
    // only after the dialog has been closed.
    WhenOpen<TTabulatorDlg>([](TTabulatorDlg& dlg) {
        dlg.LBTab->setCurrentRow(0);
        dlg.BDelete->click();
        dlg.CancelBtn->click();
    });
    EXPECT_FALSE(ExecuteTabulatorDlg(nullptr, absatz, true));
    EXPECT_EQ(TabDump(absatz.A[0]), "500L0");
    WhenOpen<TTabulatorDlg>([](TTabulatorDlg& dlg) {
        dlg.LBTab->setCurrentRow(0);
        dlg.BDelete->click();
        dlg.OKBtn->click();
    });
    EXPECT_TRUE(ExecuteTabulatorDlg(nullptr, absatz, true));
    // The last argument asks for real removal, so no "500X0" mark stays behind and the dump is
    // empty.
    EXPECT_EQ(TabDump(absatz.A[0]), "");
}
