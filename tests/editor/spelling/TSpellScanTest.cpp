/*
 * Checks how a TSpellScan walks a document's words from the caret and which of them it shows.
 * TScanWindow ties a document's window to engines whose back-end records each question and
 * language choice and answers from a fixed list, so a test can compare what was asked with what
 * was shown. Language and hidden spans are written straight into the document's markup. The last
 * test puts the real hunspell back-end in place of the recording one and compares the walk with
 * the output of the command-line program.
 */
#include "tests/editor/NavigationTestSupport.h"

#include "core/format/TSchrift.h"
#include "core/tables/TLanguageArray.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/spelling/TSCHunSpell.h"
#include "editor/spelling/TSpellEngines.h"
#include "editor/spelling/TSpellScan.h"
#include "editor/window/TDChild.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A back-end that takes every language, rejects the words it is told and
// logs each question as "word|following character|language".
class TRecordingChecker : public TSpellChecker {
public:
    // The log and the language list are held by reference and must outlive the checker; the reject
    // list is its own copy.
    TRecordingChecker(QStringList& log, QStringList rejects, QList<int32_t>& languages)
        : FLog(log), FRejects(std::move(rejects)), FLanguages(languages)
    {
        FWorks = true;
    }
    QString Caption() const override { return QStringLiteral("Recording"); }
    // True means the word is to be shown. The question is logged before it is answered, so
    // accepted words appear in the log too: "Ende" before a full stop in English gives
    // "Ende|.|1033". An empty reject list rejects each word, which lets a test see the whole walk.
    bool MustAsk(const QString& Wort, char32_t FollowingChar) override
    {
        FLog << Wort + '|' + QString::fromUcs4(&FollowingChar, 1) + '|' + QString::number(FLanguage);
        return FRejects.isEmpty() || FRejects.contains(Wort);
    }

protected:
    // Accepts any ID and remembers it, so that the questions that follow are logged under that
    // language; until the first call they would carry -1.
    bool SetupLanguage(int32_t ID) override
    {
        FLanguage = ID;
        FLanguages << ID;
        return true;
    }

private:
    QStringList& FLog;
    QStringList FRejects;  // empty: every word
    QList<int32_t>& FLanguages;
    int32_t FLanguage = -1;
};

// Wraps the text in a format span whose codes come from the TSchrift itself. The text goes in
// unescaped, so markup inside it stays active.
QByteArray Span(TSchrift s, const QByteArray& text)
{
    QByteArray pc;
    s.ToString(nullptr, nullptr, -1, pc);
    return "{F" + pc + '\\' + text + "\\F}";
}

QByteArray SpellScanTestLanguageSpan(int32_t language, const QByteArray& text)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.Lang = language;
    return Span(s, text);
}

constexpr int32_t SpellScanTestEnglish = 1033;

// The text's paragraph in English unless it sets its languages itself.
QByteArray InEnglish(const QByteArray& paragraph)
{
    // The last two bytes must be the paragraph's CR LF: they are cut off and put back behind the
    // span, so "alpha\r\n" becomes a span around "alpha" followed by the line end.
    return SpellScanTestLanguageSpan(SpellScanTestEnglish, paragraph.chopped(2)) + "\r\n";
}

// Member order matters. W is made from D and F from W, and engines comes last because its factory
// captures this and hands out references to asked and languages; it is therefore destroyed before
// those lists. The captured pointer also means that the struct must stay where it was built.
struct TScanWindow {
    TScanWindow(TDChildFixture& fx, const QByteArray& text, QStringList rejects = {}, bool english = true)
        : D(fx.MakeDocument(english ? InEnglish(text) : text, QSize(700, 300))), W(TDChildFixture::Window(*D)), F(W.Part()),
          engines({[this, rejects] { return std::make_unique<TRecordingChecker>(asked, rejects, languages); }})
    {
    }
    ~TScanWindow() { D->IsDirty = false; }
    // The words shown from the caret to the end of the text.
    QStringList Walk()
    {
        // Each call builds a new scan, which starts at the caret, so the caret must be set
        // beforehand. A stop by Esc would add an empty string here, since CheckNext returns true
        // for it as well.
        TSpellScan scan(W, engines);
        QStringList shown;
        while (scan.CheckNext())
            shown << scan.Word();
        return shown;
    }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
    QStringList asked;
    QList<int32_t> languages;  // of the back-end's language choices
    TSpellEngines engines;
};

