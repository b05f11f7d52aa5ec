/*
 * Checks the paragraph dialog and the field helpers behind it against records built by hand. A
 * test fills a TAbsatz, opens TAbsatzDlg on it, drives the controls directly, then accepts or
 * cancels and compares the record with the expected result. The dialog edits a working copy, so
 * the record changes on an accepted OK and stays as it was after a refusal or Cancel. Part 0 of a
 * TAbsatz is the paragraph, parts 1 and 2 are its inner and outer margin, and several tests cover
 * how the margins move with the paragraph. Nested dialogs are replaced through the Run callbacks,
 * and message boxes are collected in FBoxes.
 */
#include "dialogs/fontparagraph/TAbsatzDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/fontparagraph/ParagraphFields.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <random>

using FormatAlgebra::NotSetInt;

namespace {

// Renders a copy, so that printing a failure cannot alter the record being compared.
QString Dump(const TAbsatz& a)
{
    TAbsatz copy = a;
    return QString::fromLatin1(copy.ToAnsiString(nullptr, nullptr, 0, true));
}

// Lengths are in hundredths, so a Breite of 1500 shows as 15.00, and line spacing is in tenths.
// VonRand alone depends on shift: parts built with different shifts agree in the other fields,
// which the tests on following margins rely on.
TAbsatzTeil DefinedPart(int32_t shift)
{
    TAbsatzTeil a;
    a.VonRand = 100 + shift;
    a.Breite = 1500;
    a.Left = 50;
    a.Right = 1400;
    a.Einzug = 25;
    // The minus sign marks an exact line height: -125 opens as 12.5 with the box BExactly checked.
    a.Zeile = -125;
    a.AbstVor = 60;
    a.AbstNach = 35;
    a.maxAddInter = 20;
    a.maxAddAbove = 40;
    a.Align = 'B';
    a.Seitenumbruch = 1;
    a.SpaltenUmbruch = 0;
    a.Waisenkontr = 1;
    a.Witwenkontr = 0;
    a.AbsNichtTrennen = 1;
    a.ZeilenNichtTrennen = 0;
    a.GreekPoetry = 1;
    a.AutoHyph = 2;
    a.KashidaRatio = 40;
    // Must come before the three setters below, which put their shares into this same integer;
    // assigning it after them would wipe their values.
    a.MarginNr = 0;
    a.SetMarginNrLines(3);
    a.SetMarginNrLineNr(5);
    a.SetMarginNrLeadingSpaces(2);
    a.Schrift.Size = 110;
    a.Schrift.NID = 0;
    a.Tabs[0] = TTab{300, 'L', 0};
    a.DropCap.Lines = 3;
    return a;
}

// The three parts get from-margin values of 100, 110 and 120 and are otherwise equal.
TAbsatz Defined()
{
    TAbsatz a;
    for (int part = 0; part < 3; ++part)
        a.A[part] = DefinedPart(part * 10);
    return a;
}

// Fields of the defined parts left out at random.
TAbsatz Mixed(std::mt19937& rng)
{
    TAbsatz a = Defined();
    const auto coin = [&rng] { return rng() % 2 == 0; };
    for (TAbsatzTeil& p : a.A) {
        // Each number is dropped with even odds. The draws come from one sequence, so a field
        // inserted here changes what all later fields and records get.
        for (int32_t* f : {&p.VonRand, &p.Breite, &p.Left, &p.Right, &p.Einzug, &p.Zeile, &p.AbstVor, &p.AbstNach,
                           &p.maxAddInter, &p.maxAddAbove, &p.MarginNr}) {
            if (coin())
                *f = NotSetInt;
        }
        // Redrawn from 0, 1 and 2 instead of kept or dropped, so that boxes that Defined() opens
        // checked also occur in their other states.
        for (uint8_t* b : {&p.Seitenumbruch, &p.SpaltenUmbruch, &p.Waisenkontr, &p.Witwenkontr, &p.AbsNichtTrennen,
                           &p.ZeilenNichtTrennen, &p.GreekPoetry})
            *b = uint8_t(rng() % 3);
        if (coin())
            p.Align = 0;
        if (coin())
            p.AutoHyph = FormatAlgebra::NotSetSmall;
        if (coin())
            p.KashidaRatio = FormatAlgebra::NotSetSmall;
        if (coin())
            p.Schrift.Undefine();
    }
    return a;
}

// Runs each TEST_P once per user locale. Numbers with a decimal point pass through Local, both
// when typed and when expected, so that they match the locale under test.
class TAbsatzDlgTest : public TUserLocaleTest {
protected:
    // Records the message boxes. gtest builds a new fixture for each test, but the loops inside
    // one test share this object and its list.
    TDialogTest FDialogs;
};
INSTANTIATE_USER_LOCALES(TAbsatzDlgTest);

}  // namespace

