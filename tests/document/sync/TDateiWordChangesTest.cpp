/*
 * Checks how changes to main-text words reach the word numbers kept elsewhere in a document. A
 * bookmark moves at once, while notes and apparatus entries keep their stored numbers until a
 * queue of changes is applied to them; until then CorrectWort translates a stored number through
 * the queue. UpdateWordChanges shifts the entries, empties the queue and leaves one undo record,
 * and a full queue or a save applies the changes too. If a part fails on the way, texts and queue
 * have to stay as they were.
 */
#include "document/TDatei.h"

#include "tests/document/DocumentTestSupport.h"
#include "tests/document/EditionFixture.h"
#include "tests/document/RecordingDateiWindows.h"
#include "tests/document/UndoTestSupport.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoWordChanges.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"
#include "tests/document/text/PartTestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace {

TDatei* OpenEdition(TDocumentTest& t, const TEditionFixture& fixture, const QString& name = "edition.qrx")
{
    return TDatei::Open(t.Write(name, TextContainer(fixture.Parts())), nullptr, true);
}

// The random test relies on these two parts together holding exactly one entry for each marker of
// the fixture.
std::vector<TDCFile*> EntryParts(TDatei& D)
{
    return {D.Format->NotFile(1), D.Format->AppFile(1)};
}

// Tests compare this count before and after a call, so records that are already there do not
// matter.
int32_t WordChangeRecords(TDocUndos& undos)
{
    return CountUndoRecords(undos, TUndo::ciUndoWordChanges);
}

std::unique_ptr<TUndoWordChanges> LastWordChangeRecord(TDocUndos& undos)
{
    return LastUndoRecord<TUndoWordChanges>(undos);
}

// Quitting without saving is process-wide; no test may leave it set.
struct TNoAskReset {
    // Runs on every way out of the test, including the early return of a failed ASSERT.
    ~TNoAskReset() { NoAskFlag() = false; }
};

}  // namespace

TEST(TDateiWordChanges, BookmarksFollowTheChange)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, TEditionFixture(4));
    D->Format->Lesezeichen.Pos = {3, 10, 15, 0};
    // Replaces the stretch from 8 to 12 by one that ends at 9. What followed 12 moves by 9 - 12 =
    // -3, so 15 becomes 12; 10 lay inside the stretch and falls back to its start, 8.
    D->ChangeWords({8, 12, 9});
    EXPECT_EQ(D->Format->Lesezeichen.Pos[0], 3);
    EXPECT_EQ(D->Format->Lesezeichen.Pos[1], 8);
    EXPECT_EQ(D->Format->Lesezeichen.Pos[2], 12);
    EXPECT_EQ(D->Format->Lesezeichen.Pos[3], 0);
    // The change is still queued here: 14 maps to 14 - 3 = 11, while 7 lies before the stretch and
    // stays.
    EXPECT_EQ(D->CorrectWort(14), 11);
    EXPECT_EQ(D->CorrectWort(7), 7);
    D->ChangeWords({0, 0, 5});  // a bookmark not set stays not set
    EXPECT_EQ(D->Format->Lesezeichen.Pos[3], 0);
    EXPECT_EQ(D->Format->Lesezeichen.Pos[0], 8);
}

TEST(TDateiWordChanges, The255thChangeAppliesTheWholeQueue)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, TEditionFixture(4));
    const int32_t before = ReadEntries(*D->Format->AppFile(1)).back().W1;
    // Second and third number are equal, so each change shifts by 0 and only fills the queue. The
    // steps of 3 keep the stretches apart, and 254 separate changes are expected to wait.
    for (int32_t k = 0; k < 254; ++k)
        D->ChangeWords({1000 + 3 * k, 1000 + 3 * k, 1000 + 3 * k});  // beyond every entry
    EXPECT_EQ(int32_t(D->ChangeWordQueue().size()), 254);
    // Shifts by 1 - 0 = 1. UpdateWordChanges is not called here, so the empty queue and the last
    // entry one word further on show that ChangeWords applied everything itself.
    D->ChangeWords({0, 0, 1});
    EXPECT_TRUE(D->ChangeWordQueue().empty());
    EXPECT_EQ(ReadEntries(*D->Format->AppFile(1)).back().W1, before + 1);
}