// Plays back a list of answers, one for each poll, and says no once they are used up. With {true}
// only the first poll reports Esc, so a walk that is resumed runs to its end.
class TSpellScanTestScriptedEscape : public TEscapeCheck {
public:
    explicit TSpellScanTestScriptedEscape(std::vector<bool> answers) : FAnswers(std::move(answers)) {}
    bool PeekEscape(int32_t) override
    {
        if (FAnswers.empty())
            return false;
        const bool answer = FAnswers.front();
        FAnswers.erase(FAnswers.begin());
        return answer;
    }

private:
    std::vector<bool> FAnswers;
};

}  // namespace

TEST(TSpellScan, WordCharacters)
{
    TDChildFixture fx;
    // The z behind \x1D ends the hex escape; a letter from a to f there would be read as part of
    // the number.
    TScanWindow t(fx, "ab7 x\ty\x1Dz ^-^!^\"^+^.^/^@^[^]^_ a{W1|2\\lem\\W}b {R1|2\\see\\R}c {Q\\t:x\\Q}\xCE\xB1\r\n");
    TDCFile& F = t.F;
    TSpellScan scan(t.W, t.engines);
    // Of the caret codes only ^- and ^! count as part of a word. The opening of a reference does
    // not, yet the lemma inside it does, so skipping such areas is not decided by IsWordChar
    // alone.
    struct {
        const char* name;
        int32_t pos;
        bool want;
    } cases[] = {
        {"letter", At(F, "ab7"), true},
        {"digit", At(F, "7"), true},
        {"Greek letter", At(F, "\xCE\xB1"), true},
        {"space", At(F, " x"), false},
        {"tab", At(F, "\ty"), false},
        {"byte 29", At(F, "\x1D"), false},
        {"CR", At(F, "\r\n"), false},
        {"soft hyphen", At(F, "^-"), true},
        {"^!", At(F, "^!"), true},
        {"^\"", At(F, "^\""), false},
        {"^+", At(F, "^+"), false},
        {"^.", At(F, "^."), false},
        {"^/", At(F, "^/"), false},
        {"^@", At(F, "^@"), false},
        {"^[", At(F, "^["), false},
        {"^]", At(F, "^]"), false},
        {"^_", At(F, "^_"), false},
        {"entry reference opening", At(F, "{W1"), false},
        {"text of the entry's lemma", At(F, "lem"), true},
        {"reference opening", At(F, "{R1"), false},
        {"command opening", At(F, "{Q"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scan.IsWordChar(c.pos), c.want);
    }
}

// The reject list is empty in these rows, so each word asked about is also shown. A caret inside
// "betta" still yields the whole word, and the texts "lem" and "see" inside the references are
// left out although they consist of word characters.
TEST(TSpellScan, WalksTheWordsFromTheCaret)
{
    TDChildFixture fx;
    struct {
        const char* name;
        QByteArray text;
        QByteArray caretAt;  // the caret goes to its second byte; empty: the start
        QStringList shown;
    } cases[] = {
        {"from the middle of a word", "alpha betta gamma\r\n", "betta", {"betta", "gamma"}},
        {"caret at the start", "alpha betta\r\n", "", {"alpha", "betta"}},
        {"soft hyphen and ^! dropped", "Sil^-ben^!trennung x\r\n", "", {"Silbentrennung", "x"}},
        {"areas end words and are passed over", "a{W1|2\\lem\\W} q{R1|2\\see\\R}\r\n", "", {"a", "q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScanWindow t(fx, c.text);
        if (!c.caretAt.isEmpty())
            t.W.SetCaretMark(At(t.F, c.caretAt) + 2, -1);
        else
            t.W.SetCaretMark(1, -1);
        EXPECT_EQ(t.Walk(), c.shown);
    }
}

TEST(TSpellScan, FollowingCharacterReachesTheBackEnd)
{
    TDChildFixture fx;
    TScanWindow t(fx, "Ende. Anfang, x\r\n");
    t.W.SetCaretMark(1, -1);
    t.Walk();
    // Three entries also mean that each word was asked about just once. The check is fatal because
    // the next lines index into the list.
    ASSERT_EQ(t.asked.size(), 3);
    EXPECT_TRUE(t.asked[0].startsWith("Ende|.|")) << t.asked[0].toStdString();
    EXPECT_TRUE(t.asked[1].startsWith("Anfang|,|")) << t.asked[1].toStdString();
}

// Text of no language or not to be proofed is never asked about and
// does not choose a back-end.
TEST(TSpellScan, SkipsTextNotToBeProofed)
{
    TDChildFixture fx;
    const int32_t noLanguage = LanguageArray().GetID(0), noProofing = LanguageArray().GetID(1);
    // The spaces between the words lie in English spans of their own, so "zzz" and "yyy" can be
    // left out without joining their neighbours. The final false keeps the text from being wrapped
    // in English once more.
    TScanWindow t(fx,
                  SpellScanTestLanguageSpan(SpellScanTestEnglish, "aa ") + SpellScanTestLanguageSpan(noProofing, "zzz") + SpellScanTestLanguageSpan(SpellScanTestEnglish, " ") +
                      SpellScanTestLanguageSpan(1036, "bb") + SpellScanTestLanguageSpan(SpellScanTestEnglish, " ") + SpellScanTestLanguageSpan(noLanguage, "yyy") +
                      SpellScanTestLanguageSpan(SpellScanTestEnglish, " cc") + "\r\n",
                  {}, false);
    t.W.SetCaretMark(1, -1);
    EXPECT_EQ(t.Walk(), (QStringList{"aa", "bb", "cc"}));
    // The list holds each language handed to the back-end, so these lines show that the skipped
    // spans never reached SetupLanguage, which the shown words alone would not tell.
    EXPECT_FALSE(t.languages.contains(noProofing));
    EXPECT_FALSE(t.languages.contains(noLanguage));
    EXPECT_TRUE(t.languages.contains(1036));
}

TEST(TSpellScan, HiddenTextOnlyInTheEditView)
{
    TDChildFixture fx;
    TSchrift hidden = TSchrift::UndefinedInstance();
    hidden.SetFontStyle(TSchrift::fsHidden, true);
    hidden.Lang = SpellScanTestEnglish;
    // View 0 must show the hidden word and view 1 must pass over it; the text is the same both
    // times.
    for (uint8_t view : {0, 1}) {
        SCOPED_TRACE(view);
        TScanWindow t(fx, SpellScanTestLanguageSpan(SpellScanTestEnglish, "aa ") + Span(hidden, "hid") + SpellScanTestLanguageSpan(SpellScanTestEnglish, " bb") + "\r\n",
                      {}, false);
        t.W.SetAnsichtModus(view);
        t.W.SetCaretMark(1, -1);
        EXPECT_EQ(t.Walk(), view == 0 ? (QStringList{"aa", "hid", "bb"}) : (QStringList{"aa", "bb"}));
    }
}

TEST(TSpellScan, EndsWhereNothingIsToBeShown)
{
    TDChildFixture fx;
    // The reject list needs an entry that matches no word, since an empty one would reject
    // everything. Both words are then asked about and accepted, and the first CheckNext already
    // returns false.
    TScanWindow t(fx, "alpha beta\r\n", {"none of these"});
    t.W.SetCaretMark(1, -1);
    EXPECT_TRUE(t.Walk().isEmpty());
    EXPECT_EQ(t.asked.size(), 2);
}

// Esc stops the walk at the word it is on, shown without its text; the
// walk goes on from there.
TEST(TSpellScan, EscapeStopsAtTheCurrentWord)
{
    TDChildFixture fx;
    TScanWindow t(fx, "alpha beta gamma\r\n", {"gamma"});
    SetCurrentEscapeCheck(std::make_unique<TSpellScanTestScriptedEscape>(std::vector<bool>{true}));
    t.W.SetCaretMark(1, -1);
    TSpellScan scan(t.W, t.engines);
    // CheckNext returns true for the stop although "alpha" is a word the checker accepts, so a
    // caller has to look at Escaped before using Word. The second call accepts "alpha" and "beta"
    // and halts at "gamma".
    ASSERT_TRUE(scan.CheckNext());
    EXPECT_TRUE(scan.Escaped());
    EXPECT_EQ(scan.Word(), "");
    EXPECT_EQ(t.F.Pos2RightChar(scan.WordStart()), At(t.F, "alpha"));
    ASSERT_TRUE(scan.CheckNext());
    EXPECT_FALSE(scan.Escaped());
    EXPECT_EQ(scan.Word(), "gamma");
}

// Regression: an apostrophe ended the word, so "wouldn't" was asked about as
// "wouldn" and "t" and shown as misspelt though the dictionary knows it. The
// whole form is asked first; where it is unknown, its pieces are asked as
// before, and an apostrophe with no letter after it still ends the word.
TEST(TSpellScan, AWordJoinedByAnApostropheIsAskedWholeFirst)
{
    TDChildFixture fx;
    // The rejects prove the order of the questions. "wouldn" and "t" are rejected but nothing is
    // shown, so the accepted whole form settled the matter. With "xqzt'abc" rejected, both pieces
    // are asked about and shown; with only "wouldn't" rejected, its accepted pieces clear it.
    struct {
        const char* name;
        QByteArray text;
        QStringList rejects;
        QStringList shown;
    } cases[] = {
        {"known whole", "I wouldn't go\r\n", {"wouldn", "t"}, {}},
        {"two apostrophes", "O'Brien's car\r\n", {"O", "Brien", "s", "car"}, {"car"}},
        {"typographic apostrophe", "wouldn\xE2\x80\x99t x\r\n", {"wouldn", "t"}, {}},
        {"unknown whole: the pieces", "xqzt'abc q\r\n", {"xqzt'abc", "xqzt", "abc"}, {"xqzt", "abc"}},
        {"unknown whole, known pieces", "wouldn't\r\n", {"wouldn't"}, {}},
        {"apostrophe at the end", "dogs' tails\r\n", {"dogs'", "dogs"}, {"dogs"}},
        {"quotation, not apostrophe", "'tis 'x' y\r\n", {"tis", "x"}, {"tis", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScanWindow t(fx, c.text, c.rejects);
        t.W.SetCaretMark(1, -1);
        EXPECT_EQ(t.Walk(), c.shown) << t.asked.join(u' ').toStdString();
    }
}

// The words shown against what the hunspell program calls misspelt in the
// same line, with Debian's dictionaries.
TEST(TSpellScan, ApostropheFormsAsHunspellJudgesThem)
{
    TDChildFixture fx;
    const QString dictionaries = QStringLiteral("/usr/share/hunspell/");
    struct {
        int32_t language;
        const char* dictionary;
        QByteArray line;
    } cases[] = {
        {SpellScanTestEnglish, "en_US", "I wouldn't see O'Brien's car, wouldn\xE2\x80\x99t you? Teh dogs' tails."},
        {1031, "de_DE", "Wie geht's? Gibt's das Hauss nicht?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        ASSERT_TRUE(QFile::exists(dictionaries + c.dictionary + ".aff"));
        TScanWindow t(fx, SpellScanTestLanguageSpan(c.language, c.line) + "\r\n", {}, false);
        // These engines replace the recording ones of t for this scan, so t.asked stays empty
        // here.
        TSpellEngines hunspell({[&] { return std::make_unique<TSCHunSpell>(QStringList{dictionaries}); }});
        t.W.SetCaretMark(1, -1);
        TSpellScan scan(t.W, hunspell);
        QStringList shown;
        while (scan.CheckNext())
            shown << scan.Word();
        QProcess p;
        // With -l the program prints only the misspelt words, one to a line; -d takes the
        // dictionary's path without its extension.
        p.start(QStringLiteral("hunspell"), {"-i", "UTF-8", "-d", dictionaries + c.dictionary, "-l"});
        ASSERT_TRUE(p.waitForStarted()) << "hunspell is missing";
        p.write(c.line + '\n');
        // Closing the input tells hunspell that no more text follows; without it the program would
        // go on waiting and not finish.
        p.closeWriteChannel();
        p.waitForFinished();
        // Order and repetitions count in this comparison. The empty piece behind the last newline
        // is dropped.
        EXPECT_EQ(shown, QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    }
}
