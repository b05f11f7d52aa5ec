/*
 * Checks how the section dialog translates between a TAbschnitt and its controls, in both
 * directions. A test fills a section, constructs the dialog on it, works the controls, calls
 * OKBtnClick and reads the section again. The page number has its own pair of functions, ToCode
 * and FromCode, which are tested without a dialog first. Further tests cover the column checks,
 * the groups that are disabled for some sections and parts, and the question about the file
 * version.
 */
#include "dialogs/section/TAbschnittDlg.h"

#include "core/sections/TAbschnitt.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/section/SectionPageNr.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "platform/TUserInteraction.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace SectionPageNr;

namespace {

// Keeps the dialog test environment alive for one test. Message boxes raised meanwhile are
// recorded there, and the column test reads them through Test.Test().UI().
struct TSectionScene {
    TSectionScene() { EnsureApplication(); }
    TDialogTest Test;
};

void Choose(TAbschnittDlg& dlg, TKind kind)
{
    // The button ids of the group are the TKind values. click() acts like a user's click and emits
    // clicked(), but it does nothing on a disabled button, so the page number group has to be
    // enabled.
    dlg.RGPageNr->button(kind)->click();
}

// The columns group's boxes as a test types them: count, margin, width,
// gutter (empty strings leave a box empty).
void TypeColumns(TAbschnittDlg& dlg, const QString& count, const char* margin, const char* width, const char* gutter)
{
    dlg.SESpalten->SetText(count);
    dlg.EFromMargin->setText(Local(margin));
    dlg.EBoundingWidth->setText(Local(width));
    dlg.EZwischenraum->setText(Local(gutter));
}

}  // namespace

TEST(SectionPageNr, CodesAndButtons)
{
    // Continuing with an offset n is stored as -100 - n, so 5 gives -105. An offset of 2147483547
    // gives -2147483647, which is the undefined value itself; one more is refused and stored as
    // -2, like an empty box. The last argument, 42, is the fallback: it comes back when there is
    // no button or no start number.
    struct {
        const char* name;
        TKind kind;
        std::optional<double> number;
        int32_t code;
    } cases[] = {
        {"continue + 5", ContinuePlus, 5.0, -105},
        {"continue + 0", ContinuePlus, 0.0, -100},
        {"continue + empty", ContinuePlus, std::nullopt, -2},
        {"continue + too large", ContinuePlus, 2147483548.0, -2},
        {"continue + undefined", ContinuePlus, 2147483547.0, FormatAlgebra::NotSetInt},
        {"start with 7", StartWith, 7.0, 7},
        {"start with a half", StartWith, 2.5, 2},
        {"start with nothing", StartWith, std::nullopt, 42},
        {"continue", Continue, std::nullopt, -1},
        {"left page + 1", LeftPagePlus1, std::nullopt, -3},
        {"left page", LeftPage, std::nullopt, -4},
        {"same page", SamePage, std::nullopt, -5},
        {"left page - 1", LeftPageMinus1, std::nullopt, -6},
        {"no button", NoKind, 3.0, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToCode(c.kind, c.number, 42), c.code);
    }
    // Decoding is not the exact reverse of encoding. -2 comes back as an offset of 1, although an
    // empty box produced it, and -100 matches no button, although an offset of 0 produces it.
    // Offsets are recognised from below -100: -105 gives 105 - 100 = 5.
    struct {
        int32_t code;
        TKind kind;
        const char* number;
    } shown[] = {
        {12, StartWith, "12"},   {-1, Continue, ""},     {-2, ContinuePlus, "1"},
        {-6, LeftPageMinus1, ""}, {-7, NoKind, ""},      {-100, NoKind, ""},
        {-105, ContinuePlus, "5"}, {FormatAlgebra::NotSetInt, ContinuePlus, "2147483547"},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FromCode(c.code).Kind, c.kind);
        EXPECT_EQ(FromCode(c.code).Number, QString::fromLatin1(c.number));
    }
}

