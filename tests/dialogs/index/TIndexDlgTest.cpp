/*
 * Drives the index dialog through its controls and checks what it stores, shows and writes. The
 * fixture supplies documents, dialogs and a shell that answers file dialogs with preset names,
 * which a test must set before the click that asks for them. The settings tests carry a dialog's
 * state through its string form and compare text dumps of two dialogs. The build tests install a
 * fake index builder, which is global and so is taken out again at the end, run the index button
 * and compare the target file with its earlier content.
 */
#include "dialogs/index/TIndexDlg.h"

#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/format/FormatFields.h"
#include "core/format/TSchrift.h"
#include "core/format/TAbsatz.h"
#include "core/markup/EditEscapedText.h"
#include "dialogs/inputs/TPathLabel.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "editor/TQRXUnicodeEdit.h"
#include "platform/Errors.h"
#include "platform/storage/TFileOps.h"
#include "reference/index/TIndexBuilder.h"
#include "reference/index/TIndexOutput.h"
#include "support/Fakes.h"
#include "support/TFileSizeLimit.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Answers the open and save dialogs with the names given, and keeps the
// requests and the status line.
class TIndexDlgShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override { Status = text; }
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        Opened.push_back(R);
        return Open;
    }
    QString SaveFileDialog(TOpenDialogRequest& R) override
    {
        Saved.push_back(R);
        return Save;
    }
    // The names handed back as the user's choice. An empty Open acts as a cancelled dialog: the
    // box that asked for a file stays unchecked.
    QString Open, Save;
    QString Status;
    // Copies taken as the requests arrive, oldest first, so a test can check both how often a
    // dialog was asked for and which title, name and extension it proposed.
    std::vector<TOpenDialogRequest> Opened, Saved;
};

// Owns the dialogs and keeps track of the documents, so that a test can make several of each and
// leave the clearing up to TearDown.
class IndexDlg : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The default separator depends on the locale, a comma in English and a semicolon in
        // German, so the tests start from a fixed one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The temporary folder lies inside the test's own folder, so a test can list it and see
        // whether a build left files behind.
        Temp = Dialog.Test().TempFolder() + QStringLiteral("/temp");
        QDir().mkpath(Temp);
        Dialog.Test().Context().SetTempFolder(Temp);
        auto shell = std::make_unique<TIndexDlgShell>();
        // The raw pointer has to be taken before the move, which leaves the local pointer empty.
        // It is borrowed: TearDown installs another shell, and Shell must not be used after that.
        Shell = shell.get();
        SetDateiShell(std::move(shell));
    }
    void TearDown() override
    {
        // The dialogs were built on pointers to these documents, so they are destroyed before the
        // documents are closed.
        Dialogs.clear();
        for (TDatei* D : Documents)
            D->CloseWithoutSaving();
        SetDateiShell(std::make_unique<TDateiShell>());
    }
    // A new document with the paragraph templates named, in that order.
    TDatei* Document(const QStringList& templates)
    {
        TDatei* D = TDatei::M_New(false);
        for (const QString& name : templates)
            D->Format->NeueParaVorlage(name, -1, 0, TAbsatz(), false);
        // Starts the document clean, so that StoragePlaces can take a later IsDirty as the work of
        // Forthisdocument1Click.
        D->IsDirty = false;
        Documents.push_back(D);
        return D;
    }
    // The dialog lives in Dialogs until TearDown or an explicit clear. The reference stays valid
    // when more dialogs are added, because a growing vector moves the owning pointers and not the
    // dialogs. With allowCreation the index button is there, the OK button is hidden and the
    // formatting page is left out; tests of the template boxes therefore pass false.
    TIndexDlg& Dlg(TDatei* D, bool allowCreation = true)
    {
        Dialogs.push_back(std::make_unique<TIndexDlg>(nullptr, D, nullptr, allowCreation));
        return *Dialogs.back();
    }
    // Root 0 is "Documents", 1 is "Texts" and 2 is "Notes/Apparatus". A child of -1 asks for the
    // root itself, so Node(dlg, 1) is "Texts" and Node(dlg, 1, 0) is the text of the first
    // document.
    QTreeWidgetItem* Node(TIndexDlg& dlg, int root, int child = -1)
    {
        QTreeWidgetItem* item = dlg.TVParts->topLevelItem(root);
        return child < 0 ? item : item->child(child);
    }

    // Declared first and so destroyed last, after the members below that are used together with
    // its test context.
    TDialogTest Dialog;
    QString Temp;
    TIndexDlgShell* Shell = nullptr;
    std::vector<TDatei*> Documents;
    std::vector<std::unique_ptr<TIndexDlg>> Dialogs;
};

// Gives 0 for unchecked, 1 for partially checked and 2 for checked, so that a half-set box does
// not pass for a set one in a dump.
QByteArray IndexTri(const QCheckBox* box)
{
    return QByteArray::number(int(box->checkState()));
}

