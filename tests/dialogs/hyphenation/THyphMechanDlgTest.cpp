/*
 * Checks the dialog that gives each language its hyphenation mechanism, from the controls down to
 * the stored settings. Tests seed the settings first, then either build the dialog themselves or
 * run it through its launcher with a callback that operates it. Two places are compared: the
 * definitions in effect, which follow each edit at once, and the settings sections, which OK
 * rewrites and Cancel leaves as they were. Choosing a mechanism can open a modal file dialog, so
 * its answer has to be arranged before the choice is made.
 */
#include "dialogs/hyphenation/THyphMechanDlg.h"

#include "core/files/TQRXIniFile.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/hyphenation/THyphLangDelegate.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/TQRXUnicodeEdit.h"
#include "layout/hyphenation/THyphenation.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <climits>

#include <gtest/gtest.h>

namespace {

// Languages without a dictionary of Debian's hyphen packages, so that no
// automatic search interferes.
constexpr int32_t SwedishSweden = 1053, ItalianItaly = 1040, GermanGermany = 1031;
// Five variants of one language, the family for the test that hands a mechanism on to relatives.
constexpr int32_t SerbianLatin = 2074, SerbianCyrillic = 3098, SerbianLatinBosnia = 6170,
                  SerbianCyrillicBosnia = 7194, SerbianAlone = 31770;

// Each language has a section of its own, such as Hyphenation\1053 for Swedish.
QString HyphSection(int32_t langID)
{
    return QStringLiteral("Hyphenation\\%1").arg(langID);
}

// The section's values as "name=value", in the order they were written;
// numbers in decimal.
QStringList StoredKeys(int32_t langID)
{
    QStringList lines;
    const QString section = HyphSection(langID);
    for (const QString& name : Settings().ReadSection(section)) {
        // INT_MIN serves as the sign for "not a number": a path or other text falls back to it and
        // is then read as a string.
        const int32_t number = Settings().ReadInteger(section, name, INT_MIN);
        lines << name + u'=' + (number != INT_MIN ? QString::number(number) : Settings().ReadString(section, name, "?"));
    }
    return lines;
}

// Writes the settings directly, past the dialog. The file is only recorded as a path, so it need
// not exist.
void StoreMechanism(int32_t langID, int32_t type, const QString& file)
{
    Settings().WriteInteger(HyphSection(langID), "Type", type);
    Settings().WriteString(HyphSection(langID), type == 1 ? "DLL" : "TeX-File", file);
}

// The file dialog answered with the file, or cancelled for none.
void AnswerFileDialog(const QString& file, int32_t* shown = nullptr)
{
    // Has to be called before the step that opens the file dialog, since that step blocks until
    // the dialog is closed. The counter behind shown must still exist by then.
    WhenOpen<QFileDialog>([file, shown](QFileDialog& dialog) {
        if (shown != nullptr)
            ++*shown;
        if (file.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.selectFile(file);
        // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // cast still reaches the file dialog's version.
        static_cast<QDialog&>(dialog).accept();  // the file dialog's own check runs
    });
}

// Gives the definition in effect, including edits made in an open dialog that OK hasn't stored
// yet.
THyphenationDefinition& HyphDef(int32_t langID)
{
    return Hyphenation().GetHyphenationDefinition(langID);
}

class THyphMechanDlgTest : public testing::Test {
protected:
    // Puts a real file on disk for the file dialog to select. Its content is a single letter, as
    // the tests look only at the path.
    QString MakeFile(const QString& name)
    {
        const QString path = Fx.Docs() + u'/' + name;
        WriteAll(path, "x");
        return path;
    }
    TDialogTest Fx;
};

}  // namespace

TEST_F(THyphMechanDlgTest, ListsTheHyphenatedLanguagesAndEditsWhileOpen)
{
    {
        // The inner block ends the dialog's life without OK or Cancel; its destruction alone has
        // to end the editing state.
        THyphMechanDlg dlg(nullptr);
        EXPECT_EQ(dlg.windowTitle(), "Hyphenation Mechanisms");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5045);
        EXPECT_TRUE(Hyphenation().Editing());
        ASSERT_NE(dlg.CBLang->currentItem(), nullptr);
        EXPECT_EQ(dlg.CBLang->currentItem()->text(), "No Language");
        EXPECT_EQ(dlg.ActLangID, 0);
        // Counted from the language table, so the expected length follows the table. The
        // comparison with the full count shows that some languages really are left out.
        int32_t hyphenated = 0;
        for (int32_t row = 0; row < LanguageArray().Count(); ++row)
            hyphenated += TLanguageArray::GetNotHyphenated(LanguageArray().GetID(row)) ? 0 : 1;
        EXPECT_EQ(dlg.CBLang->count(), hyphenated);
        EXPECT_LT(hyphenated, LanguageArray().Count());
        // QString compares by code units, not by the user's locale; equal neighbours are allowed.
        for (int32_t row = 1; row < dlg.CBLang->count(); ++row)
            EXPECT_LE(dlg.CBLang->item(row - 1)->text(), dlg.CBLang->item(row)->text());
        // Grabbing makes the list paint itself without being on screen, which runs the drawing of
        // its rows.
        EXPECT_FALSE(dlg.CBLang->grab().isNull());
    }
    EXPECT_FALSE(Hyphenation().Editing());
}