// Opening and accepting without an edit has to be lossless: a value travels from the record into a
// control and back, and an unset one must return as unset, not as 0. Ten records in four modes
// make 40 dialogs per locale.
TEST_P(TAbsatzDlgTest, UntouchedRecordComesBackAsItWent)
{
    // The fixed seed yields the same mixed records on each run, so a failing trace such as "mixed
    // 3" can be reproduced.
    std::mt19937 rng(11);
    TAbsatz undefined;
    std::vector<std::pair<std::string, TAbsatz>> records = {{"undefined", undefined}, {"defined", Defined()}};
    for (int i = 0; i < 8; ++i)
        records.emplace_back("mixed " + std::to_string(i), Mixed(rng));
    for (const int32_t mode : {0, 1, 2, -1}) {
        for (const auto& [name, record] : records) {
            SCOPED_TRACE(name + " in mode " + std::to_string(mode));
            // The dialog writes into this copy, which leaves record intact as the expected value
            // and as input for the next mode.
            TAbsatz result = record;
            TAbsatzDlg dlg(nullptr, result, mode, false, 1);
            dlg.OKBtnClick();
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            // The list is not cleared in this test, so one message box also fails this check for
            // the dialogs after it. The first failing trace is the one that counts.
            EXPECT_TRUE(FDialogs.Test().UI().FBoxes.empty());
            EXPECT_TRUE(result.IsEqual(record, true))
                << Dump(result).toStdString() << "\n" << Dump(record).toStdString();
        }
    }
}

TEST_P(TAbsatzDlgTest, UndefinedRecordOpensEmpty)
{
    TAbsatz record;
    TAbsatzDlg dlg(nullptr, record, 0, false, 1);
    for (QLineEdit* e : {dlg.EFromMargin, dlg.EBoundingWidth, dlg.ELeft, dlg.ERight, dlg.EIndent, dlg.ELine,
                         dlg.EBefore, dlg.EAfter, dlg.EMaxAddInter, dlg.EMaxAddAbove})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    // -1 means that nothing is selected. That differs from the list's own empty entry, number 11,
    // which would clear a set alignment on OK.
    EXPECT_EQ(dlg.CBAlign->currentIndex(), -1);
    EXPECT_EQ(dlg.CBHyph->currentIndex(), -1);
    EXPECT_TRUE(dlg.SEKashida->IsEmpty());
    // The dialog is never shown here, so isVisible would be false throughout; isVisibleTo tells
    // whether a control would appear together with the dialog.
    for (QWidget* shown : std::initializer_list<QWidget*>{dlg.EFromMargin, dlg.GBAbs0, dlg.BIMrg, dlg.BOMrg,
                                                          dlg.BDropCap, dlg.BFont, dlg.BTabs})
        EXPECT_TRUE(shown->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.GBAbs12->isVisibleTo(&dlg));
    // An unset flag opens as partially checked, and its box has to be tristate so that clicking
    // can lead back to unset. findChildren searches recursively and therefore reaches boxes in
    // hidden groups too.
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>()) {
        EXPECT_EQ(box->checkState(), Qt::PartiallyChecked) << box->text().toStdString();
        EXPECT_TRUE(box->isTristate());
    }
}

