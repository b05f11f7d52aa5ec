/*
 * Checks word numbering in the main text and the report an edit sends to the document about the
 * words it changed. Insert replaces bytes, moves the cached word anchors and records the change in
 * the document, where the tests read it. Expected values are literals or come from naive functions
 * that count through the whole text, and a long run of random edits compares the two step by step.
 * Other tests cover the area cache used far into a text, section data laid over defaults, and the
 * conversion of words to synchronisation values and back.
 */
#include "tests/document/text/MainTextSupport.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

class TTxtFileTest : public ::testing::Test {
protected:
    // Builds a fresh part, makes it the document's text and then clears the records, so a test
    // sees just its own edits. -1 in FTextChanged means no change was reported. A second call
    // destroys the part of the first, so references to that one must not be used any longer.
    TTxtFile& Make(const char* text)
    {
        FPart = TTxtFile::CreateVirtual(&FDoc, text);
        FDoc.FTxtFile = FPart.get();
        FDoc.FChanges.clear();
        FDoc.FPageShifts.clear();
        FDoc.FTextChanged = -1;
        return *FPart;
    }

    TTestContext FContext;
    TWordDatei FDoc;
    // Declared after FDoc, so it is destroyed first, while the document it was created with still
    // exists.
    std::unique_ptr<TTxtFile> FPart;
};

