// Collating a witness against the main text: what each kind of difference
// becomes in the critical apparatus, messages, windows, undo, stopping and
// the clean-up after a failure.
#include "CollationFixture.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/undo/TDocUndos.h"
#include "platform/TAppContext.h"
#include "platform/TClock.h"
#include "platform/TEventPump.h"
#include "support/TestSupport.h"
#include "tests/document/DocumentTestSupport.h"
#include "witnesses/collation/TCollationChoices.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

namespace {

// Seven words, numbered from 0 in the expected entries: est is 1, omnis 2, divisa 3, in 4, partes
// 5 and tres 6.
constexpr char CollationGallia[] = "Gallia est omnis divisa in partes tres.\r\n";

// Words of eight to ten letters, far enough apart that the comparer's
// tolerance never takes one for another.
QByteArrayList CollationWords(int32_t count, uint32_t seed)
{
    // The standard fixes the output of mt19937, so a seed gives the same words on every platform.
    // Plain remainders are used because the results of the library's distributions may differ
    // between implementations.
    std::mt19937 rng(seed);
    QByteArrayList words;
    for (int32_t i = 0; i < count; ++i) {
        QByteArray w;
        for (int32_t k = 0, n = 8 + int32_t(rng() % 3); k < n; ++k)
            w += char('a' + rng() % 26);
        words << w;
    }
    return words;
}

// Single digits: never similar to a word, and cheap to compare.
QByteArrayList CollationDigits(int32_t count)
{
    QByteArrayList digits;
    // The digits repeat after ten words, so 500 of them run from 0 to 9 fifty times.
    for (int32_t i = 0; i < count; ++i)
        digits << QByteArray::number(i % 10);
    return digits;
}

QByteArray CollationParagraph(const QByteArrayList& words)
{
    return words.join(' ') + "\r\n";
}

// Records the gauge as the run leaves it.
class TGaugeShell : public TRecordingDateiShell {
public:
    // Keeping the whole sequence lets a test look at the last value, which must be 0 again after a
    // run that failed.
    void SetStatusGauge(int32_t percent) override { FGauge.push_back(percent); }
    std::vector<int32_t> FGauge;
};

// A clock that moves 25 ms at every look, so the engine pumps events.
class TSteppingClock : public TClock {
public:
    // The sum is returned after the step, so the first look gives 1025 and two looks are never
    // less than 25 ms apart.
    uint32_t GetTickCount() override { return FTicks += 25; }
    // A fixed moment keeps results independent of the day the tests run.
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); }
    uint32_t FTicks = 1000;
};

// Hands each round of event processing to the test, which can then act in the middle of a
// comparison as a key press would.
class TCallbackPump : public TEventPump {
public:
    explicit TCallbackPump(std::function<void()> call) : FCall(std::move(call)) {}
    void ProcessEvents() override { FCall(); }
    std::function<void()> FCall;
};

}  // namespace

