/*
 * Drives the notes, margins and script tabs of the format dialog through their widgets and checks
 * what ends up in the document's format. A scene writes a small document to disk and opens it. The
 * dialog then works on its own copy of the format, so tests read the copy while the dialog is
 * being edited and the document's format after OKBtnClick(). The scene has to be declared before
 * the dialog, because the dialog is built from references into the scene's document. Message boxes
 * are recorded by the scene, and their answers are queued before the step that asks.
 */
#include "dialogs/DialogTestSupport.h"
#include "dialogs/documentformat/TFormatDlg.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "dialogs/notestabs/TMarginsTab.h"
#include "dialogs/notestabs/TNotesTab.h"
#include "dialogs/notestabs/TNotesTabPresenter.h"
#include "dialogs/notestabs/TScriptTab.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A shown document with the Format items and the part texts given (each
// part written "{Name\text\Name}").
class TNotesScene {
public:
    // Items in formatItems must each end in a backslash, since "Format}" is appended directly:
    // "nNotes=3\\" gives "\nNotes=3\Format}". With no items, the backslash after the version
    // already closes the list.
    explicit TNotesScene(const QByteArray& formatItems, const QByteArray& parts = QByteArray())
    {
        // The first three bytes are the UTF-8 byte order mark.
        QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
        bytes += "{Format\\\\Version=100400\\" + formatItems + "Format}\r\n";
        bytes += "{Text\\{S\\\\S}\\Text}\r\n" + parts + "\x01";
        const QString path = FTest.Docs() + "/Edition.qrx";
        WriteAll(path, bytes);
        FDoc = TDatei::Open(path, nullptr, true);
    }
    TDatei& Doc() { return *FDoc; }
    TDateiFormat& Format() { return *FDoc->Format; }
    TRecordingInteraction& UI() { return FTest.Test().UI(); }
    // The message boxes shown so far as "caption: text", joined by "|".
    QString Boxes()
    {
        QStringList texts;
        for (const auto& box : UI().FBoxes)
            texts << box.caption + ": " + box.text;
        return texts.join(u'|');
    }

private:
    // Built before the constructor body runs, which already needs its Docs() folder for the file.
    TDialogTest FTest;
    TDatei* FDoc = nullptr;
};

// The format dialog over a scene's document, with short ways to the tab and to the copy being
// edited.
struct TDialog {
    explicit TDialog(TNotesScene& s) : Dlg(nullptr, s.Format(), s.Doc().Beschreibung) {}
    TFormatDlg Dlg;
    TNotesTab& Notes() { return *Dlg.NotesTab; }
    // The copy the dialog edits, as opposed to TNotesScene::Format(), which belongs to the
    // document.
    TDateiFormat& Frm() { return Dlg.Model().Frm(); }
    // One string per grid row from column 1, the part's caption, and column 2, where it is
    // printed, so a single comparison covers both order and placement. Both cells must exist in
    // every row, because item() gives null for a cell without one.
    QStringList GridCaptions()
    {
        QStringList rows;
        for (int r = 0; r < Notes().SGNotes->rowCount(); ++r)
            rows << Notes().SGNotes->item(r, 1)->text() + " / " + Notes().SGNotes->item(r, 2)->text();
        return rows;
    }
};

// Records which parts the settings dialog was asked for.
class TRecordingPartSettings : public TTemplateTabDialogs {
public:
    // Answers false, as a cancelled dialog would, so nothing opens and the test runs on.
    bool PartSettings(QWidget*, TDCFile& Part, TDateiFormat&) override
    {
        Parts << Part.Caption();
        return false;
    }
    // A reference to the test's own list: the object itself is handed over as a unique_ptr, and
    // the test still needs to read what was recorded.
    QStringList& Parts;
    explicit TRecordingPartSettings(QStringList& parts) : Parts(parts) {}
};

}  // namespace