// Everything the settings string carries, as one text.
QByteArray DumpIndexDlg(TIndexDlg& dlg)
{
    QByteArray s;
    s += "cite=" + QByteArray::number(dlg.RGPagesChapters->checkedId());
    s += " lines=" + QByteArray::number(dlg.RGLines->checkedId());
    for (QCheckBox* box : {dlg.BRepeat, dlg.BBuildRanges, dlg.BStatistics, dlg.BKWICLemma, dlg.BKWICEntireWords,
                           dlg.BGrabFormats, dlg.BUpdateWithReferences})
        s += ' ' + box->text().toUtf8() + '=' + IndexTri(box);
    // These four edits are read in the same escaped form in which RandomIndexState fills them; the
    // two edits after them are kept as typed and read as plain text.
    for (TQRXUnicodeEdit* edit : {dlg.ESeparator, dlg.EToApparatus, dlg.EAfterLemma, dlg.EIndent})
        s += " [" + GetEditEscapedText(edit, false, false).toUtf8() + ']';
    s += " custom=[" + dlg.ECustomReference->text().toUtf8() + "] notesep=[" + dlg.ENotesEntrySeparator->text().toUtf8()
        + ']';
    // RandomIndexState sets -1 to 3, so -99 in a dump means that Value left the variable
    // untouched.
    int32_t skip = -99;
    dlg.SESkipTabs->Value(skip);
    s += " skip=" + QByteArray::number(skip) + " alphabet=" + QByteArray::number(dlg.CBAlphabet->currentIndex())
        + " mode=" + QByteArray::number(dlg.CBOutputMode->currentIndex()) + " kwic=" + dlg.EKWICBefore->text().toUtf8()
        + '/' + dlg.EKWICFromStart->text().toUtf8();
    s += " lemma=" + dlg.LemmaFile().toUtf8() + " regex=" + dlg.RegExFile().toUtf8();
    s += " include=" + QByteArray::number(dlg.RBInclude->isChecked()) + " checked=";
    for (int i = 0; i < dlg.LBTemplates->count(); ++i)
        if (dlg.LBTemplates->item(i)->checkState() == Qt::Checked)
            s += dlg.LBTemplates->item(i)->text().toUtf8() + ',';
    // Compares the template names shown and not the ids behind them, since ids belong to one
    // document while the names are what a definition carries to another.
    for (QComboBox* box : {dlg.CBFVEntries, dlg.CBFVNewLetter, dlg.CBFVEntriesHierarchy[0], dlg.CBFVEntriesHierarchy[1],
                           dlg.CBFVEntriesHierarchy[2], dlg.CBFVEntriesHierarchy[3]})
        s += " tpl=" + box->currentText().toUtf8();
    // Walks the records of all documents and not the boxes of the selected node, so a difference
    // in a part that is not selected in the tree shows up as well.
    for (const TIndexDocRecords& r : dlg.Build().Docs) {
        s += " doc{" + r.Txt.ToString();
        for (const TIndexTeil& t : r.Apps)
            s += " A" + t.ToString();
        for (const TIndexTeil& t : r.Nots)
            s += " N" + t.ToString();
        s += '}';
    }
    return s;
}

// Carets only where the text is kept as typed: the caret notation of the
// edits reads a caret before a TAB back differently.
QString RandomIndexText(std::mt19937& rng, bool caret = true)
{
    // The pieces include the bar that ends a field in the settings string, the backslash, a TAB
    // and a Greek letter outside Latin-1. A gap in the escaping therefore cuts a field short or
    // changes a text, and the two dumps differ.
    static const QString pieces[] = {QStringLiteral("a"), QStringLiteral("|"), QStringLiteral("\\"),
                                     QStringLiteral("{"), QStringLiteral("^"), QStringLiteral(" "),
                                     QStringLiteral("\t"), QStringLiteral("\x3B1"), QStringLiteral("#"),
                                     QStringLiteral("p."), QStringLiteral("_")};
    QString s;
    // Zero to five pieces, so the empty text comes up too, in about one case of six.
    const int n = int(rng() % 6);
    for (int i = 0; i < n; ++i) {
        const QString& piece = pieces[rng() % std::size(pieces)];
        // An unwanted caret is dropped and not drawn again. The text gets shorter, but the number
        // of draws does not depend on the flag, so the states that follow for the same seed stay
        // the same.
        if (caret || piece != QStringLiteral("^"))
            s += piece;
    }
    return s;
}

void RandomTeil(std::mt19937& rng, TIndexTeil& t)
{
    for (uint8_t* b : {&t.Complete, &t.FromFile, &t.IsSource, &t.Lemmatize, &t.RegEx, &t.InclHidden, &t.ExemptNotes,
                       &t.pfText, &t.pfChapter, &t.pfInnerMargin, &t.pfOuterMargin})
        *b = uint8_t(rng() % 2);
    // Goes through NumbersToList so that the record holds the dotted form the dialog itself makes
    // from typed text: "1, 3 and 12" becomes ".1.3.12.".
    t.EntriesNr = TIndexTeil::NumbersToList(QString::number(rng() % 3) + u' ' + QString::number(rng() % 20));
    // Written in the dotted form directly; the empty array stands for a part without exempted
    // numbers.
    t.ExemptFromFull = rng() % 2 ? QByteArray() : QByteArray(".4.");
}

void RandomComboChoice(std::mt19937& rng, QComboBox* box)
{
    // Draws from -1 to the last index, where -1 leaves the box without a choice. With three
    // entries rng() % 4 gives 0 to 3 and the index is -1 to 2; a box with no entries gets -1.
    box->setCurrentIndex(int(rng() % (box->count() + 1)) - 1);
}

// Draws each setting from rng in a fixed order, so the seed decides the state. Inserting or
// removing a draw changes the states of all seeds for everything set after it.
void RandomIndexState(std::mt19937& rng, TIndexDlg& dlg)
{
    dlg.RGPagesChapters->button(int(rng() % 2))->setChecked(true);
    dlg.RGLines->button(int(rng() % 3))->setChecked(true);
    for (QCheckBox* box : {dlg.BRepeat, dlg.BBuildRanges, dlg.BStatistics, dlg.BKWICLemma, dlg.BKWICEntireWords,
                           dlg.BGrabFormats, dlg.BUpdateWithReferences})
        box->setChecked(rng() % 2);
    for (TQRXUnicodeEdit* edit : {dlg.ESeparator, dlg.EToApparatus, dlg.EAfterLemma, dlg.EIndent})
        SetEditEscapedText(edit, RandomIndexText(rng, false));
    dlg.ECustomReference->setText(RandomIndexText(rng));
    dlg.ENotesEntrySeparator->setText(RandomIndexText(rng));
    dlg.SESkipTabs->SetValue(int32_t(rng() % 5) - 1);
    dlg.CBAlphabet->setCurrentIndex(int(rng() % 3));
    dlg.CBOutputMode->setCurrentIndex(int(rng() % 3));
    dlg.EKWICBefore->setText(QString::number(rng() % 100));
    dlg.EKWICFromStart->setText(QString::number(rng() % 100));
    // The name holds a space and a bar, the sign that ends a field, so a file name has to be
    // escaped like any other text. The setters take the name without the file being there.
    dlg.SetLemmaFile(rng() % 2 ? QString() : QStringLiteral("lists/lem ma|%1.txt").arg(rng() % 9));
    dlg.SetRegExFile(rng() % 2 ? QString() : QStringLiteral("../r\x3B1.txt"));
    for (int i = 0; i < dlg.LBTemplates->count(); ++i)
        dlg.LBTemplates->item(i)->setCheckState(rng() % 3 == 0 ? Qt::Checked : Qt::Unchecked);
    (rng() % 2 ? dlg.RBInclude : dlg.RBExclude)->setChecked(true);
    if (dlg.RBInclude->isChecked())  // "include only" with nothing checked is not kept
        dlg.LBTemplates->item(0)->setCheckState(Qt::Checked);
    for (QComboBox* box : {dlg.CBFVEntries, dlg.CBFVNewLetter, dlg.CBFVEntriesHierarchy[0], dlg.CBFVEntriesHierarchy[1],
                           dlg.CBFVEntriesHierarchy[2], dlg.CBFVEntriesHierarchy[3]})
        RandomComboChoice(rng, box);
    // Writes straight into the dialog's own records through the references that Build() gives. The
    // boxes for the selected part are not set here, and DumpIndexDlg reads the records for the
    // same reason.
    for (TIndexDocRecords& r : dlg.Build().Docs) {
        RandomTeil(rng, r.Txt);
        for (TIndexTeil& t : r.Apps)
            RandomTeil(rng, t);
        for (TIndexTeil& t : r.Nots)
            RandomTeil(rng, t);
    }
}

}  // namespace

