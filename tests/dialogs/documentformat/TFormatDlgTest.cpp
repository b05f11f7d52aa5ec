/*
 * Drives the document format dialog through its widgets and checks what reaches the document. The
 * tests open TFormatDlg on the format and description of a TFormatDlgScene, fill boxes on the Page
 * or Notes tab, press OK or Cancel, and compare the stored format, the recorded message boxes or
 * the undo steps. The dialog works on a copy, so the document's format may change only through an
 * accepted OK; FormatText taken beforehand is the baseline for that. Fake sub-dialogs and queued
 * answers stand in for the user wherever a further window would open.
 */
#include "dialogs/documentformat/TFormatDlg.h"

#include "FormatDlgTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/notestabs/TNotesTab.h"
#include "dialogs/documentformat/TPageTab.h"
#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/undo/TDocUndos.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The TEST_P cases repeat for the locales instantiated here, so fractions typed into or read from
// a box must go through Local(); a literal "2.5" would fail where the decimal sign is a comma.
class FormatDlgChecks : public TUserLocaleTest {};
INSTANTIATE_USER_LOCALES(FormatDlgChecks);

// Keeps the list order, so a comparison checks the positions as well as the wording.
QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// Picks a paper by the id stored as item data, not by its place in the list. An id that is not
// listed makes findData return -1, which clears the choice.
void ChoosePaper(TPageTab& page, int32_t id)
{
    page.CBPaperSize->setCurrentIndex(page.CBPaperSize->findData(id));
    // Qt sends activated for a user's choice only, not for setCurrentIndex, so it is emitted by
    // hand to let the tab react as to a real selection.
    emit page.CBPaperSize->activated(page.CBPaperSize->currentIndex());
}

// Records the page-number font dialog and answers OK with size 14 pt.
class TFontChoosing : public TFormatSubDialogs {
public:
    bool SchriftDlg(QWidget*, TSchrift& Schrift, bool OpenType) override
    {
        Calls << (OpenType ? "OpenType" : "plain");
        // Sizes count in tenths of a point: 140 is shown as "14" on the tab.
        Schrift.Size = 140;
        return true;
    }
    // Held by reference because the object itself is given away in a unique_ptr; the caller reads
    // its own list afterwards, and that list must live as long as calls can still come.
    QStringList& Calls;
    explicit TFontChoosing(QStringList& calls) : Calls(calls) {}
};

// The rows of settings section "Standard" as name=value, read with sqlite3.
QString StandardSection()
{
    const QString db = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Lectiora/settings.sqlite";
    QProcess sqlite;
    // Each row comes out as one line such as PageTop=400, sorted by name; a section without rows
    // gives an empty string.
    sqlite.start("sqlite3", {db, "SELECT name || '=' || value FROM settings WHERE folded_section LIKE "
                                 "'%standard' ORDER BY name;"});
    sqlite.waitForFinished();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

}  // namespace

