/*
 * Lets the spell check dialog walk through a real text window and checks each stop. An unknown
 * word is selected in the text and shown in the edit field with its suggestions; changing,
 * ignoring, adding or skipping it leads to the next, and the end of the text brings a message and
 * closes the dialog. TDialogWindow prepares document, dictionary and back-ends first, because the
 * walk already starts while it is being constructed. The ignored words and the escape check are
 * shared by the process, so a test that needs them set does so before that.
 */
#include "editor/TQRXUnicodeEdit.h"
#include "tests/editor/NavigationTestSupport.h"

#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/spelling/IgnoredWords.h"
#include "editor/spelling/TSCDefault.h"
#include "editor/spelling/TSCHunSpell.h"
#include "editor/spelling/TSpellCheckDlg.h"
#include "editor/spelling/TSpellEngines.h"
#include "editor/spelling/TSpellScan.h"
#include "editor/window/TDChild.h"
#include "platform/TEscapeCheck.h"
#include "platform/storage/TFileOps.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishId = 1033;

QByteArray English(const QByteArray& text, const QByteArray& font = {})
{
    TSchrift s = TSchrift::UndefinedInstance();
    // The language is part of the text's format, and the dictionary is chosen by it. A font is
    // added only if one is given.
    s.Lang = EnglishId;
    if (!font.isEmpty())
        s.SchriftSetFontName(QString::fromLatin1(font));
    QByteArray pc;
    s.ToString(nullptr, nullptr, -1, pc);
    return "{F" + pc + '\\' + text + "\\F}";
}

// The dialog over a window whose text is English, checked with the
// fixture dictionary (hello world quick brown the colour dog fox) and the
// default back-end.
struct TDialogWindow {
    TDialogWindow(TDChildFixture& fx, const QByteArray& text) : D(MakeDocument(fx, text)), W(TDChildFixture::Window(*D))
    {
        const QString dict = fx.Context().TempFolder() + "/dictionaries/";
        QDir().mkpath(dict);
        // The back-end looks for its files by language code, so the fixture files are copied under
        // the code for 1033.
        QFile::copy(TestData("editor/spelling/en-XX.aff"), dict + "en-US.aff");
        QFile::copy(TestData("editor/spelling/en-XX.dic"), dict + "en-US.dic");
        // The caret goes to the start, so that the walk meets every word.
        W.SetCaretMark(1, -1);
        // The order is the order of preference: HunSpell first, the default for what it does not
        // take. The factory copies dict, a local variable, because it may be called after this
        // constructor has returned.
        dlg = std::make_unique<TSpellCheckDlg>(
            W, std::make_unique<TSpellEngines>(std::vector<TSpellEngines::TFactory>{
                   [dict] { return std::make_unique<TSCHunSpell>(QStringList{dict}); },
                   [] { return std::make_unique<TSCDefault>(); }}));
        dlg->show();
        QCoreApplication::processEvents();  // the first activation starts the walk
    }
    ~TDialogWindow()
    {
        // The dialog works on the window, so it has to go first, while the fixture still holds the
        // document. The flag is cleared so that the document counts as unchanged when the fixture
        // drops it.
        dlg.reset();
        D->IsDirty = false;
    }
    static TDatei* MakeDocument(TDChildFixture& fx, const QByteArray& text)
    {
        // Runs while the members are initialized, so before the dialog exists. Custom word lists
        // then land under the temporary folder.
        fx.Context().Context().SetDataFolder(fx.Context().TempFolder());
        return fx.MakeDocument(text + "\r\n", QSize(600, 200));
    }
    QString Shown() const { return dlg->ESpell->text(); }
    QByteArray Text() const { return Bytes(W.Part()); }

    // Members are initialized in the order of declaration, and W is bound from *D, so D must stay
    // in front of it.
    TDatei* D;
    TDChild& W;
    std::unique_ptr<TSpellCheckDlg> dlg;
};

class TScriptedEscape : public TEscapeCheck {
public:
    // Returns the old value and stores false, so Escape is reported once and never again unless
    // Next is set.
    bool PeekEscape(int32_t) override { return std::exchange(Next, false); }
    bool Next = true;
};

}  // namespace