// Random dialog states written in both forms and read into a new dialog
// give the same controls and records.
TEST_F(IndexDlg, SettingsStringRoundTripsRandomStates)
{
    TDatei* D = Document({QStringLiteral("Heading"), QStringLiteral("Verse"), QStringLiteral("Prose")});
    // The seed is traced and is the only source of the state, so a failing round can be run again
    // alone by its number.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TIndexDlg& written = Dlg(D, false);
        RandomIndexState(rng, written);
        // Odd seeds take the form that is stored in a document and even seeds the one for the
        // settings section, which makes 100 rounds of each.
        const bool external = seed % 2 == 0;
        const QByteArray s = written.SaveToString(external);
        TIndexDlg& read = Dlg(D, false);
        // Takes away whatever checks a new dialog starts with, so that a template checked
        // afterwards was checked by LoadFromString.
        read.UncheckTemplates();
        read.LoadFromString(s);
        ASSERT_EQ(DumpIndexDlg(read), DumpIndexDlg(written)) << s.constData();
        // Frees both dialogs of the round; otherwise 400 of them would pile up until TearDown. The
        // references written and read are dead from here on.
        Dialogs.clear();
    }
}

// Follows a typed list both ways: keystrokes change the record at once, with commas and words
// acting as separators, and the record is shown again as plain numbers with spaces between them.
TEST_F(IndexDlg, TypedNumbersBecomeListsAndShowAgain)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    dlg.show();
    QTreeWidgetItem* text = Node(dlg, 1, 0);  // "Texts" > the document
    dlg.TVParts->setCurrentItem(text);
    QTest::keyClicks(dlg.EEntries, QStringLiteral("1, 3 and 12"));
    EXPECT_EQ(dlg.Build().Docs[0].Txt.EntriesNr, QByteArray(".1.3.12."));
    // Leaving the node and coming back makes the edit load from the record. Without this step it
    // would still hold the typed words.
    dlg.TVParts->setCurrentItem(Node(dlg, 0));
    dlg.TVParts->setCurrentItem(text);
    EXPECT_EQ(dlg.EEntries->text(), QStringLiteral("1 3 12"));
    dlg.EEntries->selectAll();
    // A text without digits gives an empty list and does not leave the numbers typed before in
    // place.
    QTest::keyClicks(dlg.EEntries, QStringLiteral("none"));
    EXPECT_EQ(dlg.Build().Docs[0].Txt.EntriesNr, QByteArray());
}

// Two documents whose lists differ: their common node shows "various", and
// another box changed there leaves the lists alone.
TEST_F(IndexDlg, DifferingListsShowVariousAndStay)
{
    TDatei* D1 = Document({});
    TDatei* D2 = Document({});
    TIndexDlg& dlg = Dlg(D1);
    dlg.SetGroup({D1, D2});
    dlg.Build().Docs[0].Txt.EntriesNr = ".1.";
    dlg.Build().Docs[1].Txt.EntriesNr = ".2.";
    dlg.TVParts->setCurrentItem(Node(dlg, 1));  // "Texts"
    // Called as well because Qt signals a new current item only when it differs from the last one,
    // while the lists were changed in the records, where no control notices it.
    dlg.SelectNode(Node(dlg, 1));
    EXPECT_EQ(dlg.EEntries->text(), QStringLiteral("various"));
    EXPECT_EQ(dlg.EEntries->palette().color(QPalette::Text), QColor(Qt::gray));
    EXPECT_TRUE(dlg.TVParts->topLevelItem(1)->font(0).underline());
    // The click must write its own flag to both records and nothing else. Were the edit read along
    // with it, "various" has no digits and would empty both lists, as "none" does in
    // TypedNumbersBecomeListsAndShowAgain.
    dlg.BComplete->click();
    EXPECT_EQ(dlg.Build().Docs[0].Txt.Complete, 1);
    EXPECT_EQ(dlg.Build().Docs[1].Txt.Complete, 1);
    EXPECT_EQ(dlg.Build().Docs[0].Txt.EntriesNr, QByteArray(".1."));
    EXPECT_EQ(dlg.Build().Docs[1].Txt.EntriesNr, QByteArray(".2."));
    EXPECT_TRUE(dlg.TVParts->topLevelItem(1)->font(0).bold());
}

