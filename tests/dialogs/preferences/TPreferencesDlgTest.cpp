/*
 * Drives the preferences dialog through its widgets and compares the global preferences before and
 * after. A dialog reads the preferences when it is built, so each test sets them first, then
 * constructs the dialog, clicks OK or Cancel and looks at what was stored. Nested modal dialogs
 * are answered by a handler registered before the click that opens them, since that click does not
 * return until they close. PreferencesDump turns the settings into text lines, which lets whole
 * states be compared at once.
 */
#include "dialogs/preferences/TPreferencesDlg.h"

#include "core/TPreferences.h"
#include "core/keyboard/TKeyboard.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/BackgroundLevel.h"
#include "document/TDatei.h"
#include "document/seams/TPOManagerBasic.h"
#include "editor/macros/TMacroState.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every preference the settings keep, one "key=value" line each, and the
// values kept for the run.
QStringList PreferencesDump()
{
    const TPreferences& p = Preferences();
    QStringList lines;
    for (const TPreferenceItem& item : PreferenceItems()) {
        const QString key = QLatin1String(item.Section) + u'/' + QLatin1String(item.Key) + u'=';
        // Each item holds a pointer to a member of one of several types, so the visit picks the
        // text form by type. An item holding std::monostate has no field and adds no line.
        std::visit(
            [&](const auto& field) {
                using TField = std::decay_t<decltype(field)>;
                // The branches are chosen at compile time because p.*field would not compile for
                // std::monostate. Letters are read with an explicit length of 6, so no terminating
                // zero is needed.
                if constexpr (std::is_same_v<TField, QString TPreferences::*>)
                    lines << key + p.*field;
                else if constexpr (std::is_same_v<TField, TLetters TPreferences::*>)
                    lines << key + QString::fromLatin1((p.*field).data(), 6);
                else if constexpr (!std::is_same_v<TField, std::monostate>)
                    lines << key + QString::number(p.*field);
            },
            item.Field);
    }
    // These values are added by hand, so a change to them shows in the comparison as well.
    lines << "QuickMacroFiles=" + p.QuickMacroFiles.join(u'|');
    lines << "TastoviaAuto=" + QString::number(p.TastoviaAuto) << "KeyboardAuto=" + QString::number(p.KeyboardAuto);
    lines << "RasterizeSVGs=" + QString::number(p.RasterizeSVGs);
    return lines;
}

// Answers the colour dialog with the colour given, or cancels it.
void AnswerColorDialog(const QColor& color)
{
    WhenOpen<QColorDialog>([color](QColorDialog& dialog) {
        // A default-constructed QColor is invalid, which is how a caller asks for the dialog to be
        // cancelled.
        if (color.isValid()) {
            dialog.setCurrentColor(color);
            dialog.accept();
        } else {
            dialog.reject();
        }
    });
}

// Stands in for the macro file dialogs and answers at once with a preset path, so no window opens.
// The path passed in is ignored.
class TFakeMacroFiles : public TMacroFileDialogs {
public:
    QString OpenMacroFile(const QString&) override { return Answer; }
    QString SaveMacroFile(const QString&) override { return QString(); }
    QString Answer;
};

// Records the documents for which a printout is requested and returns null, so a test can count
// layout requests without any layout being made.
class TPOSpy : public TPOManagerBasic {
public:
    TPrintOutsBasic* GetPO(TDatei* D, int32_t) override
    {
        Got.push_back(D);
        return nullptr;
    }
    std::vector<TDatei*> Got;
};

class TPreferencesDlgTest : public testing::Test {
protected:
    // A member of the fixture, so gtest builds a fresh one for each test and destroys it
    // afterwards.
    TDialogTest Fx;
};

}  // namespace

