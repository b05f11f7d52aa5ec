/*
 * Checks the settings dialog of a single part, be it main text, notes or apparatus, and the small
 * dialog that asks for a number. The settings dialog fills its controls from the part when it is
 * built; OKBtnClick() checks the numbers and writes the controls back, and Cancel drops them,
 * except for fonts, which reach the part at once. Tests therefore compare the part's
 * SettingsToString() before and after. The part and its format belong to the document in the
 * scene, so the scene is declared before the dialog. Tests that type or read decimals run under
 * several user locales.
 */
#include "dialogs/partsettings/TAppNotSetDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/partsettings/TAppNotNrDlg.h"
#include "dialogs/partsettings/TPartSettingsDialogs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A shown document with two notes and two apparatus parts and the Format
// items given.
class TPartScene {
public:
    // As "Format}" is appended directly, formatItems must end in a backslash, as in
    // "SaveAsVersion=90300\\".
    explicit TPartScene(const QByteArray& formatItems = QByteArray())
    {
        QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
        bytes += "{Format\\\\Version=100400\\nNotes=2\\nApparatus=2\\" + formatItems + "Format}\r\n";
        bytes += "{Text\\{S\\\\S}\\Text}\r\n\x01";
        const QString path = FTest.Docs() + "/Edition.qrx";
        WriteAll(path, bytes);
        FDoc = TDatei::Open(path, nullptr, true);
    }
    TDateiFormat& Format() { return *FDoc->Format; }
    TRecordingInteraction& UI() { return FTest.Test().UI(); }
    // The texts of the message boxes shown so far, without their captions.
    QStringList Boxes()
    {
        QStringList texts;
        for (const auto& box : UI().FBoxes)
            texts << box.text;
        return texts;
    }

private:
    TDialogTest FTest;
    TDatei* FDoc = nullptr;
};

// Lets the tables write numbers with a point: "1.50" becomes "1,50" where the default locale uses
// a comma. Text without a point, such as "x", passes unchanged.
QString AppNotSetDlgTestLocal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint());
}

// The font dialog answers OK with 17 pt; the others cancel.
class TFontSetting : public TPartSettingsDialogs {
public:
    bool Schrift(QWidget*, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) override
    {
        // Font sizes are kept in tenths of a point, so 170 shows as "17".
        Schrift.Size = 170;
        Grayed = AllowGrayed;
        return true;
    }
    // Keeps the last AllowGrayed passed in; -1 means the font dialog has not been asked for yet.
    int32_t Grayed = -1;
};

// Picks an item as a user would. setCurrentIndex() alone does not emit activated(), so a handler
// connected to that signal would not run.
void Choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class PartSettingsChecks : public TUserLocaleTest {};
INSTANTIATE_USER_LOCALES(PartSettingsChecks);

}  // namespace

TEST(TAppNotSetDlg, MainTextEditsOnlyWhatEveryPartHas)
{
    TPartScene s;
    TTxtFile& text = *s.Format().TxtFile;
    const QByteArray before = text.SettingsToString();
    // Remembered so that the one permitted change can be undone before the settings are compared
    // as a whole.
    const QString sequens = text.Sequens;
    TAppNotSetDlg dlg(nullptr, text, s.Format());
    EXPECT_EQ(dlg.windowTitle(), "Settings for: " + text.Caption());
    for (QWidget* control : dlg.PartControls())
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    // Page 3 is hidden for the main text, while notes and apparatus parts show it.
    EXPECT_FALSE(dlg.PageControl->isTabVisible(3));
    EXPECT_TRUE(dlg.ESequens->isEnabled());
    EXPECT_TRUE(dlg.CBChapterLine->isEnabled());
    dlg.ESequens->setText("sq.");
    // Code can fill a disabled control even though a user cannot, so this and the style below
    // prove that OK skips such controls for the main text.
    dlg.EBezeichnung->setText("ignored");
    dlg.CBStyle->setCurrentIndex(2);
    dlg.OKBtnClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(text.Sequens, "sq.");
    // With the permitted change taken back, any remaining difference would be a setting the main
    // text should not have accepted.
    text.Sequens = sequens;
    EXPECT_EQ(text.SettingsToString(), before);
}