TEST(TAbschnittDlg, PageNumberRoundTrips)
{
    TSectionScene s;
    // The stored column is the section's code after OK, the reopened column the button a second
    // dialog selects for that code. An offset of 0 is stored as -100 and reopens with no button,
    // while an empty offset is stored as -2 and reopens as ContinuePlus.
    struct {
        const char* name;
        TKind kind;
        QString typed;
        int32_t stored;
        TKind reopened;
    } cases[] = {
        {"continue + 5", ContinuePlus, "5", -105, ContinuePlus},
        {"continue + 0", ContinuePlus, "0", -100, NoKind},
        {"continue + empty", ContinuePlus, "", -2, ContinuePlus},
        {"start with 3", StartWith, "3", 3, StartWith},
        {"same page", SamePage, "", -5, SamePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAbschnitt section;
        // With this start the page number group is enabled even though the section is not the
        // first, so the click in Choose takes effect.
        section.Weiter = 'P';
        {
            // The inner block destroys this dialog before the second one is built, so the second
            // can know the choice only from the section.
            TAbschnittDlg dlg(nullptr, section, nullptr, false, nullptr);
            Choose(dlg, c.kind);
            (c.kind == StartWith ? dlg.EBeginWith : dlg.EContinuePlus)->setText(c.typed);
            dlg.OKBtnClick();
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
        EXPECT_EQ(section.PageNr, c.stored);
        TAbschnittDlg again(nullptr, section, nullptr, false, nullptr);
        EXPECT_EQ(again.PageNrKind(), c.reopened);
    }
}

TEST(TAbschnittDlg, UndefinedSectionShowsEmptyAndStaysUndefined)
{
    TSectionScene s;
    TAbschnitt section;
    const TAbschnitt before = section;
    TAbschnittDlg dlg(nullptr, section, nullptr, false, nullptr);
    // An undefined page number has no display of its own. It decodes as ContinuePlus with
    // 2147483547, and since that number encodes to the undefined value again, OK leaves the
    // section as it was.
    EXPECT_EQ(dlg.PageNrKind(), ContinuePlus);
    EXPECT_EQ(dlg.EContinuePlus->text(), "2147483547");
    EXPECT_TRUE(dlg.SESpalten->IsEmpty());
    EXPECT_TRUE(dlg.EBoundingWidth->text().isEmpty());
    // The third state of the box stands for a mirror setting that is not defined, as distinct from
    // off.
    EXPECT_EQ(dlg.BMirror->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dlg.RGBeginWith->checkedId(), -1);
    dlg.OKBtnClick();
    QByteArray diff;
    // Writes the section relative to the copy taken before the dialog, so an empty text means that
    // no written setting differs.
    section.ToString(&before, diff);
    EXPECT_EQ(QString::fromLatin1(diff), "") << "nothing set by an untouched dialog";
}

TEST(TAbschnittDlg, ColumnWidthFollowsTheBoxes)
{
    TSectionScene s;
    // The shown width is (width - (count - 1) * gutter) / count. For 3 columns, 15 wide with
    // gutters of 0.6, that is (15 - 1.2) / 3 = 4.6. The box is empty for a single column, for
    // unreadable or missing input, and where the gutters use up the width, as with 3 columns in a
    // width of 1: 1 - 2 is negative.
    struct {
        QString count;
        const char* width;
        const char* gutter;
        const char* shown;
    } cases[] = {
        {"3", "15", "0.6", "4.6"}, {"2", "10", "1", "4.5"}, {"1", "10", "1", ""},
        {"3", "1", "1", ""},       {"3", "x", "1", ""},     {"", "10", "1", ""},
    };
    TAbschnitt section;
    // One dialog serves the whole table, so a case expecting an empty box also proves that the
    // previous result is removed.
    TAbschnittDlg dlg(nullptr, section, nullptr, true, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count.toStdString() + " " + c.width + " " + c.gutter);
        TypeColumns(dlg, c.count, "1", c.width, c.gutter);
        EXPECT_EQ(dlg.EColumnWidth->text(), Local(c.shown));
    }
}

TEST(TAbschnittDlg, ColumnNumbersAreCheckedOnlyWithColumns)
{
    TSectionScene s;
    // The cases sit on both sides of each limit. The gutter may reach 80 % of the width, so 8 of
    // 10 passes and 8.5 does not. The width must be at least 0.25, and margin plus width may reach
    // 200: 5 + 195 passes, 5 + 195.5 does not. Empty boxes are not checked, and with 0 columns
    // neither are values far outside the limits.
    struct {
        const char* name;
        QString count;
        const char* margin;
        const char* width;
        const char* gutter;
        bool accepted;
    } cases[] = {
        {"gutter at 80 %", "2", "0", "10", "8", true},
        {"gutter above 80 %", "2", "0", "10", "8.5", false},
        {"narrowest width", "2", "0", "0.25", "0", true},
        {"too narrow", "2", "0", "0.2", "0", false},
        {"widest width beside the margin", "2", "5", "195", "1", true},
        {"too wide beside the margin", "2", "5", "195.5", "1", false},
        {"margin too large", "2", "201", "", "", false},
        {"empty boxes", "2", "", "", "", true},
        {"no columns: nothing checked", "0", "300", "0.1", "99", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded boxes belong to the scene, which outlives the cases; without clearing them
        // the count below would include earlier refusals.
        s.Test.Test().UI().FBoxes.clear();
        TAbschnitt section;
        TAbschnittDlg dlg(nullptr, section, nullptr, true, nullptr);
        TypeColumns(dlg, c.count, c.margin, c.width, c.gutter);
        dlg.OKBtnClick();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        // A refusal shows exactly one message box and leaves the dialog unaccepted; an accepted
        // input shows none.
        EXPECT_EQ(s.Test.Test().UI().FBoxes.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(s.Test.Test().UI().FBoxes.front().text, "Impossible Number.");
        }
    }
}

TEST(TAbschnittDlg, WithoutColumnsTheBoxesAreDisabledButStored)
{
    TSectionScene s;
    TAbschnitt section;
    section.nSpalten = 0;
    TAbschnittDlg dlg(nullptr, section, nullptr, true, nullptr);
    EXPECT_FALSE(dlg.EFromMargin->isEnabled());
    EXPECT_FALSE(dlg.EZwischenraum->isEnabled());
    // Setting the text from code works on a disabled box too. 300 would be refused with columns,
    // but here it is accepted.
    dlg.EFromMargin->setText(Local("300"));
    dlg.EBoundingWidth->setText(Local("12.5"));
    dlg.OKBtnClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(section.nSpalten, 0);
    // Lengths are stored in hundredths of the displayed unit: 300 becomes 30000 and 12.5 becomes
    // 1250.
    EXPECT_EQ(section.VonRand, 30000);
    EXPECT_EQ(section.Breite, 1250);
    // The boxes follow the column count as it changes, not just the count the dialog was opened
    // with.
    dlg.SESpalten->SetText("3");
    EXPECT_TRUE(dlg.EFromMargin->isEnabled());
}

TEST(TAbschnittDlg, StartPrintStyleAndMirrorRoundTrip)
{
    TSectionScene s;
    TAbschnitt section;
    // The section sets some fields and leaves others undefined, such as PrintFooter1, so that the
    // dialog has to show both kinds. The undefined footer appears as a combo box without a
    // selection.
    section.Weiter = 'O';
    section.PrintHeader1 = 1;
    section.PageNrTyp = 2;
    section.PageNrStep = 2;
    section.nSpalten = 2;
    section.Breite = 1500;
    section.Mirror = 1;
    TAbschnittDlg dlg(nullptr, section, nullptr, false, nullptr);
    EXPECT_EQ(dlg.RGBeginWith->checkedId(), 3);
    EXPECT_EQ(dlg.CBHeader->currentText(), "Not on first page");
    EXPECT_EQ(dlg.CBFooter->currentIndex(), -1);
    EXPECT_EQ(dlg.CBPageNumber->currentData().toInt(), 2);
    // The button id is one less than the stored step: step 2 selects button 1, and button 0 stores
    // step 1.
    EXPECT_EQ(dlg.RGStep->checkedId(), 1);
    EXPECT_EQ(dlg.EBoundingWidth->text(), Local("15.00"));
    EXPECT_EQ(dlg.BMirror->checkState(), Qt::Checked);
    dlg.RGBeginWith->button(0)->setChecked(true);
    dlg.CBFooter->setCurrentIndex(3);
    dlg.RGStep->button(0)->setChecked(true);
    dlg.BMirror->setCheckState(Qt::Unchecked);
    dlg.OKBtnClick();
    EXPECT_EQ(section.Weiter, 'C');
    // The header was not touched in the dialog, so its value has to come through OK unchanged,
    // like the column count below.
    EXPECT_EQ(section.PrintHeader1, 1);
    EXPECT_EQ(section.PrintFooter1, 3);
    EXPECT_EQ(section.PageNrStep, 1);
    EXPECT_EQ(section.Mirror, 0);
    EXPECT_EQ(section.nSpalten, 2);
}

TEST(TAbschnittDlg, PageNumberGroupFollowsTheStart)
{
    TSectionScene s;
    // Among these cases the group is disabled only for a start of 'L' in a section that is not the
    // first. The same start in a first section leaves it enabled.
    struct {
        bool first;
        char start;
        bool enabled;
    } cases[] = {{false, 'L', false}, {false, 'P', true}, {false, 'E', true}, {true, 'C', true}, {true, 'L', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.start) + (c.first ? " first" : ""));
        TAbschnitt section;
        section.Weiter = c.start;
        TAbschnittDlg dlg(nullptr, section, nullptr, c.first, nullptr);
        EXPECT_EQ(dlg.GBPageNumber->isEnabled(), c.enabled);
    }
    TAbschnitt section;
    section.Weiter = 'L';
    TAbschnittDlg dlg(nullptr, section, nullptr, false, nullptr);
    // Choosing another start in the open dialog has to enable the group at once, without
    // reopening.
    dlg.RGBeginWith->button(2)->click();
    EXPECT_TRUE(dlg.GBPageNumber->isEnabled());
}

TEST(TAbschnittDlg, FootnotePartsStartNoSections)
{
    TSectionScene s;
    TFormatDlgScene scene;
    // A reference into the scene's document, so the scene must outlive the dialogs that are given
    // the part.
    TNotFile& notes = *scene.Doc().Format->NotFile(1);
    // PrintAs decides about the three groups: 1 and 2 disable them, 8 leaves them enabled. The
    // column count stays available in each case.
    struct {
        uint8_t printAs;
        bool enabled;
    } cases[] = {{1, false}, {2, false}, {8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.printAs));
        notes.PrintAs = c.printAs;
        TAbschnitt section;
        // This start, in a first section, would leave the page number group enabled by itself, so
        // a disabled group can be put down to PrintAs.
        section.Weiter = 'P';
        TAbschnittDlg dlg(nullptr, section, scene.Doc().Format.get(), true, &notes);
        for (QGroupBox* group : {dlg.GBStart, dlg.GBPrint, dlg.GBPageNumber})
            EXPECT_EQ(group->isEnabled(), c.enabled);
        EXPECT_TRUE(dlg.SESpalten->isEnabled());
    }
}