TEST(TSpellCheckDlg, ShowsTheWordSelectedWithSuggestions)
{
    TDChildFixture fx;
    TDialogWindow t(fx, English("the helo world"));
    // The word "the" is in the dictionary and is passed over without a stop.
    EXPECT_EQ(t.Shown(), "helo");
    EXPECT_EQ(t.dlg->windowTitle(), "Spell Check (HunSpell)");
    EXPECT_EQ(SpellCheckDlg(), t.dlg.get());
    ASSERT_FALSE(t.dlg->Scan().Suggestions().isEmpty());
    EXPECT_EQ(t.dlg->Scan().Suggestions().first(), "hello");
    EXPECT_EQ(t.dlg->LBSpell->count(), t.dlg->Scan().Suggestions().size());
    EXPECT_TRUE(t.dlg->LBSpell->isEnabled());
    EXPECT_EQ(t.W.GetSelectedText(), "helo");
    // There is nothing to change as long as the field holds the word found, so Return goes to
    // Next.
    EXPECT_FALSE(t.dlg->BChange->isEnabled());
    EXPECT_TRUE(t.dlg->BNext->isDefault());
    EXPECT_FALSE(t.dlg->BOptions->isEnabled());

    // A differing text enables Change and makes it the default button in place of Next; typing the
    // old word again turns both back.
    t.dlg->ESpell->setText("help");
    EXPECT_TRUE(t.dlg->BChange->isEnabled());
    EXPECT_TRUE(t.dlg->BChange->isDefault());
    EXPECT_FALSE(t.dlg->BNext->isDefault());
    t.dlg->ESpell->setText("helo");
    EXPECT_FALSE(t.dlg->BChange->isEnabled());
    EXPECT_TRUE(t.dlg->BNext->isDefault());
}

// Down takes the first suggestion; Change types it over the word as one
// undo step and the walk goes on after it.
TEST(TSpellCheckDlg, ChangeReplacesTheWordAndGoesOn)
{
    TDChildFixture fx;
    TDialogWindow t(fx, English("the helo wrold"));
    ASSERT_EQ(t.Shown(), "helo");
    QTest::keyClick(t.dlg->ESpell, Qt::Key_Down);
    EXPECT_EQ(t.dlg->LBSpell->currentRow(), 0);
    EXPECT_EQ(t.Shown(), "hello");
    ASSERT_TRUE(t.dlg->BChange->isEnabled());
    t.dlg->BChange->click();
    EXPECT_TRUE(t.Text().contains("the hello wrold")) << t.Text().toStdString();
    EXPECT_EQ(t.Shown(), "wrold");
    EXPECT_EQ(t.W.GetSelectedText(), "wrold");
    // By now the walk has moved on and selected another word, yet one undo still brings back the
    // replaced one.
    t.D->Undo(false);
    EXPECT_TRUE(t.Text().contains("the helo wrold")) << t.Text().toStdString();
}