// Each case types its values and presses OK. An accepted case must close without a message; a
// refused one must show one message, beep once, leave the format untouched and, on the Page tab,
// put the focus on the offending box.
TEST_P(FormatDlgChecks, NumbersOutsideTheirRangeKeepTheDialogOpen)
{
    using TSet = std::function<void(TPageTab&, TNotesTab&)>;
    struct {
        const char* name;
        TSet set;
        bool accepted;
        QLineEdit* TPageTab::*focused;  // the refused box of the Page tab, when one is
    } cases[] = {
        {"header at 200", [](TPageTab& p, TNotesTab&) { p.EHeader->setText(Local("200")); }, true, nullptr},
        {"header above 200", [](TPageTab& p, TNotesTab&) { p.EHeader->setText(Local("200.01")); }, false,
         &TPageTab::EHeader},
        {"negative top", [](TPageTab& p, TNotesTab&) { p.EPageTop->setText(Local("-0.5")); }, false,
         &TPageTab::EPageTop},
        {"bottom less than top + 1",
         [](TPageTab& p, TNotesTab&) {
             // The bottom must lie at least 1 cm below the top: 2.5 + 1 = 3.5, so 3.4 is just too
             // small.
             p.EPageTop->setText(Local("2.5"));
             p.EPageBottom->setText(Local("3.4"));
         },
         false, &TPageTab::EPageBottom},
        {"bottom at top + 1",
         [](TPageTab& p, TNotesTab&) {
             // 3.5 is exactly top + 1, which shows that the lower limit itself is allowed.
             p.EPageTop->setText(Local("2.5"));
             p.EPageBottom->setText(Local("3.5"));
         },
         true, nullptr},
        {"bottom above (20000 - top) / 100",
         [](TPageTab& p, TNotesTab&) {
             // The top enters the upper limit in centimetres: (20000 - 2.5) / 100 = 199.975, so
             // 199.98 is the first two-digit value beyond it.
             p.EPageTop->setText(Local("2.5"));
             p.EPageBottom->setText(Local("199.98"));
         },
         false, &TPageTab::EPageBottom},
        {"bottom at 199.97 with top 2.5",
         [](TPageTab& p, TNotesTab&) {
             // 199.97 is the largest two-digit value below the same limit of 199.975.
             p.EPageTop->setText(Local("2.5"));
             p.EPageBottom->setText(Local("199.97"));
         },
         true, nullptr},
        {"empty top counts as 0",
         [](TPageTab& p, TNotesTab&) {
             // For the range check an empty top is 0, so the bottom needs at least 1 and 0.99 is
             // refused. Storing differs: there an empty box keeps the old value, as
             // LengthsShowInCentimetresAndEmptyBoxesKeepTheirValue shows.
             p.EPageTop->clear();
             p.EPageBottom->setText(Local("0.99"));
         },
         false, &TPageTab::EPageBottom},
        {"footer no number", [](TPageTab& p, TNotesTab&) { p.EFooter->setText("abc"); }, false, &TPageTab::EFooter},
        {"user paper too narrow",
         [](TPageTab& p, TNotesTab&) {
             // Id -1 is the user-defined paper, whose size boxes are read and checked; 4.99 falls
             // just under the least width of 5.
             ChoosePaper(p, -1);
             p.EPaperWidth->setText(Local("4.99"));
         },
         false, &TPageTab::EPaperWidth},
        {"user paper at 200 high",
         [](TPageTab& p, TNotesTab&) {
             // Takes both limits at once, 5 wide and 200 high, and expects them to be allowed.
             ChoosePaper(p, -1);
             p.EPaperWidth->setText(Local("5"));
             p.EPaperHeight->setText(Local("200"));
         },
         true, nullptr},
        {"named paper ignores the size boxes",
         [](TPageTab& p, TNotesTab&) {
             // A named paper brings its own size, so the text in the width box is not read and
             // even "abc" cannot block OK.
             ChoosePaper(p, 9);
             p.EPaperWidth->setText("abc");
         },
         true, nullptr},
        {"notes spacing at 100", [](TPageTab&, TNotesTab& n) { n.EMaxSpace->setText(Local("100")); }, true, nullptr},
        {"notes spacing above 100", [](TPageTab&, TNotesTab& n) { n.ESpacing1->setText(Local("100.01")); }, false,
         nullptr},
        {"page number X at -100", [](TPageTab& p, TNotesTab&) { p.EPageX->setText(Local("-100")); }, true, nullptr},
        {"page number offset below -100", [](TPageTab& p, TNotesTab&) { p.EPageOffset->setText(Local("-100.01")); },
         false, &TPageTab::EPageOffset},
        {"page number Y above 200", [](TPageTab& p, TNotesTab&) { p.EPageY->setText(Local("200.01")); }, false,
         &TPageTab::EPageY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case starts with no boxes and no beeps; the exact counts below
        // depend on that.
        TFormatDlgScene s;
        const QByteArray before = s.FormatText();
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        dlg.show();
        c.set(*dlg.PageTab, *dlg.NotesTab);
        dlg.OKBtnClick();
        // A dialog that is still open has result 0, the same as Rejected, so the test can only ask
        // whether it was accepted.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(s.Boxes(), "");
            continue;
        }
        EXPECT_EQ(s.Boxes(), "Impossible Number.");
        EXPECT_EQ(s.UI().FBeeps, 1);
        EXPECT_EQ(s.FormatText(), before);
        // The member pointer can name boxes of the Page tab only, so the refused notes case
        // carries nullptr and its focus goes unchecked.
        if (c.focused != nullptr)
            EXPECT_EQ(dlg.focusWidget(), (*dlg.PageTab).*c.focused);
    }
}

