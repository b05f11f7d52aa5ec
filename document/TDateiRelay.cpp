// What a document passes on: part changes to its listeners and windows,
// format and metric changes to its parts, undo requests to its store, and
// word ranges to every window that shows it. Also the two helpers for
// writing line references.
#include "document/TDatei.h"

#include "document/seams/TDateiWindows.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/undo/TDocUndos.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/maintext/LineLabelText.h"
#include "document/text/part/TDocumentDCFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <QChar>
#include <algorithm>

namespace {

// Calls fn for every part of the document's format, main text first.
template <class Fn>
void ForEachPart(TDateiFormat* format, Fn fn)
{
    if (format == nullptr)
        return;
    for (int32_t i = 0; i < format->DCFileCount(); ++i)
        if (TDCFile* part = format->DCFile(i))
            fn(*part);
}

}  // namespace

// ---- the relay of part changes ----

void TDatei::RegisterDCFileChange(bool After, bool Reg, const TDCFileNotifyProc& P)
{
    std::vector<TDCFileNotifyProc>& procs = After ? DCFileNotifyAfterProcs : DCFileNotifyBeforeProcs;
    if (Reg) {
        procs.push_back(P);
        return;
    }
    const auto it = std::find_if(procs.begin(), procs.end(),
                                 [&P](const TDCFileNotifyProc& q) { return q.Routine == P.Routine; });
    if (it != procs.end())
        procs.erase(it);
}

// A listener may register or unregister others while it runs: the lists
// are walked over copies.
void TDatei::OnBeforeDCFileChange(TDCFile& part, int32_t N, int32_t M, int32_t lPC, const char*)
{
    LastChangeNotText = LastChangeNotText || &part != TxtFile();
    const std::vector<TDCFileNotifyProc> procs = DCFileNotifyBeforeProcs;
    for (const TDCFileNotifyProc& p : procs)
        p(part, N, lPC, M);
    DateiWindows().ClearStatusClick();
}

void TDatei::OnAfterDCFileChange(TDCFile& part, int32_t N, int32_t M, int32_t lPC, const char*)
{
    IsDirty = true;
    DateiWindows().UsedFormatsChange(part, N, M, lPC);
    const std::vector<TDCFileNotifyProc> procs = DCFileNotifyAfterProcs;
    for (const TDCFileNotifyProc& p : procs)
        p(part, N, lPC, M);
}

void TDatei::NotifyCaretMove(TDCFile& F, int32_t N, int32_t M)
{
    DateiWindows().UsedFormatsCaretMove(F, N, M);
}

// After a format change every reference counts as stale from the start.
void TDatei::OnFormatChange()
{
    if (!Format)
        return;
    TDateiWindows& windows = DateiWindows();
    windows.ReOpenWindows(*this);
    windows.UpdateToolbar(*this);
    windows.LayoutFormatChange(*this);
    TPOManagerBasic::Current().OnChangeDocumentFormat(this);
    TextChanged = 0;
    ForEachPart(Format.get(), [](TDCFile& part) {
        if (auto* documentPart = dynamic_cast<TDocumentDCFile*>(&part))
            documentPart->OnDocumentFormatChange();
    });
    windows.UsedFormatsFormatChange(*this);
}

void TDatei::OnMetricChange()
{
    ForEachPart(Format.get(), [](TDCFile& part) { part.OnMetricChange(); });
    OnFormatChange();
}

QString TDatei::InterpunktMinus() const
{
    return Format ? Format->InterpunktMinus : QString();
}

QString TDatei::InterpunktPlus() const
{
    return Format ? Format->InterpunktPlus : QString();
}

int32_t TDatei::FormatInt1() const
{
    return Format ? Format->Int1 : 0;
}

int32_t TDatei::FormatInt2() const
{
    return Format ? Format->Int2 : 0;
}

// ---- undo hand-off ----
// The store exists while the document is shown; without it there is
// nothing to undo.

bool TDatei::CanUndo() const
{
    return Undos != nullptr && Undos->CanUndo();
}

bool TDatei::HasOpenUndoStep()
{
    return Undos != nullptr && Undos->HasOpenStep();
}

bool TDatei::CanRedo() const
{
    return Undos != nullptr && Undos->CanRedo();
}

void TDatei::Undo(bool Redo)
{
    if (Undos)
        Undos->Undo(Redo);
}

void TDatei::UndoFreeze()
{
    if (Undos)
        Undos->Freeze();
}

void TDatei::UndoUnfreeze()
{
    if (Undos)
        Undos->Unfreeze();
}

int32_t TDatei::GetUndoID(int32_t i) const
{
    return Undos ? Undos->GetUndoID(i) : -1;
}

int32_t TDatei::GetRedoID(int32_t i) const
{
    return Undos ? Undos->GetRedoID(i) : -1;
}

bool TDatei::UndoOperating() const
{
    return Undos != nullptr && Undos->Operating();
}

int32_t TDatei::GetDCFileCount()
{
    return Format ? Format->DCFileCount() : 0;
}

TDCFile* TDatei::GetDCFile(int32_t i)
{
    return Format ? Format->DCFile(i) : nullptr;
}

// ---- windows ----

void TDatei::IncWindowUpdates(int32_t A)
{
    ForEachPart(Format.get(), [A](TDCFile& part) { part.WindowUpdate += A; });
}

void TDatei::Update()
{
    ForEachPart(Format.get(), [](TDCFile& part) {
        if (part.Wnd != nullptr)
            part.Wnd->UpdateAll();
    });
}

void TDatei::Synchronize(const void* Author, int32_t Wort1, bool Exp, int32_t Wort2)
{
    if (Wort1 < 0)
        return;
    ActSynchron1 = Wort1;
    ActSynchron2 = Wort2;
    TDateiWindows& windows = DateiWindows();
    ForEachPart(Format.get(), [&](TDCFile& part) {
        TDChildBas* window = part.Wnd;
        if (window != nullptr && window->WindowClass() != TWindowClass::None &&
            static_cast<const void*>(window) != Author)
            windows.SynchronizePart(part, Wort1, Wort2, Exp);
    });
    windows.SynchronizeRoadMaps(*this, Author, Wort1, Wort2, Exp);
    ForEachPart(Format.get(), [&](TDCFile& part) {
        if (part.Wnd != nullptr)
            windows.SyncFacsimiles(part);
    });
}

// ---- line references ----

bool TDatei::HasZeilenNrTrennerBefore(const QByteArray& ZN, int32_t i) const
{
    return LineLabelText::HasZeilenNrTrennerBefore(ZN, i, KapitelBeistrich());
}

int32_t TDatei::BisWoGleich(const QByteArray& A, const QByteArray& B, bool AllesAusgeben) const
{
    return LineLabelText::BisWoGleich(A, B, AllesAusgeben, KapitelBeistrich());
}
