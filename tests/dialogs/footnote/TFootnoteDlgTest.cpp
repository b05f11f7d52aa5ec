/*
 * Drives the footnote dialog by setting its widgets from code and then reads back the widgets, the
 * sample label or the TFootnote it was opened on. The dialog fills its fields from that footnote
 * and writes to it when OK is clicked, so the tests cover loading, storing and what happens while
 * it is open. A mark of the footnote's own excludes automatic numbering, while style and number
 * are stored as negative values when chosen explicitly. The application and the test context must
 * exist before a dialog is built.
 */
#include "dialogs/footnote/TFootnoteDlg.h"

#include "core/sections/TFootnote.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/TQRXUnicodeEdit.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The sign of nrTyp and actNr matters to the dialog: -5 and -3 appear as style 5 and number 3,
// while 1 and 4 appear as no selection and an empty field.
TFootnote FootnoteOf(const QString& mark, int8_t nrTyp, int32_t actNr)
{
    TFootnote fn;
    fn.SetCh(mark);
    fn.NrTyp = nrTyp;
    fn.ActNr = actNr;
    return fn;
}

// For a code that is not in the list findData returns -1, and setCurrentIndex(-1) clears the
// selection. The cases with style -1 rely on this.
void ChooseFootnoteStyle(TFootnoteDlg& dlg, int32_t code)
{
    dlg.CBNrTyp->setCurrentIndex(dlg.CBNrTyp->findData(code));
}

}  // namespace

TEST(TFootnoteDlg, OpensWithExplicitValuesOnly)
{
    EnsureApplication();
    TTestContext test;
    struct {
        const char* name;
        TFootnote fn;
        QString mark, number;
        int32_t style;  // -1: none selected
        bool autoNumber;
    } cases[] = {
        {"own mark", FootnoteOf("*a", 1, 4), "*a", "", -1, false},
        {"explicit style and number", FootnoteOf("", -5, -3), "", "3", 5, true},
        {"a control character is no mark", FootnoteOf("\x01x", -2, 0), "", "", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFootnote fn = c.fn;
        TFootnoteDlg dlg(nullptr, fn);
        EXPECT_EQ(dlg.windowTitle(), "Footnote Style");
        EXPECT_EQ(dlg.ECharacter->text(), c.mark);
        EXPECT_EQ(dlg.ENummer->text(), c.number);
        // Without a selection currentData().toInt() would give 0, which could pass for a style
        // code, so the index is tested first.
        EXPECT_EQ(dlg.CBNrTyp->currentIndex() < 0 ? -1 : dlg.CBNrTyp->currentData().toInt(), c.style);
        EXPECT_EQ(dlg.GBAutoNumber->isEnabled(), c.autoNumber);
    }
}

TEST(TFootnoteDlg, OkStoresMarkStyleAndNumber)
{
    EnsureApplication();
    TTestContext test;
    // The literal "a\x1F" "b" is in two pieces because b is a hexadecimal digit and would
    // otherwise become part of the escape.
    struct {
        const char* name;
        QString mark, number;
        int32_t style;  // -1: none chosen
        QString wantCh;
        int8_t wantNrTyp;
        int32_t wantActNr;
    } cases[] = {
        {"five characters whole", "abcde", "", -1, "abcde", 1, 0},
        {"only control characters: numbered", "\x01\x02", "7", -1, "", 1, -7},
        {"control characters dropped", "a\x1F" "b", "", -1, "ab", 1, 0},
        {"empty number stores 0", "", "", 5, "", -5, 0},
        {"no number stores 0", "", "x", 5, "", -5, 0},
        {"style 5 stores -5", "", "12", 5, "", -5, -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from number 9 makes the cases that want 0 meaningful: the old number has to be
        // overwritten, not just left alone.
        TFootnote fn = FootnoteOf("", 1, 9);
        TFootnoteDlg dlg(nullptr, fn);
        dlg.ECharacter->setText(c.mark);
        dlg.ENummer->setText(c.number);
        ChooseFootnoteStyle(dlg, c.style);
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(fn.ChText(), c.wantCh);
        EXPECT_EQ(fn.NrTyp, c.wantNrTyp);
        EXPECT_EQ(fn.ActNr, c.wantActNr);
    }
}

TEST(TFootnoteDlg, MarkTakesFiveCharactersAndDisablesAutoNumber)
{
    EnsureApplication();
    TTestContext test;
    TFootnote fn = FootnoteOf("", 1, 0);
    TFootnoteDlg dlg(nullptr, fn);
    EXPECT_TRUE(dlg.GBAutoNumber->isEnabled());
    // Both effects follow from the text change itself, before any button is clicked.
    dlg.ECharacter->setText("abcdefg");
    EXPECT_EQ(dlg.ECharacter->text(), "abcde");
    EXPECT_FALSE(dlg.GBAutoNumber->isEnabled());
}

TEST(TFootnoteDlg, SampleShowsTheNumberInTheChosenStyle)
{
    EnsureApplication();
    TTestContext test;
    TFootnote fn = FootnoteOf("", 1, 0);
    TFootnoteDlg dlg(nullptr, fn);
    ChooseFootnoteStyle(dlg, 5);  // A, B ... Z, AA
    EXPECT_EQ(dlg.LNr->text(), "A");  // no number typed: 1
    dlg.ENummer->setText("28");
    // Letters run out at Z = 26, so 27 is AA and 28 is AB.
    EXPECT_EQ(dlg.LNr->text(), "AB");
    ChooseFootnoteStyle(dlg, 3);
    EXPECT_EQ(dlg.LNr->text(), "XXVIII");
}

TEST(TFootnoteDlg, LauncherWritesOnlyOnOk)
{
    EnsureApplication();
    TTestContext test;
    TFootnote fn = FootnoteOf("x", 1, 0);
    // The action has to be registered before the launcher is called, because the modal dialog
    // returns only once a button has closed it.
    WhenOpen<TFootnoteDlg>([](TFootnoteDlg& dlg) {
        dlg.ECharacter->setText("y");
        dlg.CancelBtn->click();
    });
    EXPECT_FALSE(ExecuteFootnoteDlg(nullptr, fn));
    // The edit field held "y" when Cancel was clicked, so typed text stays in the widgets until
    // OK.
    EXPECT_EQ(fn.ChText(), "x");
    WhenOpen<TFootnoteDlg>([](TFootnoteDlg& dlg) {
        dlg.ECharacter->setText("y");
        dlg.OKBtn->click();
    });
    EXPECT_TRUE(ExecuteFootnoteDlg(nullptr, fn));
    EXPECT_EQ(fn.ChText(), "y");
}