TEST_F(THyphMechanDlgTest, CancelledFileChoiceKeepsTheMechanismShownAndInEffect)
{
    StoreMechanism(SwedishSweden, 2, QStringLiteral("/patterns/sv.tex"));
    THyphMechanDlg dlg(nullptr);
    dlg.SelectLanguage(SwedishSweden);
    EXPECT_EQ(dlg.CBMechanism->currentIndex(), 2);
    // The dialog is never shown, so visibility is asked relative to it: would the panel be seen if
    // the dialog were?
    EXPECT_TRUE(dlg.PSetting2->isVisibleTo(&dlg));
    // The control shows the bare file name, while the definition keeps the whole path.
    EXPECT_EQ(dlg.texEFilename1->text(), "sv.tex");

    int32_t shown = 0;
    AnswerFileDialog(QString(), &shown);
    dlg.CBMechanism->setCurrentIndex(1);
    // Shows that the file was really asked for; an ignored choice would leave index 2 as well.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dlg.CBMechanism->currentIndex(), 2);
    EXPECT_TRUE(dlg.PSetting2->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.PSetting1->isVisibleTo(&dlg));
    EXPECT_EQ(HyphDef(SwedishSweden).Mechanism(), 2);
    EXPECT_EQ(HyphDef(SwedishSweden).Filename1(), "/patterns/sv.tex");

    const QString library = MakeFile("libsv.so");
    AnswerFileDialog(library);
    dlg.CBMechanism->setCurrentIndex(1);
    EXPECT_EQ(dlg.CBMechanism->currentIndex(), 1);
    EXPECT_TRUE(dlg.PSetting1->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.dllEFileName->text(), "libsv.so");
    EXPECT_EQ(HyphDef(SwedishSweden).Mechanism(), 1);
    EXPECT_EQ(HyphDef(SwedishSweden).Filename1(), library);

    // A language without mechanism stays without one.
    dlg.SelectLanguage(ItalianItaly);
    // With nothing to return to, a cancelled choice goes back to index 0, where the automatic
    // option is disabled.
    AnswerFileDialog(QString());
    dlg.CBMechanism->setCurrentIndex(2);
    EXPECT_EQ(dlg.CBMechanism->currentIndex(), 0);
    EXPECT_FALSE(dlg.BAuto->isEnabled());
    EXPECT_EQ(HyphDef(ItalianItaly).Mechanism(), 0);
}

