/*
 * Drives the commands that put a reading of the apparatus into the main text or complete an entry
 * with the witnesses it does not name. Each test builds a one-line document, finds the caret
 * position by searching the part for a piece of text, runs the command and then reads the entries
 * back through the parser as short strings. Text and apparatus have to change together: a switch
 * rewrites both and undo restores both, while a refusal leaves both alone and says why in a box.
 * The variant manager, the boxes and the clock are fakes, installed before the command runs.
 */
#include "tests/document/FakeVariantManager.h"
#include "tests/support/TestSiglum.h"
#include "tests/document/UndoTestSupport.h"

#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/store/TUndo.h"
#include "document/text/store/TUndoSteps.h"

#include <gtest/gtest.h>

namespace {

constexpr char MainWords[] = "a b c d e\r\n";

// An entry on words W1..W2 with the text after its reference.
QByteArray Entry(int32_t W1, int32_t W2, const QByteArray& text)
{
    // Entry(2, 2, ...) writes the reference as "2" and Entry(1, 3, ...) as "1-3"; a single word
    // never gets a range.
    QByteArray words = QByteArray::number(W1);
    if (W2 > W1)
        words += "-" + QByteArray::number(W2);
    return "{W\xC2\x80" + words + "\\#\\W} " + text + "\r\n";
}

// A shown document with an undo store whose one apparatus part is a
// critical apparatus; witnesses 1 to 4 are sigla A to D, and with no part
// recording sources all four are present everywhere.
class TReadingsDoc {
public:
    // The settings in the body need the parsed document, so they follow the construction of the
    // scene. The keywords om. and add. must match those in the entries' text, and without
    // SetCriticus(1) ChangeReading refuses with a box.
    explicit TReadingsDoc(const QByteArray& apparatus, const QByteArray& text = MainWords)
        : FScene({
              {"Fonts", "|1|Gentium|"},
              {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
              {"Sigla", "N|I1|TA|l0|S0|H0|P100|M"},
              {"Text", text},
              {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
              {"Notes1", ""},
              {"Apparatus1", apparatus},
          })
    {
        D().Format->Sigla = {TestSiglum(11, "A", "1"), TestSiglum(12, "B", "2"), TestSiglum(13, "C", "3"),
                             TestSiglum(14, "D", "4")};
        D().Format->AppComm.om = "om.";
        D().Format->AppComm.add = "add.";
        App().SetCriticus(1);
    }
    TDatei& D() { return FScene.Doc(); }
    TTestContext& Context() { return FScene.Test().Test(); }
    TAppFile& App() { return *D().Format->AppFile(1); }
    TRecordingInteraction& UI() { return FScene.UI(); }
    QByteArray Text() { return MainText(D()); }
    QByteArray Apparatus() { return PartContent(App()); }
    // Finds the first occurrence only, counted from the start of the part, so the searched piece
    // has to be chosen so that it does not turn up earlier, in a tag or another entry.
    int32_t At(const QByteArray& s) { return App().Search(0, s.constData()); }

    // Entry k (from 0): "W1-W2 flag: reading text [witnesses] | ...".
    QByteArray DumpEntry(size_t k)
    {
        // The tags are collected anew on each call, because a switch can add, remove or move
        // entries. Searching on from p + 2 steps over the tag just found, as starting at p would
        // find it again for ever.
        std::vector<int32_t> tags;
        for (int32_t p = App().Search(0, "{W"); p >= 0; p = App().Search(p + 2, "{W"))
            tags.push_back(p);
        // Callers that walk through all entries stop at this value, so it must not look like a
        // dumped entry.
        if (k >= tags.size())
            return "none";
        TAppEintrag e;
        App().ReadEintrag(tags[k], e, nullptr);
        QByteArray dump = QByteArray::number(e.W1) + "-" + QByteArray::number(e.W2)
                          + ((e.Flag & 0x01) ? " shown:" : ":");
        TVariants readings;
        App().GetVariants(tags[k], readings, true);
        for (const TVariant& v : readings) {
            std::vector<TBlockMs> mss;
            int32_t b1 = 0, b2 = 0, n = 0;
            App().GetMssBlock(v.M1, b1, b2, mss, n);
            // The block may be longer than the number of witnesses read into it, so it is cut to n
            // before it is turned into text.
            mss.resize(size_t(n));
            // T2 lies one past the reading, whereas GetPlainString takes the last position itself.
            // A reading without text leaves two blanks in the dump, as in "2-2 shown:  [2, 3, 4] x
            // [1]".
            dump += " " + App().GetPlainString(v.T1, v.T2 - 1, 0x40).trimmed() + " ["
                    + BlockMsArrayToText(mss).toUtf8() + "]";
        }
        return dump;
    }
    QByteArray Boxes()
    {
        // An empty result means that no box was shown; several boxes are joined by "|", so a
        // comparison with one message also proves that there was just one.
        QByteArray boxes;
        for (const auto& box : UI().FBoxes)
            boxes += (boxes.isEmpty() ? "" : "|") + box.caption.toUtf8() + ": " + box.text.toUtf8();
        return boxes;
    }

private:
    TUndoScene FScene;
};

// A self-closing box that stays until the fake clock has run its time.
class TTimeOutInteraction : public TRecordingInteraction {
public:
    // The clock is held by reference and has to outlive this object; it must be the clock of the
    // same test context.
    explicit TTimeOutInteraction(TFakeClock& clock) : FClock(clock) {}
    int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags, uint32_t timeoutMs) override
    {
        // The time is measured on the fake clock, which moves only through Advance, so the test
        // does not really wait.
        const uint32_t opened = FClock.GetTickCount();
        FClock.Advance(timeoutMs);
        FOpenFor.push_back(FClock.GetTickCount() - opened);
        FTexts.push_back(caption + ": " + text);
        return MsgBox::IdCancel;
    }
    TFakeClock& FClock;
    std::vector<uint32_t> FOpenFor;  // ms each box stayed
    QStringList FTexts;
};

// Sets MacroPlaying for a scope.
class TPlayingMacro {
public:
    // The destructor sets false and does not restore an earlier value, so two of these must not be
    // nested. It also runs when an ASSERT leaves the test early, which keeps the flag from leaking
    // into the next test.
    TPlayingMacro() { MacroPlaying() = true; }
    ~TPlayingMacro() { MacroPlaying() = false; }
};

}  // namespace

// After x goes into the text, witnesses 1 and 2 agree with it and are no longer listed. Witness 3
// keeps y, and witness 4, which no reading named, is now given the old word c.
TEST(TAppFileReadings, SwitchingToAVariant)
{
    TReadingsDoc doc(Entry(2, 2, "x 1, 2; y 3"));
    TFakeVariantInstaller fake;
    const QByteArray text = doc.Text(), apparatus = doc.Apparatus();

    EXPECT_TRUE(doc.App().ChangeReading(doc.At("x 1")));
    EXPECT_EQ(doc.Text(), "a b x d e\r\n");
    EXPECT_EQ(doc.DumpEntry(0), "2-2: y [3] c [4]");
    EXPECT_EQ(doc.DumpEntry(1), "none");
    EXPECT_EQ(doc.Boxes(), "");
    EXPECT_EQ(fake.Calls("GetVariant").size(), 1u);
    EXPECT_TRUE(fake.Calls("GetVariant").front().contains("NP=0 \"x\" -> 1"));

    doc.D().SetUndo(TUndoSteps::Edit, false);
    doc.D().Undo(false);
    EXPECT_EQ(doc.Text(), text);
    EXPECT_EQ(doc.Apparatus(), apparatus);
}

// Every switch is one undo step with the word changes it queued.
void ExpectUndoRestores(TReadingsDoc& doc, const QByteArray& text, const QByteArray& apparatus)
{
    // Text and apparatus are compared after a single Undo, so a switch that spread over several
    // steps would fail here.
    doc.D().SetUndo(TUndoSteps::Edit, false);
    doc.D().Undo(false);
    EXPECT_EQ(doc.Text(), text);
    EXPECT_EQ(doc.Apparatus(), apparatus);
}

// Omitting word 2 leaves no c to hang an entry on, so it moves to word 1 and the others become
// additions after b: "c add." for 2, 3 and 4. The reverse happens with an addition: z becomes word
// 3, and the witnesses without it get "om." there. A variant beside the omission turns into an
// addition too, while one beside the addition stays on word 2, so witness 2 then appears in both
// entries.
TEST(TAppFileReadings, SwitchingToAnOmissionOrAnAddition)
{
    struct {
        const char* name;
        QByteArray apparatus;
        QByteArray reading;
        QByteArray text;
        QByteArray entries;  // the entries after the switch, "|" between
        // This is a piece of the raw part text, and it shows that the keyword is written before
        // the first siglum. An empty value skips the check.
        QByteArray apparatusText;
    } cases[] = {
        {"omission", Entry(2, 2, "om. 1"), "om.", "a b d e\r\n", "1-1 shown: c add. [2, 3, 4]",
         "\\W}c add. {V12\\"},
        {"omission beside a variant", Entry(2, 2, "om. 1; y 2"), "om.", "a b d e\r\n",
         "1-1 shown: y add. [2] c add. [3, 4]", ""},
        {"addition note", Entry(2, 2, "add. z 1"), "add.", "a b c z d e\r\n", "3-3 shown: om. [2, 3, 4]", ""},
        {"addition beside a variant", Entry(2, 2, "add. z 1; y 2"), "add.", "a b c z d e\r\n",
         "2-2: y [2]|3-3 shown: om. [2, 3, 4]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReadingsDoc doc(c.apparatus);
        TFakeVariantInstaller fake;
        const QByteArray text = doc.Text(), apparatus = doc.Apparatus();
        EXPECT_TRUE(doc.App().ChangeReading(doc.At(c.reading)));
        EXPECT_EQ(doc.Text(), c.text);
        QByteArray entries;
        // The number of entries is not known beforehand, as one entry can turn into two; the loop
        // runs until the dump reports none.
        for (size_t k = 0; doc.DumpEntry(k) != "none"; ++k)
            entries += (k ? "|" : "") + doc.DumpEntry(k);
        EXPECT_EQ(entries, c.entries);
        if (!c.apparatusText.isEmpty())
            EXPECT_TRUE(doc.Apparatus().contains(c.apparatusText)) << doc.Apparatus().constData();
        ExpectUndoRestores(doc, text, apparatus);
    }
}

// Without an add keyword, "c" alone at word 1 would read as a variant of b. The entry therefore
// repeats the word before, and "b c" stands against b.
TEST(TAppFileReadings, OmissionKeywordFollowsTheFormat)
{
    struct {
        const char* name;
        QString add, preceding;
        QByteArray entry;
    } cases[] = {
        {"keyword after the words", "add.", "", "1-1 shown: c add. [2, 3, 4]"},
        {"keyword before the words", "add.", "1", "1-1 shown: add. c [2, 3, 4]"},
        {"no add keyword: the word before", "", "", "1-1 shown: b c [2, 3, 4]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReadingsDoc doc(Entry(2, 2, "om. 1"));
        doc.D().Format->AppComm.add = c.add;
        doc.D().Format->AppComm.Preceding = c.preceding;
        TFakeVariantInstaller fake;
        EXPECT_TRUE(doc.App().ChangeReading(doc.At("om.")));
        EXPECT_EQ(doc.Text(), "a b d e\r\n");
        EXPECT_EQ(doc.DumpEntry(0), c.entry);
    }
}

// Two words replace one, so the switched entry grows from 2 to 2-3 and the one on word 4 moves to
// 5, while the one on word 1 stays. All three have to follow, or later references would point to
// the wrong words.
TEST(TAppFileReadings, ALongerReadingMovesTheLaterEntries)
{
    TReadingsDoc doc(Entry(1, 1, "v 3") + Entry(2, 2, "x y 1") + Entry(4, 4, "z 2"));
    TFakeVariantInstaller fake;
    const QByteArray text = doc.Text(), apparatus = doc.Apparatus();
    EXPECT_TRUE(doc.App().ChangeReading(doc.At("x y")));
    EXPECT_EQ(doc.Text(), "a b x y d e\r\n");
    EXPECT_EQ(doc.DumpEntry(0), "1-1: v [3]");
    EXPECT_EQ(doc.DumpEntry(1), "2-3: c [2, 3, 4]");
    EXPECT_EQ(doc.DumpEntry(2), "5-5: z [2]");
    // The shifts must already be carried out when the command returns, not left waiting in the
    // queue.
    EXPECT_TRUE(doc.D().ChangeWordQueue().empty());
    ExpectUndoRestores(doc, text, apparatus);
}

// Regression: where the command could not act at all it did nothing
// without a word; each refusal now says why.
TEST(TAppFileReadings, RefusalsChangeNothing)
{
    const QByteArray NoWitness =
        "Change Reading: This reading names no witness that the document knows (sigla typed as plain letters are not "
        "read as witnesses), so it cannot be put into the text.";
    struct {
        const char* name;
        QByteArray apparatus;
        // The place of the caret decides the refusal: "\W}" lies in the reference before the first
        // reading, and "note" in a line that belongs to no entry.
        QByteArray at;
        QByteArray boxes;
    } cases[] = {
        {"partly overlapping entry", Entry(1, 3, "x 1") + Entry(2, 4, "y 2"), "x 1",
         "Change Reading: Another entry of this apparatus covers only some of these words. Switching the reading "
         "here could not keep every witness's text; the reading was not switched."},
        {"reading the rebuilder cannot give", Entry(2, 2, "w 1"), "w 1",
         "Switch variants: This appear to be a comment rather than a true variant and cannot therefore replace the "
         "reading of the text."},
        {"a reading naming no witness", Entry(2, 2, "x 1; y"), "y", NoWitness},
        {"sigla typed as letters", Entry(2, 2, "x A; y B"), "y", NoWitness},
        {"no entry at the caret", "note\r\n" + Entry(2, 2, "x 1"), "note",
         "Change Reading: There is no apparatus entry at the caret. Place the caret in the reading you want to put "
         "into the text."},
        {"the caret before the readings", Entry(2, 2, "x 1"), "\\W}",
         "Change Reading: The caret is not in a reading of this entry. Place it in the reading you want to put into "
         "the text."},
        {"not a critical apparatus", Entry(2, 2, "x 1"), "x 1",
         "Change Reading: This apparatus is not a critical apparatus: its readings name no witnesses, so none of "
         "them can be put into the text. Mark it as a critical apparatus in its settings first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReadingsDoc doc(c.apparatus);
        // The fixture always marks its apparatus as critical, so this one case has to take the
        // mark away again.
        if (QByteArray(c.name) == "not a critical apparatus")
            doc.App().SetCriticus(0);
        TFakeVariantInstaller fake;
        // The fake then gives no variant for "w", which leads to the refusal as a comment. The
        // other cases do not contain that text and are not affected.
        fake.State().RefuseTexts = {"w"};
        const QByteArray text = doc.Text(), apparatus = doc.Apparatus();
        EXPECT_FALSE(doc.App().ChangeReading(doc.At(c.at)));
        EXPECT_EQ(doc.Boxes(), c.boxes);
        EXPECT_EQ(doc.Text(), text);
        EXPECT_EQ(doc.Apparatus(), apparatus);
    }
}

// Only an entry that crosses the words refuses: one that holds them or
// lies inside them follows the switch, wherever it starts.
TEST(TAppFileReadings, CanChangeReading)
{
    // Words 2-3 lie inside both 1-3 and 2-4 and pass, as do 1-4 and 0-5, which hold all the
    // entries. Words 3-4 fail because 1-3 reaches into them from the left, and 0-2 fails because
    // 1-3 goes beyond their end.
    TReadingsDoc doc(Entry(1, 3, "x 1") + Entry(2, 4, "y 2") + Entry(4, 4, "z 3"));
    struct {
        int32_t W1, W2;
        bool want;
    } cases[] = {{1, 3, false}, {2, 4, false}, {1, 4, true}, {4, 4, true}, {0, 0, true},
                 {3, 4, false}, {0, 2, false}, {2, 3, true}, {0, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W1 << "-" << c.W2);
        EXPECT_EQ(doc.App().CanChangeReading(c.W1, c.W2), c.want);
    }
}

// Witness 4 is not named in the switched entry, but it reads v for words 1 to 2 in the earlier
// one. Giving it the old word c would contradict that, so only witness 3 gets c.
TEST(TAppFileReadings, OldReadingLeavesOutWitnessesOfEarlierOverlappingEntries)
{
    TReadingsDoc doc(Entry(1, 2, "v 4") + Entry(2, 2, "x 1; y 2"));
    TFakeVariantInstaller fake;
    EXPECT_TRUE(doc.App().ChangeReading(doc.At("x 1")));
    EXPECT_EQ(doc.Text(), "a b x d e\r\n");
    EXPECT_EQ(doc.DumpEntry(1), "2-2: y [2] c [3]");
}

TEST(TAppFileReadingsPositive, NoPresentWitnesses)
{
    TReadingsDoc doc(Entry(2, 2, "x 1"));
    // With no sigla defined there is no witness that could be missing from the entry, so the
    // command has nothing to add and says so.
    doc.D().Format->Sigla.clear();
    const QByteArray apparatus = doc.Apparatus();
    EXPECT_FALSE(doc.App().MakeEntryPositive(doc.At("x 1")));
    EXPECT_EQ(doc.Boxes(), "No Witnesses Found: No apparatus of available sources was found, or no sources are "
                           "defined for the present passage.");
    EXPECT_EQ(doc.Apparatus(), apparatus);
}

TEST(TAppFileReadingsPositive, EveryWitnessNamedClosesItselfAfterThreeSeconds)
{
    TReadingsDoc doc(Entry(2, 2, "x 1, 2; y 3, 4"));
    auto ui = std::make_unique<TTimeOutInteraction>(doc.Context().Clock());
    TTimeOutInteraction& boxes = *ui;
    // Ownership passes to the context here, which is why the reference was taken before. Boxes
    // opened from now on are recorded in it and not in the fixture's own interaction.
    doc.Context().Context().SetUI(std::move(ui));
    const QByteArray apparatus = doc.Apparatus();

    EXPECT_FALSE(doc.App().MakeEntryPositive(doc.At("x 1")));
    ASSERT_EQ(boxes.FTexts.size(), 1);
    EXPECT_EQ(boxes.FTexts.front(), "Make Entry Positive: This entry appears to include all relevant witnesses.");
    EXPECT_EQ(boxes.FOpenFor, std::vector<uint32_t>{3000});

    // The flag stays set to the end of the test. The command still reports false, but the count of
    // boxes must remain at the one from the first call.
    const TPlayingMacro playing;
    EXPECT_FALSE(doc.App().MakeEntryPositive(doc.At("x 1")));
    EXPECT_EQ(boxes.FTexts.size(), 1) << "no box while a macro plays";
    EXPECT_EQ(doc.Apparatus(), apparatus);
}

// Witnesses that no reading names go into a first reading without text, which stands for the text
// itself: "x 1" gets 2, 3 and 4 in front. A witness named only with (ac) or (pc.) still counts as
// missing, so 2 turns up in both readings, while (acx) does not exempt 3. If the first reading has
// no text already, as in "1; x 2", it takes in 3 and 4.
TEST(TAppFileReadingsPositive, AddsTheWitnessesNoReadingNames)
{
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
        QByteArray written;  // a piece of the part text after it
    } cases[] = {
        {"one reading", "x 1", "2-2 shown:  [2, 3, 4] x [1]", "\\V}; x 1"},
        {"variant lectures do not count", "x 1, 2 (ac); y 3", "2-2 shown:  [2, 4] x [1, 2] y [3]", "\\V}; x 1"},
        {"only the exact comments", "x 1, 2 (pc.), 3 (acx)", "2-2 shown:  [2, 4] x [1, 2, 3]", ""},
        {"empty first reading takes them in", "1; x 2", "2-2 shown:  [1, 3, 4] x [2]", ""},
        {"no readings", "", "2-2 shown:  [1, 2, 3, 4]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReadingsDoc doc(Entry(2, 2, c.text));
        // The caret is placed inside the reference tag, not in a reading, so the command also has
        // to work for an entry without readings.
        EXPECT_TRUE(doc.App().MakeEntryPositive(doc.At("{W") + 3));
        EXPECT_EQ(doc.DumpEntry(0), c.want);
        EXPECT_TRUE(doc.Apparatus().contains(c.written)) << doc.Apparatus().constData();
        EXPECT_EQ(doc.Boxes(), "");
    }
}

// A witness is dropped when its comment is just ac, pc or vl, with or without a full stop. Blanks
// around it and the tags of sigla or formatting are disregarded, but further letters such as "acx"
// or "pcs" keep the witness.
TEST(TAppFileReadingsPositive, DeleteVariantLectures)
{
    struct {
        const char* comment;
        bool kept;
    } cases[] = {
        {"ac", false}, {"pc.", false}, {"vl", false}, {"vl.", false}, {" ac ", false},
        {"acx", true}, {"a", true}, {"ac.x", true}, {"pcs", true}, {"sl", true},
        {"{V11\\A\\V}ac", false}, {"{Fi+\\pc\\F}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        // Only witness 1 carries the comment; witness 2 has none and must survive in each case,
        // which shows that the right element was removed.
        TReadingsDoc doc(Entry(2, 2, QByteArray("x 1 (") + c.comment + "), 2"));
        std::vector<TBlockMs> mss;
        int32_t b1 = 0, b2 = 0, n = 0;
        // Two characters on from "x 1" is the first witness, the start of the block to be read.
        ASSERT_TRUE(doc.App().GetMssBlock(doc.At("x 1") + 2, b1, b2, mss, n));
        ASSERT_EQ(n, 2);
        doc.App().DeleteVariantLectures(mss, n);
        // The count is passed in and changed together with the list, so the two have to agree
        // after a removal as well.
        EXPECT_EQ(n, int32_t(mss.size()));
        EXPECT_EQ(BlockMsArrayToText(mss), c.kept ? "1, 2" : "2");
    }
}