// Each row holds at most one difference and so gives at most one entry. The number names the main
// text's word and the digit after f is a sum of bits: f5 is 4 + 1, f1 lacks the bracket bit 4, and
// the hidden variants, f4, lack bit 1. An added word hangs on the word before it with "add.";
// where there is none in its paragraph, it goes on the next word with "praem.".
TEST(TCollationRun, DifferencesBecomeReadings)
{
    struct {
        const char* name;
        QByteArray main, witness;
        const char* want;
    } cases[] = {
        {"identical", CollationGallia, CollationGallia, ""},
        {"a word missing: om. without the bracket bit", CollationGallia, "Gallia omnis divisa in partes tres.\r\n",
         "1 f1: om. A"},
        {"an added word after est", CollationGallia, "Gallia est nova omnis divisa in partes tres.\r\n",
         "1 f5: nova add. A"},
        {"a repeated word", CollationGallia, "Gallia est est omnis divisa in partes tres.\r\n", "1 f5: iter. A"},
        {"an added word opening a paragraph in both: prefix on the next word",
         "Gallia est omnis.\r\nDivisa in partes tres.\r\n", "Gallia est omnis.\r\nnova Divisa in partes tres.\r\n",
         "3 f5: nova praem. A"},
        {"an added word before the first", CollationGallia, "Nova Gallia est omnis divisa in partes tres.\r\n",
         "0 f5: Nova praem. A"},
        {"letter case only: hidden", CollationGallia, "Gallia est Omnis divisa in partes tres.\r\n",
         "2 f4: Omnis A"},
        {"another word", CollationGallia, "Gallia est tota divisa in partes tres.\r\n", "2 f5: tota A"},
        {"an orthographic variant: hidden", "Caesar dixit.\r\n", "Cesar dixit.\r\n", "0 f4: Cesar A"},
        {"the last word missing", CollationGallia, "Gallia est omnis divisa in partes\r\n", "6 f1: om. A"},
        {"two words changing places", CollationGallia, "Gallia omnis est divisa in partes tres.\r\n",
         "1-2 f5: tr. A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCollationEdition edition(c.main);
        const int32_t added = edition.Collate(edition.TextWitness("w.txt", c.witness));
        EXPECT_EQ(edition.Entries(), c.want);
        // Two words changing places count as one variant, not as an omission and an addition.
        EXPECT_EQ(added, QString(c.want).isEmpty() ? 0 : 1);
        // The join also proves that a short run shows nothing between its first and last status
        // text.
        EXPECT_EQ(edition.Progress.FStatus.join(u'|'),
                  "Collating...|Found and added " + QString::number(added) + " variants.");
    }
}

TEST(TCollationRun, KeywordBeforeTheReadingWhenTheFormatSaysSo)
{
    TCollationEdition edition(CollationGallia);
    // Just the order of keyword and word turns round; the entry stays on est, word 1.
    edition.D().Format->AppComm.Preceding = QStringLiteral("1");
    edition.Collate(edition.TextWitness("w.txt", "Gallia est nova omnis divisa in partes tres.\r\n"));
    EXPECT_EQ(edition.Entries(), "1 f5: add. nova A");
}

// An empty keyword and a blank one both count as missing. The reading then has to carry the lemma,
// or it would look like a replacement: nova after est becomes "est nova", and prima before Divisa
// becomes "prima Divisa", each in the order of the witness.
TEST(TCollationRun, WithoutKeywordsTheLemmaJoinsTheReading)
{
    TCollationEdition edition("Gallia est omnis.\r\nDivisa in partes tres.\r\n");
    edition.D().Format->AppComm.add.clear();
    edition.D().Format->AppComm.praem = QStringLiteral("  ");
    edition.Collate(edition.TextWitness("w.txt", "Gallia est nova omnis.\r\nprima Divisa in partes tres.\r\n"));
    EXPECT_EQ(edition.Entries(), "1 f5: est nova A | 3 f5: prima Divisa A");
}

// The edition starts with a reading of C on word 2, so the runs have to join an entry that they
// did not write. That entry keeps its flag f1 when B and A are added to it.
TEST(TCollationRun, EqualReadingsGatherTheirSigla)
{
    TCollationEdition edition(CollationGallia, Entry("2", "tota {V3\\C\\V}"));
    const QString omission = edition.TextWitness("w1.txt", "Gallia omnis divisa in partes tres.\r\n");
    const QString tota = edition.TextWitness("w2.txt", "Gallia est omnis tota divisa in partes tres.\r\n");
    edition.Collate(omission, 1);
    // Collating the same file again records A a second time; sigla are gathered without being made
    // unique.
    edition.Collate(omission, 1);
    edition.Collate(omission, 2);
    EXPECT_EQ(edition.Entries(), "1 f1: om. A A B | 2 f1: tota C");
    // A new reading after an entry that has one: the format's separator first.
    edition.Collate(edition.TextWitness("w3.txt", "Gallia est nova divisa in partes tres.\r\n"), 2);
    EXPECT_EQ(edition.Entries(), "1 f1: om. A A B | 2 f1: tota C; nova B");
    // tota is already the first reading on word 2, so A goes behind C there and not behind nova at
    // the end of the entry.
    edition.Collate(edition.TextWitness("w4.txt", "Gallia est tota divisa in partes tres.\r\n"), 1);
    EXPECT_EQ(edition.Entries(), "1 f1: om. A A B | 2 f1: tota C A; nova B");
}

// Checks come in a fixed order: first the identification, then the choice of a file, then its
// import. Each stage that fails ends the run with 0 readings and leaves the later stages
// untouched.
TEST(TCollationRun, MessagesStopTheRun)
{
    TCollationEdition edition(CollationGallia);
    TRecordingDateiShell& shell = UseShell();
    TCollationChoices choices;
    choices.Src = TCollationChoices::ByNumber;
    // An identification by number must be a positive whole number. These four give an empty
    // result, whereas " 12 " is trimmed and accepted.
    for (const char* number : {"abc", "0", "-3", ""}) {
        choices.IdNumber = QString::fromLatin1(number);
        EXPECT_TRUE(choices.Identification(edition.D(), edition.App()).isEmpty()) << number;
    }
    choices.IdNumber = QStringLiteral(" 12 ");
    EXPECT_EQ(choices.Identification(edition.D(), edition.App()), "12");

    TCollationSetup none = edition.Setup();
    none.Siglum.clear();
    EXPECT_EQ(edition.Collate(edition.TextWitness("w.txt", "Gallia\r\n"), none), 0);
    EXPECT_EQ(edition.Test().Boxes(), "Collation: Please specify a source identification (siglum or number).");
    // The missing siglum is reported before a file is asked for, so the open dialog has not
    // appeared.
    EXPECT_TRUE(shell.FOpenRequests.empty());

    // No file given: the open dialog; Cancel ends the run silently.
    EXPECT_EQ(edition.Collate(QString(), edition.Setup()), 0);
    ASSERT_EQ(shell.FOpenRequests.size(), 1u);
    EXPECT_EQ(shell.FOpenRequests[0].Title, "Collation");
    EXPECT_EQ(shell.FOpenRequests[0].DefaultExt, "qrx");
    EXPECT_EQ(shell.FOpenRequests[0].HelpContext, 232);
    EXPECT_TRUE(shell.FOpenRequests[0].Filter.startsWith(
        "Readable Files|*.qrx;*.txt;*.rtf;*.doc;*.docx;*.cfg;*.xml;*sgml|Lectiora (*.qrx)|*.qrx|"));

    // A chosen file that cannot be imported.
    shell.FOpenAnswer = edition.Test().Docs() + QStringLiteral("/missing.txt");
    bool chosen = false;
    TCollationSetup setup = edition.Setup();
    // The callback fires as soon as the dialog returns a path, before the import is tried; that is
    // why it is seen here although the file does not exist.
    setup.OnFileChosen = [&] { chosen = true; };
    EXPECT_EQ(edition.Collate(QString(), setup), 0);
    EXPECT_TRUE(chosen);
    // Boxes() gathers the messages so far, joined by a bar, so the new one is looked for at the
    // end.
    EXPECT_TRUE(edition.Test().Boxes().endsWith("|Collation: Could not read file.")) << edition.Test().Boxes().toStdString();
    EXPECT_EQ(edition.Entries(), "");
}

// Normalisation decides what counts as a difference, while a reading that is written keeps the
// witness's letters. With whitespace ignored, "in deed" and "indeed" are equal. "indede" still
// differs and is divided like the main text, "in dede". In the last row the joined word takes two
// places of the main text, so omnis is still word 4.
TEST(TCollationRun, NormalisedEntries)
{
    struct {
        const char* name;
        bool casing, diacritics, whitespace;
        QByteArray main, witness;
        const char* want;
    } cases[] = {
        {"case ignored", true, false, false, "Gallia est omnis.\r\n", "Gallia est Omnis.\r\n", ""},
        {"case kept", false, false, false, "Gallia est omnis.\r\n", "Gallia est Omnis.\r\n", "2 f4: Omnis A"},
        {"diacritics ignored", true, true, false, "Gallia electus est.\r\n", "Gallia \xC4\x93lectus est.\r\n", ""},
        {"diacritics kept", true, false, false, "Gallia electus est.\r\n", "Gallia \xC4\x93lectus est.\r\n",
         "1 f4: \xC4\x93lectus A"},
        {"whitespace ignored", false, false, true, "Gallia in deed est.\r\n", "Gallia indeed est.\r\n", ""},
        {"whitespace kept", false, false, false, "Gallia in deed est.\r\n", "Gallia indeed est.\r\n",
         "1-2 f5: indeed A"},
        {"the reading divided as the main text", false, false, true, "Gallia in deed est.\r\n",
         "Gallia indede est.\r\n", "1-2 f5: in dede A"},
        {"a joined word and a changed one", false, false, true, "Gallia in deed est omnis.\r\n",
         "Gallia indeed est tota.\r\n", "4 f5: tota A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCollationEdition edition(c.main);
        TCollationSetup setup = edition.Setup();
        // The first field stays true throughout, so each "kept" row differs from its "ignored"
        // partner in a single switch.
        setup.Normalisation = {true, c.casing, c.diacritics, c.whitespace};
        edition.Collate(edition.TextWitness("w.txt", c.witness), setup);
        EXPECT_EQ(edition.Entries(), QString::fromUtf8(c.want));
    }
}

// The pairs mark the border between hidden spelling variants and real readings. Letter case alone
// is hidden even for one letter, and so are small changes in longer words, such as two letters of
// twelve in constantinus. Short words that share few letters in place, est and sit or tres and
// tria, stay visible.
TEST(TCollationRun, OrthographicVariants)
{
    struct {
        const char* a;
        const char* b;
        bool hidden;
    } cases[] = {
        {"Caesar", "Cesar", true},   {"A", "a", true},          {"Word", "word", true},
        {"omnis", "omnes", true},    {"est", "sit", false},      {"divisa", "diuisa", true},
        {"partes", "parses", true},  {"tres", "tria", false},    {"in", "In", true},
        {"Gallia", "GALLIA", true}, {"quoque", "quocue", true}, {"constantinus", "konstantinvs", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOrthographicVariant(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.hidden)
            << c.a << " / " << c.b;
}

// The first text is the witness's and the second the main text's; the numbers are the blanks that
// each contains. In the first call "indede" has 0 and "in deed" has 1, so the blank is put after
// the same two letters. In the second call both blanks go, since "indeed" has none. "x" is too
// short to be divided there and stays as it is.
TEST(TCollationRun, WordDivisionMovesTowardsTheMainText)
{
    EXPECT_EQ(AdjustWordDivision("indede", "in deed", 0, 1), "in dede");
    EXPECT_EQ(AdjustWordDivision("in de ed", "indeed", 2, 0), "indeed");
    EXPECT_EQ(AdjustWordDivision("x", "in deed", 0, 1), "x");
}

// Each round compares 500 words of each text from the point reached. The
// round that reaches word 1062, where the witness adds 500 words, finds no
// match in the first half of its windows until they have grown twice.
TEST(TCollationRun, WindowsGrowUntilTheTextsMeetAgain)
{
    const QByteArrayList main = CollationWords(3000, 7);
    QByteArrayList witness = main;
    const QByteArrayList inserted = CollationDigits(500);
    // Raising the position with i keeps the digits in order. They stand before word 1062 of the
    // main text, so the addition belongs to word 1061.
    for (int32_t i = 0; i < inserted.size(); ++i)
        witness.insert(1062 + i, inserted[i]);
    // Behind the 500 added words, word 1600 of the main text is word 2100 of the witness.
    witness[1600 + 500] = "zzzzzz";
    TCollationEdition edition(CollationParagraph(main));
    TCollationRun run(edition.D(), edition.Setup(), nullptr, edition.Progress);
    ASSERT_TRUE(run.Execute(edition.TextWitness("w.txt", CollationParagraph(witness))));
    // The 500 digits count as one addition, and zzzzzz is the other variant.
    EXPECT_EQ(run.Added(), 2);
    EXPECT_EQ(run.WindowExtensions(), 2);
    const QStringList entries = edition.Entries().split(QStringLiteral(" | "));
    ASSERT_EQ(entries.size(), 2);
    // Checking both ends of the reading shows that growing the windows did not cut the addition:
    // it begins with 0 and ends with 9, the last digit of 499.
    EXPECT_TRUE(entries[0].startsWith(QString::fromLatin1("1061 f5: " + inserted[0] + " "))) << entries[0].left(40).toStdString();
    EXPECT_TRUE(entries[0].endsWith(QString::fromLatin1(inserted.last() + " add. A")));
    EXPECT_EQ(entries[1], "1600 f5: zzzzzz A");
}

// The witness holds just the selected passage, "omnis divisa in" with one word changed. Entries
// still count from the start of the main text, so tota stands on word 3 and not on word 1, and the
// unselected words are not reported as omitted.
TEST(TCollationRun, SelectedTextOnly)
{
    TCollationEdition edition(CollationGallia);
    TTxtFile& text = *edition.D().Format->TxtFile;
    TCollationSetup setup = edition.Setup();
    setup.SelectedOnly = true;
    // Wort2Pos(5) is where partes begins, so the selection ends before it. The caret lies behind
    // the mark, and the run has to put the two in order itself.
    setup.Caret = text.Wort2Pos(5);  // selected backwards: words 2 to 4
    setup.Mark = text.Wort2Pos(2);
    const QString witness = edition.TextWitness("w.txt", "omnis tota in\r\n");
    edition.Collate(witness, setup);
    EXPECT_EQ(edition.Entries(), "3 f5: tota A");
}

TEST(TCollationRun, OneUndoStepTakesTheRunBack)
{
    // The entry already on word 4 matters: the run adds to it, so undoing must restore changed
    // text as well as remove new entries.
    TCollationEdition edition(CollationGallia, Entry("4", "ex {V3\\C\\V}"));
    edition.D().Undos = std::make_unique<TDocUndos>(edition.D());
    const QByteArray before = PartContent(edition.App());
    edition.Collate(edition.TextWitness("same.txt", CollationGallia));
    // A run that finds no difference must not leave an empty undo step behind.
    EXPECT_FALSE(edition.D().CanUndo());

    // The four variants are est left out (1), tota for divisa (3), ex added after in (4) and tres
    // left out (6). One undo must take them back together, as the comparison of the whole part
    // shows.
    EXPECT_EQ(edition.Collate(edition.TextWitness("w.txt", "Gallia omnis tota in ex partes.\r\n")), 4);
    ASSERT_TRUE(edition.D().CanUndo());
    EXPECT_EQ(edition.D().GetUndoID(0), 1149);
    edition.D().Undo(false);
    EXPECT_EQ(PartContent(edition.App()), before);
    EXPECT_FALSE(edition.D().CanUndo());
    // The undo list was built on edition.D(), so it is released while the document still exists.
    edition.D().Undos.reset();
}

// The three changed words lie far enough apart to fall into different windows. Stopping after the
// first window must keep the reading on word 100 and write nothing for words 1600 and 2600.
TEST(TCollationRun, EscBetweenWindowsKeepsWhatWasWritten)
{
    QByteArrayList main = CollationWords(3000, 11);
    QByteArrayList witness = main;
    for (const int32_t w : {100, 1600, 2600})
        witness[w] = "zzzzzz";
    TCollationEdition edition(CollationParagraph(main));
    // The first question about stopping is already answered with yes.
    edition.Progress.FStopAfter = 1;
    EXPECT_EQ(edition.Collate(edition.TextWitness("w.txt", CollationParagraph(witness))), 1);
    EXPECT_EQ(edition.Entries(), "100 f5: zzzzzz A");
    // The first window is walked up to the middle of its 500 words.
    EXPECT_EQ(edition.Progress.FStatus.last(),
              "Collation stopped at word 251 of 3000 of the main text (\"" + QString::fromLatin1(main[250]) +
                  "\"); the text from there on was not collated. Found and added 1 variants.");
}

// An unrelated witness makes the windows grow to the whole text; Esc during
// one comparison cancels the engine instead of waiting for it.
TEST(TCollationRun, EscDuringAComparisonCancelsIt)
{
    // The two texts come from different seeds and have nothing in common, so the comparison grows
    // long enough to be interrupted.
    TCollationEdition edition(CollationParagraph(CollationWords(4000, 3)));
    const QString witness = edition.TextWitness("w.txt", CollationParagraph(CollationWords(4000, 4)));
    // With real time a fast machine might finish before events are pumped; 25 ms at every look
    // make the pumping independent of speed.
    TAppContext::Current().SetClock(std::make_unique<TSteppingClock>());
    std::unique_ptr<TCollationRun> run;
    int32_t pumps = 0;
    // The callback holds the run by reference although it is created further down. It must exist
    // by the third pump, which comes during Execute.
    SetCurrentEventPump(std::make_unique<TCallbackPump>([&] {
        if (++pumps == 3)
            run->RequestStop();
    }));
    run = std::make_unique<TCollationRun>(edition.D(), edition.Setup(), nullptr, edition.Progress);
    // A stopped run still returns true: the witness was accepted, unlike a file that is refused.
    EXPECT_TRUE(run->Execute(witness));
    EXPECT_EQ(run->Added(), 0);
    // No fourth pump follows, which shows that the engine gave up at the request instead of
    // finishing the comparison.
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(edition.Entries(), "");
    // Nothing had been matched yet, so the run reports the very first word. The message counts
    // from 1, the entries from 0.
    EXPECT_TRUE(edition.Progress.FStatus.last().startsWith("Collation stopped at word 1 of 4000 of the main text"))
        << edition.Progress.FStatus.last().toStdString();
}

namespace {

// Lets the first reading through and throws at the second, so the run fails with part of its work
// already in the apparatus.
class TFailingCollationRun : public TCollationRun {
public:
    using TCollationRun::TCollationRun;

protected:
    void WriteReading(const TCollationDraft& draft, const std::vector<TPartRange>& notes) override
    {
        // The count rises before the test, so the call with FWrites at 2 throws without having
        // written anything.
        if (++FWrites == 2)
            throw std::runtime_error("disk full");
        TCollationRun::WriteReading(draft, notes);
    }

private:
    int32_t FWrites = 0;
};

}  // namespace

// An exception from the middle of a run must pass to the caller, yet leave no open witness
// document, busy state, raised gauge or held window update. What was already written is not taken
// back.
TEST(TCollationRun, AFailureGivesEverythingBack)
{
    TCollationEdition edition(CollationGallia);
    auto shell = std::make_unique<TGaugeShell>();
    // The reference is taken before the move, since the pointer is empty afterwards and the shell
    // belongs to its new owner.
    TGaugeShell& gauge = *shell;
    SetDateiShell(std::move(shell));
    const int32_t documents = Dateien().Count();
    {
        // The inner block ends the run's life before the checks below, so they also cover what its
        // destructor gives back.
        TFailingCollationRun run(edition.D(), edition.Setup(), nullptr, edition.Progress);
        EXPECT_THROW(run.Execute(edition.TextWitness("w.txt", "Gallia tota divisa in partes duo.\r\n")),
                     std::runtime_error);
        EXPECT_FALSE(run.Running());
    }
    EXPECT_EQ(Dateien().Count(), documents);
    EXPECT_EQ(BusyCount(), 0);
    ASSERT_FALSE(gauge.FGauge.empty());
    EXPECT_EQ(gauge.FGauge.back(), 0);
    EXPECT_EQ(edition.App().WindowUpdate, 0);
    // tota for "est omnis", words 1-2, was the first reading and stays. duo for tres on word 6 was
    // the one that failed.
    EXPECT_EQ(edition.Entries(), "1-2 f5: tota A");
    // The change watch went with the run: a later change reaches no freed flag.
    edition.App().Insert(1, 2, "x");
}

// CancelAll drops the present difference and the remaining ones, and AcceptAll takes them; neither
// asks again. That is why two questions are enough for three differences in the first two rows.
TEST(TCollationRun, ConfirmationAnswers)
{
    // est is left out (1), tota stands for divisa (3) and duo for tres (6).
    const QByteArray witness = "Gallia omnis tota in partes duo.\r\n";  // three differences
    struct {
        const char* name;
        std::vector<TCollationAnswer> answers;
        int32_t asked;
        const char* want;
    } cases[] = {
        {"accept, then cancel the rest",
         {TCollationAnswer::Accept, TCollationAnswer::CancelAll}, 2, "1 f1: om. A"},
        {"skip one, accept all the rest",
         {TCollationAnswer::Skip, TCollationAnswer::AcceptAll}, 2, "3 f5: tota A | 6 f5: duo A"},
        {"accept each", {TCollationAnswer::Accept, TCollationAnswer::Accept, TCollationAnswer::Accept}, 3,
         "1 f1: om. A | 3 f5: tota A | 6 f5: duo A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCollationEdition edition(CollationGallia);
        TCollationSetup setup = edition.Setup();
        setup.Confirm = true;
        size_t asked = 0;
        // at() throws when the run asks more often than the row has answers, so a surplus question
        // cannot pass unnoticed.
        const int32_t added = edition.Collate(edition.TextWitness("w.txt", witness), setup,
                                              [&](TCollationQuestion&) { return c.answers.at(asked++); });
        EXPECT_EQ(int32_t(asked), c.asked);
        EXPECT_EQ(edition.Entries(), c.want);
        // Entries are joined by one bar, so two entries have one bar and the count is one more.
        // This holds because each row expects at least one entry.
        EXPECT_EQ(added, int32_t(QString(c.want).count(u'|') + 1));
    }
}

// The question carries up to four words of the main text on either side of the lemma, and its
// reading may be changed before it is accepted. The second difference, Gallia after Belgae, is
// there to show that the change made in the first question does not carry over.
TEST(TCollationRun, TheQuestionShowsThePassage)
{
    TCollationEdition edition("Gallia est omnis divisa in partes tres quas incolunt Belgae.\r\n");
    TCollationSetup setup = edition.Setup();
    setup.Confirm = true;
    std::vector<TCollationQuestion> questions;
    edition.Collate(edition.TextWitness("w.txt", "Gallia est omnis divisa in nova partes tres quas incolunt Belgae.\r\n"
                                                 "Gallia\r\n"),
                    setup, [&](TCollationQuestion& q) {
                        // The copy is taken before the reading is changed, so questions[0] keeps
                        // "nova add." as the run proposed it.
                        questions.push_back(q);
                        // ReadingMarkup may be null, and it points to text owned elsewhere;
                        // writing through it is what changes the stored entry to novae.
                        if (q.ReadingMarkup != nullptr && questions.size() == 1) {
                            *q.ReadingMarkup = "novae add.";
                            q.Reading = QStringLiteral("novae add.");
                        }
                        return TCollationAnswer::Accept;
                    });
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].Before, "Gallia est omnis divisa");
    EXPECT_EQ(questions[0].Text, "in");
    EXPECT_EQ(questions[0].After, "partes tres quas incolunt");
    EXPECT_EQ(questions[0].Reading, "nova add.");
    // B1 counts in the witness: nova is its word 5, while the lemma "in" is word 4 of the main
    // text.
    EXPECT_EQ(questions[0].B1, 5);
    EXPECT_EQ(questions[0].Witness != nullptr, true);
    EXPECT_EQ(edition.Entries(), "4 f5: novae add. A | 9 f5: Gallia add. A");
}

// Notes of the witness join the apparatus behind its siglum. The two on words 0-1 share one
// parenthesis, the later first, and enter the entry where C already stands. "ink" goes with the
// reading tota on word 2. The blank note on word 4 is dropped. "mg." on word 5 has no difference
// to join and makes an entry of siglum and note alone.
TEST(TCollationRun, WitnessNotesComeAlong)
{
    TCollationEdition edition(CollationGallia, Entry("0-1", "Galliae {V3\\C\\V}"));
    const QString witness = edition.DocumentWitness(
        "w.qrx", "Gallia est tota divisa in partes tres.\r\n",
        Entry("0-1", "first") + Entry("0-1", "second") + Entry("2", "ink") + Entry("4", "  ") + Entry("5", "mg."));
    edition.Collate(witness);
    // The part's space before a parenthesis is a six-per-em space.
    EXPECT_EQ(edition.Entries(), QString::fromUtf8("0-1 f1: A\u2006(second; first); Galliae C | 2 f5: tota A\u2006(ink) | "
                                                   "5 f5: A\u2006(mg.)"));
    // The witness document goes again with the run.
    EXPECT_EQ(Dateien().DateiFromPath(witness), nullptr);
}

// What the apparatus says of each kind of difference, and the witness
// rebuilt from it, which must read as the transcription did.
TEST(TCollationRun, ReadingsRebuildTheWitness)
{
    // The entries alone could look right and still lose a mark, so the witness is rebuilt as well.
    // For "a b, b, c" a plain "iter." would not tell that the copy has its own comma, so the
    // reading spells out "b, b"; for "a b b, c" the keyword is enough. A word moved two places
    // becomes an addition at its new place and an omission at its old one: four on 0 and on 3.
    struct {
        const char* name;
        QByteArray main, witness;
        const char* entries;
        // Just the row that clears the tr. keyword sets this; the others take the default.
        bool withoutTr = false;
    } cases[] = {
        {"a reading holds only the witness's words of its place", "one two three four five\r\n",
         "one four three five\r\n", "1-3 f5: four three A"},
        {"words left out and moved", "for whence could they have been derived\r\n",
         "for whence have they been derived\r\n", "2-4 f5: have they A"},
        {"an added word after a word in other case", "one Two three\r\n", "one two extra three\r\n",
         "1 f5: two extra A"},
        {"two words exchanged", "one two three four\r\n", "one three two four\r\n", "1-2 f5: tr. A"},
        {"two words exchanged, no tr. keyword", "one two three four\r\n", "one three two four\r\n",
         "1-2 f5: three two A", true},
        {"two similar words exchanged", "Caesar omnis omnes dixit\r\n", "Caesar omnes omnis dixit\r\n",
         "1-2 f5: tr. A"},
        {"a word moved two places", "one two three four five\r\n", "one four two three five\r\n",
         "0 f5: four add. A | 3 f1: om. A"},
        {"a repeated word", "one two three\r\n", "one two two three\r\n", "1 f5: iter. A"},
        {"a repeated first word", "one two three\r\n", "one one two three\r\n", "0 f5: iter. A"},
        {"a repeated last word", "one two three\r\n", "one two three three\r\n", "2 f5: iter. A"},
        {"a repeated word with its comma", "a b, c\r\n", "a b, b, c\r\n", "1 f5: b, b A"},
        {"a repeated word, its comma after the copy", "a b, c\r\n", "a b b, c\r\n", "1 f5: iter. A"},
        {"a repeated last word with its full stop", "a b c.\r\n", "a b c. c.\r\n", "2 f5: c. c A"},
        {"two repeated words with their comma", "a b c, d\r\n", "a b c, b c, d\r\n", "1-2 f5: b c, b c A"},
        {"a repeated word and more added", "a was in the land b\r\n", "c was in in that day the land b\r\n",
         "0 f5: c A | 2 f5: in that day add. A"},
        {"two repeated words", "one two three four\r\n", "one two three two three four\r\n", "1-2 f5: iter. A"},
        {"a one-letter word in other case", "one a two\r\n", "one A two\r\n", "1 f4: A A"},
        {"a longer word in other case", "one Three two\r\n", "one three two\r\n", "1 f4: three A"},
        // Added words go where the witness has them, before or after the
        // lemma's marks.
        {"an added word after the lemma's comma", "a b, c\r\n", "a b, x c\r\n", "2 f5: x praem. A"},
        {"an added word before the lemma's comma", "a b, c\r\n", "a b x, c\r\n", "1 f5: x add. A"},
        {"an added word after a full stop", "a b. c d\r\n", "a b. x c d\r\n", "2 f5: x praem. A"},
        {"added words after a semicolon", "a b; c\r\n", "a b; x y c\r\n", "2 f5: x y praem. A"},
        {"an added word after a closing quotation mark", "a \"b,\" c\r\n", "a \"b,\" x c\r\n",
         "2 f5: x praem. A"},
        {"an added word with a comma of its own", "a b, c\r\n", "a b, x, c\r\n", "2 f5: x, praem. A"},
        {"an added word after the lemma's comma and a double blank", "a b, c\r\n", "a b,  x c\r\n",
         "2 f5: x praem. A"},
        {"a quoted word added after the lemma's comma", "a b, c\r\n", "a b, \"x\" c\r\n", "2 f5: \"x\" praem. A"},
        {"an added word after a closing bracket", "a (b) c\r\n", "a (b) x c\r\n", "2 f5: x praem. A"},
        // Where no next word of the paragraph can take them as its prefix,
        // words added after the lemma's marks make a reading that holds them.
        {"an added word after a full stop at a paragraph end", "a b.\r\nc d\r\n", "a b. x\r\nc d\r\n",
         "1 f5: b. x A"},
        {"added words after a semicolon at a paragraph end", "a b;\r\nc\r\n", "a b; x y\r\nc\r\n",
         "1 f5: b; x y A"},
        {"an added word after the last full stop", "a b c.\r\n", "a b c. x\r\n", "2 f5: c. x A"},
        {"an added sentence after the last full stop", "a b c.\r\n", "a b c. X y.\r\n", "2 f5: c. X y. A"},
        {"an added word opening the next paragraph", "a b.\r\nc d\r\n", "a b.\r\nx c d\r\n", "2 f5: x praem. A"},
        {"an added word before a quoted word", "a b, \"c\" d\r\n", "a b, x \"c\" d\r\n", "1 f5: b, x A"},
        {"an added word before a bracketed word", "a b, (c) d\r\n", "a b, x (c) d\r\n", "1 f5: b, x A"},
        // A double blank holds an empty word, on which no entry stands.
        {"an added word after a double blank", "a  b c\r\n", "a  y b c\r\n", "2 f5: y praem. A"},
        {"an added word before a double blank", "a  b c\r\n", "a y  b c\r\n", "2 f5: y praem. A"},
        {"an added word where a double blank stood", "a  b c\r\n", "a y b c\r\n", "2 f5: y praem. A"},
        {"an added word after the word after a double blank", "a  b c\r\n", "a b y c\r\n", "2 f5: y add. A"},
        {"an added word before a double blank after the word", "a b  c\r\n", "a b y c\r\n", "1 f5: y add. A"},
        // A word left out with its marks takes them along; left out
        // without them, they stay.
        {"a word left out with its comma", "a b, c d\r\n", "a c d\r\n", "1 f1: om. A"},
        {"a word left out, its comma kept", "a b, c d\r\n", "a, c d\r\n", "1 f1: om. A"},
        {"words left out with a full stop", "a b c. D e\r\n", "a D e\r\n", "1-2 f1: om. A"},
        {"a quoted word left out with its marks", "a \"b,\" c\r\n", "a c\r\n", "1 f1: om. A"},
        {"a last word left out with its full stop", "a b c.\r\n", "a b\r\n", "2 f1: om. A"},
        {"a last word left out, its full stop kept", "a b c.\r\n", "a b.\r\n", "2 f1: om. A"},
        {"a word left out between commas", "a, b, c\r\n", "a, c\r\n", "1 f1: om. A"},
        {"a Greek word left out with its ano teleia",
         "\xCE\xB1 \xCE\xB2\xCE\x87 \xCE\xB3\r\n", "\xCE\xB1 \xCE\xB3\r\n", "1 f1: om. A"},
        {"a word and its full stop left out before a paragraph end", "a b.\r\nc d\r\n", "a\r\nc d\r\n", "1 f1: om. A"},
        {"words of two clauses left out with their commas", "a b, c d, e\r\n", "a e\r\n", "1-3 f1: om. A"},
        {"a bracketed word left out with its brackets", "a b (c) d\r\n", "a b d\r\n", "2 f1: om. A"},
        // A copy that went on at the same word further on has that word's
        // marks.
        {"skipped to the same word, its full stop kept", "a b, c d b. e\r\n", "a b. e\r\n", "1-3 f1: om. A"},
        {"skipped to the same word without marks", "a b, c d, b e\r\n", "a b e\r\n", "1-3 f1: om. A"},
        {"skipped over a sentence end to the same word", "a b. C d b, e\r\n", "a b, e\r\n", "1-3 f1: om. A"},
        {"skipped to the same word, the marks alike", "a b c, d b e\r\n", "a b e\r\n", "2-4 f1: om. A"},
        {"Greek in other case", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xCE\xB8\xCE\xB5\xCE\xBF\xCF\x8D\r\n",
         "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xCE\xB8\xCE\xB5\xCE\xBF\xCF\x8D\r\n",
         "0 f4: \xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking and accepting everything must write the same entries as not asking at all.
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(confirm ? "confirmed" : "unconfirmed");
            TCollationEdition edition(c.main);
            // Without the keyword an exchange has to be written out, "three two" over words 1-2.
            if (c.withoutTr)
                edition.D().Format->AppComm.tr.clear();
            TCollationSetup setup = edition.Setup();
            setup.Confirm = confirm;
            edition.Collate(edition.TextWitness("w.txt", c.witness), setup,
                            [](TCollationQuestion&) { return TCollationAnswer::Accept; });
            EXPECT_EQ(edition.Entries(), QString::fromUtf8(c.entries));
            // The 8-bit export writes Latin text only.
            if (std::all_of(c.witness.begin(), c.witness.end(), [](char b) { return uchar(b) < 0x80; }))
                EXPECT_EQ(edition.RebuiltWitness(), QString::fromUtf8(c.witness).simplified());
        }
    }
}

// The comparison runs in windows whose ends fall elsewhere when text is
// put before a passage; an added passage that holds the word after it
// (in the same or in other case) may be matched with that word in an
// equally short comparison. Either way it is one addition.
TEST(TCollationRun, AnAdditionIsOneEntryWhateverComesBefore)
{
    // The passage is cut between its words 19 and 20, and the added words go in there.
    const QByteArrayList passage = CollationWords(40, 21);
    for (const bool otherCase : {false, true}) {
        QByteArrayList added = CollationWords(20, 22);
        // The twin equals the word that follows the insertion, which tempts the comparer to pair
        // the main text's word with the copy inside the addition.
        QByteArray twin = passage[20];
        // In ASCII a capital lies 32 below its small letter: 'a' is 97 and 'A' is 65.
        if (otherCase)
            twin[0] = char(twin[0] - 32);
        added.insert(9, twin);
        // The lengths move the insertion across the points where windows are walked to or end.
        // With 230 words before, it falls at word 250, the middle of a first window of 500; 229
        // and 231 lie on either side, and 480 puts it at word 500.
        for (const int32_t before : {0, 1, 150, 229, 230, 231, 240, 480, 499, 700, 1220}) {
            SCOPED_TRACE(testing::Message() << (otherCase ? "in other case, " : "") << before << " words before");
            // The seed stays the same, so a longer prefix begins with the same words as a shorter
            // one.
            const QByteArrayList prefix = CollationWords(before, 23);
            QByteArrayList witness = prefix + passage;
            for (int32_t k = 0; k < added.size(); ++k)
                witness.insert(before + 20 + k, added[k]);
            TCollationEdition edition(CollationParagraph(prefix + passage));
            edition.Collate(edition.TextWitness("w.txt", CollationParagraph(witness)));
            // Word before + 19 is the last one ahead of the insertion. With nothing before the
            // passage, the entry is on 19 and holds all 21 words.
            EXPECT_EQ(edition.Entries(),
                      QString::number(before + 19) + " f5: " + QString::fromLatin1(added.join(' ')) + " add. A");
        }
    }
}

// The same over many paragraphs of other lengths before the passage, and
// with the added words running over a paragraph end of the witness.
TEST(TCollationRun, AnAdditionIsOneEntryAfterManyParagraphs)
{
    const QByteArrayList passage = CollationWords(40, 31);
    const QByteArrayList added = CollationWords(37, 32);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        for (const bool split : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (split ? ", over a paragraph end" : ""));
            std::mt19937 rng(seed);
            // Between 13 and 32 paragraphs, so k stays below 100 and the word seeds further down
            // do not collide between rounds.
            const int32_t paragraphs = 13 + int32_t(rng() % 20);
            QByteArray main, witness;
            int32_t words = 0;
            for (int32_t k = 0; k < paragraphs; ++k) {
                // Every third paragraph may reach 300 words, the others 40. None is empty, which
                // would put a blank line into both texts.
                const int32_t n = 1 + int32_t(rng() % (k % 3 == 0 ? 300 : 40));
                const QByteArray paragraph = CollationParagraph(CollationWords(n, seed * 100 + uint32_t(k)));
                main += paragraph;
                witness += paragraph;
                // The sum is the number of the passage's first word, since words count from 0
                // across paragraphs.
                words += n;
            }
            // at lies between 5 and 34, so at least five words of the 40-word passage stand on
            // either side of the addition.
            const int32_t at = 5 + int32_t(rng() % 30);
            QByteArrayList copy = passage;
            QByteArrayList insert = added;
            if (split)
                insert[20] += "\r\n";
            for (int32_t k = 0; k < insert.size(); ++k)
                copy.insert(at + 1 + k, insert[k]);
            main += CollationParagraph(passage);
            // Joining puts a blank after the line break inside the addition. It is removed so that
            // the new paragraph does not open with a blank.
            witness += CollationParagraph(copy).replace("\r\n ", "\r\n");
            TCollationEdition edition(main);
            edition.Collate(edition.TextWitness("w.txt", witness));
            // The expected reading is built from the unsplit words: a paragraph end inside an
            // addition leaves no trace in the entry.
            QString want = QString::number(words + at) + " f5: " + QString::fromLatin1(added.join(' ')) + " add. A";
            EXPECT_EQ(edition.Entries(), want);
            EXPECT_EQ(edition.RebuiltWitness(), QString::fromLatin1(witness).simplified());
        }
    }
}

// An added passage that holds the words after it ("had ears to" before
// "ears to hear") and a word like the next one ("years" before "ears") let
// an equally short comparison match them one by one inside it: the
// passage came out cut in two, the second piece a reading of the next
// word. Wherever the window starts, it is one addition.
TEST(TCollationRun, AnAddedPassageHoldingTheWordsAfterItIsOneEntry)
{
    const QByteArray passage = "If any man have ears to hear, let him hear. And he said unto them, Take heed what ye hear";
    const QByteArray added = "to be fruitful in the land of my affliction. And the seven years of plenty were ended. "
                             "And the seven years of dearth began to come, according as Joseph had";
    // The form in which the passage is expected in the reading, without its commas and full stops.
    const QByteArray plain = QByteArray(added).replace(",", "").replace(".", "");
    // The values gather round 230 to 250 and 480 to 499, so that the passage falls near the middle
    // and the end of a window of 500 words.
    for (const int32_t before : {0, 60, 200, 229, 230, 235, 240, 245, 250, 480, 499, 700}) {
        SCOPED_TRACE(testing::Message() << before << " words before");
        // With no words before, the prefix stays empty; a lone blank would open the paragraph with
        // an empty word.
        const QByteArray prefix = before > 0 ? CollationWords(before, 41).join(' ') + ' ' : QByteArray();
        const QByteArray main = prefix + passage + "\r\n";
        const QByteArray witness = prefix + QByteArray(passage).replace("have ears", "have " + added + " ears") + "\r\n";
        TCollationEdition edition(main);
        edition.Collate(edition.TextWitness("w.txt", witness));
        // "have" is word 3 of the passage, after If, any and man, and carries the addition.
        EXPECT_EQ(edition.Entries(), QString::number(before + 3) + " f5: " + QString::fromLatin1(plain) + " add. A");
        // A reading holds its words without their marks.
        const QByteArray read = prefix + QByteArray(passage).replace("have ears", "have " + plain + " ears");
        EXPECT_EQ(edition.RebuiltWitness(), QString::fromLatin1(read).simplified());
        // The same passage left out by a witness is one omission.
        TCollationEdition longer(witness);
        // The two texts change roles here: the long one is the edition and the short one the
        // witness.
        longer.Collate(longer.TextWitness("w.txt", main));
        const auto n = int32_t(plain.split(' ').size());
        // The passage left out begins after "have", at before + 4. It has 30 words, so with
        // nothing before it the entry covers 4-33.
        EXPECT_EQ(longer.Entries(), QString("%1-%2 f1: om. A").arg(before + 4).arg(before + 3 + n));
        EXPECT_EQ(longer.RebuiltWitness(), QString::fromLatin1(main).simplified());
    }
}

// A file that holds no text, or no text at all, is refused before anything
// is written.
TEST(TCollationRun, AWitnessWithoutTextIsRefused)
{
    // The fixed seed makes the same 65536 bytes in each run, so the outcome cannot change from one
    // to the next.
    std::mt19937 rng(5);
    QByteArray random(65536, '\0');
    for (char& c : random)
        c = char(rng());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    // The picture is encoded in memory, so no image file has to lie among the test data.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    struct {
        const char* name;
        QByteArray bytes;
        const char* box;
    } cases[] = {
        {"an empty file", "", "holds no text"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", "holds no text"},
        {"blank lines", "  \r\n\t\r\n\r\n", "holds no text"},
        {"random bytes", random, "is not a text file"},
        {"a PNG picture", png, "is not a text file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The apparatus already has an entry, so the comparison of its content before and after
        // would show a loss as well as an addition.
        TCollationEdition edition(CollationGallia, Entry("4", "ex {V3\\C\\V}"));
        edition.D().Undos = std::make_unique<TDocUndos>(edition.D());
        const QByteArray before = PartContent(edition.App());
        const int32_t documents = Dateien().Count();
        // Written as raw bytes: TextWitness would put a byte-order mark in front and so change
        // what is tested.
        const QString file = edition.Test().Write("w.txt", c.bytes);
        TCollationRun run(edition.D(), edition.Setup(), nullptr, edition.Progress);
        // A refusal returns false and must leave apparatus, undo list and open documents as they
        // were. The message names the file without its directory.
        EXPECT_FALSE(run.Execute(file));
        EXPECT_EQ(run.Added(), 0);
        EXPECT_EQ(PartContent(edition.App()), before);
        EXPECT_FALSE(edition.D().CanUndo());
        EXPECT_EQ(Dateien().Count(), documents);
        EXPECT_TRUE(edition.Test().Boxes().contains("Collation: The witness file w.txt " + QString(c.box)))
            << edition.Test().Boxes().toStdString();
        edition.D().Undos.reset();
    }
}

// Text in a legacy code page or in UTF-16 is text, and so is a text with a
// stray control code.
TEST(TCollationRun, WitnessTextInEveryEncodingIsCollated)
{
    // The length is given because the mark is raw bytes, not text. FF FE announces the low byte
    // first.
    QByteArray utf16("\xFF\xFE", 2);
    // The low byte followed by a zero byte is correct for this sentence because its characters all
    // lie below 256: 'G' becomes 47 00.
    for (const QChar c : QStringLiteral("Gallia est tota divisa in partes tres.\r\n"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    struct {
        const char* name;
        QByteArray bytes;
        const char* want;
    } cases[] = {
        {"Windows-1252", "Gallia est tot\xE0 divisa in partes tres.\r\n", "2 f5: tot\xC3\xA0 A"},
        {"UTF-16 with its mark", utf16, "2 f5: tota A"},
        {"a stray form feed and bell", "Gallia est tota\f divisa in partes\a tres.\r\n", "2 f5: tota A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCollationEdition edition(CollationGallia);
        // Write adds no byte-order mark, so the import has to find the encoding itself. The byte
        // E0 is an a with grave accent in Windows-1252 and comes back as C3 A0 in UTF-8. The stray
        // control codes cause no variant of their own.
        EXPECT_EQ(edition.Collate(edition.Test().Write("w.txt", c.bytes)), 1);
        EXPECT_EQ(edition.Entries(), QString::fromUtf8(c.want));
    }
}

namespace {

// A word with the marks after it, and whether a paragraph ends there.
struct TMarkedWord {
    QByteArray Word, Marks;
    bool ParagraphEnd = false;
};

// Writes a blank or a line break between words, whichever the word's ParagraphEnd asks for. The
// last word's own flag is ignored, since the text is closed with a line break in either case.
QByteArray MarkedText(const std::vector<TMarkedWord>& words)
{
    QByteArray text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += words[i].Word + words[i].Marks;
        if (i + 1 < words.size())
            text += words[i].ParagraphEnd ? "\r\n" : " ";
    }
    return text + "\r\n";
}

}  // namespace

// Texts with commas, semicolons, full stops and paragraph ends, and a copy
// that leaves out words with or without their marks and adds words before
// or after a word's marks: the rebuilt copy has its marks where it had
// them, wherever the differences fall.
TEST(TCollationRun, MarksComeBackWhereTheWitnessHasThem)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        // Offsets of 900 and 500 keep the seeds of the added words apart from those of the main
        // text, 901 to 930 against 501 to 530.
        const QByteArrayList added = CollationWords(12, seed + 900);
        std::vector<TMarkedWord> main;
        for (const QByteArray& word : CollationWords(80, seed + 500)) {
            const uint32_t r = rng() % 100;
            // Of 100 values, 15 give a comma, 8 a full stop, 4 a semicolon and 73 no mark.
            const QByteArray marks = r < 15 ? "," : r < 23 ? "." : r < 27 ? ";" : "";
            // Roughly every third full stop also ends the paragraph; a paragraph never ends after
            // another mark or none.
            main.push_back({word, marks, marks == "." && rng() % 3 == 0});
        }
        main.back().Marks = ".";
        std::vector<TMarkedWord> witness = main;
        qsizetype next = 0;
        // Going from the end to the start keeps the positions still to come valid when words are
        // inserted or erased. Steps of 9 to 13 words keep the differences apart, so from word 77
        // down there are at most nine of them and the 12 added words do not run out.
        for (int64_t at = int64_t(witness.size()) - 3; at > 2; at -= 9 + int64_t(rng() % 5)) {
            const auto i = size_t(at);
            TMarkedWord& before = witness[i - 1];
            TMarkedWord& word = witness[i];
            // A word is left out just where the one before it has no mark and ends no paragraph;
            // otherwise the marks of two words would meet.
            const bool beforeBare = before.Marks.isEmpty() && !before.ParagraphEnd;
            switch (rng() % 4) {
            case 0:  // left out with its marks
                // "a b, c" becomes "a c". The paragraph end moves to the word before, so the
                // paragraphs stay divided. That must happen before erase, which leaves the
                // reference to the erased word dangling.
                if (beforeBare) {
                    before.ParagraphEnd = word.ParagraphEnd;
                    witness.erase(witness.begin() + int64_t(i));
                }
                break;
            case 1:  // left out, its marks kept
                // "a b, c" becomes "a, c": the word before inherits both the marks and the
                // paragraph end.
                if (beforeBare) {
                    before.Marks = word.Marks;
                    before.ParagraphEnd = word.ParagraphEnd;
                    witness.erase(witness.begin() + int64_t(i));
                }
                break;
            case 2:  // added after the word's marks
                // "b, c" becomes "b, x c". A word without marks is passed over, since before and
                // after its marks would be the same place. The new word takes over the paragraph
                // end.
                if (!word.Marks.isEmpty()) {
                    const TMarkedWord more{added[next++ % added.size()], {}, word.ParagraphEnd};
                    word.ParagraphEnd = false;
                    witness.insert(witness.begin() + int64_t(i) + 1, more);
                }
                break;
            default: {  // added before them
                // "b, c" becomes "b x, c". The new word copies the marks before they are cleared,
                // and insert comes last because it may move the elements that the references point
                // to.
                const TMarkedWord more{added[next++ % added.size()], word.Marks, word.ParagraphEnd};
                word.Marks.clear();
                word.ParagraphEnd = false;
                witness.insert(witness.begin() + int64_t(i) + 1, more);
            }
            }
        }
        TCollationEdition edition(MarkedText(main));
        edition.Collate(edition.TextWitness("w.txt", MarkedText(witness)));
        // Which entries arise depends on the seed, so just the rebuilt text is compared; the
        // entries are printed when it differs.
        EXPECT_EQ(edition.RebuiltWitness(), QString::fromLatin1(MarkedText(witness)).simplified())
            << edition.Entries().toStdString();
    }
}
