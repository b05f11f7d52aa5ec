// The document's queue of word changes: queueing main-text shifts, mapping
// stored entry words through the queue, applying it to every entry part in
// one step, the bookmarks that follow it and its stored form in AutoSave
// copies.
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "document/seams/TDateiWindows.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoWordChanges.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QScopedValueRollback>
#include <QStringList>

namespace {

constexpr int32_t MaxQueued = 254;  // one more applies the queue at once

// Message 74: the entries may now point at the wrong words. Yes quits
// without any save question, so that nothing damaged is written.
void ReportFatal()
{
    if (ResMessageBox(74, 73, MsgBox::YesNo | MsgBox::IconError) != MsgBox::IdYes)
        return;
    NoAskFlag() = true;
    DateiWindows().CloseMainWindow();
}

class TWindowUpdatesHeld {
public:
    explicit TWindowUpdatesHeld(TDatei& D) : FD(D) { FD.IncWindowUpdates(1); }
    ~TWindowUpdatesHeld() { FD.IncWindowUpdates(-1); }
    TWindowUpdatesHeld(const TWindowUpdatesHeld&) = delete;
    TWindowUpdatesHeld& operator=(const TWindowUpdatesHeld&) = delete;

private:
    TDatei& FD;
};

// One part's text as it was before the queue reached it.
struct TPartBefore {
    TDCFile* Part;
    QByteArray Text;
};

QByteArray WholeText(TDCFile& part)
{
    return part.GetAnsiString(1, part.PosLast() - 1);
}

void Restore(const std::vector<TPartBefore>& done)
{
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        it->Part->Insert(0, it->Part->PosLast(), it->Text.constData());
}

// "W1|W21|W22"; false when a field is not a decimal integer.
bool ParseChange(const QByteArray& record, TChangeWord& c)
{
    const QList<QByteArray> fields = record.split('|');
    if (fields.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    c.W1 = fields[0].toInt(&ok1);
    c.W21 = fields[1].toInt(&ok2);
    c.W22 = fields[2].toInt(&ok3);
    return ok1 && ok2 && ok3;
}

}  // namespace

// Undo and redo set the queue from their records, exactly as it stood:
// the word changes of the text they change on the way are not queued, and
// every step that changes the queue holds it as it was before. The main
// text hands that copy in with its own record (BeforeTextChange); other
// callers have it added here.
void TDatei::ChangeWords(const TChangeWord& change)
{
    FQueueBeforeChange.reset();
    const bool undoing = UndoOperating();
    std::vector<TChangeWord> before;
    if (Undos && !undoing)
        before = FChangeWords.Records();
    try {
        ChangeLesezeichen(change);
        if (undoing)
            return;
        FChangeWords.Add(change);
    } catch (...) {
        ReportFatal();
        return;
    }
    if (Undos)
        Undos->AddToNewestStepOnce(std::make_unique<TUndoWordChanges>(std::move(before)));
    if (FChangeWords.Count() > MaxQueued)
        UpdateWordChanges();
}

int32_t TDatei::CorrectWort(int32_t W) const
{
    return FChangeWords.CorrectWort(W);
}

bool TDatei::DirtyWords(int32_t W1, int32_t W2) const
{
    return FChangeWords.DirtyWords(W1, W2);
}

// All or nothing: when one part cannot take the changes, every part goes
// back to its text before the step and the queue stays, so entries never
// end up shifted in one part and not in another. The undo step holds the
// way back in either case.
void TDatei::UpdateWordChanges()
{
    // The parts' changes call back (a page read for a cross reference):
    // applying the queue again from there would shift the entries twice.
    if (FApplyingWordChanges || FChangeWords.IsEmpty() || !Format)
        return;
    const QScopedValueRollback<bool> applying(FApplyingWordChanges, true);
    const TWindowUpdatesHeld held(*this);
    const std::vector<TChangeWord> changes = FChangeWords.Records();
    // Outside an edit (a window opened, a save) the entries only catch up
    // with edits made before: that joins the newest step instead of
    // leaving an undo of its own that shows nothing.
    const int32_t joined = Undos != nullptr ? Undos->ReopenNewestStep() : 0;
    try {
        AddWordChangesUndo();
        const TBusyGuard busy;
        ApplyWordChanges(changes);
        FChangeWords.Clear();
    } catch (...) {
        FChangeWords.Restore(changes);
        CloseJoinedStep(joined);
        ReportFatal();
        return;
    }
    CloseJoinedStep(joined);
    Update();
    DateiWindows().SwallowCaptionActivations(2);
}

void TDatei::CloseJoinedStep(int32_t ID)
{
    if (ID > 0 && Undos != nullptr)
        Undos->SetUndo(ID, false);
}

void TDatei::ApplyWordChanges(const std::vector<TChangeWord>& changes)
{
    TTxtFile& text = *Format->TxtFile;
    std::vector<TDCFile*> parts{&text};
    for (int32_t n = 1; n <= Format->nNot(); ++n)
        parts.push_back(Format->NotFile(n));
    for (int32_t n = 1; n <= Format->nApp(); ++n)
        parts.push_back(Format->AppFile(n));
    const bool monitor = text.MonitorWords();
    text.SetMonitorWords(false);
    std::vector<TPartBefore> done;
    try {
        for (TDCFile* part : parts) {
            done.push_back({part, WholeText(*part)});
            if (part == &text)
                part->ChangeWords(changes, 1, 0);
            else if (auto* notes = dynamic_cast<TNotFile*>(part))
                part->ChangeWords(changes, 2, notes->Nr);
            else
                part->ChangeWords(changes, 3, static_cast<TAppNotFile*>(part)->Nr);
        }
    } catch (...) {
        Restore(done);
        text.SetMonitorWords(monitor);
        throw;
    }
    text.SetMonitorWords(monitor);
}

// A bookmark at 0 is one that is not set; moving it would set it.
void TDatei::ChangeLesezeichen(const TChangeWord& W)
{
    if (!Format)
        return;
    for (int32_t& B : Format->Lesezeichen.Pos) {
        if (B == 0 || B < W.W1)
            continue;
        B = B < W.W21 ? W.W1 : B + W.W22 - W.W21;
    }
}

void TDatei::SetLesezeichen(int32_t N, int32_t W)
{
    if (!Format || N < 1 || N > TLesezeichen::Count || W < 0)
        return;
    Format->Lesezeichen.Pos[size_t(N - 1)] = W;
    IsDirty = true;
}

void TDatei::GotoLesezeichen(int32_t N)
{
    if (Format && N >= 1 && N <= TLesezeichen::Count)
        Synchronize(nullptr, Format->Lesezeichen.Pos[size_t(N - 1)], true, -1);
}

void TDatei::AddWordChangesUndo()
{
    AddUndo(std::make_unique<TUndoWordChanges>(FChangeWords.Records()));
}

void TDatei::BeforeTextChange()
{
    if (LastChangeNotText) {
        AddWordChangesUndo();
        LastChangeNotText = false;
    }
    FQueueBeforeChange = FChangeWords.Records();
}

void TDatei::WritePendingChanges(TQRXMainFile& C)
{
    QByteArray text;
    for (const TChangeWord& c : FChangeWords.Records())
        text += QByteArray::number(c.W1) + '|' + QByteArray::number(c.W21) + '|' + QByteArray::number(c.W22) + '\\';
    C.WritePart("PendingChanges", text);
}

// The records come back exactly as they were queued, in place of the queue
// of the document just read: they are already in stored numbering, and the
// bookmarks read with the Format part are already moved. A record that cannot be read is left out, and the user told once,
// rather than losing the whole copy.
void TDatei::ReadPendingChanges(TQRXMainFile& C)
{
    const QByteArray text = C.ReadPart("PendingChanges");
    std::vector<TChangeWord> records;
    QStringList skipped;
    for (const QByteArray& record : text.split('\\')) {
        if (record.isEmpty())
            continue;
        TChangeWord c;
        if (ParseChange(record, c))
            records.push_back(c);
        else
            skipped << QString::fromUtf8(record.left(40));
    }
    FChangeWords.Restore(std::move(records));
    if (!skipped.isEmpty())
        TAppContext::Current().UI().MessageBox(LoadStr(20) + QStringLiteral("\n\nPendingChanges: ") +
                                                   skipped.join(QStringLiteral(", ")),
                                               LoadStr(19), MsgBox::Ok | MsgBox::IconWarning);
}