// Runs two tables against one dialog: which panels show for the four boxes, and which controls are
// enabled for the choice of pages or chapters. Each row sets all the inputs it names, so no row
// depends on the one before.
TEST_F(IndexDlg, VisibilityAndCoupling)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    dlg.TVParts->setCurrentItem(Node(dlg, 1, 0));
    // A stored file name is not enough to show its panel: in the table it appears just in the rows
    // with the lemma box or the file box set.
    dlg.SetLemmaFile(QStringLiteral("l.txt"));
    struct {
        const char* name;
        bool complete, fromFile, lemma, regex;
        // The panels expected to show, in the order of the panels array below. The names are
        // joined and compared as one text, so the same names in another order would fail.
        const char* shown;
    } cases[] = {
        {"nothing", false, false, false, false, ""},
        {"full text", true, false, false, false, "include lemma regex exempt"},
        {"full text lemmatised", true, false, true, false, "include lemma lemmafile regex exempt"},
        {"from file", false, true, false, false, "include lemmafile regex exempt"},
        {"regular expressions", true, false, false, true, "include lemma regex regexbutton exempt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.BComplete->setChecked(c.complete);
        dlg.BFromFile->setChecked(c.fromFile);
        dlg.BLemma->setChecked(c.lemma);
        dlg.BRegEx->setChecked(c.regex);
        // setChecked does not send the clicked signal that a user's click would, so the update is
        // called by hand.
        dlg.UpdateVisibility();
        QStringList shown;
        const std::pair<const char*, QWidget*> panels[] = {
            {"include", dlg.GBInclude}, {"lemma", dlg.BLemma},         {"lemmafile", dlg.PLemmaFile},
            {"regex", dlg.PRegExFile},  {"regexbutton", dlg.BRegExFile}, {"separator", dlg.PEntrySeparator},
            {"exempt", dlg.PExempt},    {"notes", dlg.BIsSource},
        };
        // isHidden tells whether a panel was hidden itself. isVisible would be false for all of
        // them here, since the dialog is not shown in this test.
        for (const auto& [name, w] : panels)
            if (!w->isHidden())
                shown << QString::fromLatin1(name);
        EXPECT_EQ(shown.join(u' '), QString::fromLatin1(c.shown));
    }

    struct {
        const char* name;
        int cite, lines;
        bool repeat;
        bool ranges, toApparatus;
    } couplings[] = {
        {"pages, lines yes", 0, 0, false, false, false},
        {"pages, lines no", 0, 1, false, true, false},
        {"pages, lines depend", 0, 2, false, true, false},
        {"pages, lines no, repeat", 0, 1, true, false, false},
        {"chapters, lines no", 1, 1, false, false, true},
    };
    for (const auto& c : couplings) {
        SCOPED_TRACE(c.name);
        dlg.RGPagesChapters->button(c.cite)->setChecked(true);
        dlg.RGLines->button(c.lines)->setChecked(true);
        dlg.BRepeat->setChecked(c.repeat);
        // As above, setting the buttons in code sends no click, so the handler that couples the
        // controls is called directly.
        dlg.CBChaptersClick();
        EXPECT_EQ(dlg.BBuildRanges->isEnabled(), c.ranges);
        EXPECT_EQ(dlg.EToApparatus->isEnabled(), c.toApparatus);
        EXPECT_EQ(dlg.LAppID->isEnabled(), c.toApparatus);
    }
    // Mode 2 is KWIC, whose panel takes the place of the custom reference; modes 0 and 1 show the
    // reference.
    for (int mode = 0; mode < 3; ++mode) {
        dlg.CBOutputMode->setCurrentIndex(mode);
        EXPECT_EQ(dlg.PKWIC->isHidden(), mode != 2);
        EXPECT_EQ(dlg.PCustomReference->isHidden(), mode == 2);
    }
}

// "Heading" is the second template added, so its id and place differ from those of "Other". A name
// the document does not have, here "Gone", leaves its box without a choice and does not fall back
// to another template.
TEST_F(IndexDlg, TemplateReferenceByName)
{
    TDatei* D = Document({QStringLiteral("Other"), QStringLiteral("Heading")});
    TIndexDlg& dlg = Dlg(D, false);
    dlg.LoadFromString("EPE_" + StrField(QStringLiteral("Heading")) + "|EPHB_" + StrField(QStringLiteral("Gone"))
                       + "|");
    EXPECT_EQ(dlg.CBFVEntries->currentText(), QStringLiteral("Heading"));
    EXPECT_EQ(dlg.CBFVEntries->currentData().toInt(), D->Format->ParaVorlageToID(QStringLiteral("Heading")));
    EXPECT_EQ(dlg.CBFVEntriesHierarchy[1]->currentIndex(), -1);
}

TEST_F(IndexDlg, EmptyStringOnlyResetsTheOutputMode)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    std::mt19937 rng(7);
    RandomIndexState(rng, dlg);
    // Set to 2 so that the reset to 0 can be seen whatever mode the random state drew.
    dlg.CBOutputMode->setCurrentIndex(2);
    const QByteArray before = DumpIndexDlg(dlg);
    dlg.LoadFromString(QByteArray());
    EXPECT_EQ(dlg.CBOutputMode->currentIndex(), 0);
    // With the one value that was reset put back, the dump must equal the earlier one, which shows
    // that the empty string left the other settings alone.
    dlg.CBOutputMode->setCurrentIndex(2);
    EXPECT_EQ(DumpIndexDlg(dlg), before);
}

// Old strings: "QE+" meant KWIC, and "DT" starts a comma list of records.
TEST_F(IndexDlg, ReadsOlderForms)
{
    TDatei* D1 = Document({});
    TDatei* D2 = Document({});
    TIndexDlg& dlg = Dlg(D1);
    dlg.SetGroup({D1, D2});
    // QE+ gives mode 2 and LB1 chooses button 1. The first record of the list then goes to the
    // first document and sets Complete and pfChapter, and the record after the comma goes to the
    // second and sets FromFile. LB0 at the end would turn the choice back to button 0 if it were
    // read.
    dlg.LoadFromString("QE+|LB1|DTC+|I2|,DTF+|,LB0|");
    EXPECT_EQ(dlg.CBOutputMode->currentIndex(), 2);
    EXPECT_EQ(dlg.RGPagesChapters->checkedId(), 1);  // nothing after the list is read
    EXPECT_EQ(dlg.Build().Docs[0].Txt.Complete, 1);
    EXPECT_EQ(dlg.Build().Docs[0].Txt.pfChapter, 1);
    EXPECT_EQ(dlg.Build().Docs[1].Txt.FromFile, 1);
    EXPECT_EQ(dlg.Build().Docs[1].Txt.Complete, 0);
}