TEST(NotesTab, LoweringTheCountAsksOnlyWhenTextIsLost)
{
    // The literal is split after \x80 because a hex escape takes in all hex digits that follow;
    // unsplit, the "0" of "0-0" would become part of it.
    const QByteArray note3 = "{Notes3\\{W\xC2\x80" "0-0\\Text\\W} A note.\r\n\\Notes3}\r\n";
    const QByteArray app2 = "{Apparatus2\\{W\xC2\x80" "0-0\\Text\\W} om. A\r\n\\Apparatus2}\r\n";
    // Each case starts with three notes and two apparatus parts and lowers one of the counts to 1.
    // The text of the second case is in notes 3, yet the question names notes 2.
    struct {
        const char* name;
        QByteArray parts;
        bool apparatus;
        int32_t answer;
        QString boxes;
        int32_t count;  // of the working copy afterwards
    } cases[] = {
        {"empty parts go silently", QByteArray(), false, MsgBox::IdOk, "", 1},
        {"text in notes 3 names notes 2", note3, false, MsgBox::IdOk,
         "Notes: You are going to delete all information stored in Notes 2.\n\nDo you want to proceed?", 1},
        {"declined", note3, false, MsgBox::IdCancel,
         "Notes: You are going to delete all information stored in Notes 2.\n\nDo you want to proceed?", 3},
        {"apparatus wording", app2, true, MsgBox::IdOk,
         "Apparatus: You are going to delete all information stored in Apparatus 2.\n\nDo you want to proceed?", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNotesScene s("nNotes=3\\nApparatus=2\\", c.parts);
        TDialog d(s);
        // Queued before setValue(), since the question comes up while the value changes. In the
        // silent case the answer is simply left over.
        s.UI().FAnswers.push_back(c.answer);
        QSpinBox* box = c.apparatus ? d.Notes().NumApp : d.Notes().NumNot;
        box->setValue(1);
        EXPECT_EQ(s.Boxes(), c.boxes);
        EXPECT_EQ(c.apparatus ? d.Frm().nApp() : d.Frm().nNot(), c.count);
        // After Cancel the spin box has to return to 3 as well, or it would disagree with the
        // copy.
        EXPECT_EQ(box->value(), c.count);
        // The grid's rows must follow the number of parts, whether the change was carried out or
        // declined.
        EXPECT_EQ(d.Dlg.NotesPresenter().Rows().size(), size_t(d.Frm().nNotApp()));
    }
}

TEST(NotesTab, PartsComingBackRegainTheirSettingsAndTheFormatsBasedOnThem)
{
    TNotesScene s("nNotes=3\\");
    TDateiFormat& f = s.Format();
    // These settings are made before the dialog is built, so that its copy starts out with them.
    f.NotFile(2)->Bezeichnung = "Commentary";
    f.NotFile(3)->PrintAs = 16;
    // The main text and notes 3 both take notes 2 as their base, so removing notes 2 affects one
    // part that stays and one that goes too.
    f.TxtFile->BasedOn = f.NotFile(2)->StandardTemplateID();
    f.NotFile(3)->BasedOn = f.NotFile(2)->StandardTemplateID();
    TDialog d(s);
    d.Notes().NumNot->setValue(1);
    ASSERT_EQ(d.Frm().nNot(), 1);
    EXPECT_NE(d.Frm().TxtFile->BasedOn, -1026);  // sent on to the removed part's parent
    d.Notes().NumNot->setValue(3);
    // Stops here if the parts are not back, because the lines below reach into notes 2 and 3.
    ASSERT_EQ(d.Frm().nNot(), 3);
    EXPECT_EQ(d.Frm().NotFile(2)->Bezeichnung, "Commentary");
    EXPECT_EQ(d.Frm().NotFile(3)->PrintAs, 16);
    // -1026 is the ID of notes 2 again: both links return, the one redirected in the main text and
    // the one held by the removed notes 3.
    EXPECT_EQ(d.Frm().TxtFile->BasedOn, -1026);
    EXPECT_EQ(d.Frm().NotFile(3)->BasedOn, -1026);
    // The parts hold no text, so neither lowering nor raising the count asks anything.
    EXPECT_EQ(s.Boxes(), "");
}

TEST(NotesTab, OrderGridListsThePrintOrderThenTheOtherParts)
{
    TNotesScene s("nNotes=2\\nApparatus=1\\NotesOrder=N1N2A1\\");
    // 8 shows as "Section end" in the grid, and 16, set further down, as "Document end".
    s.Format().NotFile(2)->PrintAs = 8;
    TDialog d(s);
    EXPECT_EQ(d.GridCaptions(), QStringList({"Notes 1 / Footnotes", "Notes 2 / Section end", "Apparatus 1 / Footnotes"}));

    TNotesTabPresenter& p = d.Dlg.NotesPresenter();
    // Row 1 is notes 2 and column 2 its placement; this press makes the row current and fills the
    // menu with the placements.
    p.SGNotesMouseDown(1, 2);
    EXPECT_EQ(p.CurrentRow(), 1);
    const QList<QAction*> items = d.Notes().PMPrintAs->actions();
    QStringList captions;
    for (QAction* item : items)
        captions << item->text();
    EXPECT_EQ(captions, QStringList({"Don't print", "Footnotes", "Footnotes and section end", "Section end",
                                     "Document end"}));
    // The menu is closed before the action is triggered by hand; the actions remain usable while
    // it is hidden.
    d.Notes().PMPrintAs->hide();
    items[4]->trigger();
    EXPECT_EQ(d.Frm().NotFile(2)->PrintAs, 16);

    // Row 2 is Apparatus 1. The selection moves along with the part, which is why Down below needs
    // no new selection to bring it back.
    d.Notes().SGNotes->setCurrentCell(2, 1);
    d.Notes().BNotesUp->click();
    EXPECT_EQ(d.GridCaptions(),
              QStringList({"Notes 1 / Footnotes", "Apparatus 1 / Footnotes", "Notes 2 / Document end"}));
    d.Notes().BNotesDown->click();  // and back again
    EXPECT_EQ(d.Notes().SGNotes->item(2, 1)->text(), "Apparatus 1");
    d.Notes().BNotesUp->click();
    d.Dlg.OKBtnClick();
    ASSERT_EQ(d.Dlg.result(), QDialog::Accepted);
    // The order string is rebuilt from the rows, top to bottom.
    EXPECT_EQ(s.Format().NotesOrder, "N1A1N2");
    EXPECT_EQ(s.Format().NotFile(2)->PrintAs, 16);
}

TEST(NotesTab, ADoubleClickOnACaptionOpensThatPartsSettings)
{
    // The order starts with A2, so row 0 is Apparatus 2 and its caption is the one expected.
    TNotesScene s("nNotes=1\\nApparatus=2\\NotesOrder=A2N1\\");
    QStringList parts;
    SetTemplateTabDialogs(std::make_unique<TRecordingPartSettings>(parts));
    TDialog d(s);
    d.Dlg.NotesPresenter().SGNotesDblClick(0, 2);  // the print-as column opens nothing
    d.Dlg.NotesPresenter().SGNotesDblClick(0, 1);
    EXPECT_EQ(parts, QStringList({"Apparatus 2"}));
}

TEST(NotesTab, DigitsInRanges)
{
    {
        // A value of 7 in the file is shown as "Full" and becomes 0 on OK, even though the box was
        // not touched.
        TNotesScene s("LineRangeMinDigits=7\\");
        TDialog d(s);
        EXPECT_EQ(d.Notes().CBMinDigits->currentText(), "Full");
        d.Dlg.OKBtnClick();
        EXPECT_EQ(s.Format().minDigits, 0);
    }
    // The value stored for each list position; the two differ, for example position 2 stores -1
    // and position 3 stores 2.
    const int32_t values[] = {0, 1, -1, 2, -2, 3, 4};
    for (int item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        TNotesScene s("LineRangeMinDigits=3\\");
        TDialog d(s);
        d.Notes().CBMinDigits->setCurrentIndex(item);
        d.Dlg.OKBtnClick();
        EXPECT_EQ(s.Format().minDigits, values[item]);
    }
}

TEST(MarginsTab, ShiftIsHeldBelowTheInterval)
{
    // The shift may reach at most the interval less one: 9 with an interval of 4 becomes 3, and
    // with an interval of 1 only 0 is left. An empty interval holds it at 4, as an interval of 5
    // would. 9 under 12 passes unchanged.
    struct {
        const char* every;
        const char* shift;
        int32_t stored;
    } cases[] = {{"4", "9", 3}, {"", "9", 4}, {"12", "9", 9}, {"4", "", 0}, {"1", "3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.every) + "/" + c.shift);
        TNotesScene s("");
        TDialog d(s);
        TMarginsTab& m = *d.Dlg.MarginsTab;
        m.EIWieOft->setText(c.every);
        m.EMrgShiftI->setText(c.shift);
        m.EOWieOft->setText(c.every);
        m.EMrgShiftO->setText(c.shift);
        d.Dlg.OKBtnClick();
        EXPECT_EQ(s.Format().LineNumbers.Inner.Shift, c.stored);
        EXPECT_EQ(s.Format().LineNumbers.Outer.Shift, c.stored);
        // The interval itself is stored as typed, so an empty box remains empty and is not filled
        // with a number.
        EXPECT_EQ(s.Format().LineNumbers.Inner.WieOft, QByteArray(c.every));
    }
}

TEST(MarginsTab, NumberBoxesTakeDigitsOnlyAndTheStyleMayBeNone)
{
    TNotesScene s("");
    TDialog d(s);
    TMarginsTab& m = *d.Dlg.MarginsTab;
    for (QLineEdit* box : {m.EIWieOft, m.EOWieOft, m.EMrgShiftI, m.EMrgShiftO}) {
        box->clear();
        // Sent as key strokes because setText() would bypass a validator. Refused characters drop
        // out one by one, leaving "12".
        QTest::keyClicks(box, "a1-b 2x");
        EXPECT_EQ(box->text(), "12");
    }
    m.RGInner->button(2)->setChecked(true);
    m.RGOuter->button(0)->setChecked(true);
    m.BLineNumbersInNotes->setChecked(true);
    m.CBLineNrTyp->setCurrentIndex(-1);
    d.Dlg.OKBtnClick();
    const TFormatLineNumbers& n = s.Format().LineNumbers;
    EXPECT_EQ(n.Inner.Art, 2);
    EXPECT_EQ(n.Outer.Art, 0);
    EXPECT_TRUE(n.ImApparat);
    EXPECT_EQ(n.NrTyp, -1);
    // The blank item carries 0, which keeps it apart from the -1 stored when no item is chosen.
    EXPECT_EQ(m.CBLineNrTyp->itemData(0).toInt(), 0);  // the blank first item
}

TEST(ScriptTab, QuotationMarksAndPunctuationLanguages)
{
    TNotesScene s("QuotationMarks=4\\");
    TDialog d(s);
    TScriptTab& t = *d.Dlg.ScriptTab;
    // Two fixed entries and sixteen sets of marks. The position is the stored value: 4 from the
    // file selects item 4, and item 17 is stored as 17.
    ASSERT_EQ(t.CBQuotationMarks->count(), 18);
    EXPECT_EQ(t.CBQuotationMarks->itemText(0), "- Disable -");
    EXPECT_EQ(t.CBQuotationMarks->itemText(1), "- Language-specific -");
    EXPECT_EQ(t.CBQuotationMarks->itemText(2), QString::fromUtf16(u"\u201C \u201D  \u2018 \u2019"));
    EXPECT_EQ(t.CBQuotationMarks->itemText(4),
              QString::fromUtf16(u"\u00AB\u2006 \u2006\u00BB  \u2039\u2006 \u2006\u203A"));
    EXPECT_EQ(t.CBQuotationMarks->itemText(17), QString::fromUtf16(u"\u201D \u201C  \u2019 \u2018"));
    EXPECT_EQ(t.CBQuotationMarks->currentIndex(), 4);

    QStringList languages;
    for (int i = 0; i < t.CBPunctLang->count(); ++i)
        languages << t.CBPunctLang->itemText(i);
    EXPECT_GT(languages.size(), 20);
    // The two entries in dashes are sorted in with the languages, so they are looked up by text
    // below and not by position.
    EXPECT_TRUE(std::is_sorted(languages.begin(), languages.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }));
    EXPECT_EQ(t.CBPunctLang->itemData(languages.indexOf("- Disable -")).toInt(), -1);
    EXPECT_EQ(t.CBPunctLang->itemData(languages.indexOf("- Language-specific -")).toInt(), 0);

    t.CBQuotationMarks->setCurrentIndex(17);
    // Choosing no item stores -1, the same value that "- Disable -" carries.
    t.CBPunctLang->setCurrentIndex(-1);
    t.RGRendering->button(2)->setChecked(true);
    d.Dlg.OKBtnClick();
    EXPECT_EQ(s.Format().QuotationMarks, 17);
    EXPECT_EQ(s.Format().PunctLang, -1);
    EXPECT_EQ(s.Format().Rendering, 2);
}

TEST(ScriptTab, OldCodesShowOnlyForADocumentUsingThem)
{
    {
        TNotesScene s("");
        TDialog d(s);
        // isHidden() asks about the box itself, whereas isVisible() would also be false whenever
        // the dialog around it is not on screen.
        EXPECT_TRUE(d.Dlg.ScriptTab->BOldCodes->isHidden());
        d.Dlg.OKBtnClick();
        EXPECT_FALSE(s.Format().UseOldCodes);
    }
    TNotesScene s("UseOldCodes=1\\");
    ASSERT_TRUE(s.Format().UseOldCodes);
    TDialog d(s);
    EXPECT_FALSE(d.Dlg.ScriptTab->BOldCodes->isHidden());
    // Switching the codes off is still possible in such a document, and OK stores it.
    d.Dlg.ScriptTab->BOldCodes->setChecked(false);
    d.Dlg.OKBtnClick();
    EXPECT_FALSE(s.Format().UseOldCodes);
}
