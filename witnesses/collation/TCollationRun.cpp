#include "witnesses/collation/TCollationRun.h"

#include "core/GeneralProcs.h"
#include "core/SystemHelpers.h"
#include "core/compare/TDiff.h"
#include "core/compare/TWordDiffData.h"
#include "core/text/SpaceCodes.h"
#include "core/witnesses/TBlockMs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/transfer/ImportDetection.h"
#include "platform/FormattedMessages.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/collation/CollationRecords.h"
#include "witnesses/collation/ParagraphEnds.h"
#include "witnesses/collation/TTxtWordSource.h"
#include "witnesses/collation/TWitnessNotes.h"
#include "witnesses/collation/WitnessFileCheck.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int32_t StrCollationTitle = 403;
constexpr int32_t StrNoIdentification = 405;
constexpr int32_t StrCannotRead = 406;
constexpr int32_t StrFoundVariants = 407;
constexpr int32_t StrCollatingNow = 408;
constexpr int32_t StrWitnessEmpty = 5640;
constexpr int32_t StrWitnessNotText = 5641;
constexpr int32_t StrCollationStopped = 5642;
constexpr int32_t UndoCollation = 1149;
constexpr int32_t HelpCollateOpen = 232;
constexpr int32_t ContextWords = 4;

const QString CollationFileFilter = QStringLiteral(
    "Readable Files|*.qrx;*.txt;*.rtf;*.doc;*.docx;*.cfg;*.xml;*sgml|Lectiora (*.qrx)|*.qrx|XML (*.xml)|*.xml|"
    "Text  (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|Microsoft Word (*.docx; *.doc)|*.doc;*.docx|"
    "VRNA Configuration (*.cfg)|*.cfg|Any File|*.*");

bool SameNotes(const std::vector<TPartRange>& a, const std::vector<TPartRange>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TPartRange& x, const TPartRange& y) {
        return x.Part == y.Part && x.From == y.From && x.To == y.To;
    });
}

// The busy cursor is lifted while the user is asked.
class TCollationBusyLift {
public:
    TCollationBusyLift() { EndBusy(); }
    ~TCollationBusyLift() { BeginBusy(); }
    TCollationBusyLift(const TCollationBusyLift&) = delete;
    TCollationBusyLift& operator=(const TCollationBusyLift&) = delete;
};

}  // namespace

// Everything a run holds on the document and the screen, given back on
// every way out, an exception included: the witness document, the change
// watch, the suppressed window updates, the busy cursor and the gauge. A
// run that changed the target closes one undo step, also when it failed
// half-way, so that the user can take back what it wrote.
class TCollationRun::TRunScope {
public:
    TRunScope(TCollationRun& run, bool wasLoaded)
        : FRun(run), FWasLoaded(wasLoaded), FPlus(run.FWitness->Format->InterpunktPlus),
          FMinus(run.FWitness->Format->InterpunktMinus)
    {
        if (run.FWitness != &run.FD)
            Dateien().Lock(run.FWitness, &run.FD);
        run.FWitness->Format->InterpunktPlus = run.FD.Format->InterpunktPlus;
        run.FWitness->Format->InterpunktMinus = run.FD.Format->InterpunktMinus;
        run.FTarget->SetChangeWatch(run.FChanged);
        run.FTarget->WindowUpdate += 1;
        BeginBusy();
        run.FRunning = true;
    }
    ~TRunScope()
    {
        FRun.FRunning = false;
        FRun.FDiff.reset();
        FRun.FClassifier.reset();
        FRun.FData.reset();
        FRun.FMainWords.reset();
        FRun.FWitnessWords.reset();
        FRun.FNotes.reset();
        ReleaseWitness();
        FRun.FTarget->RemoveChangeWatch(FRun.FChanged);
        FRun.FTarget->WindowUpdate -= 1;
        EndBusy();
        FRun.FTarget->WndUpdate();
        DateiShell().SetStatusGauge(0);
        if (FRun.FChanged)
            FRun.FD.SetUndo(UndoCollation, false);
    }
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

private:
    // A witness this run loaded goes again; one that was open before stays
    // as it was, its punctuation lists included.
    void ReleaseWitness()
    {
        TDatei* W = FRun.FWitness;
        FRun.FWitness = nullptr;
        W->Format->InterpunktPlus = FPlus;
        W->Format->InterpunktMinus = FMinus;
        if (W == &FRun.FD)
            return;
        const auto user = std::find(W->MayUse.begin(), W->MayUse.end(), &FRun.FD);
        if (!FWasLoaded && !W->Auf && W->MayUse.size() == 1 && user != W->MayUse.end()) {
            W->MayUse.erase(user);
            W->CloseWithoutSaving();
        } else {
            Dateien().Release(W, &FRun.FD);
        }
    }