// The string has two records for a group of three documents. The first two take theirs in order,
// and the third takes the second's and not default settings.
TEST_F(IndexDlg, ThirdDocumentTakesTheSecondsSettings)
{
    TDatei* D1 = Document({});
    TDatei* D2 = Document({});
    TDatei* D3 = Document({});
    TIndexDlg& dlg = Dlg(D1);
    dlg.SetGroup({D1, D2, D3});
    TIndexTeil first;
    first.Complete = 1;
    TIndexTeil second;
    second.FromFile = 1;
    second.EntriesNr = ".5.";
    // Escaped twice because the fields are nested: the record's own bars must not end the T field
    // it sits in, and the bar of the T field must not end the D field around it.
    const QByteArray s = "D:" + EscapeFormatStr("T" + EscapeFormatStr(first.ToString(), true) + "|", true) + "|D:"
        + EscapeFormatStr("T" + EscapeFormatStr(second.ToString(), true) + "|", true) + "|";
    dlg.LoadFromString(s);
    EXPECT_EQ(dlg.Build().Docs[0].Txt.ToString(), first.ToString());
    EXPECT_EQ(dlg.Build().Docs[1].Txt.ToString(), second.ToString());
    EXPECT_EQ(dlg.Build().Docs[2].Txt.ToString(), second.ToString());
}

// The settings go to the settings section, the document's format and a
// definition file; the file is 8-bit with no line end, as the fixture.
TEST_F(IndexDlg, StoragePlaces)
{
    TDatei* D = Document({QStringLiteral("Heading")});
    TIndexDlg& dlg = Dlg(D);
    dlg.BRepeat->setChecked(true);
    dlg.CBAlphabet->setCurrentIndex(2);
    // Unlike the comma that a new dialog gets in the English locale, so this separator must have
    // come through the stored text.
    SetEditEscapedText(dlg.ESeparator, QStringLiteral("; "));
    dlg.ENotesEntrySeparator->setText(QStringLiteral("; "));
    dlg.LBTemplates->findItems(QStringLiteral("Heading"), Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    dlg.Build().Docs[0].Txt.Complete = 1;

    dlg.AsDefault1Click();
    // The settings section gets the external form and the document the other one, so each place is
    // compared with its own SaveToString call.
    EXPECT_EQ(Settings().ReadString(QStringLiteral("Index"), QString(), QString()).toLatin1(), dlg.SaveToString(true));
    dlg.Forthisdocument1Click();
    EXPECT_EQ(D->Format->Index, dlg.SaveToString(false));
    EXPECT_TRUE(D->IsDirty);

    Shell->Save = Dialog.Docs() + QStringLiteral("/definition.qri");
    dlg.Tofile1Click();
    ASSERT_EQ(Shell->Saved.size(), 1u);
    EXPECT_EQ(Shell->Saved[0].DefaultExt, QStringLiteral("qri"));
    EXPECT_EQ(Shell->Saved[0].Title, QStringLiteral("Save Index Definition"));
    const QByteArray written = ReadAll(Shell->Save);
    // Compared byte for byte with the fixture, so the controls set at the top of this test belong
    // to that file: changing one of them, or the order of the fields, calls for a new fixture.
    EXPECT_EQ(written, ReadAll(TestData(QStringLiteral("dialogs/index/definition.qri"))));
    EXPECT_FALSE(written.endsWith('\n'));

    // A new dialog starts from the document's own settings.
    TIndexDlg& again = Dlg(D);
    EXPECT_EQ(DumpIndexDlg(again), DumpIndexDlg(dlg));
}

// Saved in one document, opened in another whose template ids differ: the
// templates come back by name.
TEST_F(IndexDlg, DefinitionFileRestoresTemplatesByName)
{
    TDatei* D1 = Document({QStringLiteral("Heading"), QStringLiteral("Verse")});
    TIndexDlg& saving = Dlg(D1, false);
    saving.CBFVEntries->setCurrentIndex(saving.CBFVEntries->findText(QStringLiteral("Verse")));
    saving.RBInclude->setChecked(true);
    saving.LBTemplates->findItems(QStringLiteral("Heading"), Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    Shell->Save = Dialog.Docs() + QStringLiteral("/moved.qri");
    saving.Tofile1Click();

    TDatei* D2 = Document({QStringLiteral("Other"), QStringLiteral("More"), QStringLiteral("Verse"),
                           QStringLiteral("Heading")});
    // Guards the test itself: with equal ids in both documents, a definition that restored
    // templates by id would pass as well.
    ASSERT_NE(D2->Format->ParaVorlageToID(QStringLiteral("Verse")), D1->Format->ParaVorlageToID(QStringLiteral("Verse")));
    TIndexDlg& opening = Dlg(D2, false);
    Shell->Open = Shell->Save;
    opening.BOpenClick();
    EXPECT_EQ(Shell->Opened.back().Title, QStringLiteral("Open Index Definition"));
    EXPECT_EQ(opening.CBFVEntries->currentText(), QStringLiteral("Verse"));
    EXPECT_TRUE(opening.RBInclude->isChecked());
    EXPECT_EQ(opening.LBTemplates->findItems(QStringLiteral("Heading"), Qt::MatchExactly).front()->checkState(),
              Qt::Checked);
}

TEST_F(IndexDlg, FailuresLeaveBoxesUncheckedAndBeep)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    dlg.TVParts->setCurrentItem(Node(dlg, 1, 0));
    // Stands for a cancelled file dialog. Both boxes need a file, so the click has to be taken
    // back in the box and must not reach the record.
    Shell->Open.clear();
    dlg.BFromFile->click();
    EXPECT_EQ(dlg.BFromFile->checkState(), Qt::Unchecked);
    EXPECT_EQ(dlg.Build().Docs[0].Txt.FromFile, 0);
    EXPECT_EQ(Shell->Opened.back().Title, QStringLiteral("Specify Lemma File"));
    dlg.BRegEx->click();
    EXPECT_EQ(dlg.BRegEx->checkState(), Qt::Unchecked);
    EXPECT_EQ(Shell->Opened.back().Title, QStringLiteral("Specify Regular Expressions File"));

    Shell->Open = Dialog.Docs() + QStringLiteral("/lemmata.txt");
    WriteAll(Shell->Open, "ab*\tX\n");
    dlg.BFromFile->click();
    EXPECT_EQ(dlg.BFromFile->checkState(), Qt::Checked);
    EXPECT_EQ(dlg.Build().Docs[0].Txt.FromFile, 1);
    // Both sides are made canonical because a stored path and the chosen one can spell the same
    // file differently, for example through a link or a relative part.
    EXPECT_EQ(QFileInfo(dlg.LemmaFileAbs()).canonicalFilePath(), QFileInfo(Shell->Open).canonicalFilePath());

    // Counted from here, so that beeps from the steps above do not matter. The file opened next
    // was not written by this test, and failing to open it gives one beep.
    const int beeps = Dialog.Test().UI().FBeeps;
    Shell->Open = Dialog.Docs() + QStringLiteral("/missing.qri");
    dlg.BOpenClick();
    EXPECT_EQ(Dialog.Test().UI().FBeeps, beeps + 1);
}

TEST_F(IndexDlg, ListFilesShowTheirStoredPathElided)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    const QString folder = Dialog.Docs() + QStringLiteral("/lists/of/the/edition/of/the/gallic/war");
    QDir().mkpath(folder);
    Shell->Open = folder + QStringLiteral("/lemmata.txt");
    WriteAll(Shell->Open, "ab*\tX\n");
    dlg.BFromFile->click();
    ASSERT_EQ(dlg.BFromFile->checkState(), Qt::Checked);
    EXPECT_EQ(dlg.ELemmaFile->Path(), dlg.LemmaFile());
    EXPECT_EQ(dlg.ELemmaFile->toolTip(), dlg.LemmaFileAbs());
    // Measured in the label's own font, so the room is enough for one short folder and the file
    // name on any machine, and the long path has to be cut.
    dlg.ELemmaFile->setFixedWidth(dlg.ELemmaFile->fontMetrics().horizontalAdvance(QStringLiteral("/lists…/lemmata.txt")));
    dlg.show();
    // Checks the end alone, since how much of the front still fits depends on the font.
    EXPECT_TRUE(dlg.ELemmaFile->text().endsWith(QStringLiteral("\u2026/lemmata.txt")))
        << dlg.ELemmaFile->text().toStdString();
    dlg.reject();
}