// "alpha beta gamma": alpha 1..5, space 6, beta 7..10, space 11, gamma 12..16.
TEST_F(TTxtFileTest, EditsOfThreeWordsReportTheirShifts)
{
    struct TCase {
        const char* name;
        int32_t N, M;
        const char* PC;
        TChangeWord expected;
    };
    // The expected triple is W1, W21, W22: old words W1 to W21 became words W1 to W22. Deleting
    // "beta " gives 1, 2, 1, as words 1 and 2 shrink to word 1. Appending "x " gives 1, 1, 2,
    // because the old space now ends an empty word of its own.
    const TCase cases[] = {
        {"letter inside beta", 7, 8, "x", {1, 1, 1}},
        {"new word at the space ending beta", 10, 11, " delta", {2, 2, 3}},
        {"beta and its space deleted", 6, 12, "", {1, 2, 1}},
        {"space inside beta", 8, 9, " ", {1, 1, 2}},
        {"letters appended to beta before its space", 10, 11, "x ", {1, 1, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTxtFile& part = Make("alpha beta gamma");
        part.Insert(c.N, c.M, c.PC);
        ASSERT_EQ(FDoc.FChanges.size(), 1u);
        EXPECT_EQ(FDoc.FChanges[0], c.expected);
        EXPECT_EQ(FDoc.FTextChanged, c.N);
    }
}

TEST_F(TTxtFileTest, ChangesThatLeaveWordsAloneReportNothing)
{
    struct TCase {
        const char* name;
        const char* text;
        int32_t N, M;
        const char* PC;
    };
    // Words are compared without markup and by their bounds, so neither a span's opening, nor text
    // in a command, nor another delimiter counts as a change. N and M are exclusive: 5 and 7
    // replace the space at 6.
    const TCase cases[] = {
        {"identical bytes", "alpha beta", 1, 3, "l"},
        {"font span opened before a word", "alpha beta", 6, 7, "{Fb\\"},
        {"typing inside a command", "alpha {Q\\s\\Q} beta", 9, 10, "xy"},
        {"space becomes a tab", "alpha beta", 5, 7, "\t"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.text).Insert(c.N, c.M, c.PC);
        EXPECT_TRUE(FDoc.FChanges.empty());
    }
}

// Far into a long text the command test reads the part's area-stack cache,
// warmed by earlier look-ups and kept through edits; it must answer as a
// walk from the start would.
TEST_F(TTxtFileTest, CommandTestFarIntoALongTextFollowsTheEdits)
{
    QByteArray filler;
    for (int i = 0; i < 3000; ++i)
        filler += "lorem ipsum ";
    const QByteArray text = filler + "alpha {Q\\s\\Q} beta " + filler;
    struct TCase {
        const char* name;
        const char* opening;  // put before the command first, or nothing
        int32_t offset;       // from the command's letter s
        const char* PC;
        bool reported;
    };
    const TCase cases[] = {
        {"typing inside the command", "", 0, "xy", false},
        {"typing in the word after it", "", 6, "xy", true},
        {"typing inside it after a span opened before it", "{Fb\\", 0, "xy", false},
        {"typing inside it after a command closed before it", "{Q\\t\\Q} ", 0, "xy", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTxtFile& part = Make(text.constData());
        part.SetMonitorWords(true);
        for (int32_t a = 1; a < part.PosLast() - 5; a += 997)
            part.Pos2Flag(a);  // fill the cache
        // The filler has 36000 bytes, so this inserts after 18000, the blank that ends the 1500th
        // "lorem ipsum ". The opening thus falls between two words and shifts what the cache holds
        // behind it.
        if (*c.opening != 0)
            part.Insert(int32_t(filler.size() / 2), int32_t(filler.size() / 2) + 1, c.opening);
        part.Pos2Flag(part.Search(1, "\\s\\") + 1);
        // The opening may have been reported itself; only the typing below is to be judged.
        FDoc.FChanges.clear();
        // Searched again because the opening has moved the command. From the letter s, offset 0
        // types just before it inside the command. Offset 6 passes the closing, the blank and the
        // b, and types between the b and e of "beta".
        const int32_t s = part.Search(1, "\\s\\") + 1;
        part.Insert(s + c.offset - 1, s + c.offset, c.PC);
        EXPECT_EQ(!FDoc.FChanges.empty(), c.reported);
    }
}

TEST_F(TTxtFileTest, WordsAndPositionsFollowTheDelimiterRule)
{
    // Two spaces make an empty word; a CR LF counts once.
    TTxtFile& part = Make("ab  cd\r\nef");
    const QByteArray text = PartText(part);
    // Position 5 is the c: "ab" is word 0, the empty word between the two spaces is 1 and "cd" is
    // 2. A position before the text counts as word 0.
    EXPECT_EQ(part.Pos2Wort(5), 2);
    EXPECT_EQ(part.Pos2Wort(-3), 0);
    int32_t WP1 = 0, WP2 = 0;
    part.Wort2Pos(2, WP1, WP2);
    EXPECT_EQ(WP1, 5);
    EXPECT_EQ(WP2, 8);  // the LF of the ending CR LF
    part.Wort2Pos(3, WP1, WP2);
    EXPECT_EQ(WP1, 9);  // after the LF
    EXPECT_EQ(part.Wort2Pos(0), 1);
    EXPECT_EQ(text.mid(9, 2), "ef");
}

// Far into a long text the answer comes through the text's area cache, so
// that asking about one word after another walks from the last answer, not
// from the start of the text each time.
TEST_F(TTxtFileTest, FootnoteWordsFarIntoALongTextUseTheAreaCache)
{
    QByteArray text;
    for (int32_t k = 0; k < 3000; ++k)
        text += "verbum ";
    text += "x{ 1\\1\\ } tail";
    TTxtFile& part = Make(text.constData());
    // The blank after the brace closes the word "x{", so the footnote's number starts the next
    // word. The word with the brace itself must not count as a footnote.
    const int32_t mark = part.Pos2Wort(part.Search(1, "{ ")) + 1;  // its blank ends a word
    struct {
        const char* name;
        int32_t word;
        bool footnote;
    } cases[] = {
        {"a plain word", 2000, false},
        {"the word before the mark", mark - 1, false},
        {"the mark's own word", mark, true},
        {"the word after the mark", mark + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.IsFootnote(c.word), c.footnote);
    }
    const std::vector<TFlagCache::TEntry>& entries = part.FlagBuf.Entries();
    // An entry within the last block of the text shows that the look-ups left a point near the
    // mark from which the next walk can start.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const TFlagCache::TEntry& e) {
        return e.Pos > part.PosLast() - TFlagCache::BlockSize;
    }));
}

TEST_F(TTxtFileTest, WordBeyondTheEndClampsAndIsNotCached)
{
    TTxtFile& part = Make("ab cd");
    // Copied before the look-up, since the reference would show the anchors as they are
    // afterwards.
    const auto before = part.Anchors();
    int32_t WP1 = 0, WP2 = 0;
    part.Wort2Pos(40, WP1, WP2);
    EXPECT_EQ(WP1, part.PosLast() - 4);
    EXPECT_EQ(WP2, part.PosLast() - 4);
    // Storing the clamped position under word 40 would pair a wrong number with a place and spoil
    // later look-ups.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(part.Anchors()[i].Pos, before[i].Pos);
}

TEST_F(TTxtFileTest, WithoutMonitoringNoReportButAnchorsStayRight)
{
    TTxtFile& part = Make("aa bb cc dd ee");
    // Sets an anchor behind the coming edit, so that there is something to move.
    EXPECT_EQ(part.Pos2Wort(13), 4);
    part.SetMonitorWords(false);
    // Puts two more words before "bb": the last word goes from position 13 to 17 and from number 4
    // to 6. The anchors must follow even though nothing is reported.
    part.Insert(2, 3, " x y");
    EXPECT_TRUE(FDoc.FChanges.empty());
    EXPECT_EQ(FDoc.FTextChanged, -1);
    const QByteArray text = PartText(part);
    for (int32_t a = 1; a < part.PosLast() - 4; ++a)
        ASSERT_EQ(part.Pos2Wort(a), NaiveWord(text, a)) << a;
}