TEST(TAbschnittDlg, NewerNumberingsAskForTheFileVersion)
{
    TSectionScene s;
    TFormatDlgScene scene;
    TDateiFormat& format = *scene.Doc().Format;
    for (const TKind kind : {ContinuePlus, LeftPageMinus1}) {
        for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
            SCOPED_TRACE(std::to_string(kind) + (answer == MsgBox::IdYes ? " granted" : " refused"));
            // The format is shared by the four rounds, and a granted question raises its saved
            // version. Both versions are put back so that the next round is asked again.
            format.SetMinVersion(TDateiFormat::OldestSavableVersion);
            format.SetSavedVersion(TDateiFormat::OldestSavableVersion);
            scene.UI().FBoxes.clear();
            // The answer has to be waiting before the click, because the question is asked while
            // Choose is running.
            scene.UI().FAnswers.push_back(answer);
            TAbschnitt section;
            section.Weiter = 'P';
            TAbschnittDlg dlg(nullptr, section, &format, false, nullptr);
            Choose(dlg, kind);
            EXPECT_EQ(scene.UI().FBoxes.size(), 1u);
            // A refusal does not keep the previous state but moves the selection to Continue, and
            // the saved version stays as it was set.
            EXPECT_EQ(dlg.PageNrKind(), answer == MsgBox::IdYes ? kind : Continue);
            EXPECT_EQ(format.SavedVersion(), answer == MsgBox::IdYes ? 100100u : 90300u);
        }
    }
}