TEST_F(IndexDlg, UnicodeEditsTakeTheDefaultCharacterFormatsFont)
{
    const TFontDescription font = DefaultSchrift.ToTFont();
    TIndexDlg& dlg = Dlg(Document({}));
    for (TQRXUnicodeEdit* edit : {dlg.ESeparator, dlg.EToApparatus, dlg.EAfterLemma, dlg.EIndent,
                                  dlg.ENotesEntrySeparator, dlg.ECustomReference}) {
        EXPECT_EQ(edit->FontName(), font.Name);
        EXPECT_EQ(edit->FontSize(), font.Size);
    }
}

TEST_F(IndexDlg, ClosingClearsTheStatusLine)
{
    TDatei* D = Document({});
    // The OK button is hidden in a dialog that may create an index, so closing by it is tried with
    // allowCreation false.
    const struct {
        bool allowCreation;
        std::function<void(TIndexDlg&)> close;
    } ways[] = {
        {true, [](TIndexDlg& dlg) { dlg.CancelBtn->click(); }},
        {true, [](TIndexDlg& dlg) { dlg.close(); }},
        {false, [](TIndexDlg& dlg) { dlg.BOK->click(); }},
    };
    for (const auto& way : ways) {
        TIndexDlg& dlg = Dlg(D, way.allowCreation);
        dlg.show();
        // Set by hand in place of a message that a build would leave, so the empty text afterwards
        // must come from closing the dialog.
        Shell->Status = QStringLiteral("Preparing notes for indexing...");
        way.close(dlg);
        EXPECT_TRUE(dlg.isHidden());
        EXPECT_EQ(Shell->Status, QString());
    }
}

TEST_F(IndexDlg, PartsTreeOfTheDocument)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    ASSERT_EQ(dlg.TVParts->topLevelItemCount(), 3);
    EXPECT_EQ(Node(dlg, 0)->text(0), QStringLiteral("Documents"));
    EXPECT_EQ(Node(dlg, 1)->text(0), QStringLiteral("Texts"));
    EXPECT_EQ(Node(dlg, 2)->text(0), QStringLiteral("Notes/Apparatus"));
    EXPECT_EQ(dlg.TVParts->currentItem(), Node(dlg, 0));
    EXPECT_TRUE(Node(dlg, 0)->isExpanded());
    QTreeWidgetItem* doc = Node(dlg, 0, 0);
    EXPECT_EQ(doc->text(0), D->Caption());
    EXPECT_EQ(doc->child(0)->text(0), QStringLiteral("Text"));
    const TIndexDocRecords& r = dlg.Build().Docs[0];
    // One child is the text, and each apparatus and each note stream in the records adds another,
    // so the count follows the document and is not written down as a number.
    EXPECT_EQ(doc->childCount(), 1 + int(r.Apps.size() + r.Nots.size()));
    EXPECT_EQ(dlg.BIsSource->isHidden(), r.Apps.empty() && r.Nots.empty());
    dlg.TVParts->setCurrentItem(Node(dlg, 1, 0));
    EXPECT_TRUE(dlg.BIsSource->isHidden());
    EXPECT_FALSE(dlg.BIndex->isHidden());
    EXPECT_TRUE(dlg.BOK->isHidden());
    // indexOf gives -1 for a page that is not in Pages, as expected of a dialog with
    // allowCreation.
    EXPECT_EQ(dlg.Pages->indexOf(dlg.TSFormatting), -1);
}