TEST_P(TAbsatzDlgTest, ShownValuesAndWhatTheyStore)
{
    TAbsatz record = Defined();
    TAbsatzDlg dlg(nullptr, record, 0, false, 1);
    EXPECT_EQ(dlg.EFromMargin->text(), Local("1.00"));
    EXPECT_EQ(dlg.ELine->text(), Local("12.5"));
    EXPECT_EQ(dlg.BExactly->checkState(), Qt::Checked);
    EXPECT_FALSE(dlg.BExactly->isTristate());  // only boxes that open indeterminate may return to it
    EXPECT_EQ(dlg.CBHyph->currentText(), "Auto");
    // BExactly is still checked, so 12 turns into 120 tenths and is stored with the minus sign.
    dlg.ELine->setText(Local("12"));
    dlg.EIndent->clear();  // a cleared edit keeps its value
    // This is 12.5 hundredths, exactly on the half. 0.125 is also exact in binary, so no
    // representation error decides which way it rounds.
    dlg.ELeft->setText(Local("0.125"));
    // The list index runs one ahead of the stored value: entry 4 is saved as 3.
    dlg.CBHyph->setCurrentIndex(4);
    dlg.BPageBreak->setCheckState(Qt::Unchecked);
    dlg.OKBtnClick();
    EXPECT_EQ(record.A[0].Zeile, -120);
    EXPECT_EQ(record.A[0].Einzug, 25);
    EXPECT_EQ(record.A[0].Left, 12);  // a half to the even neighbour
    EXPECT_EQ(record.A[0].AutoHyph, 3);
    EXPECT_EQ(record.A[0].Seitenumbruch, 0);
}