// Covers both directions of the conversion between stored lengths and boxes, and the rule that a
// cleared box leaves its stored value alone.
TEST_P(FormatDlgChecks, LengthsShowInCentimetresAndEmptyBoxesKeepTheirValue)
{
    // Lengths are stored as whole hundredths of a centimetre and shown with two decimals: 2705
    // becomes 27.05 and 40 becomes 0.40.
    TFormatDlgScene s("PageTop=250\\PageBottom=2705\\Header=125\\SpaceBeforeText=40\\");
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    EXPECT_EQ(dlg.PageTab->EPageTop->text(), Local("2.50"));
    EXPECT_EQ(dlg.PageTab->EPageBottom->text(), Local("27.05"));
    EXPECT_EQ(dlg.PageTab->EHeader->text(), Local("1.25"));
    EXPECT_EQ(dlg.NotesTab->ESpacing0->text(), Local("0.40"));
    // Left empty on purpose: PageTop must still be 250 after OK instead of dropping to 0.
    dlg.PageTab->EPageTop->clear();
    // 1.125 has an exact binary form, so times 100 it is exactly 112.5, a true tie that shows
    // which way halves are rounded.
    dlg.PageTab->EHeader->setText(Local("1.125"));
    dlg.NotesTab->ESpacing0->setText(Local("0.5"));
    dlg.OKBtnClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    const TDateiFormat& f = *s.Doc().Format;
    EXPECT_EQ(f.PageTop, 250);
    EXPECT_EQ(f.PageBottom, 2705);
    EXPECT_EQ(f.Headline, 112);  // a half goes to the even neighbour
    EXPECT_EQ(f.Int0, 50);
}

// Opens the dialog on various stored papers and checks the list text, whether the size can be
// edited, and the id and size that OK writes back.
TEST(TFormatDlg, PaperChoices)
{
    struct {
        const char* name;
        QByteArray pageFormat;
        QString shown;       // the paper list's text
        bool sizeEditable;
        int32_t choose;      // 0: leave the choice
        QString width, height;  // typed, in cm
        // Expected after OK, again in hundredths of a centimetre: a typed "20.5" is stored as
        // 2050. The unknown id 12345 is written back as -1.
        int32_t id, paperWidth, paperHeight;
    } cases[] = {
        {"named paper", "I9|O1", "A4", false, 0, "", "", 9, 2100, 2970},
        {"default paper", "I0|O1", "- Default -", false, 0, "", "", 0, PaperSizes().GetWidth(0),
         PaperSizes().GetHeight(0)},
        {"user-defined", "I-1|H2500|W1800", "- User-defined -", true, 0, "", "", -1, 1800, 2500},
        {"user-defined typed", "I-1|H2500|W1800", "- User-defined -", true, 0, "15", "20", -1, 1500, 2000},
        {"unknown id counts as user-defined", "I12345|H2500|W1800", "", true, 0, "15", "20.5", -1, 1500, 2050},
        {"named paper chosen", "I-1|H2500|W1800", "- User-defined -", true, 5, "", "", 5, 2159, 3556},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatDlgScene s("PageFormat=" + c.pageFormat + "\\");
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        TPageTab& page = *dlg.PageTab;
        EXPECT_EQ(page.CBPaperSize->count(), 66);
        EXPECT_EQ(page.CBPaperSize->currentText(), c.shown);
        EXPECT_EQ(page.EPaperWidth->isEnabled(), c.sizeEditable);
        // Just one case chooses a paper, id 5, and the width text below is its 2159 hundredths. A
        // further case with another paper needs its own expected text here.
        if (c.choose != 0) {
            ChoosePaper(page, c.choose);
            EXPECT_FALSE(page.EPaperWidth->isEnabled());
            EXPECT_EQ(page.EPaperWidth->text(), "21.59");
        }
        // Width and height are typed together, so a case that gives a width must give a height
        // too.
        if (!c.width.isEmpty()) {
            page.EPaperWidth->setText(c.width);
            page.EPaperHeight->setText(c.height);
        }
        dlg.OKBtnClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        const TPageFormat& f = s.Doc().Format->PageFormat;
        EXPECT_EQ(f.FID, c.id);
        EXPECT_EQ(f.GetPaperWidth(), c.paperWidth);
        EXPECT_EQ(f.GetPaperHeight(), c.paperHeight);
    }
}