TEST(TSpellCheckDlg, IgnoreAlwaysKeepsTheLast511Words)
{
    TDChildFixture fx;
    // Fills the list with w0 to w510, its full size. Ignoring one more word drops the oldest, so
    // the list then runs from w1 to helo and still holds 511.
    for (int i = 0; i < 511; ++i)
        IgnoredWords() << QStringLiteral("w%1").arg(i);
    TDialogWindow t(fx, English("helo wrold Helo"));
    ASSERT_EQ(t.Shown(), "helo");
    t.dlg->BIgnore->click();
    EXPECT_EQ(IgnoredWords().size(), 511);
    EXPECT_EQ(IgnoredWords().first(), "w1");
    EXPECT_EQ(IgnoredWords().last(), "helo");
    EXPECT_EQ(t.Shown(), "wrold");
    t.dlg->BNext->click();  // "Helo" is ignored too: the end
    ASSERT_EQ(fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(fx.Context().UI().FBoxes[0].text, "Spell checking has reached the end of the text.");
    EXPECT_EQ(fx.Context().UI().FBoxes[0].caption, "Spell Check");
    EXPECT_FALSE(t.dlg->isVisible());
    EXPECT_EQ(t.dlg->result(), QDialog::Accepted);
    // Destroying the dialog, not just closing it, is what has to leave no current dialog behind.
    t.dlg.reset();
    EXPECT_EQ(SpellCheckDlg(), nullptr);
}

TEST(TSpellCheckDlg, AddTakesOnlyTheUneditedWord)
{
    TDChildFixture fx;
    TDialogWindow t(fx, English("helo wrold"));
    ASSERT_EQ(t.Shown(), "helo");
    // The field no longer matches the word found, so Add must neither take "hel" into the list nor
    // move on.
    t.dlg->ESpell->setText("hel");
    t.dlg->BAdd->click();
    EXPECT_EQ(t.dlg->Scan().Word(), "helo");
    ASSERT_NE(t.dlg->Scan().SpellChecker(), nullptr);
    EXPECT_TRUE(t.dlg->Scan().SpellChecker()->CustomDict().isEmpty());
    t.dlg->ESpell->setText("helo");
    t.dlg->BAdd->click();
    EXPECT_EQ(t.Shown(), "wrold");
    EXPECT_EQ(t.dlg->Scan().SpellChecker()->CustomDict(), QStringList{"helo"});
}

TEST(TSpellCheckDlg, ShowsTheWordInItsFont)
{
    TDChildFixture fx;
    // The font changes within the line, so the field must follow the word found and not the start
    // of the text.
    TDialogWindow t(fx, English("the ") + English("helo", "Liberation Mono"));
    ASSERT_EQ(t.Shown(), "helo");
    EXPECT_EQ(t.dlg->ESpell->font().family(), "Liberation Mono");
    EXPECT_EQ(t.dlg->LBSpell->font().family(), "Liberation Mono");
}

TEST(TSpellCheckDlg, EscapeStopsAndContinueResumes)
{
    TDChildFixture fx;
    // Has to be in place before the next line, as the walk polls it while the dialog is being set
    // up. The first poll stops the walk before any word is shown.
    SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>());
    TDialogWindow t(fx, English("the helo"));
    EXPECT_EQ(t.Shown(), "");
    EXPECT_FALSE(t.dlg->ESpell->isEnabled());
    EXPECT_FALSE(t.dlg->BChange->isEnabled());
    EXPECT_FALSE(t.dlg->BIgnore->isEnabled());
    // The one Escape is used up, so the walk now runs on to the misspelt word and the controls
    // come alive again.
    t.dlg->BNext->click();
    EXPECT_EQ(t.Shown(), "helo");
    EXPECT_TRUE(t.dlg->ESpell->isEnabled());
    EXPECT_TRUE(t.dlg->BIgnore->isEnabled());
}

TEST(TSpellCheckDlg, TextWithoutErrorsEndsAtOnce)
{
    TDChildFixture fx;
    // All four words are in the dictionary, so the walk is over and the dialog hidden before the
    // first check below.
    TDialogWindow t(fx, English("the quick brown fox"));
    ASSERT_EQ(fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(fx.Context().UI().FBoxes[0].text, "Spell checking has reached the end of the text.");
    EXPECT_FALSE(t.dlg->isVisible());
}

// The word lists are written when the dialog closes, while it can still say
// why one could not be; the list on disk then stays as it was.
TEST(TSpellCheckDlg, ClosingSaysWhyTheWordListWasNotWritten)
{
    TDChildFixture fx;
    TDialogWindow t(fx, English("helo wrold"));
    ASSERT_EQ(t.Shown(), "helo");
    t.dlg->BAdd->click();
    // Counted just before closing, so that only the box from the failed save is checked.
    const size_t boxes = fx.Context().UI().FBoxes.size();
    // Writing is made to fail only now, when the added word is still in memory and closing has to
    // save it.
    fx.Context().UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
    t.dlg->BClose->click();
    // The working file operations are back before the checks and the cleanup of the fixture.
    fx.Context().UseFiles(std::make_unique<TFileOps>());
    ASSERT_EQ(fx.Context().UI().FBoxes.size(), boxes + 1);
    EXPECT_TRUE(fx.Context().UI().FBoxes.back().text.startsWith("No space left on device"))
        << fx.Context().UI().FBoxes.back().text.toStdString();
    EXPECT_EQ(fx.Context().UI().FBoxes.back().caption, "Spell Check");
    // No list existed before, so the folder must be empty: neither a partial list nor a temporary
    // file may remain.
    EXPECT_EQ(QDir(fx.Context().TempFolder() + "/Dict").entryList(QDir::Files), QStringList());
}