TEST_F(THyphMechanDlgTest, MinimumLettersAreHeldToZeroToTen)
{
    StoreMechanism(SwedishSweden, 2, QStringLiteral("/patterns/sv.tex"));
    THyphMechanDlg dlg(nullptr);
    dlg.SelectLanguage(SwedishSweden);
    struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"3", 3}, {"15", 10}, {"10", 10}, {"-2", 0}, {"", 0}, {"7", 7}};
    // One dialog runs through all cases, so each starts from the number before it. "15" is capped
    // to 10, "-2" raised to 0 and an empty box counts as 0; the closing "7" shows that normal
    // input still works after that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.SEBefore->SetText(QString::fromLatin1(c.typed));
        dlg.SEAfter->SetText(QString::fromLatin1(c.typed));
        EXPECT_EQ(HyphDef(SwedishSweden).MinBefore(), c.stored);
        EXPECT_EQ(HyphDef(SwedishSweden).MinAfter(), c.stored);
    }
}

TEST_F(THyphMechanDlgTest, FamilyTakesTheMechanismOnlyWhereItHasNone)
{
    const QString library = MakeFile("libsr.so");
    const QString ownPatterns = MakeFile("sr-bs.tex");
    const QString patterns = MakeFile("sr.tex");
    THyphMechanDlg dlg(nullptr);
    // The order matters: the language first, as the choice applies to the selected one, then the
    // answer, then the index change that opens the file dialog.
    const auto choose = [&dlg](int32_t langID, int32_t mechanism, const QString& file) {
        dlg.SelectLanguage(langID);
        AnswerFileDialog(file);
        dlg.CBMechanism->setCurrentIndex(mechanism);
    };
    // Two relatives get patterns of their own first. SerbianLatin comes last because the family
    // button passes on the settings of the language selected at that time.
    choose(SerbianLatinBosnia, 2, ownPatterns);
    choose(SerbianAlone, 2, patterns);
    choose(SerbianLatin, 1, library);
    dlg.EChar->setText(QString(QChar(0x2010)));

    Fx.Test().UI().FAnswers = {MsgBox::IdNo};
    dlg.BFamily->click();
    EXPECT_EQ(HyphDef(SerbianCyrillic).Mechanism(), 0);
    ASSERT_EQ(Fx.Test().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Test().UI().FBoxes[0].caption, "Hyphenation Assignment");
    EXPECT_TRUE(Fx.Test().UI().FBoxes[0].text.startsWith("Do you want to apply the current settings"));

    Fx.Test().UI().FAnswers = {MsgBox::IdYes};
    dlg.BFamily->click();
    // Only the two Cyrillic variants had no mechanism. They take over the type, the file and the
    // hyphen character together.
    for (const int32_t id : {SerbianCyrillic, SerbianCyrillicBosnia}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(HyphDef(id).Mechanism(), 1);
        EXPECT_EQ(HyphDef(id).Filename1(), library);
        EXPECT_EQ(HyphDef(id).HyphenationChar(), 0x2010u);
    }
    EXPECT_EQ(HyphDef(SerbianLatinBosnia).Filename1(), ownPatterns);
    EXPECT_EQ(HyphDef(SerbianAlone).Filename1(), patterns);
    EXPECT_EQ(HyphDef(SerbianAlone).Mechanism(), 2);
    // One box from the refusal, then the question again and the report. The report names just the
    // languages that were changed.
    ASSERT_EQ(Fx.Test().UI().FBoxes.size(), 3u);
    EXPECT_EQ(Fx.Test().UI().FBoxes[2].text,
              "The current hyphenation mechanism has been assigned to:\n\n"
              "Serbian (Cyrillic, Serbia)\nSerbian (Cyrillic, Bosnia and Herzegovina)");
    EXPECT_EQ(Fx.Test().UI().FBoxes[2].flags, MsgBox::Ok | MsgBox::IconInformation);
}