// Choosing the user-defined paper after a named one unlocks the size boxes but keeps the named
// size in them as a starting point.
TEST(TFormatDlg, NamedPaperShowsItsTableSize)
{
    TFormatDlgScene s("PageFormat=I8|O1\\");
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    EXPECT_EQ(dlg.PageTab->EPaperWidth->text(), "29.70");
    EXPECT_EQ(dlg.PageTab->EPaperHeight->text(), "42.00");
    ChoosePaper(*dlg.PageTab, -1);
    EXPECT_TRUE(dlg.PageTab->EPaperHeight->isEnabled());
    EXPECT_EQ(dlg.PageTab->EPaperHeight->text(), "42.00");
}

TEST(TFormatDlg, OrientationAndSuggestFlagsRoundTrip)
{
    // O2 is read as landscape, !P+ as the printer box ticked and !F- as the PDF box cleared.
    TFormatDlgScene s("PageFormat=I9|O2|!P+|!F-\\");
    {
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        EXPECT_TRUE(dlg.PageTab->BPaperLandscape->isChecked());
        EXPECT_TRUE(dlg.PageTab->BPaperSizePrinter->isChecked());
        EXPECT_FALSE(dlg.PageTab->BPaperSizePDF->isChecked());
        // OK without a change must give back exactly what was read; the second dialog then turns
        // each of the three settings round.
        dlg.OKBtnClick();
    }
    // Taken before the second dialog and read after its OK, so this reference relies on OK writing
    // into the same format object rather than replacing it.
    TPageFormat& f = s.Doc().Format->PageFormat;
    EXPECT_EQ(f.FOrientation, TPageFormat::Landscape);
    EXPECT_TRUE(f.ImposePrinter);
    EXPECT_FALSE(f.ImposePDF);
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    dlg.PageTab->BPaperPortrait->setChecked(true);
    dlg.PageTab->BPaperSizePrinter->setChecked(false);
    dlg.PageTab->BPaperSizePDF->setChecked(true);
    dlg.OKBtnClick();
    EXPECT_EQ(f.FOrientation, TPageFormat::Portrait);
    EXPECT_FALSE(f.ImposePrinter);
    EXPECT_TRUE(f.ImposePDF);
}