TEST(TAbschnittDlg, PartsLendTheirMarginsToColumnlessSections)
{
    TSectionScene s;
    TFormatDlgScene scene;
    TNotFile& notes = *scene.Doc().Format->NotFile(1);
    notes.PrintAs = 8;
    notes.Abschnitt.nSpalten = 0;
    notes.Ab.A[0].VonRand = 100;
    notes.Ab.A[0].Breite = 1400;
    TAbschnitt section;
    section.nSpalten = 0;
    TAbschnittDlg dlg(nullptr, section, nullptr, true, &notes);
    // The dialog does more than display the borrowed values: the width from notes.Ab.A[0] is
    // expected in the part's own section as soon as the dialog has been constructed, before any
    // OK.
    EXPECT_EQ(notes.Abschnitt.Breite, 1400);
    EXPECT_EQ(dlg.EFromMargin->text(), Local("1.00"));
    EXPECT_EQ(dlg.EBoundingWidth->text(), Local("14.00"));
}

TEST(TAbschnittDlg, EnterInTheColumnCountConfirms)
{
    TSectionScene s;
    TAbschnitt section;
    TAbschnittDlg dlg(nullptr, section, nullptr, true, nullptr);
    dlg.SESpalten->SetText("4");
    // The key goes to the count box, not to the dialog, so the box has to let Return through to
    // the OK handling, and the number just entered has to be stored with it.
    QTest::keyClick(dlg.SESpalten, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(section.nSpalten, 4);
}