TEST_F(TPreferencesDlgTest, HandStoredIntervalShowsItsBucketAndOkStoresTheBucket)
{
    // 14 days lies in the 8 to 31 bucket, shown as "Monthly". OK writes the bucket's 30 even
    // though the box was never touched.
    Preferences().UpdateFrequency = 14;
    TPreferencesDlg dlg(nullptr);
    EXPECT_EQ(dlg.CBUpdateFrequency->currentText(), "Monthly");
    dlg.OKBtn->click();
    EXPECT_EQ(Preferences().UpdateFrequency, 30);
}

TEST_F(TPreferencesDlgTest, TypedNumbersAreHeldToTheirRanges)
{
    struct {
        const char* typed;
        int32_t maxTextFound;
        int32_t autoRecover;
    } cases[] = {
        {"5", 20, 5}, {"70000", 65535, 180}, {"abc", 500, 10}, {"0", 20, 1}, {"999", 999, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set again for each case because the OK of the case before has overwritten both. They are
        // also the fallback: "abc" leaves 500 and 10.
        Preferences().MaxTextFound = 500;
        Preferences().AutoRecoverInterval = 10;
        TPreferencesDlg dlg(nullptr);
        EXPECT_EQ(dlg.EMaxRegexFind->text(), "500");
        dlg.EMaxRegexFind->setText(QString::fromLatin1(c.typed));
        dlg.SEAutoSave->SetText(QString::fromLatin1(c.typed));
        dlg.OKBtn->click();
        EXPECT_EQ(Preferences().MaxTextFound, c.maxTextFound);
        EXPECT_EQ(Preferences().AutoRecoverInterval, c.autoRecover);
    }
}

TEST_F(TPreferencesDlgTest, TransparencyAndCleanUpStoreTheirOwnForms)
{
    Preferences().ToolWndTransparency = 0;
    Preferences().CleanUpOnSaving = 6;  // bits the dialog does not know
    {
        // This dialog lives in its own block, so it is gone before the second one is built from
        // the values it stored.
        TPreferencesDlg dlg(nullptr);
        EXPECT_TRUE(dlg.BDesignerTransparency->isChecked());
        EXPECT_FALSE(dlg.BAlwaysCleanUp->isChecked());
        dlg.BDesignerTransparency->setChecked(false);
        dlg.OKBtn->click();
    }
    EXPECT_EQ(Preferences().ToolWndTransparency, 1);
    // 6 has bit 1 clear, so the box opens unchecked and OK stores a plain 0; the other bits are
    // not carried over.
    EXPECT_EQ(Preferences().CleanUpOnSaving, 0);

    // 7 has bit 1 set, so the box opens checked, and OK reduces the value to 1.
    Preferences().CleanUpOnSaving = 7;
    TPreferencesDlg dlg(nullptr);
    EXPECT_FALSE(dlg.BDesignerTransparency->isChecked());
    EXPECT_TRUE(dlg.BAlwaysCleanUp->isChecked());
    dlg.OKBtn->click();
    EXPECT_EQ(Preferences().CleanUpOnSaving, 1);
    EXPECT_EQ(Preferences().ToolWndTransparency, 1);
}

// Every value differs from its default and from its neighbours, so that a
// control tied to the wrong preference, or to none, shows.
TEST_F(TPreferencesDlgTest, OkWithoutChangesKeepsEveryPreference)
{
    TPreferences& p = Preferences();
    // Flipping every bool in the item table moves each flag off its present value without naming
    // it, so flags added to the table later are covered too.
    for (const TPreferenceItem& item : PreferenceItems())
        if (const auto* flag = std::get_if<bool TPreferences::*>(&item.Field))
            p.*(*flag) = !(p.*(*flag));
    p.Caret = 4;
    p.TileMode = 0;
    p.DragAndDrop = 3;
    p.UpdateFrequency = 182;
    p.BackgroundLayoutAC = 2;
    p.BackgroundLayoutBattery = 1;
    p.BackgroundReferencesAC = 0;
    p.BackgroundReferencesBattery = 2;
    p.OverwriteBlock = 2;
    p.SnapWindows = 17;
    p.MaxTextFound = 4321;
    p.AutoRecoverInterval = 33;
    p.CleanUpOnSaving = 1;
    p.ToolWndTransparency = 1;
    p.RTFFootnotes = 9;
    p.RTFEndnotes = 4;
    p.RTFNotes = {'n', 'o', 'p', 'q', 'r', 's'};
    p.RTFApparatus = {'A', 'B', 'C', 'D', 'E', 'F'};
    p.XMLUTF8 = 2;
    p.XMLApparatus = 1;
    p.XMLRenderCSS = 2;
    p.XMLDPI = 300;
    p.XMLMilestones = 4;
    p.XMLFileImportTags = QStringLiteral("/tmp/tags.txt");
    p.XMLPaths = 1;
    p.HTMLSingleFiles = 2;
    // Writes in place, so the list must already hold at least four entries.
    p.QuickMacroFiles[3] = QStringLiteral("/m/four.qmc");
    p.TastoviaAuto = 1;
    p.KeyboardAuto = 2;
    p.OTAlternates = 5120;
    // Each step adds 3, 5 and 7 to the three bytes: 0x102030, 0x132537 and so on. After 14 fields
    // the last is 0x37618B, so no byte overflows and no two colours are equal.
    uint32_t colour = 0x102030;
    for (uint32_t TPreferences::*field :
         {&TPreferences::HiddenText, &TPreferences::InnerMarginBk, &TPreferences::OuterMarginBk,
          &TPreferences::ChapterBk, &TPreferences::ApparatusBk, &TPreferences::CommandBk, &TPreferences::HTMLBg,
          &TPreferences::HTMLText, &TPreferences::HTMLLinks, &TPreferences::HTMLActLinks,
          &TPreferences::HTMLVisitedLinks, &TPreferences::HTMLReferences, &TPreferences::HTMLSigla,
          &TPreferences::HTMLChapters}) {
        p.*field = colour;
        colour += 0x030507;
    }
    p.RasterizeSVGs = true;
    // Taken before the dialog is built, so a preference altered by merely opening it would show as
    // well.
    const QStringList before = PreferencesDump();
    TPreferencesDlg dlg(nullptr);
    dlg.OKBtn->click();
    EXPECT_EQ(PreferencesDump(), before);
}

TEST_F(TPreferencesDlgTest, CancelAfterChangingColoursLettersAndMacroKeysChangesNothing)
{
    auto files = std::make_unique<TFakeMacroFiles>();
    // The answer is set before the move, as the macro state owns the object afterwards.
    files->Answer = QStringLiteral("/macros/Greek words.qmc");
    MacroState().FileDialogs = std::move(files);
    const QStringList before = PreferencesDump();
    TPreferencesDlg dlg(nullptr);

    // One registered answer serves one opening, so it is repeated before each colour button.
    AnswerColorDialog(QColor(1, 2, 3));
    dlg.BIM->click();
    EXPECT_EQ(dlg.IM->palette().color(QPalette::Window), QColor(1, 2, 3));
    AnswerColorDialog(QColor(4, 5, 6));
    dlg.BHTMLBg->click();
    // The colour was picked with BHTMLBg but is checked on PHTMLSigla: the HTML background is
    // shared by the sample of another HTML colour.
    EXPECT_EQ(dlg.PHTMLSigla->palette().color(QPalette::Window), QColor(4, 5, 6));
    AnswerColorDialog(QColor(7, 8, 9));
    dlg.BHd->click();
    // For Hd the chosen colour is that of the text, hence the WindowText role and not Window.
    EXPECT_EQ(dlg.Hd->palette().color(QPalette::WindowText), QColor(7, 8, 9));

    // Switches the letters' group on, as they can be edited only with this style.
    dlg.BCET->click();
    dlg.LBCET->setCurrentRow(2);
    EXPECT_EQ(dlg.ECET->text(), "x");
    dlg.ECET->setText("k");
    // Typing rewrites the selected line at once and must leave the selection where it was, or the
    // next letter would go to another line.
    EXPECT_EQ(dlg.LBCET->item(2)->text(), "k => Notes 3");
    EXPECT_EQ(dlg.LBCET->currentRow(), 2);

    dlg.LBMacros->setCurrentRow(1);
    dlg.BMacrosOpen->click();
    // The edit shows only the base name, without folder and extension, while MacroFiles keeps the
    // full path that OK would store.
    EXPECT_EQ(dlg.EMacroPath->text(), "Greek words");
    EXPECT_EQ(dlg.MacroFiles()[1], "/macros/Greek words.qmc");

    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(PreferencesDump(), before);
}

// The counterpart of the Cancel test: the same kinds of edits, ended with OK, must reach the
// preferences, and those left alone must keep their defaults.
TEST_F(TPreferencesDlgTest, OkTakesColoursLettersAndMacroKeys)
{
    auto files = std::make_unique<TFakeMacroFiles>();
    files->Answer = QStringLiteral("/macros/two.qmc");
    MacroState().FileDialogs = std::move(files);
    Preferences().QuickMacroFiles[0] = QStringLiteral("/macros/one.qmc");
    TPreferencesDlg dlg(nullptr);

    AnswerColorDialog(QColor(0x11, 0x22, 0x33));
    dlg.BRf->click();
    AnswerColorDialog(QColor());  // cancelled: the panel keeps its colour
    dlg.BCS->click();
    AnswerColorDialog(QColor(0x44, 0x55, 0x66));
    dlg.BHTLChapter->click();

    // Row 7 is the second apparatus letter, as the six notes come first; 'b' becomes 'm' below.
    dlg.LBCET->setCurrentRow(7);
    dlg.ECET->setText(" ");  // a blank is no letter
    dlg.ECET->setText("m");

    dlg.LBMacros->setCurrentRow(0);
    EXPECT_EQ(dlg.EMacroPath->text(), "one");
    dlg.BMacrosClear->click();
    EXPECT_EQ(dlg.EMacroPath->text(), "");
    dlg.LBMacros->setCurrentRow(1);
    dlg.BMacrosOpen->click();
    dlg.OKBtn->click();

    const TPreferences& p = Preferences();
    // Stored colours keep red in the lowest byte: QColor(0x11, 0x22, 0x33) becomes 0x332211.
    EXPECT_EQ(p.ApparatusBk, 0x332211u);
    EXPECT_EQ(p.ChapterBk, TPreferences().ChapterBk);
    EXPECT_EQ(p.HTMLChapters, 0x665544u);
    EXPECT_EQ(p.RTFApparatus, (TLetters{'a', 'm', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(p.RTFNotes, TPreferences().RTFNotes);
    EXPECT_EQ(p.QuickMacroFiles.value(0), "");
    EXPECT_EQ(p.QuickMacroFiles.value(1), "/macros/two.qmc");
    // Clearing a key empties its entry and does not remove it, so the list keeps its length and
    // later files stay on their own keys.
    EXPECT_EQ(p.QuickMacroFiles.size(), TPreferences::QuickMacroKeys);
}

TEST_F(TPreferencesDlgTest, MacroLinesShowTheKeysOfTheOwnersPlayActions)
{
    QWidget owner;
    for (int key = 1; key <= 12; ++key) {
        auto* action = new QAction(&owner);
        // The object name ties an action to its line: MacroPlay1 belongs to item 0 and MacroPlay12
        // to item 11.
        action->setObjectName(QStringLiteral("MacroPlay%1").arg(key));
        action->setShortcut(QKeySequence(QStringLiteral("Shift+Alt+F%1").arg(key)));
    }
    TPreferencesDlg dlg(&owner);
    ASSERT_EQ(dlg.LBMacros->count(), 12);
    // Compared in native text, because the names of modifier keys differ between platforms.
    EXPECT_EQ(dlg.LBMacros->item(0)->text(), QKeySequence("Shift+Alt+F1").toString(QKeySequence::NativeText));
    EXPECT_EQ(dlg.LBMacros->item(11)->text(), QKeySequence("Shift+Alt+F12").toString(QKeySequence::NativeText));
}

TEST_F(TPreferencesDlgTest, ReferenceLevelsAreEnabledOnlyWhileTheirLayoutRuns)
{
    // Layout 0 disables the reference box beside it. The opening state is checked first, then both
    // layouts are changed so that each box must switch over at once.
    Preferences().BackgroundLayoutAC = 0;
    Preferences().BackgroundLayoutBattery = 1;
    TPreferencesDlg dlg(nullptr);
    EXPECT_FALSE(dlg.CBBackgroundReferencesAC->isEnabled());
    EXPECT_TRUE(dlg.CBBackgroundReferencesBattery->isEnabled());
    dlg.CBBackgroundLayoutAC->setCurrentIndex(2);
    dlg.CBBackgroundLayoutBattery->setCurrentIndex(0);
    EXPECT_TRUE(dlg.CBBackgroundReferencesAC->isEnabled());
    EXPECT_FALSE(dlg.CBBackgroundReferencesBattery->isEnabled());
}

TEST_F(TPreferencesDlgTest, RtfLettersAreEditableOnlyWithCetStyle)
{
    Preferences().RTFReadMVZ = false;
    TPreferencesDlg dlg(nullptr);
    EXPECT_FALSE(dlg.GBCET->isEnabled());
    EXPECT_FALSE(dlg.ECET->isEnabled());
    dlg.BCET->click();
    EXPECT_TRUE(dlg.ECET->isEnabled());
    // The list is filled with all 12 letters whichever style was set at opening.
    EXPECT_EQ(dlg.LBCET->count(), 12);
}

TEST_F(TPreferencesDlgTest, OkClearsTheKeyboardAndLaysOutShownDocumentsWhenThePowerSourceSaysAlways)
{
    auto spy = std::make_unique<TPOSpy>();
    // Install takes over the pointer, so this reference is kept to read the record; it is valid
    // only while that manager stays installed.
    TPOSpy& manager = *spy;
    TPOManagerBasic::Install(std::move(spy));
    TDatei* shown = TDatei::Open(Fx.WriteDocument(Fx.Docs() + "/shown.qrx", "shown"), nullptr, false);
    TDatei* hidden = TDatei::Open(Fx.WriteDocument(Fx.Docs() + "/hidden.qrx", "hidden"), nullptr, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    // Auf is what marks a document as shown here; the other one stays without it and must never be
    // laid out.
    shown->Auf = true;
    // The power source decides which of the two counts: on mains it is 2 and OK lays out one
    // document, on battery it is 1 and OK lays out none.
    Preferences().BackgroundLayoutAC = 2;
    Preferences().BackgroundLayoutBattery = 1;

    struct {
        const char* name;
        TACLineStatus power;
        size_t laidOut;
    } cases[] = {
        {"on mains, Always", TACLineStatus::Online, 1},
        {"on battery, when required", TACLineStatus::Offline, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPowerStatusSource([power = c.power] { return power; });
        // The same spy serves both cases, so the record of the first must not be counted in the
        // second.
        manager.Got.clear();
        // Set to true each time so that the clearing done by OK can be seen.
        KeyboardEffective() = true;
        TPreferencesDlg dlg(nullptr);
        dlg.OKBtn->click();
        EXPECT_FALSE(KeyboardEffective());
        EXPECT_EQ(manager.Got.size(), c.laidOut);
        if (c.laidOut > 0)
            EXPECT_EQ(manager.Got.front(), shown);
    }
    shown->Auf = false;
    shown->CloseWithoutSaving();
    hidden->CloseWithoutSaving();
}

TEST_F(TPreferencesDlgTest, OpensOnTheTabShownLastWithTheTabsHelp)
{
    {
        TPreferencesDlg dlg(nullptr);
        EXPECT_EQ(dlg.PageControl->currentIndex(), 0);
        // At opening the help context is the dialog's general 5000; a tab's own number is set only
        // when the tab changes.
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5000);
        const int32_t contexts[] = {50007, 50001, 50002, 50003, 50004, 50008, 50005, 50006};
        // Runs backwards because page 0 is current already: QTabWidget signals only a real change,
        // so starting there would leave 5000 in place.
        for (int32_t page = 7; page >= 0; --page) {
            dlg.PageControl->setCurrentIndex(page);
            EXPECT_EQ(dlg.property("HelpContext").toInt(), contexts[page]) << page;
        }
        dlg.PageControl->setCurrentIndex(4);
        EXPECT_EQ(dlg.PageControl->tabText(4), "Colors");
        // The tab is remembered although the dialog is cancelled.
        dlg.CancelBtn->click();
    }
    TPreferencesDlg dlg(nullptr);
    EXPECT_EQ(dlg.PageControl->currentIndex(), 4);
    // The dialog opens on tab 4, yet the help context is 5000 again and not that tab's 50004.
    EXPECT_EQ(dlg.property("HelpContext").toInt(), 5000);
}

TEST_F(TPreferencesDlgTest, ImportTagsFileIsChosenAndCleared)
{
    const QString tags = Fx.Docs() + "/tags.txt";
    WriteAll(tags, "p\n");
    TPreferencesDlg dlg(nullptr);
    WhenOpen<QFileDialog>([tags](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open Sorting Exceptions");
        EXPECT_EQ(dialog.property("HelpContext").toInt(), 219);
        dialog.selectFile(tags);
        // QFileDialog makes accept protected while QDialog has it public, so the call goes through
        // the base class; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    QTest::mouseDClick(dlg.EXMLImportTags, Qt::LeftButton);
    EXPECT_EQ(dlg.EXMLImportTags->text(), tags);
    dlg.OKBtn->click();
    EXPECT_EQ(Preferences().XMLFileImportTags, tags);

    TPreferencesDlg again(nullptr);
    EXPECT_EQ(again.EXMLImportTags->text(), tags);
    // A cancelled file dialog must leave the path alone; only SpeedButton1 empties it, and OK then
    // stores the empty text.
    WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    again.BImportTags->click();
    EXPECT_EQ(again.EXMLImportTags->text(), tags);
    again.SpeedButton1->click();
    again.OKBtn->click();
    EXPECT_EQ(Preferences().XMLFileImportTags, "");
}

TEST_F(TPreferencesDlgTest, EnterAndEscInASpinEditActAsOkAndCancel)
{
    Preferences().SnapWindows = 5;
    // ExecutePreferencesDlg blocks until the dialog closes, so the keys have to be sent from this
    // handler.
    WhenOpen<TPreferencesDlg>([](TPreferencesDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "General Options");
        dlg.PageControl->setCurrentIndex(1);
        dlg.SESnapWindows->SetText("12");
        // Return in the spin edit must both close the dialog and take the text just set, 12 in
        // place of 5.
        QTest::keyClick(dlg.SESnapWindows, Qt::Key_Return);
    });
    EXPECT_EQ(ExecutePreferencesDlg(nullptr), QDialog::Accepted);
    EXPECT_EQ(Preferences().SnapWindows, 12);

    WhenOpen<TPreferencesDlg>([](TPreferencesDlg& dlg) {
        dlg.SESnapWindows->SetText("3");
        QTest::keyClick(dlg.SESnapWindows, Qt::Key_Escape);
    });
    EXPECT_EQ(ExecutePreferencesDlg(nullptr), QDialog::Rejected);
    // Escape discards the 3, so the value from the accepted run remains.
    EXPECT_EQ(Preferences().SnapWindows, 12);
    // Deferred deletes wait for an event loop, which a test does not run by itself; this carries
    // them out before the test ends.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