TEST_F(TTxtFileTest, HyphenationSwitchesMonitoringOnAgain)
{
    TTxtFile& part = Make("alpha beta");
    part.SetMonitorWords(false);
    // The hyphenation is stored without a word report, and monitoring is on afterwards even though
    // it was off before the call.
    part.InsertHyphenation(3, QByteArray("\x1f"));
    EXPECT_TRUE(part.MonitorWords());
    EXPECT_TRUE(FDoc.FChanges.empty());
}

TEST_F(TTxtFileTest, WordStartsPhrase)
{
    EXPECT_TRUE(Make("alpha. beta").WordStartsPhrase(0));
    // A full stop followed by a blank does not begin a new phrase; a closing guillemet or a
    // paragraph end does.
    EXPECT_FALSE(Make("alpha. beta").WordStartsPhrase(1));
    EXPECT_TRUE(Make("alpha\xC2\xBB beta").WordStartsPhrase(1));
    EXPECT_TRUE(Make("alpha.\r\nbeta").WordStartsPhrase(1));
}

TEST_F(TTxtFileTest, CitesPagesAndIsItsOwnTextPosition)
{
    // The literal is split so that the digit 1 is not read as part of the hex escape before it.
    TTxtFile& text = Make("alpha {R\xC2\x80" "1\\r\\R} beta");
    EXPECT_TRUE(text.PageZitat());
    EXPECT_EQ(text.GetNeedUmbruch(true, 0), 0x88u);
    EXPECT_EQ(text.TextFilePos1(9), 9);
    EXPECT_EQ(text.TextFilePos2(9), 9);
}

