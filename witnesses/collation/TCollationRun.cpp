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
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/collation/TTxtWordSource.h"
#include "witnesses/collation/TWitnessNotes.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int32_t StrCollationTitle = 403;
constexpr int32_t StrNoIdentification = 405;
constexpr int32_t StrCannotRead = 406;
constexpr int32_t StrFoundVariants = 407;
constexpr int32_t StrCollatingNow = 408;
constexpr int32_t UndoCollation = 1149;
constexpr int32_t HelpCollateOpen = 232;
constexpr int32_t ContextWords = 4;

const QString CollationFileFilter = QStringLiteral(
    "Readable Files|*.qrx;*.txt;*.rtf;*.doc;*.docx;*.cfg;*.xml;*sgml|Lectiora (*.qrx)|*.qrx|XML (*.xml)|*.xml|"
    "Text  (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|Microsoft Word (*.docx; *.doc)|*.doc;*.docx|"
    "VRNA Configuration (*.cfg)|*.cfg|Any File|*.*");

TDifferenceKind KindOfRecord(TChangeKind kind)
{
    switch (kind) {
    case ckAdd:
        return TDifferenceKind::Addition;
    case ckDelete:
        return TDifferenceKind::Omission;
    default:
        return TDifferenceKind::Mixed;
    }
}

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
    bool wasLoaded = false;
    FWitness = ImportWitness(file, wasLoaded);
    if (FWitness == nullptr) {
        ResMessageBox(StrCannotRead, StrCollationTitle, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    FAdded = 0;
    FExtensions = 0;
    FStop = false;
    FMode = TAnswerMode::Ask;
    FPending.Reset();
    FGroup = TNotesGroup();
    {
        const TRunScope scope(*this, wasLoaded);
        FProgress.SetStatus(LoadStr(StrCollatingNow));
        Compare();
    }
    BeepInfo();
    FProgress.SetStatus(LoadStr(StrFoundVariants).replace(QStringLiteral("%d"), QString::number(FAdded)));
    return true;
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

void TCollationRun::Compare()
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
    TTextData& T1 = FData->T1();
    TTextData& T2 = FData->T2();
    while (!FStop) {
        T1.Offset(T1.I());
        T2.Offset(T2.I());
        T1.SetI(0);
        T2.SetI(0);
        int32_t sync = -1;
        if (!CompareWindow(sync))
            break;
        WalkRecords(sync);
        WritePending();
        const TCompareRec at = FDiff->Compares(sync);
        T1.SetI(at.oldIndex1 + 1);
        T2.SetI(at.oldIndex2 + 1);
        if (T1.Fin() && T2.Fin())
            break;
        if (FProgress.StopRequested())
            FStop = true;
    }
    WriteNotesGroup();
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

// The last match among the leading records that lie in the first half of
// an unfinished window: what follows it is compared again with the next
// window, so a difference near a window's end is never cut.
int32_t TCollationRun::FindSync()
{
    TTextData& T1 = FData->T1();
    TTextData& T2 = FData->T2();
    const int32_t half1 = T1.Len() / 2;
    const int32_t half2 = T2.Len() / 2;
    int32_t sync = -1;
    for (int32_t r = 0; r < FDiff->Count(); ++r) {
        const TCompareRec rec = FDiff->Compares(r);
        if ((!T1.Fin() && rec.oldIndex1 >= half1) || (!T2.Fin() && rec.oldIndex2 >= half2))
            break;
        if (rec.Kind == ckNone)
            sync = r;
    }
    return sync;
}

void TCollationRun::WalkRecords(int32_t sync)
{
    for (int32_t r = 0; r <= sync; ++r) {
        const TCompareRec rec = FDiff->Compares(r);
        ShowGauge(rec.oldIndex1);
        if (rec.Kind == ckNone)
            Match(r, sync);
        else
            JoinRecord(r, sync);
    }
}

void TCollationRun::JoinRecord(int32_t r, int32_t sync)
{
    const TCompareRec rec = FDiff->Compares(r);
    const TDifferenceKind kind = KindOfRecord(rec.Kind);
    const int32_t a = rec.oldIndex1 + FData->T1().B();
    const int32_t b = rec.oldIndex2 + FData->T2().B();
    const bool starts = !FPending.Pending();
    if (starts) {
        FPending = {kind, a, a, b, b};
    } else {
        if (kind != FPending.Kind)
            FPending.Kind = TDifferenceKind::Mixed;
        FPending.A2 = std::max(FPending.A2, a);
        FPending.B2 = std::max(FPending.B2, b);
    }
    if (rec.Kind == ckAdd || rec.Kind == ckDelete)
        LookForCounterpart(r, sync, starts);
}

// An added word that the next records delete again (or the reverse) is a
// word that moved: one mixed difference over both places. The index that
// named the word before the difference then moves onto its first word.
void TCollationRun::LookForCounterpart(int32_t r, int32_t sync, bool starts)
{
    const TCompareRec rec = FDiff->Compares(r);
    for (int32_t k = r + 1; k <= std::min(r + 2, sync); ++k) {
        const TCompareRec other = FDiff->Compares(k);
        const bool found = rec.Kind == ckAdd
                               ? other.Kind == ckDelete && FData->Equal(other.oldIndex1, rec.oldIndex2)
                               : other.Kind == ckAdd && FData->Equal(rec.oldIndex1, other.oldIndex2);
        if (!found)
            continue;
        FPending.Kind = TDifferenceKind::Mixed;
        FPending.A2 = std::max(FPending.A2, other.oldIndex1 + FData->T1().B());
        FPending.B2 = std::max(FPending.B2, other.oldIndex2 + FData->T2().B());
        if (starts && rec.Kind == ckDelete)
            ++FPending.B1;
        if (starts && rec.Kind == ckAdd)
            ++FPending.A1;
        return;
    }
}

void TCollationRun::Match(int32_t r, int32_t sync)
{
    const TCompareRec rec = FDiff->Compares(r);
    const int32_t a = rec.oldIndex1 + FData->T1().B();
    const int32_t b = rec.oldIndex2 + FData->T2().B();
    if (FPending.Pending() && a <= FPending.A2)
        return;
    WritePending();
    if (FData->T1().GetWort(a) != FData->T2().GetWort(b)) {
        // Matched only through the comparer's tolerance: a reading of its own.
        FPending = {TDifferenceKind::Mixed, a, a, b, b};
        const bool addFollows = r + 1 <= sync && FDiff->Compares(r + 1).Kind == ckAdd;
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
    if (!FPending.Pending())
        return;
    const TCollationDifference d = FPending;
    FPending.Reset();
    TCollationDraft draft = FClassifier->Classify(d);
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
