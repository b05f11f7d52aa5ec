// The open-document list's passes over every loaded document.
#include "document/TDateien.h"

#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/seams/TPOManagerBasic.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TFileLock.h"

#include <QFileInfo>
#include <QString>
#include <exception>

namespace {

// Over a copy: a pass may close or load documents.
template <class Fn>
void ForEachDatei(const std::vector<TDatei*>& all, Fn fn)
{
    for (TDatei* D : all)
        fn(*D);
}

}  // namespace

void TDateien::AutoSave()
{
    // One document's failure neither stops the pass nor goes unreported.
    ForEachDatei(GetAll(), [](TDatei& D) {
        try {
            D.AutoSave();
        } catch (const std::exception& e) {
            D.ReportAutoSaveFailure(QString::fromUtf8(e.what()));
        } catch (...) {
            D.ReportAutoSaveFailure(QString());
        }
    });
}

void TDateien::GlobalChange()
{
    ForEachDatei(GetAll(), [](TDatei& D) { D.OnFormatChange(); });
}

void TDateien::UpdateAll()
{
    ForEachDatei(GetAll(), [](TDatei& D) { D.Update(); });
}

void TDateien::IncWindowUpdates(int32_t A)
{
    ForEachDatei(GetAll(), [A](TDatei& D) { D.IncWindowUpdates(A); });
}

void TDateien::Scale()
{
    ForEachDatei(GetAll(), [](TDatei& D) { D.M_ScaleDoc(-1); });
}

void TDateien::SyncDoc(TDatei* D, int32_t SyncWort)
{
    ForEachDatei(GetAll(), [D, SyncWort](TDatei& other) { other.AskSyncDocument(D, SyncWort); });
}

// A copy that does not open has told the user why; the others still open.
// A running instance holds the lock on each of its copies: such a copy is
// claimed by nobody else. The lock taken here is the one the document
// holds, so that no instance starting at the same moment takes the copy
// between the two.
void TDateien::RestoreAutoSaveCopies()
{
    const QString section = QStringLiteral("AutoRecover");
    for (const QString& copy : Settings().ReadSection(section)) {
        if (!QFileInfo(copy).isFile()) {
            ResFmtMessageBox(108, 19, {copy}, MsgBox::Ok | MsgBox::IconWarning);
            Settings().DeleteKey(section, copy);
            continue;
        }
        FClaimedLock = TFileLock::Acquire(copy);
        if (!FClaimedLock && TFileLock::IsHeld(copy))
            continue;
        try {
            Get(copy, true, nullptr);
        } catch (const std::exception&) {
        }
        FClaimedLock.reset();
    }
}

std::unique_ptr<TFileLock> TDateien::TakeClaimedLock(const QString& FN)
{
    if (FClaimedLock && FClaimedLock->Path() == FN)
        return std::move(FClaimedLock);
    return nullptr;
}

void TDateien::GetAllPO()
{
    ForEachDatei(GetAll(), [](TDatei& D) {
        if (D.Auf)
            TPOManagerBasic::Current().GetPO(&D, 0);
    });
}
