#pragma once

#include "core/compare/TDiff.h"
#include "witnesses/collation/TCollationClassifier.h"
#include "witnesses/collation/TCollationDifference.h"
#include "witnesses/collation/TCollationQuestion.h"
#include "witnesses/collation/TCollationReadingWriter.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAppFile;
class TDatei;
class TTxtWordSource;
class TWitnessNotes;
class TWordDiffData;

// What a collation run is told: the target apparatus, the witness and the
// options of the "Collate" dialog.
struct TCollationSetup {
    int32_t AppNr = 1;             // the critical apparatus part written to
    QByteArray Siglum;             // the witness identification, marked up; empty: none given
    QString RegExFile;             // normalisation rules; empty: none
    bool SelectedOnly = false;     // only the selected words of the main text
    int32_t Caret = 0;             // the main-text window's caret and mark
    int32_t Mark = -1;             // (below 0: no selection)
    TNormalisationOptions Normalisation;
    bool Confirm = false;          // each difference is shown first
    std::function<void()> OnFileChosen;  // the dialog stores its settings then
};

// One collation of a witness document against a document's main text: the
// witness is imported without windows, both main texts are compared word
// by word in windows that grow until they hold a point where the texts
// agree, and every difference becomes a reading of the target apparatus
// with the witness's siglum, its notes carried along. All changes form one
// undo step. Everything the user meets comes in through the confirmation
// callback, the progress sink and the seams of the context, so the run
// works without widgets.
class TCollationRun {
public:
    static constexpr int32_t WindowStep = 500;  // words added to each window per round

    TCollationRun(TDatei& D, TCollationSetup setup, TCollationConfirm confirm, TCollationProgress& progress);
    virtual ~TCollationRun();
    TCollationRun(const TCollationRun&) = delete;
    TCollationRun& operator=(const TCollationRun&) = delete;

    // Runs the collation with the file given (the open dialog is skipped
    // when it exists); false when nothing was compared (a message, a
    // cancelled dialog, an unreadable file).
    bool Execute(const QString& fileName = QString());
    // Ends the run after the comparison in progress, which is cancelled;
    // what was written stays. For handlers running while the run pumps
    // events.
    void RequestStop();
    bool Running() const { return FRunning; }
    int32_t Added() const { return FAdded; }
    int32_t WindowExtensions() const { return FExtensions; }

protected:
    // Writes one accepted difference (overridden by tests to inject faults).
    virtual void WriteReading(const TCollationDraft& draft, const std::vector<TPartRange>& notes);

private:
    class TRunScope;
    struct TNotesGroup {
        int32_t A1 = -1;
        int32_t A2 = -1;
        std::vector<TPartRange> Notes;
        bool Pending() const { return A1 >= 0 && !Notes.empty(); }
    };

    QString ChooseFile(const QString& fileName);
    TDatei* ImportWitness(const QString& file, bool& wasLoaded);
    void Prepare();
    bool WitnessHasText();
    void Compare();
    QString Outcome();
    bool CompareWindow(int32_t& sync);
    int32_t FindSync();
    void WalkRecords(int32_t sync);
    void JoinRecord(int32_t r, int32_t sync);
    void LookForCounterpart(int32_t r, int32_t sync);
    void Match(int32_t r, int32_t sync);
    void ShowGauge(int32_t oldIndex1);
    void WritePending();
    void WriteDifference(const TCollationDifference& d);
    void WriteHeld();
    void WriteDraft(TCollationDraft draft);
    bool Confirmed(TCollationDraft& draft);
    TCollationQuestion Question(TCollationDraft& draft);
    void TransferNotes(int32_t A, int32_t B);
    void WriteNotesGroup();
    QByteArray NotesGroupText();

    TDatei& FD;
    TCollationSetup FSetup;
    TCollationConfirm FConfirm;
    TCollationProgress& FProgress;

    TAppFile* FTarget = nullptr;       // not owned; a part of FD
    TDatei* FWitness = nullptr;        // not owned; held by Lock while the run needs it
    std::unique_ptr<TTxtWordSource> FMainWords;
    std::unique_ptr<TTxtWordSource> FWitnessWords;
    std::unique_ptr<TWordDiffData> FData;
    std::unique_ptr<TDiff> FDiff;
    std::unique_ptr<TCollationClassifier> FClassifier;
    std::unique_ptr<TCollationReadingWriter> FWriter;
    std::unique_ptr<TWitnessNotes> FNotes;

    TPendingDifference FPending;
    TCollationDifference FHeld;        // words added before main-text word FHeldWord, not yet written
    int32_t FHeldWord = -1;
    std::vector<TCompareRec> FRecs;    // the walked records of the window
    enum class TAnswerMode : uint8_t { Ask, AcceptAll, SkipAll } FMode = TAnswerMode::Ask;
    TNotesGroup FGroup;
    int32_t FAdded = 0;
    int32_t FExtensions = 0;
    bool FRunning = false;
    bool FStop = false;
    int32_t FStopAt = -1;              // a stopped run: the first main-text word not collated
    QString FStopWord;
    int32_t FMainCount = 0;
    bool FChanged = false;             // the change watch on the target part
};
