/*
 * Checks what a document passes on when something happens to it: a change in a part reaches
 * registered listeners, the undo list and the window layer, and calls on the document list reach
 * shown and unshown documents alike. Documents are opened from a container written to the test
 * folder, then changed through Insert on one part or through a call on the document. Recording
 * windows are installed before the document opens, and their log is cleared right before the step
 * whose calls are compared. Opening as shown matters: the undo tests rely on a shown document
 * having an undo store and an unshown one having none.
 */
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "RecordingDateiWindows.h"
#include "UndoTestSupport.h"
#include "document/TDateien.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoWordChanges.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "text/PartTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Tests that hold two documents open must pass different names, or both would be written under the
// same one.
TDatei* OpenEdition(TDocumentTest& t, bool shown, const QString& name = "edition.qrx")
{
    return TDatei::Open(t.Write(name, TextContainer(TEditionFixture(6).Parts())), nullptr, shown);
}

// Listeners that log their calls into one shared list.
struct TListener {
    QString Name;
    QStringList* Log;
    void OnChange(TDCFile& F, int32_t N, int32_t lPC, int32_t M)
    {
        *Log << QStringLiteral("%1 %2 %3 %4 %5").arg(Name).arg(F.DCFileIndex()).arg(N).arg(lPC).arg(M);
    }
    // Leaves out the numbers, so the log shows which routine ran and not just which object.
    void Other(TDCFile&, int32_t, int32_t, int32_t) { *Log << Name + QStringLiteral(" other"); }
};

// Counts one kind of record, so the records that the inserted text itself may add do not disturb
// the comparison.
int32_t WordChangeRecords(TDocUndos& undos)
{
    return CountUndoRecords(undos, TUndo::ciUndoWordChanges);
}

}  // namespace

TEST(TDateiRelay, ListenersRunInRegistrationOrder)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, true);
    QStringList log;
    TListener a{"a", &log}, b{"b", &log};
    // The first argument picks the list, false for the procs run before and true for those run
    // after; the second adds or removes.
    D->RegisterDCFileChange(false, true, TDCFileNotifyProc::Of<&TListener::OnChange>(a));
    D->RegisterDCFileChange(false, true, TDCFileNotifyProc::Of<&TListener::Other>(b));
    D->RegisterDCFileChange(true, true, TDCFileNotifyProc::Of<&TListener::OnChange>(b));

    // Two bytes go in between positions 2 and 3, so a listener logs start 2, length 2 and end 3.
    D->Format->NotFile(1)->Insert(2, 3, "xy");
    const int32_t notes = D->Format->NotFile(1)->DCFileIndex();
    // Both before-procs come first in the order they were added, then the after-proc, although b
    // owns one of each.
    EXPECT_EQ(log, QStringList({QStringLiteral("a %1 2 2 3").arg(notes), QStringLiteral("b other"),
                                QStringLiteral("b %1 2 2 3").arg(notes)}));

    // Unregistering compares the routine only: a never-registered routine
    // changes nothing, and any object with a registered routine removes it.
    const std::vector<TDCFileNotifyProc> before = D->DCFileNotifyBeforeProcs;
    // Other stands in the before list, not in the after list, so the single after entry stays.
    D->RegisterDCFileChange(true, false, TDCFileNotifyProc::Of<&TListener::Other>(a));
    EXPECT_EQ(D->DCFileNotifyAfterProcs.size(), 1u);
    TListener c{"c", &log};
    // The object c was never registered, yet its routine matches the entry of a and removes it.
    // What remains is Other, which was at index 1 of the copy.
    D->RegisterDCFileChange(false, false, TDCFileNotifyProc::Of<&TListener::OnChange>(c));
    ASSERT_EQ(D->DCFileNotifyBeforeProcs.size(), 1u);
    EXPECT_EQ(D->DCFileNotifyBeforeProcs[0].Routine, before[1].Routine);
}