TEST_P(PartSettingsChecks, NumbersOutOfRangeKeepTheDialogOpen)
{
    // The cases sit on the limits and just beyond them: left may not go below -200, above must lie
    // within 0 to 160, and the space above may not exceed 100. Right may equal left but not be
    // smaller; an empty right is not compared, so -3 on the left passes.
    struct {
        const char* name;
        const char *left, *right, *above, *minSpace;
        bool accepted;
    } cases[] = {
        {"right below left", "2", "1.5", "", "", false},
        {"right equal to left", "2", "2", "", "", true},
        {"right empty and left negative", "-3", "", "", "", true},
        {"left below -200", "-200.5", "", "", "", false},
        {"above at 160", "", "", "160", "", true},
        {"above over 160", "", "", "160.1", "", false},
        {"above negative", "", "", "-0.1", "", false},
        {"space above over 100", "", "", "", "100.01", false},
        {"no number", "x", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPartScene s;
        TAppFile& app = *s.Format().AppFile(1);
        // A refused OK must leave the part untouched, so the numbers have to be checked before
        // anything is written.
        const QByteArray before = app.SettingsToString();
        TAppNotSetDlg dlg(nullptr, app, s.Format());
        dlg.ELeft->setText(AppNotSetDlgTestLocal(c.left));
        dlg.ERight->setText(AppNotSetDlgTestLocal(c.right));
        dlg.EAbove->setText(AppNotSetDlgTestLocal(c.above));
        dlg.EMinSpaceAbove->setText(AppNotSetDlgTestLocal(c.minSpace));
        dlg.OKBtnClick();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        // A refusal shows exactly one box, and the dialog stays without an accepted result.
        EXPECT_EQ(s.Boxes().join('|'), c.accepted ? "" : "Impossible Number.");
        if (!c.accepted) {
            EXPECT_EQ(app.SettingsToString(), before);
        }
    }
}

TEST_P(PartSettingsChecks, LengthsAndSeparatorLine)
{
    TPartScene s;
    TNotFile& notes = *s.Format().NotFile(1);
    // The fields use different units: L and R count hundredths, so 150 shows as 1.50, while Abst
    // and Breite count tenths, so 25 shows as 2.5 and 3 as 0.3.
    notes.Linie = {150, 1200, 25, 3};
    TAppNotSetDlg dlg(nullptr, notes, s.Format());
    EXPECT_EQ(dlg.ELeft->text(), AppNotSetDlgTestLocal("1.50"));
    EXPECT_EQ(dlg.EAbove->text(), AppNotSetDlgTestLocal("2.5"));
    EXPECT_EQ(dlg.CBSeparator->currentText(), AppNotSetDlgTestLocal("0.3") + " mm");
    EXPECT_EQ(dlg.CBSeparator->count(), 11);
    dlg.ERight->setText(AppNotSetDlgTestLocal("3.25"));
    // 7.25 is 72.5 tenths, and the tie goes to 72; rounding halves up would give 73.
    dlg.EAbove->setText(AppNotSetDlgTestLocal("7.25"));
    dlg.EMinSpaceAbove->setText(AppNotSetDlgTestLocal("0.5"));
    // The last of the eleven widths; its position is also its value in tenths.
    dlg.CBSeparator->setCurrentIndex(10);
    dlg.OKBtnClick();
    EXPECT_EQ(notes.Linie.L, 150);
    EXPECT_EQ(notes.Linie.R, 325);
    EXPECT_EQ(notes.Linie.Abst, 72);  // a half to the even neighbour
    EXPECT_EQ(notes.Linie.Breite, 10);
    // This space counts hundredths, like the left and right margins: 0.5 becomes 50.
    EXPECT_EQ(notes.MinAbstVor, 50);
}

TEST(TAppNotSetDlg, PlacementParenthesesAndPartSettings)
{
    // The list position and the stored placement differ: positions 0, 1, 3 and 4 store 1, 2, 8 and
    // 16. Parentheses are taken over when the text has an odd number of blanks: "( ) [ ]" has
    // three, one within each pair and one between them, while "( )  [ ]" has four and is refused.
    // Blanks around the text are not stored.
    struct {
        int placement;
        const char* parentheses;
        uint8_t printAs;
        QString stored;
    } cases[] = {
        {1, "( ) [ ]", 2, "( ) [ ]"},
        {4, "()", 16, "( )"},        // no blank between: the old value stays
        {3, "  [ ]  ", 8, "[ ]"},
        {0, "( )  [ ]", 1, "( )"},  // an even number of blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentheses);
        TPartScene s;
        TAppFile& app = *s.Format().AppFile(2);
        // A known old value, so a refused entry can be told from an accepted one.
        app.WitnessParentheses = "( )";
        TAppNotSetDlg dlg(nullptr, app, s.Format());
        EXPECT_TRUE(dlg.PageControl->isTabVisible(3));
        // Of the two panels, an apparatus part shows its own and hides the one for notes.
        EXPECT_FALSE(dlg.PApp->isHidden());
        EXPECT_TRUE(dlg.PNot->isHidden());
        dlg.CBPrintAs->setCurrentIndex(c.placement);
        dlg.CBWitnessParentheses->setEditText(c.parentheses);
        dlg.EBezeichnung->setText("Testimonia");
        // The check box and the field run in opposite directions: unchecked is stored as 1.
        dlg.BExpandAbstand->setChecked(false);
        dlg.OKBtnClick();
        EXPECT_EQ(app.PrintAs, c.printAs);
        EXPECT_EQ(app.WitnessParentheses, c.stored);
        EXPECT_EQ(app.Bezeichnung, "Testimonia");
        EXPECT_EQ(app.AbstandFixed, 1);
    }
}

TEST(TAppNotSetDlg, PagesOrChaptersKeepThePositionInTheList)
{
    TPartScene s;
    TNotFile& notes = *s.Format().NotFile(2);
    // Starts with chapter numbering, so that the click on the pages button is a real change.
    notes.SetUsePageLines(false);
    notes.ChapterAndLine = 2;
    TAppNotSetDlg dlg(nullptr, notes, s.Format());
    EXPECT_EQ(dlg.CBChapterLine->currentText(), "Chapter, Line");
    // The items are renamed for pages, but the position stays at 2, and that position is what gets
    // stored.
    dlg.RBPages->click();
    EXPECT_EQ(dlg.CBChapterLine->currentText(), "Page, Line");
    EXPECT_EQ(dlg.CBChapterLine->currentIndex(), 2);
    ASSERT_EQ(s.UI().FBoxes.size(), size_t(1));
    EXPECT_EQ(s.UI().FBoxes[0].caption, "Please Note");
    EXPECT_TRUE(s.Boxes()[0].startsWith("With page line numbers, repagination is required"));
    dlg.RBChapter->click();
    EXPECT_EQ(dlg.CBChapterLine->currentText(), "Chapter, Line");
    // Going back to chapters needs no repagination, so the count of boxes stays at one.
    EXPECT_EQ(s.UI().FBoxes.size(), size_t(1));
    dlg.RBPages->click();
    dlg.OKBtnClick();
    EXPECT_TRUE(notes.GetUsePageLines());
    EXPECT_EQ(notes.ChapterAndLine, 2);
}

TEST(TAppNotSetDlg, DependentControls)
{
    TPartScene s;
    TNotFile& notes = *s.Format().NotFile(1);
    TAppNotSetDlg dlg(nullptr, notes, s.Format());
    // Goes through all 32 pairs of list item and style, because some controls depend on both and
    // must come out right whichever pair was set before.
    for (int item = 0; item < 8; ++item) {
        for (int style = 0; style < 4; ++style) {
            SCOPED_TRACE(std::to_string(item) + "/" + std::to_string(style));
            Choose(dlg.CBStyle, style);
            Choose(dlg.CBChapterLine, item);
            EXPECT_EQ(dlg.CBInitialChapter->isEnabled(), item == 1 || item == 2 || item == 4 || item == 5 || item == 7);
            // The second line number font is offered for style 0 with any item, and for the other
            // styles with items 4 to 6 only.
            const bool secondary = style == 0 || (item >= 4 && item <= 6);
            // isHidden() reports the control's own state, even when its page is not the one in
            // front.
            EXPECT_EQ(!dlg.BFontEndLineNrs->isHidden(), secondary);
            EXPECT_EQ(!dlg.FontEndLineNrsShow->isHidden(), secondary);
            EXPECT_EQ(!dlg.BRefLargerFirst->isHidden(), style == 0);
            EXPECT_EQ(!dlg.CBIndicesNrTyp->isHidden(), style == 0);
            EXPECT_EQ(!dlg.CBRestartFootnotes->isHidden(), style != 0);
            EXPECT_EQ(!dlg.BFontFootnoteRef->isHidden(), style == 2);
            EXPECT_EQ(!dlg.EKlammer->isHidden(), style == 0);
            EXPECT_EQ(!dlg.ENachFussnote->isHidden(), style != 0);
            EXPECT_EQ(dlg.BFontIndices->text(), style == 0 ? "&Indices" : "Footnote Numbers in &Text");
        }
    }
    // Positions 3 and 4 are the placements stored as 8 and 16.
    for (int placement = 0; placement < 5; ++placement) {
        Choose(dlg.CBPrintAs, placement);
        EXPECT_EQ(!dlg.BProcessParagraphs->isHidden(), placement == 3 || placement == 4) << placement;
    }
}

TEST(TAppNotSetDlg, HideAbsentMssNeedsAWitnessListElsewhere)
{
    // The box needs a witness list in another apparatus and none in this one: in the last case
    // both have a list, and it is disabled again.
    struct {
        const char* name;
        bool otherHasList;
        bool ownList;
        bool enabled;
    } cases[] = {
        {"no apparatus lists witnesses", false, false, false},
        {"another apparatus lists them", true, false, true},
        {"this one lists them", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPartScene s;
        // Set on the other part before the dialog is built, while the part's own list is switched
        // on through its check box below.
        s.Format().AppFile(2)->SetMssListe(c.otherHasList ? 1 : 0);
        TAppFile& app = *s.Format().AppFile(1);
        TAppNotSetDlg dlg(nullptr, app, s.Format());
        if (c.ownList)
            dlg.BMssList->click();
        EXPECT_EQ(dlg.BHideAbsentMss->isEnabled(), c.enabled);
        EXPECT_EQ(!dlg.PVerbose->isHidden(), c.ownList);
        // Item 0 switches the parentheses off and item 2 on, in all three cases, even where the
        // panel is hidden.
        Choose(dlg.CBMssListVerbose, 0);
        EXPECT_FALSE(dlg.CBWitnessParentheses->isEnabled());
        Choose(dlg.CBMssListVerbose, 2);
        EXPECT_TRUE(dlg.CBWitnessParentheses->isEnabled());
    }
}

TEST(TAppNotSetDlg, ARefusedFileVersionReturnsTheChoiceToItsFirstItem)
{
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        TPartScene s("SaveAsVersion=90300\\");
        // Makes sure the old version was really read; with a newer one there would be no question
        // to answer.
        ASSERT_EQ(s.Format().SavedVersion(), 90300u);
        TAppNotSetDlg app(nullptr, *s.Format().AppFile(1), s.Format());
        s.UI().FAnswers.push_back(answer);
        Choose(app.CBWitnessParentheses, 1);
        // After No the list returns to item 0; after Yes the choice stands.
        EXPECT_EQ(app.CBWitnessParentheses->currentIndex(), answer == MsgBox::IdYes ? 1 : 0);
        EXPECT_EQ(s.UI().FBoxes.size(), size_t(1));

        TAppNotSetDlg notes(nullptr, *s.Format().NotFile(1), s.Format());
        // This No is used only if the first answer was No. A Yes there also covers the second
        // dialog on the same format, so it does not ask, and item 2 stays chosen.
        s.UI().FAnswers.push_back(MsgBox::IdNo);
        Choose(notes.CBPurpose, 2);
        EXPECT_EQ(notes.CBPurpose->currentIndex(), answer == MsgBox::IdYes ? 2 : 0);
    }
}

TEST(TAppNotSetDlg, ASpecialPurposePresetsTheControlsOnly)
{
    TPartScene s;
    TNotFile& notes = *s.Format().NotFile(1);
    // Placement and style start away from the values the purpose sets, so the presets show up as
    // changes.
    notes.PrintAs = 2;
    notes.FootnoteStyle = 1;
    const QByteArray before = notes.SettingsToString();
    s.UI().FAnswers = {MsgBox::IdYes, MsgBox::IdYes};  // should a newer file version be asked for
    {
        TAppNotSetDlg dlg(nullptr, notes, s.Format());
        Choose(dlg.CBPurpose, 1);
        // Position 0 is stored as placement 1, as the accepted dialog further down shows.
        EXPECT_EQ(dlg.CBPrintAs->currentIndex(), 0);
        EXPECT_EQ(dlg.CBStyle->currentIndex(), 0);
        EXPECT_TRUE(dlg.BRefLargerFirst->isChecked());
        // The purpose has changed controls only, so Cancel must leave the part as it was.
        dlg.CancelBtn->click();
    }
    EXPECT_EQ(notes.SettingsToString(), before);
    TAppNotSetDlg dlg(nullptr, notes, s.Format());
    // A different purpose with the same presets, this time accepted, so that they reach the part.
    Choose(dlg.CBPurpose, 3);
    dlg.OKBtnClick();
    EXPECT_EQ(notes.Purpose, 3);
    EXPECT_EQ(notes.PrintAs, 1);
    EXPECT_EQ(notes.FootnoteStyle, 0);
    EXPECT_EQ(notes.GetRefLargerFirst(), 1);
}

TEST(TAppNotSetDlg, CancelKeepsTheFontsChangedButNothingElse)
{
    TPartScene s;
    auto fonts = std::make_unique<TFontSetting>();
    // Taken before the move, because the recorded Grayed value is read after ownership has passed
    // on.
    TFontSetting& dialogs = *fonts;
    SetPartSettingsDialogs(std::move(fonts));
    TAppFile& app = *s.Format().AppFile(1);
    const QByteArray before = app.SettingsToString();
    const TSchrift indices = app.FIndices;
    {
        TAppNotSetDlg dlg(nullptr, app, s.Format());
        // Two ordinary edits that Cancel has to drop, next to the font change that it keeps.
        dlg.ESequens->setText("sqq.");
        dlg.BHeader->setChecked(true);
        // Runs through TFontSetting, which changes the font and answers OK.
        dlg.BFontIndices->click();
        EXPECT_EQ(dlg.FontIndicesShow->text(), "17");
        dlg.CancelBtn->click();
    }
    EXPECT_EQ(dialogs.Grayed, 2);
    EXPECT_EQ(app.FIndices.Size, 170);
    // Puts the font back, so the comparison covers everything else.
    app.FIndices = indices;
    EXPECT_EQ(app.SettingsToString(), before);
    {
        TAppNotSetDlg dlg(nullptr, app, s.Format());
        // The lemma's font behaves the same way, so the rule is not special to one button.
        dlg.BFontLemma->click();
        EXPECT_EQ(dlg.FontLemmaShow->text(), "17");
        dlg.CancelBtn->click();
    }
    EXPECT_EQ(app.FLemma.Size, 170);
}

TEST(TAppNotSetDlg, ReopensOnTheTabLastClosed)
{
    // The inner block destroys the first dialog without OK or Cancel; that alone is enough for its
    // tab to be remembered.
    TPartScene s;
    {
        TAppNotSetDlg dlg(nullptr, *s.Format().NotFile(1), s.Format());
        EXPECT_EQ(dlg.PageControl->currentIndex(), 0);
        dlg.PageControl->setCurrentIndex(3);
        EXPECT_EQ(dlg.HelpContext(), 50044);
    }
    TAppNotSetDlg notes(nullptr, *s.Format().NotFile(1), s.Format());
    EXPECT_EQ(notes.PageControl->currentIndex(), 3);
    // The remembered tab 3 is hidden here, so the dialog opens on the first one instead.
    TAppNotSetDlg text(nullptr, *s.Format().TxtFile, s.Format());  // no such tab for the main text
    EXPECT_EQ(text.PageControl->currentIndex(), 0);
}

TEST(TAppNotNrDlg, TakesOnlyAnIntegerAndClosesWithOkEitherWay)
{
    EnsureApplication();
    // Blanks around a number are ignored, but words, an empty box and "2.5" leave the 5 passed in.
    // The dialog reports Accepted in all cases, so a caller cannot tell from its result whether
    // the entry was used.
    struct {
        const char* typed;
        int16_t result;
    } cases[] = {{"3", 3}, {" 12 ", 12}, {"two", 5}, {"", 5}, {"2.5", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        int16_t result = 5;
        TAppNotNrDlg dlg(nullptr, 2, result);
        EXPECT_EQ(dlg.windowTitle(), "Show Notes");
        EXPECT_EQ(dlg.Prompt->text(), "Notes Nr.");
        EXPECT_EQ(dlg.Number->text(), "5");
        dlg.Number->setText(c.typed);
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(result, c.result);
    }
}