TEST(TDateiWordChanges, ApplyingRecordsTheQueueForUndo)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, TEditionFixture(6));
    D->ChangeWords({2, 2, 4});
    D->ChangeWords({20, 21, 20});
    // Has to be a copy, because the update empties the queue before the record is compared with
    // it.
    const std::vector<TChangeWord> queue = D->ChangeWordQueue();
    const int32_t records = WordChangeRecords(*D->Undos);
    D->UpdateWordChanges();
    // Both changes, 4 - 2 = +2 and 20 - 21 = -1, go into a single record.
    EXPECT_EQ(WordChangeRecords(*D->Undos), records + 1);
    ASSERT_NE(LastWordChangeRecord(*D->Undos), nullptr);
    EXPECT_EQ(LastWordChangeRecord(*D->Undos)->Changes, queue);

    // The record reads back from the undo stream as written.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    TUndo::WriteRecord(*LastWordChangeRecord(*D->Undos), stream);
    stream.seek(0);
    const std::unique_ptr<TUndo> read = TUndo::ReadRecord(stream);
    ASSERT_NE(dynamic_cast<TUndoWordChanges*>(read.get()), nullptr);
    EXPECT_EQ(static_cast<TUndoWordChanges&>(*read).Changes, queue);
}

// Regression: a part that failed while the queue was applied was skipped
// and the queue emptied, so the other parts were shifted and this one not.
// Now every part goes back, the queue stays, and message 74 is shown.
TEST(TDateiWordChanges, AFailingPartLeavesEveryPartAndTheQueueAsBefore)
{
    // Declared first and therefore destroyed last, after the objects below it.
    const TNoAskReset reset;
    TDocumentTest t;
    TRecordingDateiWindows& windows = UseRecordingWindows();
    TDatei* D = OpenEdition(t, TEditionFixture(8));
    D->ChangeWords({0, 0, 2});
    // Whole texts are kept, not just word numbers, so any byte that is not put back shows up.
    const QByteArray notes = PartText(*D->Format->NotFile(1));
    const QByteArray apparatus = PartText(*D->Format->AppFile(1));
    const std::vector<TChangeWord> queue = D->ChangeWordQueue();
    const int32_t firstNote = ReadEntries(*D->Format->NotFile(1)).front().W1;

    // Throws at the first notification about Target and lets later ones pass until Fired is
    // cleared, so that a notification sent while the parts are put back is not refused as well.
    struct TRefuseOnce {
        TDCFile* Target;
        bool Fired = false;
        void OnChange(TDCFile& F, int32_t, int32_t, int32_t)
        {
            if (&F == Target && !Fired) {
                Fired = true;
                throw std::runtime_error("refused");
            }
        }
    } refuse{D->Format->AppFile(1)};
    D->RegisterDCFileChange(false, true, TDCFileNotifyProc::Of<&TRefuseOnce::OnChange>(refuse));

    // No comes before Yes because Yes leaves traces: it sets the flag and adds closeMainWindow to
    // FCalls, which is not cleared between rounds. The queue survives the first round, so the
    // second one fails on the same change.
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        refuse.Fired = false;
        t.UI().FBoxes.clear();
        t.UI().FAnswers.push_back(answer);
        D->UpdateWordChanges();
        EXPECT_TRUE(refuse.Fired);
        EXPECT_EQ(PartText(*D->Format->NotFile(1)), notes);
        EXPECT_EQ(PartText(*D->Format->AppFile(1)), apparatus);
        EXPECT_EQ(D->ChangeWordQueue(), queue);
        ASSERT_EQ(t.UI().FBoxes.size(), 1u);
        EXPECT_EQ(t.UI().FBoxes[0].caption, LoadStr(73));
        EXPECT_EQ(NoAskFlag(), answer == MsgBox::IdYes);
        EXPECT_EQ(windows.FCalls.contains(QStringLiteral("closeMainWindow")), answer == MsgBox::IdYes);
    }
    // With the listener removed and the flag cleared, the kept queue goes through, and {0, 0, 2}
    // moves the first note by 2.
    D->RegisterDCFileChange(false, false, TDCFileNotifyProc::Of<&TRefuseOnce::OnChange>(refuse));
    NoAskFlag() = false;
    D->UpdateWordChanges();
    EXPECT_TRUE(D->ChangeWordQueue().empty());
    EXPECT_EQ(ReadEntries(*D->Format->NotFile(1)).front().W1, firstNote + 2);
}