// A change outside the main text is remembered, so that the next main-text
// change first records the queue for undo; main-text changes alone record
// it once per step.
TEST(TDateiRelay, MainTextChangeAfterAnotherPartRecordsTheQueue)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, true);
    TTxtFile& text = *D->Format->TxtFile;
    // Later counts are compared with this one, so records made while opening do not matter.
    const int32_t start = WordChangeRecords(*D->Undos);
    text.Insert(1, 2, "fq ");
    EXPECT_FALSE(D->LastChangeNotText);
    EXPECT_EQ(WordChangeRecords(*D->Undos), start + 1);
    // No step is closed between the two inserts, so the second adds no further record.
    text.Insert(1, 2, "fp ");
    EXPECT_EQ(WordChangeRecords(*D->Undos), start + 1);
    D->Format->NotFile(1)->Insert(2, 3, "z");
    EXPECT_TRUE(D->LastChangeNotText);
    // The notes change set LastChangeNotText; this insert must record the queue a second time and
    // then clear the flag.
    text.Insert(1, 2, "fr ");
    EXPECT_FALSE(D->LastChangeNotText);
    EXPECT_EQ(WordChangeRecords(*D->Undos), start + 2);
}

TEST(TDateiRelay, FormatChangeCallsTheWindowsInOrder)
{
    TDocumentTest t;
    TRecordingDateiWindows& windows = UseRecordingWindows();
    TDatei* D = OpenEdition(t, true);
    // Any value other than 0 would do; it makes the reset by OnFormatChange visible.
    D->TextChanged = 40;
    windows.FCalls.clear();
    D->OnFormatChange();
    EXPECT_EQ(windows.FCalls, QStringList({"reOpenWindows", "updateToolbar", "layoutFormatChange", "usedFormatsFormat"}));
    EXPECT_EQ(D->TextChanged, 0);

    // The clears are counted from here, since opening and the format change may have cleared the
    // status already.
    const int32_t clears = windows.FStatusClears;
    windows.FCalls.clear();
    D->Format->NotFile(1)->Insert(2, 3, "z");
    EXPECT_EQ(windows.FStatusClears, clears + 1);
    EXPECT_EQ(windows.FCalls, QStringList({"usedFormats 2 3 1"}));
}

TEST(TDateiRelay, ListPassesReachEveryDocument)
{
    TDocumentTest t;
    TRecordingDateiWindows& windows = UseRecordingWindows();
    TDatei* first = OpenEdition(t, true, "one.qrx");
    TDatei* second = OpenEdition(t, false, "two.qrx");
    // The windows sit on different kinds of part in different documents, one of them unshown, so a
    // pass that stopped at the first document would leave window2 without a repaint.
    TFakeWindow window1(*first->Format->NotFile(1), TWindowClass::NotWnd);
    TFakeWindow window2(*second->Format->AppFile(1), TWindowClass::AppWnd);

    Dateien().IncWindowUpdates(3);
    for (TDatei* D : {first, second})
        for (int32_t i = 0; i < D->Format->DCFileCount(); ++i)
            EXPECT_EQ(D->Format->DCFile(i)->WindowUpdate, 3);
    // The opposite amount brings the counters back to 0 before the repaint check.
    Dateien().IncWindowUpdates(-3);

    Dateien().UpdateAll();
    EXPECT_EQ(window1.FRepaints, 1);
    EXPECT_EQ(window2.FRepaints, 1);

    first->TextChanged = second->TextChanged = 9;
    windows.FCalls.clear();
    Dateien().GlobalChange();
    EXPECT_EQ(first->TextChanged, 0);
    EXPECT_EQ(second->TextChanged, 0);
    // Once for each of the two documents.
    EXPECT_EQ(windows.FCalls.count(QStringLiteral("reOpenWindows")), 2);
}

TEST(TDateiRelay, UndoHandOffWithoutAStore)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, false);
    // The rest of the test depends on this: the document was opened unshown and has no undo store.
    ASSERT_EQ(D->Undos, nullptr);
    EXPECT_FALSE(D->CanUndo());
    EXPECT_FALSE(D->CanRedo());
    // An ID of -1 means there is no step at that index; loops over the undo list can end on it.
    EXPECT_EQ(D->GetUndoID(0), -1);
    EXPECT_EQ(D->GetRedoID(0), -1);
    // These three calls carry no expectation; the test is that they return normally while Undos is
    // null.
    D->Undo(false);
    D->SetUndo(5, false);
    D->AddUndo(std::make_unique<TUndoWordChanges>());
}