// "one{S\C2|D500\S}" ends section 1 at 3; section 2 starts at 20 and ends
// with an empty tag; nothing follows that.
TEST_F(TTxtFileTest, Pos2AbschnittOverlaysTheNextSectionTag)
{
    TTxtFile& text = Make("one{S\\C2|D500\\S}\r\ntwo{S\\\\S}\r\nend");
    text.Abschnitt.nSpalten = 1;
    text.Abschnitt.VonRand = 40;
    // A section is described by the tag that ends it, so position 2 takes two columns and width
    // 500 from the tag at 4. What a tag leaves out comes from the text's own Abschnitt: one column
    // for the empty tag, and 40 in all cases.
    struct { const char* name; int32_t N; int32_t spalten, breite, vonRand; } cases[] = {
        {"first section", 2, 2, 500, 40},
        {"at its tag", 4, 2, 500, 40},
        {"second section, empty tag", 21, 1, TAbschnitt().Breite, 40},
        {"after the last tag", 30, 1, TAbschnitt().Breite, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAbschnitt a;
        a.PageNr = 7;  // replaced whole, not merged into
        text.Pos2Abschnitt(c.N, a);
        EXPECT_EQ(a.nSpalten, c.spalten);
        EXPECT_EQ(a.Breite, c.breite);
        EXPECT_EQ(a.VonRand, c.vonRand);
        EXPECT_EQ(a.PageNr, TAbschnitt().PageNr);
    }
}

TEST_F(TTxtFileTest, Pos2AbschnittOfADamagedTagKeepsWhatItCouldRead)
{
    TTxtFile& text = Make("one{S\\C3|@x1\\S}");
    TAbschnitt a;
    EXPECT_NO_THROW(text.Pos2Abschnitt(1, a));
    // The columns stand before the unreadable part, so their value is kept and no exception
    // reaches the caller.
    EXPECT_EQ(a.nSpalten, 3);
}

TEST_F(TTxtFileTest, SynchronisationValuesRoundTripEveryWord)
{
    struct TCase {
        const char* name;
        const char* text;
        uint8_t sync;
    };
    const TCase cases[] = {
        {"paragraphs", "aa bb\r\ncc dd ee\r\nff gg hh", 1},
        {"chapters", "aa bb {C\\\\C}cc dd ee {C\\\\C}ff gg", 2},
        {"commands", "aa {Q\\s\\Q}bb cc {Q\\t\\Q}dd {Q\\s+\\Q}ee ff", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTxtFile& part = Make(c.text);
        const int32_t words = NaiveWord(PartText(part), part.PosLast() - 5);
        // Starts below zero so that word 0 may have the value 0. From there the values must rise
        // strictly, or two words would share one and the way back could not tell them apart.
        double previous = -1;
        for (int32_t w = 0; w <= words; ++w) {
            const double value = part.Wort2DocumentSync(w, c.sync);
            EXPECT_GT(value, previous) << w;
            previous = value;
            EXPECT_EQ(part.DocumentSync2Wort(value, c.sync), w) << value;
        }
    }
}

// Random texts of letters, punctuation, delimiters and paragraph ends.
class TRandomText {
public:
    explicit TRandomText(uint32_t seed) : FEngine(seed) {}
    QByteArray Bytes(int32_t count)
    {
        // The size less one leaves out the terminating zero, which would cut the text short when
        // passed on as a C string. The blank stands twice and so is drawn twice as often.
        static const char pieces[] = "ab.,  \t\x1d\r";
        QByteArray s;
        while (s.size() < count) {
            const char c = pieces[Next(sizeof(pieces) - 1)];
            s.append(c);
            // Three in four CRs get their LF. The others mostly stay alone, and a stray LF now and
            // then follows another character, so pairs and single bytes are all met. A text may
            // end up one byte longer than asked.
            if (c == '\r' && Next(4) != 0)
                s.append('\n');
            else if (Next(20) == 0)
                s.append('\n');
        }
        return s;
    }
    // Gives 0 to range - 1, so range must be at least 1. The standard does not fix how the
    // distribution uses the engine, so one seed can give other texts with another standard
    // library.
    int32_t Next(int32_t range) { return std::uniform_int_distribution<int32_t>(0, range - 1)(FEngine); }

private:
    std::mt19937 FEngine;
};

// Outside W1..W21 the words are the same, the later ones shifted.
void ExpectReportFits(const std::vector<QByteArray>& before, const std::vector<QByteArray>& after,
                      const std::vector<TChangeWord>& reports)
{
    if (reports.empty()) {
        ASSERT_EQ(before, after);
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    const TChangeWord r = reports[0];
    // How far the words behind the change move. For 1, 1, 2 it is 1, so old word 2 must equal new
    // word 3.
    const int32_t shift = r.W22 - r.W21;
    ASSERT_EQ(int32_t(after.size()) - int32_t(before.size()), shift);
    // W1 may be one more than W21: then no old word is replaced and new ones are merely added.
    ASSERT_LE(r.W1, r.W21 + 1);
    for (int32_t w = 0; w < r.W1 && w < int32_t(before.size()); ++w)
        ASSERT_EQ(before[w], after[w]) << "word " << w;
    for (int32_t w = r.W21 + 1; w < int32_t(before.size()); ++w)
        ASSERT_EQ(before[w], after[w + shift]) << "word " << w;
}

TEST_F(TTxtFileTest, ModelOfRandomEdits)
{
    TRandomText random(20240607);
    TTxtFile& part = Make(random.Bytes(120).constData());
    for (int32_t step = 0; step < 10000; ++step) {
        const QByteArray text = PartText(part);
        const int32_t last = part.PosLast() - 5;  // the final CR stays
        const int32_t N = random.Next(last);
        const int32_t M = std::min(N + 1 + random.Next(random.Next(4) == 0 ? 30 : 4), last);
        QByteArray PC = random.Bytes(random.Next(4) == 0 ? 0 : 1 + random.Next(6));
        // Past this length the edits only delete, which keeps the text short and the naive counts
        // fast over 10000 steps.
        if (part.PosLast() > 400)
            PC.clear();
        const std::vector<QByteArray> before = NaiveWords(text);
        FDoc.FChanges.clear();
        part.Insert(N, M, PC.constData());
        const QByteArray now = PartText(part);
        SCOPED_TRACE(::testing::Message() << "step " << step << " N " << N << " M " << M);
        ExpectReportFits(before, NaiveWords(now), FDoc.FChanges);
        const int32_t words = NaiveWord(now, part.PosLast() - 4);
        // A few look-ups per step on the same part leave anchors from earlier steps in use, so an
        // error in moving them shows up later.
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = 1 + random.Next(part.PosLast() - 5);
            ASSERT_EQ(part.Pos2Wort(a), NaiveWord(now, a)) << "position " << a;
            // Goes up to two words past the last one, so the clamping at the text end is compared
            // as well.
            const int32_t w = random.Next(words + 3);
            int32_t WP1 = 0, WP2 = 0;
            part.Wort2Pos(w, WP1, WP2);
            ASSERT_EQ(WP1, NaiveWordStart(now, w)) << "word " << w;
            ASSERT_EQ(WP2, NaiveWordEnd(now, w)) << "word " << w;
        }
    }
}

}  // namespace
