/*
 * Keeps two lists of the loaded documents: DD holds plain pointers in registration order and
 * answers searches and walks, while FOwned holds the documents themselves. A document is reused if
 * its path is already in DD and opened otherwise. Its MayUse list then records who needs it, and
 * once that list is empty a clean document without windows can be closed. Register and Unregister
 * also discard page layouts that the change makes stale. Missing references are either reported at
 * once or gathered into one message.
 */
#include "document/TDateien.h"

#include "core/files/TQRXIniFile.h"
#include "document/transfer/ImportDetection.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/transfer/TImportConverters.h"
#include "document/container/TQRXMainFile.h"
#include "document/TRecentFiles.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/TUmbruch.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/TUntitledNames.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartEnvironment.h"
#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TFileLock.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr uint32_t MissingBoxMs = 3000;

}  // namespace

// The globals documents use while they go are created first, so that the
// context, freeing its globals in reverse, frees them after the documents.
TDateien::TDateien()
{
    DateiShell();
    ImportConverters();
    TPartEnvironment::Current();
    TPOManagerBasic::Current();
    Settings();
    TAppContext::Current().Global<TRecentFiles>();
    TAppContext::Current().Global<TUntitledNames>();
    // The function captures nothing, so it stays callable independently of this object's lifetime.
    TUndoDocumentFormat::OpenCombFiles() = [](TDatei& D) {
        std::vector<TDatei*> group;
        D.GetCombGroup(group);
        return group;
    };
}

// From the last registered to the first; a document that is no longer
// registered goes last.
TDateien::~TDateien()
{
    while (!FOwned.empty()) {
        TDatei* last = FOwned.back().get();
        for (auto it = DD.rbegin(); it != DD.rend(); ++it) {
            // Free does nothing for a document that is not in FOwned, so picking such an entry
            // would keep this loop running for ever.
            if (IsOwned(*it)) {
                last = *it;
                break;
            }
        }
        Free(last);
    }
}

bool TDateien::IsOwned(const TDatei* D) const
{
    return std::any_of(FOwned.begin(), FOwned.end(), [D](const auto& p) { return p.get() == D; });
}

TDatei* TDateien::Active() const
{
    TDatei* active = DateiShell().ActiveDocument();
    // The shell's answer counts only if the document is registered here; otherwise the result is
    // null.
    return std::find(DD.begin(), DD.end(), active) != DD.end() ? active : nullptr;
}

TDatei* TDateien::ActiveMaster() const
{
    TDatei* active = Active();
    return active != nullptr ? active->GetMaster() : nullptr;
}

void TDateien::SetPrintPrevWnd(TDatei* D, QObject* W)
{
    if (D != nullptr)
        D->PrintPrevWnd = W;
}

TDateien& Dateien()
{
    return TAppContext::Current().Global<TDateien>();
}

// A document that lists the newcomer among its combined documents makes
// its page layout anew, now with it.
void TDateien::Register(TDatei* D)
{
    DD.push_back(D);
    if (D->MainFile && !D->MainFile->IsVirtual()) {
        // GetAll returns a copy, so this loop does not depend on DD staying unchanged.
        for (TDatei* other : GetAll())
            if (other != D && other->PrintsAsCombFile(D) >= 1)
                TPOManagerBasic::Current().DeletePO(other);
    }
    DateiShell().NavigatorUpdate();
}

void TDateien::Unregister(TDatei* D)
{
    std::erase(DD, D);
    for (TDatei* other : DD) {
        // Removes every entry for D, not just one as Release does, so that no MayUse list keeps a
        // pointer to a document that is going.
        std::erase(other->MayUse, D);
    }
    TPOManagerBasic::Current().DeletePO(D);
    DateiShell().NavigatorUpdate();
}

TDatei* TDateien::Adopt(std::unique_ptr<TDatei> D)
{
    FOwned.push_back(std::move(D));
    // The pointer stays valid when FOwned grows, because only the unique_ptrs move, not the
    // documents. DD is not touched here.
    return FOwned.back().get();
}

void TDateien::Free(TDatei* D)
{
    const auto owned = std::find_if(FOwned.begin(), FOwned.end(), [D](const auto& p) { return p.get() == D; });
    if (owned == FOwned.end())
        return;
    // Taken out of FOwned before it is destroyed, so that calls back into the list during
    // destruction find FOwned already consistent.
    std::unique_ptr<TDatei> going = std::move(*owned);
    FOwned.erase(owned);
    going.reset();
}

TDatei* TDateien::Get(const QString& FN, bool Auf, TDatei* RequiredBy)
{
    TDatei* D = DateiFromPath(FN);
    if (D == nullptr)
        D = TDatei::Open(FN, RequiredBy, Auf);
    else if (Auf)
        D->ShowWindows(RequiredBy);
    // Each call adds an entry, even for the same user, so MayUse works as a count: two calls with
    // one RequiredBy need two calls of Release.
    if (RequiredBy != nullptr)
        D->MayUse.push_back(RequiredBy);
    return D;
}

TDatei* TDateien::Import(const QString& FN, bool Auf)
{
    const int32_t kind = DetectImportKind(FN);
    if (kind == ImportKind::Document)
        return Get(FN, Auf, nullptr);
    return TDatei::Import(FN, Auf, kind);
}

// Differs from Import only in the test: OpensAsDocument decides here, where Import sends nothing
// but ImportKind::Document to Get.
TDatei* TDateien::OpenOrImport(const QString& FN, bool Auf)
{
    const int32_t kind = DetectImportKind(FN);
    if (OpensAsDocument(kind))
        return Get(FN, Auf, nullptr);
    return TDatei::Import(FN, Auf, kind);
}