TEST(TDateiRelay, SynchronizeReachesEveryWindowButTheAuthor)
{
    TDocumentTest t;
    TRecordingDateiWindows& windows = UseRecordingWindows();
    TDatei* D = OpenEdition(t, true);
    TFakeWindow text(*D->Format->TxtFile, TWindowClass::TxtWnd);
    TFakeWindow notes(*D->Format->NotFile(1), TWindowClass::NotWnd);
    TFakeWindow app(*D->Format->AppFile(1), TWindowClass::AppWnd);

    // With no author and -1 as the first number, no window is told anything.
    D->Synchronize(nullptr, -1, true, 4);
    EXPECT_TRUE(windows.FCalls.isEmpty());

    // The notes window is the author, so the log has no part entry for it. The facsimiles are
    // still told about its part, after those of the text and the apparatus.
    D->Synchronize(&notes, 5, true, 7);
    const int32_t n = D->Format->NotFile(1)->DCFileIndex();
    const int32_t a = D->Format->AppFile(1)->DCFileIndex();
    EXPECT_EQ(windows.FCalls, QStringList({"part 0 5 7 1", QStringLiteral("part %1 5 7 1").arg(a),
                                           "roadMaps 5 7 1", "facsimiles 0", QStringLiteral("facsimiles %1").arg(a),
                                           QStringLiteral("facsimiles %1").arg(n)}));
    // The two numbers passed in stay behind in the document.
    EXPECT_EQ(D->ActSynchron1, 5);
    EXPECT_EQ(D->ActSynchron2, 7);
}

TEST(TDateiRelay, LineReferenceHelpers)
{
    TDocumentTest t;
    TDatei* D = OpenEdition(t, false);
    // Makes the plain dot a chapter separator, which the row "12.3" depends on.
    D->Format->KapitelBeistrich = QStringLiteral(".");
    struct {
        const char* name;
        QByteArray text;
        // Byte index of the character after the possible separator: in "12,3" index 3 is the final
        // digit. The thin space takes three bytes in UTF-8, so the digit after it is at 5. An
        // index equal to the length gives false even when a comma stands before it.
        int32_t i;
        bool want;
    } separators[] = {
        {"after a comma", "12,3", 3, true},
        {"after an escaped dot", "12^.3", 4, true},
        {"between digits", "123", 2, false},
        {"at the start", "123", 0, false},
        {"past the end", "12,", 3, false},
        {"after a chapter separator", "12.3", 3, true},
        {"after a thin space", "12\xE2\x80\x89" "3", 5, true},
        {"after a letter", "12a3", 3, false},
    };
    for (const auto& c : separators) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(D->HasZeilenNrTrennerBefore(c.text, c.i), c.want);
    }

    // The common beginning is cut back to a separator: "12,3" and "12,7" share "12,", which is 3
    // bytes, while "12,3" and "13,3" share just the digit 1, which is no whole number, so the
    // result is 0.
    EXPECT_EQ(D->BisWoGleich("12,3", "12,7", false), 3);
    EXPECT_EQ(D->BisWoGleich("12,3", "13,3", false), 0);
    for (const QByteArray& same : {QByteArray("12,3"), QByteArray("12"), QByteArray("4,5,6"), QByteArray("12^.3")}) {
        SCOPED_TRACE(same.constData());
        const int32_t all = D->BisWoGleich(same, same, true);
        EXPECT_LE(all, same.size());
        // The test for 0 must come first, since all - 1 would otherwise index before the start.
        // The comma alternative covers a result at the very end, where HasZeilenNrTrennerBefore
        // answers false.
        EXPECT_TRUE(all == 0 || D->HasZeilenNrTrennerBefore(same, all) || same[all - 1] == ',')
            << all;
        EXPECT_LE(D->BisWoGleich(same, same, false), same.size());
    }
}
