#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QObject;
class TDatei;
class TDCFile;
class TFileLock;

// The list of every loaded document, shown or not, in the order of loading;
// the one owner of the documents. It finds documents by path, opens those
// not yet loaded, unloads background documents nobody uses any more, closes
// all documents at the end and gathers complaints about referenced
// documents that are missing. Held by the application context (Dateien()).
//
// A document loaded without windows is never closed by the list while it
// has unsaved changes: its changes would be lost without a word.
class TDateien {
public:
    TDateien();
    ~TDateien();
    TDateien(const TDateien&) = delete;
    TDateien& operator=(const TDateien&) = delete;

    void Register(TDatei* D);
    void Unregister(TDatei* D);
    // Takes over a registered document.
    TDatei* Adopt(std::unique_ptr<TDatei> D);
    // Destroys a document (which unregisters itself).
    void Free(TDatei* D);

    TDatei* Get(const QString& FN, bool Auf, TDatei* RequiredBy);
    TDatei* Import(const QString& FN, bool Auf);
    // A document is opened, a file of another kind imported as a new
    // untitled document; a file that cannot be read takes the opening road,
    // which names the fault.
    TDatei* OpenOrImport(const QString& FN, bool Auf);
    void Lock(TDatei* DLocked, TDatei* DUsing);
    void Release(TDatei* DReleased, TDatei* DUsing);
    void Idle();
    // Every loaded document, in list order (TDateienLoops.cpp).
    void AutoSave();
    void GlobalChange();
    void UpdateAll();
    void IncWindowUpdates(int32_t A);
    // Every document fits its windows to the main window.
    void Scale();
    // Every document follows a move of D to word SyncWort where it is combined with D.
    void SyncDoc(TDatei* D, int32_t SyncWort);
    void SetPrintPrevWnd(TDatei* D, QObject* W);
    // The master whose combined documents are being opened or closed at the
    // moment; while set, opening combined documents does not recurse.
    TDatei*& CombMarker() { return FCombMarker; }
    // Opens every AutoSave copy listed in the settings, with windows; a
    // missing copy is reported and forgotten; a copy that another running
    // instance holds is its own, left alone and not offered. The main
    // window calls it at its first show when no other instance was running.
    void RestoreAutoSaveCopies();
    // The lock taken on FN before its document opens (a copy claimed while
    // restoring), for that document to hold; null for any other file.
    std::unique_ptr<TFileLock> TakeClaimedLock(const QString& FN);
    bool CanClose();

    int32_t Count() const { return int32_t(DD.size()); }
    // The document of the active window; none without windows.
    TDatei* Active() const;
    // The master of the active document's combination; none without one.
    TDatei* ActiveMaster() const;
    TDatei* Datei(int32_t i) const;
    std::vector<TDatei*> GetAll() const { return DD; }
    TDatei* DateiFromCaption(const QString& text) const;
    TDatei* DateiFromPath(const QString& FN) const;
    bool IsAvailable(const TDCFile* F) const;

    // Page layout needs: NU bits of what D's layout needs of document FN.
    void SetNeedUmbruch(TDatei* D, const QString& FN, TDatei* RequiredBy, uint32_t NU);
    void ResetNeedUmbruch();
    // Every shown document gets its page layout.
    void GetAllPO();

    TDatei* NextDoc(TDatei* D) const;
    TDatei* NextOpenDoc(TDatei* D) const;
    int32_t ActivationDistance(TDatei* D1, TDatei* D2) const;

    void AddMissingDatei(const QString& FN);
    void GatherComplaints() { FGatherComplaints = true; }
    void ClearComplaints();
    void Complain();
    const QStringList& Missing() const { return Miss; }

private:
    static bool Unloadable(const TDatei& D);
    bool IsOwned(const TDatei* D) const;

    std::vector<TDatei*> DD;                      // registration order; not owning
    std::vector<std::unique_ptr<TDatei>> FOwned;  // the documents, in any order
    QStringList Miss;
    bool FGatherComplaints = false;
    TDatei* FCombMarker = nullptr;                // not owned
    std::unique_ptr<TFileLock> FClaimedLock;      // while its copy opens
};

TDateien& Dateien();