// The alignment is stored as a letter but shown as a list position: B is 0, C is 3 and O is 5. A
// value without a list entry shows as -1 and must survive OK unchanged.
TEST(TFormatDlg, PageNumberAlignment)
{
    struct {
        const char* name;
        char align;
        int shown;
        int choose;  // -1: leave it
        char stored;
    } cases[] = {
        {"no alignment stays none", '\0', -1, -1, '\0'},
        {"center shown and kept", 'C', 3, -1, 'C'},
        {"justified", 'B', 0, -1, 'B'},
        {"outer margin chosen", 'C', 3, 5, 'O'},
        {"a letter beyond the list shows nothing", 'S', -1, -1, 'S'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatDlgScene s;
        // Set before the dialog is built, because the dialog fills its tabs from the format as it
        // is at that moment.
        s.Doc().Format->PageNr.Align = c.align;
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        EXPECT_EQ(Items(*dlg.PageTab->CBPageAlign),
                  QStringList({"Justified", "Left", "Right", "Center", "Inner margin", "Outer margin"}));
        EXPECT_EQ(dlg.PageTab->CBPageAlign->currentIndex(), c.shown);
        if (c.choose >= 0)
            dlg.PageTab->CBPageAlign->setCurrentIndex(c.choose);
        dlg.OKBtnClick();
        EXPECT_EQ(s.Doc().Format->PageNr.Align, c.stored);
    }
}

// A stored depth of 7 shows as 4 levels. Opening alone must not alter the document; OK then writes
// the 4 that was shown.
TEST(TFormatDlg, PdfBookmarkDepthShowsAtMostFourLevels)
{
    TFormatDlgScene s("PDFBookmarks=7\\");
    {
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        EXPECT_EQ(dlg.PageTab->CBPDFBookmarks->currentText(), "4 levels");
        EXPECT_EQ(s.Doc().Format->PDFBookmarks, 7);
        dlg.OKBtnClick();
    }
    EXPECT_EQ(s.Doc().Format->PDFBookmarks, 4);
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    // The list position equals the depth, so index 2 is stored as 2.
    dlg.PageTab->CBPDFBookmarks->setCurrentIndex(2);
    dlg.OKBtnClick();
    EXPECT_EQ(s.Doc().Format->PDFBookmarks, 2);
}

// The button ids of the mirror group are the stored values themselves. The list of marks replaces
// the last guideline value alone: U1 becomes 2, while the four lengths stay 100, 2000, 50 and
// 1500.
TEST(TFormatDlg, MirrorTrimMarksAndFacingPagesRoundTrip)
{
    TFormatDlgScene s("Mirror=2\\Guidelines=U1|T100|H2000|M50|W1500\\");
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    EXPECT_EQ(dlg.PageTab->RGMirror->checkedId(), 2);
    EXPECT_EQ(dlg.PageTab->CBGuidelines->currentText(), "Crop Marks");
    EXPECT_FALSE(dlg.PageTab->BSwitchFacingPages->isChecked());
    dlg.PageTab->RGMirror->button(3)->setChecked(true);
    dlg.PageTab->CBGuidelines->setCurrentIndex(2);
    dlg.PageTab->BSwitchFacingPages->setChecked(true);
    dlg.OKBtnClick();
    const TDateiFormat& f = *s.Doc().Format;
    EXPECT_EQ(f.Mirror, 3);
    EXPECT_EQ(f.Guidelines, (TFormatGuidelines{100, 2000, 50, 1500, 2}));
    EXPECT_TRUE(f.SwitchFacingPages());
}

// Makes the same two changes twice, a font through the sub-dialog and a typed page top, first with
// Cancel and then with OK.
TEST(TFormatDlg, OkIsOneUndoableStepAndCancelKeepsEverything)
{
    TFormatDlgScene s("PageTop=250\\");
    const QByteArray before = s.FormatText();
    QStringList fontCalls;
    // The click on the font button now reaches the fake, which answers at once; a real font window
    // would wait for a user.
    SetFormatSubDialogs(std::make_unique<TFontChoosing>(fontCalls));
    {
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        dlg.PageTab->BPageFont->click();
        EXPECT_EQ(dlg.PageTab->PageFontShow->text(), "14");
        dlg.PageTab->EPageTop->setText("3");
        dlg.CancelBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(fontCalls, QStringList({"plain"}));
    EXPECT_EQ(s.FormatText(), before);
    // An id of -1 means there is no undo step, so Cancel has left nothing to undo.
    EXPECT_EQ(s.Doc().Undos->GetUndoID(0), -1);

    {
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        dlg.PageTab->BPageFont->click();
        dlg.PageTab->EPageTop->setText("3");
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(s.Doc().Format->PageTop, 300);
    EXPECT_EQ(s.Doc().Format->PageNr.Schrift.Size, 140);
    // OK leaves its step open and the caller closes it, here under id 1148. Slot 1 then still
    // reads -1: the top and the font form a single step, and one Undo takes both back.
    s.Doc().SetUndo(1148, false);
    EXPECT_EQ(s.Doc().Undos->GetUndoID(0), 1148);
    EXPECT_EQ(s.Doc().Undos->GetUndoID(1), -1);
    s.Doc().Undo(false);
    EXPECT_EQ(s.FormatText(), before);
}

// The dialog remembers its last tab between instances, and the help context follows the tab on
// show.
TEST(TFormatDlg, ReopensOnTheTabLastShownWithItsHelpContext)
{
    TFormatDlgScene s;
    {
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        EXPECT_EQ(dlg.windowTitle(), "Document Format (\"Edition\")");
        EXPECT_EQ(dlg.PageControl->count(), 10);
        EXPECT_EQ(dlg.PageControl->currentIndex(), TFormatDlg::Page);
        EXPECT_EQ(dlg.HelpContext(), 50011);
        dlg.PageControl->setCurrentIndex(TFormatDlg::Margins);
        EXPECT_EQ(dlg.HelpContext(), 50019);
        dlg.PageControl->setCurrentIndex(TFormatDlg::Notes);
        // Left by Cancel, which shows that remembering the tab does not depend on an accepted
        // dialog.
        dlg.CancelBtn->click();
    }
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    EXPECT_EQ(dlg.PageControl->currentIndex(), TFormatDlg::Notes);
    EXPECT_EQ(dlg.HelpContext(), 50013);
    dlg.PageControl->setCurrentIndex(TFormatDlg::Bibliography);
    EXPECT_EQ(dlg.HelpContext(), 500110);
}

// Ticking the default box makes OK ask first. Either answer accepts the dialog, but just Yes
// writes the settings section.
TEST(TFormatDlg, MakeDefaultWritesTheWorkingCopyAfterYes)
{
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        TFormatDlgScene s("PageTop=250\\");
        // The answer has to be queued before OK, since the question comes up inside OKBtnClick.
        s.UI().FAnswers = {answer};
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        dlg.PageTab->EPageTop->setText("4");
        dlg.BDefault->setChecked(true);
        dlg.OKBtnClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(s.UI().FBoxes.size(), 1u);
        EXPECT_EQ(s.UI().FBoxes[0].caption, "Format");
        const QString standard = StandardSection();
        if (answer == MsgBox::IdNo) {
            EXPECT_EQ(standard, "");
            continue;
        }
        // 400 comes from the typed 4 cm, not from the 250 the document was opened with. Splitting
        // into lines compares the whole row, so a value like PageTop=4000 would not pass.
        EXPECT_TRUE(standard.split(u'\n').contains("PageTop=400")) << standard.toStdString();
    }
}

// The menu's road: the document's format command runs the dialog through
// the program's dialogs and closes the step itself.
TEST(TFormatDlg, FormatCommandRunsTheDialog)
{
    TFormatDlgScene s("PageTop=250\\");
    const QByteArray before = s.FormatText();
    SetDocumentDialogs(std::make_unique<TWindowedDocumentDialogs>());
    QString shownTab;
    // Must be set up before M_Format, which does not return until the dialog closes. The timer
    // fires inside the dialog's own event loop, finds the visible window and presses OK; without
    // that click the test would hang.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<TFormatDlg*>(w);
            if (dlg == nullptr || !dlg->isVisible())
                continue;
            // Copied out now, because the dialog is finished by the time the expectations run.
            shownTab = dlg->PageControl->tabText(dlg->PageControl->currentIndex());
            dlg->PageTab->EPageTop->setText("3");
            dlg->OKBtn->click();
        }
    });
    ASSERT_TRUE(s.Doc().M_Format(nullptr));
    EXPECT_EQ(shownTab, "Page");
    EXPECT_EQ(s.Doc().Format->PageTop, 300);
    EXPECT_TRUE(s.Doc().IsDirty);
    EXPECT_EQ(s.Doc().Undos->GetUndoID(0), 1148);
    s.Doc().Undo(false);
    EXPECT_EQ(s.FormatText(), before);
}