// Each case types eight texts, presses OK and names the edit that must be refused, if there is
// one. The limits depend on one another, since the width is checked against the from margin and
// the edges and indent against the width. An empty text leaves its field unset and passes.
TEST_P(TAbsatzDlgTest, ChecksOnOKInTheOrderOfTheChain)
{
    struct {
        const char* name;
        // 200 is still accepted and 200.01 is not; a negative value is refused as well.
        const char* margin;
        // From margin and width may total 200: 5 + 195 passes, 5 + 195.01 fails. At a from margin
        // of 200 even 0.25 is too much, and then the width is the refused edit, not the margin.
        const char* width;
        const char* left;
        // Some room must remain between the edges: with a left of 5, a right of 5 is refused and
        // 5.25 passes.
        const char* right;
        // Left to right, the indent runs from -left to right - left. With edges 2 and 8 that is -2
        // to 6, so -2.01 and 6.01 fail.
        const char* indent;
        // Zero is refused although an empty text is not; 0.1 passes and 160.1 is too much.
        const char* line;
        const char* above;
        const char* below;
        // Right to left, the lower bound of the indent is right - width, here 8 - 10 = -2. With a
        // left of 2 both directions give -2, so a left of 3 tells them apart: -2.5 passes against
        // -3 and fails against -2.
        bool rtl;
        QLineEdit* TAbsatzDlg::*refused;  // nullptr: accepted
    } cases[] = {
        {"all empty", "", "", "", "", "", "", "", "", false, nullptr},
        {"from margin 200, the rest empty", "200", "", "", "", "", "", "", "", false, nullptr},
        {"from margin 200 with a width", "200", "0.25", "", "", "", "", "", "", false, &TAbsatzDlg::EBoundingWidth},
        {"from margin 199.75", "199.75", "", "0", "0.25", "", "", "", "", false, nullptr},
        {"from margin -0.01", "-0.01", "", "", "", "", "", "", "", false, &TAbsatzDlg::EFromMargin},
        {"from margin 200.01", "200.01", "", "", "", "", "", "", "", false, &TAbsatzDlg::EFromMargin},
        {"width 0.24", "", "0.24", "", "", "", "", "", "", false, &TAbsatzDlg::EBoundingWidth},
        {"width 195 beside 5", "5", "195", "", "", "", "", "", "", false, nullptr},
        {"width 195.01 beside 5", "5", "195.01", "", "", "", "", "", "", false, &TAbsatzDlg::EBoundingWidth},
        {"left beyond width", "", "10", "10.01", "", "", "", "", "", false, &TAbsatzDlg::ELeft},
        {"left -0.01", "", "10", "-0.01", "", "", "", "", "", false, &TAbsatzDlg::ELeft},
        {"right 5 with left 5", "", "10", "5", "5", "", "", "", "", false, &TAbsatzDlg::ERight},
        {"right left + 0.25", "", "10", "5", "5.25", "", "", "", "", false, nullptr},
        {"right beyond width", "", "10", "", "10.01", "", "", "", "", false, &TAbsatzDlg::ERight},
        {"indent -left", "", "10", "2", "8", "-2", "", "", "", false, nullptr},
        {"indent below -left", "", "10", "2", "8", "-2.01", "", "", "", false, &TAbsatzDlg::EIndent},
        {"indent right - left", "", "10", "2", "8", "6", "", "", "", false, nullptr},
        {"indent beyond", "", "10", "2", "8", "6.01", "", "", "", false, &TAbsatzDlg::EIndent},
        {"rtl indent right - width", "", "10", "2", "8", "-2", "", "", "", true, nullptr},
        {"rtl indent below", "", "10", "2", "8", "-2.01", "", "", "", true, &TAbsatzDlg::EIndent},
        {"ltr indent -2.5 with left 3", "", "10", "3", "8", "-2.5", "", "", "", false, nullptr},
        {"rtl indent -2.5 with left 3", "", "10", "3", "8", "-2.5", "", "", "", true, &TAbsatzDlg::EIndent},
        {"line 0", "", "", "", "", "", "0", "", "", false, &TAbsatzDlg::ELine},
        {"line 0.1", "", "", "", "", "", "0.1", "", "", false, nullptr},
        {"line 160.1", "", "", "", "", "", "160.1", "", "", false, &TAbsatzDlg::ELine},
        {"above 300", "", "", "", "", "", "", "300", "300", false, nullptr},
        {"above 300.1", "", "", "", "", "", "", "300.1", "", false, &TAbsatzDlg::EBefore},
        {"below -1", "", "", "", "", "", "", "", "-1", false, &TAbsatzDlg::EAfter},
        {"first failure wins", "", "0.1", "", "", "", "0", "", "", false, &TAbsatzDlg::EBoundingWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a case; without the clear, the expected count of one would fail from
        // the second refusal on.
        FDialogs.Test().UI().FBoxes.clear();
        TAbsatz record;
        // The direction is read from the font style of the paragraph. It is set before the copy is
        // taken, so that the comparison after a refusal does not trip over it.
        record.A[0].Schrift.SetFontStyle(TSchrift::fsRTL, c.rtl);
        const TAbsatz before = record;
        TAbsatzDlg dlg(nullptr, record, 0, false, 1);
        // Shown and activated because the last check asks the dialog for its focus widget.
        dlg.show();
        dlg.activateWindow();
        const std::pair<QLineEdit*, const char*> texts[] = {
            {dlg.EFromMargin, c.margin}, {dlg.EBoundingWidth, c.width}, {dlg.ELeft, c.left},
            {dlg.ERight, c.right},       {dlg.EIndent, c.indent},       {dlg.ELine, c.line},
            {dlg.EBefore, c.above},      {dlg.EAfter, c.below}};
        for (const auto& [edit, text] : texts)
            edit->setText(Local(text));
        dlg.OKBtnClick();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.refused == nullptr);
        if (c.refused == nullptr)
            continue;
        // An ASSERT, because the next line reads the first entry and must not run on an empty
        // list.
        ASSERT_EQ(FDialogs.Test().UI().FBoxes.size(), 1u);
        EXPECT_EQ(FDialogs.Test().UI().FBoxes[0].text, "Impossible Number.");
        EXPECT_TRUE(record.IsEqual(before, true));
        EXPECT_EQ(dlg.focusWidget(), dlg.*c.refused);  // the check focuses the refused edit
    }
}