TEST_F(IndexDlg, SeparatorFollowsTheLocale)
{
    TDatei* D = Document({});
    EXPECT_EQ(Dlg(D).ESeparator->text(), QStringLiteral(", "));
    // The default locale holds for the whole process and is read while a dialog is built, so a
    // second dialog is needed to see the change.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Dlg(D).ESeparator->text(), QStringLiteral("; "));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

namespace {

// Keeps the build fields a build saw, writes one entry, and fails when told.
class TSeenIndexBuilder : public TIndexBuilder {
public:
    // The order matters. The fields are copied first, so they are seen even when nothing is
    // written. The target is read after an entry went out, when a writer working in place would
    // already have touched it. The exception comes last, so a failed build leaves part of an index
    // behind that the dialog has to discard.
    void MakeIndex(TPrintOutsBasic*, TIndexBuildFields& Ind) override
    {
        ToApparatus = Ind.ToApparatus;
        CustomReference = Ind.CustomReference;
        AfterLemma = Ind.AfterLemma;
        GrabFormats = Ind.GrabFormats;
        if (NoEntries)
            return;
        Ind.OutFile->Write(QStringLiteral("Gallia"));
        Ind.OutFile->WriteAfterLemma();
        Ind.OutFile->Write(QStringLiteral("1"));
        Ind.OutFile->EndParagraph();
        if (!Target.isEmpty())
            TargetDuringBuild = ReadAll(Target);
        Ind.Aborted = Abort;
        if (Fail)
            throw EQrxError("build failed");
    }
    QString ToApparatus, CustomReference, AfterLemma;
    // Starts as true, so a false seen later was passed in by the dialog.
    bool GrabFormats = true;
    bool Fail = false;
    bool Abort = false;          // as the user's confirmed Abort leaves the build
    bool NoEntries = false;      // the build finds nothing to write
    QString Target;              // read while the build runs
    QByteArray TargetDuringBuild;
};

}  // namespace

TEST_F(IndexDlg, IndexButtonWritesATextFile)
{
    auto builder = std::make_unique<TSeenIndexBuilder>();
    // Borrowed: Install takes the builder over, and the pointer is not to be used after
    // Install(nullptr) at the end.
    TSeenIndexBuilder* seen = builder.get();
    TIndexBuilder::Install(std::move(builder));
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    // The builder gets a format text: the typed # arrives as %s.
    SetEditEscapedText(dlg.EToApparatus, QStringLiteral("see #"));
    // Blanks alone count as no custom reference, so the builder gets an empty text.
    dlg.ECustomReference->setText(QStringLiteral("   "));
    dlg.BGrabFormats->setChecked(true);
    Shell->Save = Dialog.Docs() + QStringLiteral("/index.txt");
    // The listing before any build, against which the failed run further down is compared, so
    // files that were already there do not count as left behind.
    const QStringList kept = QDir(Temp).entryList(QDir::Files);
    dlg.BIndexClick();
    ASSERT_EQ(Shell->Saved.size(), 1u);
    EXPECT_EQ(Shell->Saved[0].FileName, QStringLiteral("Index of ") + D->Caption());
    EXPECT_EQ(Shell->Saved[0].Title, QStringLiteral("Create Index"));
    EXPECT_EQ(Shell->Saved[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(seen->ToApparatus, QStringLiteral("see %s"));
    EXPECT_EQ(seen->CustomReference, QString());
    EXPECT_EQ(seen->AfterLemma, QStringLiteral("\t"));
    EXPECT_FALSE(seen->GrabFormats);  // only a field grabs formats
    // A UTF-8 byte-order mark, then the entry, the default TAB from WriteAfterLemma, the number
    // and the line end that EndParagraph writes.
    EXPECT_EQ(ReadAll(Shell->Save), QByteArray("\xEF\xBB\xBFGallia\t1\r\n"));
    EXPECT_EQ(dlg.OutFile(), nullptr);

    const int beeps = Dialog.Test().UI().FBeeps;
    // The second run fails after its entry went out. The file from the first run must stay as it
    // was, and the temporary folder must look as it did before both runs.
    seen->Fail = true;
    dlg.BIndexClick();
    EXPECT_EQ(Dialog.Test().UI().FBeeps, beeps + 1);
    EXPECT_EQ(ReadAll(Shell->Save), QByteArray("\xEF\xBB\xBFGallia\t1\r\n"));
    EXPECT_EQ(QDir(Temp).entryList(QDir::Files), kept);
    TIndexBuilder::Install(nullptr);
}

// Regression: the index file was created with truncation and written in
// place, so from the first moment of a build the person's earlier file was
// a byte-order mark, and a stopped or failed build left it so and opened it
// as the result. Now the index is written beside the file and takes its
// place only when the build ran to its end; nothing else is opened.
TEST_F(IndexDlg, IndexFileKeepsTheEarlierFileUntilTheIndexIsComplete)
{
    auto builder = std::make_unique<TSeenIndexBuilder>();
    TSeenIndexBuilder* seen = builder.get();
    TIndexBuilder::Install(std::move(builder));
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    Shell->Save = Dialog.Docs() + QStringLiteral("/idx.txt");
    seen->Target = Shell->Save;
    const QByteArray earlier = "a person's earlier index\r\n";
    // Turned on so that an empty FOpened means the dialog refrained from opening the file, and not
    // that opening was switched off.
    Preferences().OpenExportedFile = true;
    // Each row turns on at most one cause. A stop by the user is silent, a failed build beeps
    // without a box, and a file error shows a box with the system's reason and does not beep.
    struct {
        const char* name;
        bool fail, abort, diskFull, sizeLimit;
        bool replaced;
        const char* box;  // what a message box says, empty for none
        int beeps;
    } cases[] = {
        {"complete", false, false, false, false, true, "", 0},
        {"stopped by the user", false, true, false, false, false, "", 0},
        {"failed build", true, false, false, false, false, "", 1},
        {"full file system", false, false, true, false, false, "No space left on device", 0},
        {"file size limit", false, false, false, true, false, "File too large", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Shell->Save, earlier);
        seen->Fail = c.fail;
        seen->Abort = c.abort;
        TTestContext& test = Dialog.Test();
        test.UI().FBoxes.clear();
        test.Shell().FOpened.clear();
        const int beeps = test.UI().FBeeps;
        // Makes writing fail with the error of a full disk, without needing one.
        if (c.diskFull)
            test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
        {
            // The limit applies to the process, so it is held just for the build and ends with
            // this block, before the file is read or the next row writes it. The optional leaves
            // the other rows without a limit.
            std::optional<TFileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(0);
            dlg.BIndexClick();
        }
        test.UseFiles(std::make_unique<TFileOps>());
        EXPECT_EQ(seen->TargetDuringBuild, earlier) << "the file stays whole while the index is built";
        EXPECT_EQ(ReadAll(Shell->Save), c.replaced ? QByteArray("\xEF\xBB\xBFGallia\t1\r\n") : earlier);
        EXPECT_EQ(test.Shell().FOpened, c.replaced ? QStringList{Shell->Save} : QStringList());
        EXPECT_EQ(test.UI().FBeeps, beeps + c.beeps);
        // The first character of an empty text is zero, so such a row expects no box. ASSERT is
        // used because the next check reads element 0.
        ASSERT_EQ(test.UI().FBoxes.size(), *c.box ? 1u : 0u);
        if (*c.box)
            EXPECT_TRUE(test.UI().FBoxes[0].text.startsWith(QLatin1String(c.box))) << test.UI().FBoxes[0].text.toStdString();
        // No row may leave a temporary file beside the target, whether the build ended well or
        // not.
        EXPECT_EQ(QDir(Dialog.Docs()).entryList({QStringLiteral("QRX*.TMP")}), QStringList());
    }
    TIndexBuilder::Install(nullptr);
}

// Regression: a build that found no entries replaced the earlier index
// file with an empty one without a word. It says so and leaves the file.
TEST_F(IndexDlg, AnIndexWithoutEntriesSaysSoAndLeavesTheEarlierFile)
{
    auto builder = std::make_unique<TSeenIndexBuilder>();
    // Set before the builder is handed over, as this test keeps no pointer to it.
    builder->NoEntries = true;
    TIndexBuilder::Install(std::move(builder));
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    Shell->Save = Dialog.Docs() + QStringLiteral("/idx.txt");
    const QByteArray earlier = "a person's earlier index\r\n";
    WriteAll(Shell->Save, earlier);
    // With opening turned on, an empty FOpened shows that the unchanged file was not presented as
    // a result.
    Preferences().OpenExportedFile = true;
    TTestContext& test = Dialog.Test();
    dlg.BIndexClick();
    EXPECT_EQ(ReadAll(Shell->Save), earlier);
    EXPECT_EQ(test.Shell().FOpened, QStringList());
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(test.UI().FBoxes[0].text,
              QStringLiteral("No index entries were found, so no index was written; ") + Shell->Save
                  + QStringLiteral(" was left as it was."));
    EXPECT_EQ(QDir(Dialog.Docs()).entryList({QStringLiteral("QRX*.TMP")}), QStringList());
    TIndexBuilder::Install(nullptr);
}

// Regression: "Save to file..." wrote through QSaveFile, whose last bytes
// are written when it is committed; a failure there went unseen, and on a
// full file system the chosen definition file became empty without a word.
// Now the earlier file stays whole and the reason is shown.
TEST_F(IndexDlg, DefinitionFileOnAFullFileSystemKeepsTheEarlierFile)
{
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    Shell->Save = Dialog.Docs() + QStringLiteral("/f.qri");
    WriteAll(Shell->Save, "ST0|");
    TTestContext& test = Dialog.Test();
    // The fake fails the write before the real limit is tried below, so both ways of running out
    // of room are checked with the same dialog and file.
    test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
    dlg.Tofile1Click();
    test.UseFiles(std::make_unique<TFileOps>());
    EXPECT_EQ(ReadAll(Shell->Save), "ST0|");
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(test.UI().FBoxes[0].text.startsWith(QStringLiteral("No space left on device")))
        << test.UI().FBoxes[0].text.toStdString();
    EXPECT_EQ(test.UI().FBoxes[0].caption, QStringLiteral("Save Index Definition"));
    EXPECT_EQ(QDir(Dialog.Docs()).entryList({QStringLiteral("QRX*.TMP")}), QStringList());

    // A real limit, which QSaveFile met only in its commit.
    test.UI().FBoxes.clear();
    {
        // The normal file operations are back at this point, so the error now comes from the
        // system and not from the fake.
        const TFileSizeLimit limit(0);
        dlg.Tofile1Click();
    }
    EXPECT_EQ(ReadAll(Shell->Save), "ST0|");
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(test.UI().FBoxes[0].text.startsWith(QStringLiteral("File too large")))
        << test.UI().FBoxes[0].text.toStdString();
}

namespace {

// Writes a long index, one line at a time.
class TLongIndexBuilder : public TIndexBuilder {
public:
    // Writes enough paragraphs for a kill to fall inside the build. The text depends on the
    // counter alone, so each run gives the same bytes and can be compared with a finished one.
    void MakeIndex(TPrintOutsBasic*, TIndexBuildFields& Ind) override
    {
        for (int32_t i = 0; i < 20000; ++i) {
            Ind.OutFile->Write(QStringLiteral("lemma %1").arg(i));
            Ind.OutFile->EndParagraph();
        }
    }
};

}  // namespace

// A build killed at any moment leaves the earlier index file or the
// complete new one, never a part of it.
TEST_F(IndexDlg, IndexFileOfAKilledBuildIsTheEarlierOrTheCompleteOne)
{
    TIndexBuilder::Install(std::make_unique<TLongIndexBuilder>());
    TDatei* D = Document({});
    TIndexDlg& dlg = Dlg(D);
    const QString target = Dialog.Docs() + QStringLiteral("/idx.txt");
    // The first run is left alone and gives the complete file for the comparison below.
    ASSERT_TRUE(dlg.WriteIndexFile(target, 1));
    const QByteArray complete = ReadAll(target);
    const QByteArray earlier = "a person's earlier index\r\n";
    // Delays in microseconds, from none to a fifth of a second. Where in the build a kill falls
    // depends on the machine, so each round accepts either of the two whole files.
    for (const useconds_t after : {0u, 1000u, 5000u, 20000u, 50000u, 200000u}) {
        SCOPED_TRACE(after);
        WriteAll(target, earlier);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child works on a copy of the dialog and builder and shares just the files. It has to
        // end in _exit, since returning would run the rest of the test and the fixture's TearDown
        // a second time. If it ends before the kill, it stays unreaped until waitpid, so its
        // process id cannot belong to another process yet.
        if (child == 0) {
            dlg.WriteIndexFile(target, 1);
            ::_exit(0);
        }
        ::usleep(after);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read after waitpid, when the child is gone and can no longer change the file.
        const QByteArray now = ReadAll(target);
        EXPECT_TRUE(now == earlier || now == complete) << now.size() << " bytes";
        for (const QString& temp : QDir(Dialog.Docs()).entryList({QStringLiteral("QRX*.TMP")}))
            QFile::remove(Dialog.Docs() + u'/' + temp);  // a killed build cannot clean up
    }
    // Takes the long builder out again, since an installed one would serve the tests that follow.
    TIndexBuilder::Install(nullptr);
}