// Renames made in the dialog reach the open associated documents by name,
// in the order made; the document without the names keeps its templates.
TEST(TFormatDlg, TemplateRenamesReachTheOpenAssociatedDocuments)
{
    TFormatDlgScene s;
    TDatei& renamed = s.OpenAnother("Letters");
    TDatei& untouched = s.OpenAnother("Diary");
    TAbsatz abs;
    abs.Undefine();
    renamed.Format->NeueParaVorlage("Alpha", -1, 0, abs, false);
    untouched.Format->NeueParaVorlage("Other", -1, 0, abs, false);
    TDateiFormat& master = *s.Doc().Format;
    // The master knows its associated documents by path, and renames are passed on with
    // aoPropagateChanges set.
    master.CombinationFiles = QStringList({renamed.PathName(), untouched.PathName()});
    master.SetAssocOption(aoPropagateChanges, true);
    {
        TFormatDlg dlg(nullptr, master, s.Doc().Beschreibung);
        // Put straight into the model in place of typing. The order matters: Alpha turns into Beta
        // and then Gamma, whereas the reverse order would stop at Beta.
        dlg.Model().ParaRen = {{"Alpha", "Beta"}, {"Beta", "Gamma"}};
        dlg.OKBtnClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(renamed.Format->ParaVorlageToID("Gamma"), renamed.Format->ParaVorl.at(0).ID);
    EXPECT_TRUE(renamed.IsDirty);
    EXPECT_EQ(renamed.Undos->GetUndoID(0), 1148);
    EXPECT_EQ(untouched.Format->ParaVorl.at(0).Name, "Other");
    EXPECT_EQ(untouched.Undos->GetUndoID(1), -1);
    // One Undo goes from Gamma straight back to Alpha, so both renames lie in one step of the
    // other document.
    renamed.Undo(false);
    EXPECT_EQ(renamed.Format->ParaVorl.at(0).Name, "Alpha");
}