    TCollationRun& FRun;
    bool FWasLoaded;
    QString FPlus;
    QString FMinus;
};

TCollationRun::TCollationRun(TDatei& D, TCollationSetup setup, TCollationConfirm confirm,
                             TCollationProgress& progress)
    : FD(D), FSetup(std::move(setup)), FConfirm(std::move(confirm)), FProgress(progress)
{
}

TCollationRun::~TCollationRun() = default;

bool TCollationRun::Execute(const QString& fileName)
{
    FTarget = FD.Format->AppFile(FSetup.AppNr);
    if (FTarget == nullptr)
        return false;
    if (FSetup.Siglum.isEmpty()) {
        ResMessageBox(StrNoIdentification, StrCollationTitle, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    const QString file = ChooseFile(fileName);
    if (file.isEmpty())
        return false;
    if (DetectImportKind(file) == ImportKind::PlainText) {
        const TWitnessTextCheck check = CheckWitnessText(file);
        if (check.NotText()) {
            ResFmtMessageBox(StrWitnessNotText, StrCollationTitle,
                             {QFileInfo(file).fileName(), QString::number(check.Controls),
                              QString::number(check.Characters)},
                             MsgBox::Ok | MsgBox::IconWarning);
            return false;
        }
    }
    bool wasLoaded = false;
    FWitness = ImportWitness(file, wasLoaded);
    if (FWitness == nullptr) {
        ResMessageBox(StrCannotRead, StrCollationTitle, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    FAdded = 0;
    FExtensions = 0;
    FStop = false;
    FStopAt = -1;
    FMode = TAnswerMode::Ask;
    FPending.Reset();
    FHeld.Reset();
    FGroup = TNotesGroup();
    bool empty = false;
    {
        const TRunScope scope(*this, wasLoaded);
        Prepare();
        empty = !WitnessHasText();
        if (!empty) {
            FProgress.SetStatus(LoadStr(StrCollatingNow));
            Compare();
        }
    }
    if (empty) {
        ResFmtMessageBox(StrWitnessEmpty, StrCollationTitle, {QFileInfo(file).fileName()},
                         MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    BeepInfo();
    FProgress.SetStatus(Outcome());
    return true;
}

// A run that stopped early says where, so that the user knows which part of
// the main text still has to be collated.
QString TCollationRun::Outcome()
{
    const QString found = LoadStr(StrFoundVariants).replace(QStringLiteral("%d"), QString::number(FAdded));
    if (!FStop || FStopAt < 0)
        return found;
    return FmtLoadStr(StrCollationStopped, {QString::number(FStopAt + 1), QString::number(FMainCount),
                                            FStopWord, found});
}

bool TCollationRun::WitnessHasText()
{
    TTextData& T2 = FData->T2();
    for (int32_t i = T2.B(); i < T2.Count(); ++i) {
        if (!T2.GetWort(i).trimmed().isEmpty())
            return true;
    }
    return false;
}

void TCollationRun::RequestStop()
{
    FStop = true;
    if (FDiff)
        FDiff->Cancel();
}

QString TCollationRun::ChooseFile(const QString& fileName)
{
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
        return fileName;
    TOpenDialogRequest R;
    R.DefaultExt = QStringLiteral("qrx");
    R.Filter = CollationFileFilter;
    R.Title = LoadStr(StrCollationTitle);
    R.HelpContext = HelpCollateOpen;
    const QString chosen = DateiShell().OpenDialog(R);
    if (chosen.isEmpty())
        return QString();
    if (FSetup.OnFileChosen)
        FSetup.OnFileChosen();
    return chosen;
}

TDatei* TCollationRun::ImportWitness(const QString& file, bool& wasLoaded)
{
    wasLoaded = Dateien().DateiFromPath(file) != nullptr;
    try {
        return Dateien().Import(file, false);
    } catch (const std::exception&) {
        // The importer has closed what it made; the run says why it stops.
        return nullptr;
    }
}

void TCollationRun::Prepare()
{
    TTxtFile& main = *FD.Format->TxtFile;
    TTxtFile& witness = *FWitness->Format->TxtFile;
    FMainWords = FSetup.SelectedOnly ? std::make_unique<TTxtWordSource>(main, FSetup.Caret, FSetup.Mark)
                                     : std::make_unique<TTxtWordSource>(main);
    FWitnessWords = std::make_unique<TTxtWordSource>(witness);
    FData = std::make_unique<TWordDiffData>(*FMainWords, *FWitnessWords, FSetup.RegExFile, FSetup.SelectedOnly);
    FDiff = std::make_unique<TDiff>();
    FClassifier = std::make_unique<TCollationClassifier>(FData->T1(), FData->T2(), main, witness, *FD.Format,
                                                         FSetup.Normalisation);
    FWriter = std::make_unique<TCollationReadingWriter>(*FTarget, FSetup.Siglum,
                                                        FSetup.Normalisation.IgnoreWhitespace);
    FNotes = std::make_unique<TWitnessNotes>(FWitness == &FD ? nullptr : FWitness->Format->AppFile(1));
}

void TCollationRun::Compare()
{
    TTextData& T1 = FData->T1();
    TTextData& T2 = FData->T2();
    while (!FStop) {
        // Each round compares fresh windows of WindowStep words from the
        // point reached: carrying the rest of the last windows over let the
        // main text's window grow a little every round when the witness is
        // longer, and with it the cost of every comparison.
        T1.Offset(T1.I());
        T2.Offset(T2.I());
        T1.Restart();
        T2.Restart();
        T1.SetI(0);
        T2.SetI(0);
        int32_t sync = -1;
        if (!CompareWindow(sync))
            break;
        WalkRecords(sync);
        WritePending();
        const TCompareRec at = FRecs[size_t(sync)];
        T1.SetI(at.oldIndex1 + 1);
        T2.SetI(at.oldIndex2 + 1);
        if (T1.Fin() && T2.Fin())
            break;
        if (FProgress.StopRequested())
            FStop = true;
    }
    WriteHeld();
    WriteNotesGroup();
    const int32_t next = T1.B() + T1.I();
    if (FStop && next < T1.Count()) {
        FStopAt = next;
        FStopWord = T1.GetWort(next).trimmed();
        FMainCount = T1.Count();
    }
}

// False when there is nothing left to compare or the comparison was
// cancelled.
bool TCollationRun::CompareWindow(int32_t& sync)
{
    TTextData& T1 = FData->T1();
    TTextData& T2 = FData->T2();
    T1.Add(WindowStep);
    T2.Add(WindowStep);
    for (;;) {
        if (FStop || !FDiff->Execute(*FData, T1.Len(), T2.Len()))
            return false;
        FRecs.clear();
        for (int32_t r = 0; r < FDiff->Count(); ++r)
            FRecs.push_back(FDiff->Compares(r));
        if (T1.Fin() && T2.Fin()) {
            sync = FDiff->Count() - 1;
            return sync >= 0;
        }
        sync = FindSync();
        if (sync >= 0)
            return true;
        T1.Add(WindowStep);
        T2.Add(WindowStep);
        ++FExtensions;
    }
}

// A difference near a window's end is never cut: what follows the point
// is compared again with the next window.
int32_t TCollationRun::FindSync()
{
    TTextData& T1 = FData->T1();
    TTextData& T2 = FData->T2();
    return SafeSyncPoint(FRecs, T1.Fin() ? -1 : T1.Len() / 2, T2.Fin() ? -1 : T2.Len() / 2);
}

void TCollationRun::WalkRecords(int32_t sync)
{
    FRecs.resize(size_t(sync) + 1);
    MergeAcrossMatches(FRecs, *FData);
    for (int32_t r = 0; r <= sync; ++r) {
        const TCompareRec& rec = FRecs[size_t(r)];
        ShowGauge(rec.oldIndex1);
        if (rec.Kind == ckNone)
            Match(r, sync);
        else
            JoinRecord(r, sync);
    }
}

void TCollationRun::JoinRecord(int32_t r, int32_t sync)
{
    const TCompareRec rec = FRecs[size_t(r)];
    const int32_t a = rec.oldIndex1 + FData->T1().B();
    const int32_t b = rec.oldIndex2 + FData->T2().B();
    switch (rec.Kind) {
    case ckDelete:
        FPending.Open(a - 1, b);
        FPending.TakeMain(a, a);
        break;
    case ckAdd:
        FPending.Open(a, b - 1);
        FPending.TakeWitness(b, b);
        break;
    default:
        FPending.Open(a - 1, b - 1);
        FPending.TakeMain(a, a);
        FPending.TakeWitness(b, b);
        break;
    }
    if (rec.Kind == ckAdd || rec.Kind == ckDelete)
        LookForCounterpart(r, sync);
}

// An added word that the next records delete again (or the reverse) is a
// word that moved: one mixed difference over both places, from the first
// word after the difference's start in each text.
void TCollationRun::LookForCounterpart(int32_t r, int32_t sync)
{
    const TCompareRec rec = FRecs[size_t(r)];
    const int32_t B1 = FData->T1().B();
    const int32_t B2 = FData->T2().B();
    for (int32_t k = r + 1; k <= std::min(r + 2, sync); ++k) {
        const TCompareRec other = FRecs[size_t(k)];
        const bool found = rec.Kind == ckAdd
                               ? other.Kind == ckDelete && FData->Equal(other.oldIndex1, rec.oldIndex2)
                               : other.Kind == ckAdd && FData->Equal(rec.oldIndex1, other.oldIndex2);
        if (!found)
            continue;
        if (rec.Kind == ckDelete) {
            FPending.TakeMain(rec.oldIndex1 + B1, other.oldIndex1 + B1);
            FPending.TakeWitness(FPending.WitnessBefore() + 1, other.oldIndex2 + B2);
        } else {
            FPending.TakeWitness(rec.oldIndex2 + B2, other.oldIndex2 + B2);
            FPending.TakeMain(FPending.MainBefore() + 1, other.oldIndex1 + B1);
        }
        return;
    }
}

void TCollationRun::Match(int32_t r, int32_t sync)
{
    const TCompareRec rec = FRecs[size_t(r)];
    const int32_t a = rec.oldIndex1 + FData->T1().B();
    const int32_t b = rec.oldIndex2 + FData->T2().B();
    if (FPending.Pending() && FPending.HasMain() && a <= FPending.MainLast())
        return;
    WritePending();
    if (FData->T1().GetWort(a) != FData->T2().GetWort(b)) {
        // Matched only through the comparer's tolerance: a reading of its own.
        FPending.Open(a - 1, b - 1);
        FPending.TakeMain(a, a);
        FPending.TakeWitness(b, b);
        const bool addFollows = r + 1 <= sync && FRecs[size_t(r + 1)].Kind == ckAdd;
        if (!addFollows)
            WritePending();
        return;
    }
    TransferNotes(a, b);
}

void TCollationRun::ShowGauge(int32_t oldIndex1)
{
    const int32_t count = std::max(FData->T1().Count(), 1);
    const int64_t done = int64_t(std::max(oldIndex1, 0) + FData->T1().B());
    DateiShell().SetStatusGauge(int32_t(std::clamp<int64_t>(done * 100 / count, 0, 100)));
}

void TCollationRun::WritePending()
{
    TCollationDifference d = FPending.Difference();
    FPending.Reset();
    // A reading holds no paragraph end: where both texts end a paragraph
    // inside the difference, it ends there and the rest is one more.
    TTxtFile& main = *FD.Format->TxtFile;
    TTxtFile& witness = *FWitness->Format->TxtFile;
    for (int32_t mainEnd = -1, witnessEnd = -1;
         d.Kind == TDifferenceKind::Mixed && (mainEnd = FirstParagraphEnd(main, d.A1, d.A2)) >= 0 &&
         (witnessEnd = FirstParagraphEnd(witness, d.B1, d.B2)) >= 0;) {
        WriteDifference({TDifferenceKind::Mixed, d.A1, mainEnd, d.B1, witnessEnd});
        d.A1 = mainEnd + 1;
        d.B1 = witnessEnd + 1;
    }
    // Words added where the main text ends a paragraph, over one of the
    // witness's own: those before it close the paragraph, the rest open
    // the next (a prefix of its first word).
    if (d.Kind == TDifferenceKind::Addition && EndsParagraph(main, d.A2)) {
        const int32_t witnessEnd = FirstParagraphEnd(witness, d.B1, d.B2);
        if (witnessEnd >= 0) {
            WriteDifference({TDifferenceKind::Addition, d.A1, d.A2, d.B1, witnessEnd});
            d.B1 = witnessEnd + 1;
        }
    }
    WriteDifference(d);
}

// Words added before a word are its prefix; a difference on that word
// that follows (a reading of it, words added after it, or its omission)
// joins them in one reading, for a witness has one reading in an entry:
// "This made He" and "me" for "He" read "This made me". The prefix waits
// for the next difference to tell.
void TCollationRun::WriteDifference(const TCollationDifference& d)
{
    if (!d.Pending())
        return;
    const TCollationDraft draft = FClassifier->Classify(d);
    if (draft.Cancelled)
        return;
    if (FHeld.Pending()) {
        const TCollationDifference held = FHeld;
        const int32_t word = FHeldWord;
        FHeld.Reset();
        if (d.A1 == word) {
            const int32_t last = d.Kind == TDifferenceKind::Addition ? word : d.A2;
            const int32_t witnessLast = d.Kind == TDifferenceKind::Omission ? held.B2 : d.B2;
            WriteDraft(FClassifier->Classify({TDifferenceKind::Mixed, word, last, held.B1, witnessLast}));
            return;
        }
        WriteDraft(FClassifier->Classify(held));
    }
    if (d.Kind == TDifferenceKind::Addition && draft.Diff.A1 > d.A2) {
        FHeld = d;
        FHeldWord = draft.Diff.A1;
        return;
    }
    WriteDraft(draft);
}

void TCollationRun::WriteHeld()
{
    const TCollationDifference held = FHeld;
    FHeld.Reset();
    if (held.Pending())
        WriteDraft(FClassifier->Classify(held));
}

void TCollationRun::WriteDraft(TCollationDraft draft)
{
    if (draft.Cancelled || !Confirmed(draft))
        return;
    ++FAdded;
    WriteReading(draft, FNotes->On(draft.Diff.B1));
}

void TCollationRun::WriteReading(const TCollationDraft& draft, const std::vector<TPartRange>& notes)
{
    FWriter->Write(draft.Diff.A1, draft.Diff.A2, draft.Flag, draft.Reading, draft.Markup, notes);
}

bool TCollationRun::Confirmed(TCollationDraft& draft)
{
    if (FMode == TAnswerMode::SkipAll)
        return false;
    if (FMode == TAnswerMode::AcceptAll || !FSetup.Confirm || !FConfirm)
        return true;
    TCollationQuestion q = Question(draft);
    QByteArray markup = draft.Markup;
    const bool editable =
        draft.Diff.Kind == TDifferenceKind::Addition || draft.Diff.Kind == TDifferenceKind::Mixed;
    if (editable)
        q.ReadingMarkup = &markup;
    TCollationAnswer answer;
    {
        const TCollationBusyLift lift;
        answer = FConfirm(q);
    }
    switch (answer) {
    case TCollationAnswer::Skip:
        return false;
    case TCollationAnswer::CancelAll:
        FMode = TAnswerMode::SkipAll;
        return false;
    case TCollationAnswer::AcceptAll:
        FMode = TAnswerMode::AcceptAll;
        break;
    case TCollationAnswer::Accept:
        break;
    }
    if (editable) {
        draft.Markup = markup;
        draft.Reading = q.Reading;
    }
    return true;
}

TCollationQuestion TCollationRun::Question(TCollationDraft& draft)
{
    const TCollationDifference& d = draft.Diff;
    const int32_t last = FData->T1().Count() - 1;
    TCollationQuestion q;
    q.Before = FClassifier->MainText(std::max(d.A1 - ContextWords, 0), d.A1 - 1);
    if (d.A1 - 1 < 0)
        q.Before.clear();
    q.Text = FClassifier->MainText(d.A1, d.A2);
    q.After = d.A2 + 1 <= last ? FClassifier->MainText(d.A2 + 1, std::min(d.A2 + ContextWords, last)) : QString();
    q.Reading = draft.Reading;
    q.Document = &FD;
    q.Witness = FWitness;
    q.B1 = d.B1;
    q.B2 = d.B2;
    return q;
}

// Consecutive words whose witness words carry the same notes share one
// entry; words without notes leave the group open.
void TCollationRun::TransferNotes(int32_t A, int32_t B)
{
    if (FNotes->Empty())
        return;
    std::vector<TPartRange> notes = FNotes->On(B);
    if (notes.empty() && A >= 0)
        return;
    if (FGroup.Pending() && SameNotes(notes, FGroup.Notes)) {
        FGroup.A2 = A;
        return;
    }
    WriteNotesGroup();
    FGroup = {A, A, std::move(notes)};
}

void TCollationRun::WriteNotesGroup()
{
    if (!FGroup.Pending())
        return;
    const TNotesGroup group = std::move(FGroup);
    FGroup = TNotesGroup();
    const int32_t r = FTarget->NewReference(0, group.A1, group.A2, true, 0);
    if (r >= 0) {
        FWriter->InsertNotes(FWriter->InsertMarkup(r, FWriter->Siglum()), group.Notes);
        return;
    }
    const int32_t tag = -r;
    const int32_t closing = AreaScan::ClosingOf(*FTarget, tag);
    if (closing < 0)
        return;
    const int32_t end = FTarget->GetReferenceEnd(tag) + 1;
    // The blank that sets the entry's text off from its tag stays in front.
    int32_t at = closing + 3;
    while (at < end && FTarget->GetChar(at) == ' ')
        ++at;
    std::vector<TBlockMs> mss;
    int32_t b1 = 0, b2 = 0, n = 0;
    const bool textBefore = FTarget->GetMssBlock(at, b1, b2, mss, n) && b1 < end && b1 > at &&
                            !FTarget->IsWhiteSpace(at, b1 - 1);
    const QByteArray follower = textBefore ? FD.Format->AppComm.SeparatorQRX() : QByteArray(" ");
    const int32_t after = FWriter->InsertNotes(FWriter->InsertMarkup(at, FWriter->Siglum()), group.Notes);
    FWriter->InsertMarkup(after, follower);
}