TEST_F(THyphMechanDlgTest, CancelRestoresEveryDefinitionAsStored)
{
    StoreMechanism(SwedishSweden, 2, QStringLiteral("/patterns/sv.tex"));
    Settings().WriteInteger(HyphSection(SwedishSweden), "MinBefore", 2);
    // Taken before the dialog opens, to compare the section key by key after Cancel.
    const QStringList stored = StoredKeys(SwedishSweden);
    // The callback is set up before the launcher runs, because the launcher returns only when the
    // dialog has closed.
    WhenOpen<THyphMechanDlg>([this](THyphMechanDlg& dlg) {
        dlg.SelectLanguage(SwedishSweden);
        dlg.SEBefore->SetText("5");
        dlg.EChar->setText("=");
        AnswerFileDialog(MakeFile("libsv.so"));
        dlg.CBMechanism->setCurrentIndex(1);
        dlg.SelectLanguage(ItalianItaly);
        AnswerFileDialog(MakeFile("it.tex"));
        dlg.CBMechanism->setCurrentIndex(2);
        // Makes sure the edit had taken effect, so that the 0 after Cancel is a real return and
        // not a change that never happened.
        EXPECT_EQ(HyphDef(ItalianItaly).Mechanism(), 2);
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(ExecuteHyphMechanDlg(nullptr), QDialog::Rejected);
    EXPECT_FALSE(Hyphenation().Editing());
    EXPECT_EQ(HyphDef(SwedishSweden).Mechanism(), 2);
    EXPECT_EQ(HyphDef(SwedishSweden).Filename1(), "/patterns/sv.tex");
    EXPECT_EQ(HyphDef(SwedishSweden).MinBefore(), 2);
    // No character was stored for Swedish, so it goes back from "=" to the default 45, the plain
    // hyphen "-".
    EXPECT_EQ(HyphDef(SwedishSweden).HyphenationChar(), 45u);
    EXPECT_EQ(HyphDef(ItalianItaly).Mechanism(), 0);
    EXPECT_EQ(StoredKeys(SwedishSweden), stored);
    // Italian had no section before, and Cancel must not leave an empty one behind.
    EXPECT_FALSE(Settings().SectionExists(HyphSection(ItalianItaly)));
    // Objects given to deleteLater wait for an event loop, and none runs here any more; this
    // deletes them before the fixture goes.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(THyphMechanDlgTest, OkStoresExactlyTheKeysOfEachMechanism)
{
    const QString library = MakeFile("libsv.so");
    const QString patterns = MakeFile("it.tex");
    const QString characters = MakeFile("it-chars.txt");
    StoreMechanism(GermanGermany, 2, QStringLiteral("/patterns/de.tex"));
    WhenOpen<THyphMechanDlg>([&](THyphMechanDlg& dlg) {
        dlg.SelectLanguage(SwedishSweden);
        AnswerFileDialog(library);
        dlg.CBMechanism->setCurrentIndex(1);
        dlg.BAuto->click();
        dlg.EChar->setText(QString(QChar(0x2010)));
        dlg.SEBefore->SetText("2");
        // A minimum of 0 is entered on purpose: the keys expected below contain no MinAfter for
        // Swedish.
        dlg.SEAfter->SetText("0");

        dlg.SelectLanguage(ItalianItaly);
        AnswerFileDialog(patterns);
        dlg.CBMechanism->setCurrentIndex(2);
        AnswerFileDialog(characters);
        dlg.texBDefFile->click();
        EXPECT_TRUE(dlg.SBClearDefinitionFile->isVisibleTo(&dlg));
        dlg.texECodepage->setText("1252");
        dlg.SEAfter->SetText("3");

        dlg.SelectLanguage(GermanGermany);
        // Index 0 needs no file, so no answer is arranged. The seeded section has to disappear on
        // OK.
        dlg.CBMechanism->setCurrentIndex(0);
        dlg.OKButton->click();
    });
    EXPECT_EQ(ExecuteHyphMechanDlg(nullptr), QDialog::Accepted);
    EXPECT_FALSE(Hyphenation().Editing());
    // Char is the code in decimal: 0x2010 is 8208. The order of the list is part of the check, as
    // StoredKeys keeps the order of writing.
    EXPECT_EQ(StoredKeys(SwedishSweden),
              QStringList({"Type=1", "Auto=1", "Char=8208", "MinBefore=2", "DLL=" + library}));
    // Untouched options leave no key: Auto, Char and MinBefore are missing here.
    EXPECT_EQ(StoredKeys(ItalianItaly),
              QStringList({"Type=2", "MinAfter=3", "TeX-File=" + patterns, "TeX-Macros=" + characters,
                           "Codepage=1252"}));
    EXPECT_FALSE(Settings().SectionExists(HyphSection(GermanGermany)));
    // Read back as the next start reads them.
    EXPECT_EQ(HyphDef(SwedishSweden).Mechanism(), 1);
    EXPECT_TRUE(HyphDef(SwedishSweden).Auto());
    EXPECT_EQ(HyphDef(ItalianItaly).Filename2(), characters);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(THyphMechanDlgTest, ClearingTheDefinitionFileLeavesItOut)
{
    StoreMechanism(ItalianItaly, 2, QStringLiteral("/patterns/it.tex"));
    Settings().WriteString(HyphSection(ItalianItaly), "TeX-Macros", "/patterns/it.txt");
    THyphMechanDlg dlg(nullptr);
    dlg.SelectLanguage(ItalianItaly);
    EXPECT_EQ(dlg.texEFilename2->text(), "it.txt");
    EXPECT_EQ(dlg.texECodepage->text(), "");
    dlg.SBClearDefinitionFile->click();
    EXPECT_FALSE(dlg.SBClearDefinitionFile->isVisibleTo(&dlg));
    // Text that is no number yields no Codepage key, so after OK only the type and the pattern
    // file remain.
    dlg.texECodepage->setText("abc");
    dlg.OKButton->click();
    EXPECT_EQ(StoredKeys(ItalianItaly),
              QStringList({"Type=2", "TeX-File=/patterns/it.tex"}));
}

TEST_F(THyphMechanDlgTest, MarksNameEachMechanism)
{
    StoreMechanism(SwedishSweden, 1, QStringLiteral("/lib/libsv.so"));
    Settings().WriteInteger(HyphSection(SwedishSweden), "Auto", 1);
    StoreMechanism(ItalianItaly, 2, QStringLiteral("/patterns/it.tex"));
    THyphMechanDlg dlg(nullptr);

    // Swedish has Auto stored and Italian hasn't, which is the difference in Bold. NameBold is set
    // for both, as each has a mechanism assigned.
    const THyphMark library = HyphMarkOf(SwedishSweden);
    EXPECT_EQ(library.Text, "DLL");
    EXPECT_EQ(library.Color, QColor(Qt::red));
    EXPECT_TRUE(library.NameBold);
    EXPECT_TRUE(library.Bold);
    const THyphMark tex = HyphMarkOf(ItalianItaly);
    EXPECT_EQ(tex.Text, "TeX");
    EXPECT_EQ(tex.Color, QColor(Qt::blue));
    EXPECT_TRUE(tex.NameBold);
    EXPECT_FALSE(tex.Bold);
    const THyphMark none = HyphMarkOf(SerbianLatin);
    EXPECT_EQ(none.Text, "");
    EXPECT_FALSE(none.NameBold);
    // Debian's hyphen-de dictionary is found automatically.
    if (QFileInfo::exists(QStringLiteral("/usr/share/hyphen/hyph_de_DE.dic"))) {
        // A dictionary that was found rather than assigned gets its own text and colour, but the
        // language name stays plain.
        const THyphMark found = HyphMarkOf(GermanGermany);
        EXPECT_EQ(found.Text, "OOo");
        EXPECT_EQ(found.Color, QColor(Qt::darkGreen));
        EXPECT_FALSE(found.NameBold);
    }
    dlg.SelectLanguage(ItalianItaly);
    dlg.BAuto->click();
    // The mark follows the definition in effect, so the click shows before OK is pressed.
    EXPECT_TRUE(HyphMarkOf(ItalianItaly).Bold);
    EXPECT_FALSE(dlg.CBLang->grab().isNull());
}