void TDateien::Lock(TDatei* DLocked, TDatei* DUsing)
{
    if (DLocked != nullptr && DUsing != nullptr)
        DLocked->MayUse.push_back(DUsing);
}

bool TDateien::Unloadable(const TDatei& D)
{
    return !D.Auf && D.MayUse.empty() && !D.IsDirty && D.MainFile && !D.MainFile->IsVirtual();
}

void TDateien::Release(TDatei* DReleased, TDatei* DUsing)
{
    if (DReleased == nullptr)
        return;
    if (DUsing != nullptr) {
        const auto found = std::find(DReleased->MayUse.begin(), DReleased->MayUse.end(), DUsing);
        // Only one entry goes, so a user that locked the document twice still holds it after the
        // first release.
        if (found != DReleased->MayUse.end())
            DReleased->MayUse.erase(found);
    }
    // Closing may destroy the document, so DReleased must not be used after this.
    if (!DReleased->Auf && DReleased->MayUse.empty() && !DReleased->IsDirty)
        DReleased->M_Close(true);
    DateiShell().NavigatorUpdate();
}

// From the last to the first, so closing never skips a document.
void TDateien::Idle()
{
    for (int32_t i = Count() - 1; i >= 0; --i) {
        // One close can take further documents out of DD, so the index is checked again before
        // each access.
        if (i < Count() && Unloadable(*DD[size_t(i)]))
            DD[size_t(i)]->M_Close(true);
    }
}

bool TDateien::CanClose()
{
    while (!DD.empty()) {
        // The loop relies on a successful close taking the document out of DD. The first refusal
        // stops it, and documents closed before that stay closed.
        if (!DD.back()->M_Close(false))
            return false;
    }
    return true;
}

TDatei* TDateien::Datei(int32_t i) const
{
    return i >= 0 && i < Count() ? DD[size_t(i)] : nullptr;
}

TDatei* TDateien::DateiFromCaption(const QString& text) const
{
    for (TDatei* D : DD)
        if (D->Caption() == text)
            return D;
    return nullptr;
}

TDatei* TDateien::DateiFromPath(const QString& FN) const
{
    // The comparison is exact, including case, so FN has to be spelled as PathName gives it.
    for (TDatei* D : DD)
        if (D->PathName() == FN)
            return D;
    return nullptr;
}

bool TDateien::IsAvailable(const TDCFile* F) const
{
    for (TDatei* D : DD)
        for (int32_t i = 0; D->Format && i < D->Format->DCFileCount(); ++i)
            if (D->Format->DCFile(i) == F)
                return true;
    return false;
}

void TDateien::SetNeedUmbruch(TDatei* D, const QString& FN, TDatei* RequiredBy, uint32_t NU)
{
    TDatei* found = DateiFromPath(FN);
    // Opened without windows; Get enters D as a user, which is why the test below keeps D from
    // being entered twice.
    if (found == nullptr && !FN.isEmpty() && QFileInfo::exists(FN))
        found = Get(FN, false, D);
    if (found == nullptr)
        return;
    found->M_OpenCombFiles(false, RequiredBy);
    found->Umbruch->SetNeed(NU);
    if (D != nullptr && std::find(found->MayUse.begin(), found->MayUse.end(), D) == found->MayUse.end())
        found->MayUse.push_back(D);
}

void TDateien::ResetNeedUmbruch()
{
    for (TDatei* D : DD)
        D->Umbruch->ResetNeed();
}

TDatei* TDateien::NextDoc(TDatei* D) const
{
    if (DD.empty())
        return nullptr;
    const auto found = std::find(DD.begin(), DD.end(), D);
    // Wraps round: with A, B, C the successor of C is A. A document that is not in the list also
    // gets the first one.
    if (found == DD.end() || found + 1 == DD.end())
        return DD.front();
    return *(found + 1);
}

TDatei* TDateien::NextOpenDoc(TDatei* D) const
{
    TDatei* next = NextDoc(D);
    // If no other document is shown, the walk comes back to D and returns it, whether or not D
    // itself is shown.
    while (next != nullptr && next != D && !next->Auf) {
        TDatei* after = NextDoc(next);
        if (after == next)
            break;
        next = after;
    }
    return next;
}

// Counts the NextOpenDoc steps from D1 to D2: with A, B, C all shown, A to C is 2 and C to A is 1.
// Zero means the same document, no D1, or a D2 that is not reached.
int32_t TDateien::ActivationDistance(TDatei* D1, TDatei* D2) const
{
    if (D1 == nullptr || D1 == D2)
        return 0;
    int32_t steps = 0;
    for (TDatei* walk = D1;;) {
        walk = NextOpenDoc(walk);
        ++steps;
        // A hidden D1 is skipped by NextOpenDoc and so may never come round again; the step limit
        // ends the walk then.
        if (walk == nullptr || walk == D1 || steps > Count())
            return 0;
        if (walk == D2)
            return steps;
    }
}

void TDateien::AddMissingDatei(const QString& FN)
{
    if (FGatherComplaints) {
        // Names differing only in case are listed once.
        if (!Miss.contains(FN, Qt::CaseInsensitive))
            Miss.push_back(FN);
        return;
    }
    ResFmtTimeOutBox(318, 317, {FN}, MsgBox::Ok | MsgBox::IconWarning, MissingBoxMs);
}

void TDateien::ClearComplaints()
{
    Miss.clear();
    // Also ends gathering, so later missing documents are reported singly again. Complain leaves
    // the list as it is and has to come before this call.
    FGatherComplaints = false;
}

void TDateien::Complain()
{
    if (!Miss.isEmpty())
        ResFmtMessageBox(327, 326, {Miss.join(u'\n')}, MsgBox::Ok | MsgBox::IconWarning);
}