// List positions and stored letters follow no common order, so the pairs are spelled out. The
// empty entry 11 stores 0, whereas index -1 keeps the C of the record. Kashida is disabled for J,
// L and an unset alignment and enabled for the other letters tried.
TEST_P(TAbsatzDlgTest, AlignmentAndKashida)
{
    struct {
        int32_t index;
        char align;
        bool kashida;
    } cases[] = {
        {11, 0, false}, {8, 'J', false}, {10, 'A', true}, {0, 'B', true}, {7, 'D', true},
        {9, 'P', true}, {6, 'S', true},  {1, 'L', false}, {-1, 'C', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TAbsatz record;
        record.A[0].Align = 'C';
        TAbsatzDlg dlg(nullptr, record, 0, false, 1);
        EXPECT_EQ(dlg.CBAlign->count(), 12);
        EXPECT_EQ(dlg.CBAlign->itemText(11), "");
        dlg.CBAlign->setCurrentIndex(c.index);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal
        // is sent by hand before the kashida box is checked.
        emit dlg.CBAlign->activated(c.index);
        EXPECT_EQ(dlg.SEKashida->isEnabled(), c.kashida);
        dlg.OKBtnClick();
        EXPECT_EQ(record.A[0].Align, c.align);
    }
}

// Packs three choices into one integer and unpacks it twice, through the accessors of TAbsatzTeil
// and through MarginNrToChoice, so both have to agree on the layout.
TEST(ParagraphFields, MarginNumbersPackAndUnpack)
{
    using namespace ParagraphFields;
    // Starts unset to show that packing replaces the value and does not merge into the bits of
    // NotSetInt.
    int32_t marginNr = NotSetInt;
    ChoiceToMarginNr({4, 12, 7}, marginNr);
    TAbsatzTeil part;
    part.MarginNr = marginNr;
    EXPECT_EQ(part.MarginNrLines(), 4);
    EXPECT_EQ(part.MarginNrLineNr(), 12);
    EXPECT_EQ(part.MarginNrLeadingSpaces(), 7);
    const TMarginNrChoice back = MarginNrToChoice(marginNr);
    EXPECT_EQ(back.Lines, 4);
    EXPECT_EQ(back.LineNr, 12);
    EXPECT_EQ(back.LeadingSpaces, 7);
    EXPECT_EQ(MarginNrToChoice(NotSetInt).Lines, -1);
    // An arbitrary marker: it would change if a choice with Lines -1 wrote anything, although its
    // other two entries are set.
    int32_t left = 77;
    ChoiceToMarginNr({-1, 3, 3}, left);  // no kind chosen: left as it was
    EXPECT_EQ(left, 77);
    for (int32_t kind = 0; kind < 7; ++kind)
        EXPECT_EQ(LineNrListsEnabled(kind), kind >= 2 && kind <= 4) << kind;
}

// In modes 1 and 2 the dialog edits part 0 as a margin: the group with the margin numbers replaces
// the paragraph group, and the inner margin button disappears.
TEST_P(TAbsatzDlgTest, MarginLineNumbersInTheMarginModes)
{
    for (const int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        TAbsatz record = Defined();
        TAbsatzDlg dlg(nullptr, record, mode, false, 1);
        EXPECT_TRUE(dlg.GBAbs12->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.GBAbs0->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.BIMrg->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.EFromMargin->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.windowTitle(), mode == 1 ? "Paragraph - Inner Margin" : "Paragraph - Outer Margin");
        EXPECT_EQ(dlg.CBMrgLines->currentText(), "Chapter");
        EXPECT_EQ(dlg.CBMrgLineNr->currentText(), "5");
        EXPECT_TRUE(dlg.CBMrgLineNr->isEnabled());
        dlg.CBMrgLines->setCurrentIndex(5);  // "Skip for chapter"
        EXPECT_FALSE(dlg.CBMrgLineNr->isEnabled());
        EXPECT_FALSE(dlg.CBMrgLeadingSpaces->isEnabled());
        // Kind 2 is one of those that use the two lists, so their choices count again on OK.
        dlg.CBMrgLines->setCurrentIndex(2);
        dlg.CBMrgLineNr->setCurrentIndex(-1);
        dlg.CBMrgLeadingSpaces->setCurrentIndex(6);
        dlg.OKBtnClick();
        // Lines start at bit 8 and leading spaces at bit 12: 512 + 24576 = 25088. The deselected
        // line number adds 0, although the record held 5.
        EXPECT_EQ(record.A[0].MarginNr, (2 << 8) | (6 << 12));
        EXPECT_TRUE(record.A[1].IsEqual(DefinedPart(10)));  // only part 0 is edited
    }
}

// FollowParagraph compares the old and new state of both parts. A field such as the alignment is
// taken over if margin and paragraph agreed before and the margin was not edited since; the from
// margin moves by the paragraph's change instead.
TEST(ParagraphFields, MarginPartsFollowThePargraph)
{
    // The paragraph before the edit. The cases leave it alone and alter the other three states
    // through their references.
    const TAbsatzTeil callerParagraph = DefinedPart(0);
    struct {
        const char* name;
        std::function<void(TAbsatzTeil& callerMargin, TAbsatzTeil& margin, TAbsatzTeil& paragraph)> change;
        std::function<void(const TAbsatzTeil& result)> check;
    } cases[] = {
        {"alignment shared and unedited follows",
         [](TAbsatzTeil&, TAbsatzTeil&, TAbsatzTeil& p) { p.Align = 'L'; },
         [](const TAbsatzTeil& r) { EXPECT_EQ(r.Align, 'L'); }},
        {"alignment edited in the margin dialog stays",
         [](TAbsatzTeil&, TAbsatzTeil& m, TAbsatzTeil& p) {
             p.Align = 'L';
             m.Align = 'R';
         },
         [](const TAbsatzTeil& r) { EXPECT_EQ(r.Align, 'R'); }},
        {"alignment not shared before stays",
         [](TAbsatzTeil& cm, TAbsatzTeil& m, TAbsatzTeil& p) {
             // The margin had C while the paragraph had B, so there was no shared value to keep in
             // step.
             cm.Align = m.Align = 'C';
             p.Align = 'L';
         },
         [](const TAbsatzTeil& r) { EXPECT_EQ(r.Align, 'C'); }},
        {"from margin moves by the paragraph's change",
         [](TAbsatzTeil& cm, TAbsatzTeil& m, TAbsatzTeil& p) {
             // 50 never equalled the paragraph's 100, yet it moves, because the distance is what
             // is kept: 50 + 1000 = 1050.
             cm.VonRand = m.VonRand = 50;
             p.VonRand += 1000;
         },
         [](const TAbsatzTeil& r) { EXPECT_EQ(r.VonRand, 1050); }},
        {"from margin edited stays",
         [](TAbsatzTeil& cm, TAbsatzTeil& m, TAbsatzTeil& p) {
             // Old 50 against new 70 marks the margin as edited, so the 1000 is not added.
             cm.VonRand = 50;
             m.VonRand = 70;
             p.VonRand += 1000;
         },
         [](const TAbsatzTeil& r) { EXPECT_EQ(r.VonRand, 70); }},
        {"a margin to the right moves with the right edge",
         [](TAbsatzTeil& cm, TAbsatzTeil& m, TAbsatzTeil& p) {
             // 1700 lies past the old right edge of 100 + 1500 = 1600. The wider paragraph ends at
             // 1800, and the margin keeps its distance of 100 at 1900.
             cm.VonRand = m.VonRand = 1700;
             p.Breite += 200;
         },
         [](const TAbsatzTeil& r) { EXPECT_EQ(r.VonRand, 1900); }},
        {"left, right, indent and spacing never follow",
         [](TAbsatzTeil&, TAbsatzTeil&, TAbsatzTeil& p) {
             // Both parts agreed on these six fields and the margin is unedited, yet only the line
             // spacing is carried over.
             p.Left = 10;
             p.Right = 900;
             p.Einzug = 30;
             p.AbstVor = 5;
             p.AbstNach = 6;
             p.Zeile = 200;
         },
         [](const TAbsatzTeil& r) {
             EXPECT_EQ(r.Left, 50);
             EXPECT_EQ(r.Right, 1400);
             EXPECT_EQ(r.Einzug, 25);
             EXPECT_EQ(r.AbstVor, 60);
             EXPECT_EQ(r.AbstNach, 35);
             EXPECT_EQ(r.Zeile, 200);  // line spacing does
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The states start out equal, so a case sets just the differences it is about.
        TAbsatzTeil callerMargin = DefinedPart(0);
        TAbsatzTeil margin = callerMargin;
        TAbsatzTeil paragraph = callerParagraph;
        c.change(callerMargin, margin, paragraph);
        ParagraphFields::FollowParagraph(margin, callerMargin, paragraph, callerParagraph);
        c.check(margin);
    }
}

// Runs the same rules through the dialog. Going from 1.00 to 2.00 adds 100, so part 1 moves from
// 100 to 200 and part 2 from 120 to 220. Part 1 shared the paragraph's font and gets the new one;
// part 2 has its own NID and keeps it.
TEST_P(TAbsatzDlgTest, MarginPartsFollowOnOKAndTheirFontFollowsTheParagraphsFont)
{
    TAbsatz record = Defined();
    record.A[1].VonRand = record.A[0].VonRand;
    record.A[2].Schrift.NID = 5;
    TAbsatzDlg dlg(nullptr, record, 0, false, 1);
    dlg.RunSchriftDlg = [](QWidget*, TSchrift& s, int32_t openType, int32_t allowGrayed) {
        EXPECT_EQ(openType, 1);
        EXPECT_EQ(allowGrayed, 1);
        s.NID = 3;
        return true;
    };
    dlg.BFontClick();
    dlg.CBAlign->setCurrentIndex(1);  // "Left"
    dlg.EFromMargin->setText(Local("2.00"));
    dlg.OKBtnClick();
    EXPECT_EQ(record.A[0].Schrift.NID, 3);
    EXPECT_EQ(record.A[1].Schrift.NID, 3);
    EXPECT_EQ(record.A[2].Schrift.NID, 5);
    EXPECT_EQ(record.A[1].Align, 'L');
    EXPECT_EQ(record.A[1].VonRand, 200);
    EXPECT_EQ(record.A[2].VonRand, 220);
    EXPECT_EQ(record.A[2].Left, 50);
}

// A right edge at the full width moves along with the width. One set further in stays, even where
// it ends up beyond the new width, as 14.00 does past 12.00. Emptying the width moves nothing.
TEST_P(TAbsatzDlgTest, RightEdgeFollowsTheWidthOnlyFromTheFullWidth)
{
    struct {
        const char* right;
        const char* newWidth;
        const char* wantRight;
    } cases[] = {{"15.00", "12.00", "12.00"}, {"14.00", "12.00", "14.00"}, {"15.00", "", "15.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        TAbsatz record = Defined();
        TAbsatzDlg dlg(nullptr, record, 0, false, 1);
        dlg.ERight->setText(Local(c.right));
        // Called as a focus change would do it. It has to precede the new text, while the edit
        // still holds the old 15.00 that the right edge is measured against.
        dlg.EBoundingWidthEnter();
        dlg.EBoundingWidth->setText(Local(c.newWidth));
        dlg.EBoundingWidthExit();
        EXPECT_EQ(dlg.ERight->text(), Local(c.wantRight));
    }
}

// Nested dialogs report into the working copy, and record may not change before OK. The checks on
// Working() prove that changes did arrive, without which an unchanged record would say little.
TEST_P(TAbsatzDlgTest, CancelDropsWhatNestedDialogsChanged)
{
    TAbsatz record = Defined();
    const TAbsatz before = record;
    TAbsatzDlg dlg(nullptr, record, 0, false, 1);
    dlg.RunSchriftDlg = [](QWidget*, TSchrift& s, int32_t, int32_t) {
        s.Size = 300;
        return true;
    };
    int32_t nestedMode = 0;
    // The nested dialog receives the outer margin as part 0 of its own record, and the parent puts
    // the result back into part 2.
    dlg.RunAbsatzDlg = [&nestedMode](QWidget*, TAbsatz& a, int32_t mode, bool, int32_t) {
        nestedMode = mode;
        a.A[0].Align = 'R';
        return true;
    };
    dlg.RunDropCapDlg = [](QWidget*, TDropCap& d, int32_t allowGrayed, int32_t) {
        EXPECT_EQ(allowGrayed, 0);
        d.Lines = 8;
        return true;
    };
    dlg.RunTabulatorDlg = [](QWidget*, TAbsatz& a, bool) {
        a.A[0].DeleteTabs();
        return true;
    };
    dlg.BFontClick();
    dlg.BOMrgClick();
    dlg.BDropCapClick();
    dlg.BTabsClick();
    EXPECT_EQ(nestedMode, 2);
    EXPECT_EQ(dlg.Working().A[2].Align, 'R');
    EXPECT_EQ(dlg.Working().A[0].DropCap.Lines, 8);
    dlg.CancelBtn->click();
    EXPECT_TRUE(record.IsEqual(before, true));
}