// The main guard: random main-text edits over an edition whose entries sit
// on unique marker words. While changes are queued, CorrectWort of every
// entry's stored word names its marker's current word; once applied, every
// entry names its marker itself, entries whose words were touched are
// dirty, and a saved and reopened document agrees.
TEST(TDateiWordChanges, EntriesFollowTheirMarkersThroughRandomEdits)
{
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE(seed);
        TDocumentTest t;
        const TEditionFixture fixture(40, seed);
        TDatei* D = OpenEdition(t, fixture);
        TDCFile& text = *D->Format->TxtFile;
        std::mt19937 rng(seed);
        // Holds only the markers touched since the last update, whereas wasDirty grows over all
        // rounds.
        std::set<QByteArray> touched;
        std::set<QByteArray> wasDirty;  // dirty marks stay until the reference is made again
        std::vector<TEntryWords> entries;
        for (TDCFile* part : EntryParts(*D))
            for (const TEntryWords& e : ReadEntries(*part))
                entries.push_back(e);
        ASSERT_EQ(int32_t(entries.size()), fixture.Markers);

        for (int step = 0; step < 500; ++step) {
            const QByteArray marker = RandomMainTextEdit(text, rng);
            if (!marker.isEmpty())
                touched.insert(marker);
            // W1 is the number read after the last update, so it is the queue that has to lead
            // from it to the present word.
            for (const TEntryWords& e : entries)
                ASSERT_EQ(D->CorrectWort(e.W1), MarkerWord(text, e.Marker)) << "step " << step << " " << e.Marker.constData();

            // The queue is applied after steps 124, 249, 374 and 499, four times for each seed.
            if (step % 125 != 124)
                continue;
            const std::vector<TChangeWord> queue = D->ChangeWordQueue();
            const int32_t records = WordChangeRecords(*D->Undos);
            std::set<QByteArray> maybeDirty;
            // DirtyWords must be asked while the changes are still queued, and with the word
            // numbers stored before the update.
            for (const TEntryWords& e : entries)
                if (D->DirtyWords(e.W1, e.W2))
                    maybeDirty.insert(e.Marker);
            D->UpdateWordChanges();
            EXPECT_TRUE(D->ChangeWordQueue().empty());
            EXPECT_EQ(WordChangeRecords(*D->Undos), records + (queue.empty() ? 0 : 1));
            if (!queue.empty())
                EXPECT_EQ(LastWordChangeRecord(*D->Undos)->Changes, queue);
            // The update has rewritten the stored numbers, so the old copies must not be used in
            // the next round.
            entries.clear();
            for (TDCFile* part : EntryParts(*D)) {
                for (const TEntryWords& e : ReadEntries(*part)) {
                    entries.push_back(e);
                    EXPECT_EQ(e.W1, MarkerWord(text, e.Marker)) << e.Marker.constData();
                    const bool dirty = (e.Flag & TAppEintrag::DirtyFlag) != 0;
                    // Dirtiness is bounded from both sides: a touched marker must be dirty, and a
                    // dirty one must have been reported by DirtyWords before the update or have
                    // been dirty in an earlier round.
                    if (touched.count(e.Marker) != 0)
                        EXPECT_TRUE(dirty) << e.Marker.constData();
                    if (dirty)
                        EXPECT_TRUE(maybeDirty.count(e.Marker) != 0 || wasDirty.count(e.Marker) != 0)
                            << e.Marker.constData();
                    if (dirty)
                        wasDirty.insert(e.Marker);
                }
            }
            touched.clear();
        }

        // Saving applies what is still queued; the reopened file agrees.
        RandomMainTextEdit(text, rng);
        // Read while the document is open, since D must not be used after it is closed.
        const QString path = D->PathName();
        ASSERT_TRUE(D->M_Save());
        D->CloseWithoutSaving();
        TDatei* reopened = TDatei::Open(path, nullptr, true);
        for (TDCFile* part : EntryParts(*reopened))
            for (const TEntryWords& e : ReadEntries(*part))
                EXPECT_EQ(e.W1, MarkerWord(*reopened->Format->TxtFile, e.Marker)) << e.Marker.constData();
    }
}
