#pragma once

#include "core/TCoClassLink.h"
#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TChangeWord.h"
#include "document/sync/TChangeWordQueue.h"
#include "document/TDCFileNotifyProc.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/part/TLocation.h"
#include "platform/storage/TFileStamp.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class TAppFile;
class TDChildBas;
class TDChildBasic;
class TDateiFormat;
class TDocUndos;
class TNotFile;
class TFileLock;
class TQRXMainFile;
class TQRXMainFileText;
class TQRXObjects;
class TUmbruch;

// While set, closing asks no save question (quitting without saving).
bool& NoAskFlag();

// One loaded document: its container file, its format (which owns the part
// files), its description, embedded objects, undo store, queue of word
// changes and page-break state. Documents are made by the constructors
// below, which register them with the open-document list (TDateien), the
// owner of every document; a failed constructor throws ESilentAbort after
// the user has been told, and leaves nothing registered.
//
// A document opened from a file holds an advisory lock on it while it is
// open, so a second instance finds it in use; without the lock (locked
// elsewhere, write-protected) it is read-only and is saved only under
// another name.
class TDatei : public TDateiFormatOwner, public TDocumentEvents {
public:
    static constexpr uint32_t CurrentVersion = 100400;
    static constexpr uint32_t OldVersionLimit = 90000;  // below: a file of an old major version

    // Constructors. Each returns the registered document or throws ESilentAbort.
    static TDatei* Open(const QString& AName, TDatei* RequiredBy, bool AAuf);
    static TDatei* CreateVirtual(const char* PC, int32_t lPC);
    static TDatei* M_New(bool AAuf);
    static TDatei* M_NewFromTemplate();
    static TDatei* Import(const QString& AName, bool AAuf, int32_t FilterIndex);

    ~TDatei() override;
    TDatei(const TDatei&) = delete;
    TDatei& operator=(const TDatei&) = delete;

    // Properties.
    QString PathName() const;
    QString Caption() const;  // file name without folder and extension
    bool IsAuf() const { return Auf; }
    bool NeueDatei() const { return FNeueDatei; }
    TDatei* Parent() const { return FParent; }
    bool IsReadOnly() const;
    bool IsBackupFile() const;

    bool Initialisieren(bool AAuf, TDatei* RequiredBy);
    void ShowWindows(TDatei* RequiredBy);
    bool M_Close(bool Force);
    bool CanFileClose(bool Force);
    void CloseWithoutSaving();
    static void AddToRecentFiles(const QString& path);

    // Saving. Save asks before it replaces a file that another program
    // put at the document's name or wrote into since the document read or
    // last wrote it; where nobody can be asked (a client's call, a batch
    // run) it raises EQrxError with the reason instead.
    bool M_Save();
    bool M_SaveAs(const QString& FN, bool AddToRecent);
    bool SaveAs(const QString& FN, bool AddToRecent);
    // An existing file other than the document's own that cannot be locked:
    // another holder has it open, or it is write-protected.
    bool IsTakenSaveTarget(const QString& target) const;
    bool SaveToFile(bool AddToRecent);
    // Writes the document's formats, description and, when the user wants
    // them, its sigla with an empty text as a document template; true when
    // one was written.
    bool M_SaveAsTemplate();
    // Writes bytes A..B of part F as a document fragment into C. Options
    // bit 0 (main text only): with the notes and apparatus paragraphs of
    // its words; bit 1 as well: those paragraphs are cut from the parts.
    void WriteRangeToMainFile(TDCFile& F, int32_t A, int32_t B, int32_t Options, TQRXMainFileText& C);

    // AutoSave bookkeeping that saving and closing clean up.
    void DeleteAutoSaveFile();
    void ForgetAutoRecoverEntry();

    // The queued word changes in queue order (TDateiWordChanges.cpp).
    const std::vector<TChangeWord>& ChangeWordQueue() const { return FChangeWords.Records(); }
    // Puts the queue back as an undo record kept it.
    void RestoreChangeWordQueue(std::vector<TChangeWord> records) { FChangeWords.Restore(std::move(records)); }
    bool DirtyWords(int32_t W1, int32_t W2) const override;
    void ChangeLesezeichen(const TChangeWord& W);
    void SetLesezeichen(int32_t N, int32_t W);
    void GotoLesezeichen(int32_t N);
    void AddWordChangesUndo();
    void WritePendingChanges(TQRXMainFile& C);
    void ReadPendingChanges(TQRXMainFile& C);

    // Relay of part and format changes, undo hand-off, windows (TDateiRelay.cpp).
    void RegisterDCFileChange(bool After, bool Reg, const TDCFileNotifyProc& P);
    void NotifyCaretMove(TDCFile& F, int32_t N, int32_t M);
    void OnFormatChange();
    void OnMetricChange();
    bool CanUndo() const;
    bool CanRedo() const;
    // Changes were recorded that no step holds yet.
    bool HasOpenUndoStep();
    void Undo(bool Redo);
    void UndoFreeze();
    void UndoUnfreeze();
    int32_t GetUndoID(int32_t i) const;
    int32_t GetRedoID(int32_t i) const;
    bool HasZeilenNrTrennerBefore(const QByteArray& ZN, int32_t i) const;
    int32_t BisWoGleich(const QByteArray& A, const QByteArray& B, bool AllesAusgeben) const;
    // Author: the window that asked, left out; none for every window.
    void Synchronize(const void* Author, int32_t Wort1, bool Exp, int32_t Wort2);
    void IncWindowUpdates(int32_t A);
    void Update() override;

    // The part windows (TDateiPartWindows.cpp): how many parts show a
    // window (only the visible ones when OnlyVisible), and closing the
    // window of a part that a format change removes.
    int32_t nOpenChildren(bool OnlyVisible) const;
    void ClosePartWindow(TDCFile& part) override;

    // One AutoSave attempt (TDateiAutoSave.cpp).
    void AutoSave();
    // A copy failed for reason: said once until a copy succeeds.
    void ReportAutoSaveFailure(const QString& reason);

    // Document commands: part windows and their arrangement
    // (TDateiCommandWindows.cpp), window command ids (TDateiCommand.cpp).
    void M_TxtWnd();
    void M_HdlWnd();
    // N 0 asks for the number first; then notes or apparatus part N, when it exists.
    void NotWnd(int32_t N);
    void AppWnd(int32_t N);
    // A window command of the document; false when Id is none of its ids.
    bool M_Command(int32_t Id, int32_t Ctl);
    void M_Arrange();
    // With several documents loaded: every part window to the front, W last.
    void BringToFront(TDChildBas* W);
    void Stemma();
    void M_ShowUsedFormats();
    // Printing and exporting (TDateiCommandOutput.cpp).
    void M_Print();
    void M_MakePDF();
    void M_PrintPreview();
    void M_ExportRTF();
    void M_ExportTEI();
    // Raises EFileError, before anything is written, when FN is taken
    // (IsTakenTarget); false when the exporter failed (it told why).
    bool ExportTEI(const QString& FN, int32_t DocType);
    void M_ExportPlainText();
    // Format and sigla commands (TDateiCommandFormat.cpp, TDateiCommandSigla.cpp);
    // the scaling of the windows (M_ScaleDoc) is in TDateiCommandWindows.cpp.
    bool M_Format(TDChildBas* AWnd);
    void M_Sigla();
    bool M_SiglaAufloesen();
    bool M_SiglaBilden();
    bool M_SiglaEinzeln();
    bool M_SiglaRefresh();
    void M_DeleteMss();
    // The search that goes on into the other parts and documents
    // (TDateiCommandSearch.cpp); the last search result, 0 nothing found.
    int32_t Search(TDChildBas& Frm, int32_t SrchType);
    // "Insert File" (TDateiCommandInsert.cpp).
    void M_InsertFile();
    // Queries (TDateiQueries.cpp).
    TAppFile* GetCriticus(bool Ask);
    TNotFile* GetNotesOfPurpose(uint8_t Purpose);
    bool HasMssList();
    // The witnesses present at main-text word W; false (Mss empty) when none.
    bool GetPresentMss(int32_t W, std::vector<TBlockMs>& Mss);
    // Moves a present-witness list from word W1 (0: the start) to word W2.
    void UpdatePresentMss(int32_t W1, int32_t W2, std::vector<TBlockMs>& Mss);
    void GetUsedTemplates(std::vector<int32_t>& T);
    void GetUsedFontTemplates(std::vector<int32_t>& T);
    void GetUsedMargTemplates(std::vector<int32_t>& T);

    // TDateiBasic.
    bool HasUndos() const override { return Undos != nullptr; }
    void AddUndo(std::unique_ptr<TUndo> U, int32_t Stop = 0) override;
    void SetUndo(int32_t ID, bool InRedo) override;
    int32_t GetDCFileCount() override;
    TDCFile* GetDCFile(int32_t i) override;
    TDateiFormatBasic* DateiFormat() override;
    TDCFile* TxtFile() override;
    void UpdateWordChanges() override;
    double DateiID() const override { return FDateiID; }
    TQRXObjectsBasic* Objects() override;

    // TDateiFormatOwner.
    QString DocumentPath() const override { return PathName(); }
    int32_t GetTextChanged() const override { return TextChanged; }
    void SetTextChanged(int32_t value) override { TextChanged = value; }
    bool GetIsAutoBackup() const override { return IsAutoBackup; }
    QString GetConsolidateMaster() const override { return ConsolidateMaster; }
    void SetConsolidateMaster(const QString& path) override { ConsolidateMaster = path; }
    std::vector<int32_t> GetConsolidated() const override;
    void SetConsolidated(const std::vector<int32_t>& pages) override;
    // The pages whose line counts a consolidation fixed; the counts beyond
    // stay for the next comparison but fix nothing.
    int32_t ConsolidatedPages() const { return FConsolidatedPages; }
    void SetConsolidatedPages(int32_t n) { FConsolidatedPages = std::max(n, 0); }
    void SetIsAutoBackup(bool value) override { IsAutoBackup = value; }

    // TDocumentEvents.
    void ChangeWords(const TChangeWord& change) override;
    int32_t CorrectWort(int32_t W) const override;
    void BeforeTextChange() override;
    void OnBeforeDCFileChange(TDCFile& part, int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    bool Updating() const override { return IsUpdating; }
    bool UndoOperating() const override;
    QString InterpunktMinus() const override;
    QString InterpunktPlus() const override;
    int32_t FormatInt1() const override;
    int32_t FormatInt2() const override;
    void TextChangedFrom(int32_t N) override;
    void OnAfterDCFileChange(TDCFile& part, int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    int32_t CleanUpOnSaving() const override;
    // The page-break state and what the main text's labels read of the format.
    void PageBreakTextChange(int32_t N, int32_t DP) override;
    TPageBreakState* PageBreakState() override;
    TChapter DefaultChapter() const override;
    QString KapitelBeistrich() const override;
    int32_t MaxDropCapLines() const override;
    void SetUpdating(bool on) override { IsUpdating = on; }
    // A user's edit unfixes the line counts.
    void ResetConsolidatedPages() override { FConsolidatedPages = 0; }
    // Reference updates (TDateiReferences.cpp). The background update's
    // place: the part (GetDCFile numbering), the word from which references
    // are stale and the position reached in that part.
    struct TBgUpdRef {
        int32_t DCFile = 0;
        int32_t FromWord = -1;
        int32_t A = 0;
    };
    bool UpdReferences(TLocation* HasChanged, int32_t FromWord);
    int32_t NeedUpdate();
    void InitUpdateTimer();
    bool UpdateTimer(TLocation* HasChanged);
    bool M_UpdReferences(bool DoComplain);
    void M_UpdateFields();
    bool HasDirtyReferences();
    bool AskForDirtyReferences();
    TBgUpdRef BgUpdRef;
    // What the reference refresh reads (TDateiReferences.cpp).
    uint32_t PageBreakNeed() const override;
    bool CleanFootnotes() const override;
    bool UpdateTextRef() const override;
    int32_t LineRangeMinDigits() const override;
    const std::vector<TSiglum>* SiglaList() const override;
    // What apparatus parts need to write sigla (TDateiSigla.cpp).
    TSiglaServices* SiglaServices() override;
    // The complex-script question (TDateiComplex.cpp).
    void CheckComplex(QByteArrayView PC) override;
    bool ComplexPending() const override;
    // A range as a fragment for the clipboard (TDateiClipboard.cpp).
    QByteArray RangeToQRXText(TDCFile& part, int32_t A, int32_t B, int32_t Options) override;
    // Inserts the main text of DI into part FT at NN with what it carries
    // (entries with WithNotes, footnotes, fields, objects, templates,
    // sigla, header/footer sections), translated into this document's
    // terms (TDateiInsert.cpp). Cut: the fragment was cut, ids of 10000 or
    // more stay. InsertID: the DateiID of the fragment's document,
    // negative for a whole file. Runs inside the caller's undo step; on an
    // error the target is put back as it was and the error passes on.
    void InsertFile(TDatei& DI, TDCFile& FT, bool WithNotes, bool Cut, double InsertID, int32_t NN);
    void PasteFragment(TDCFile& part, const QByteArray& Block, double DateiID, bool Cut, int32_t N,
                       bool WithNotes) override;

    // Combined documents (TDateiCombination.cpp): the master's format lists
    // the documents that belong with it (CombinationFiles, each entry made
    // absolute against the master's path). Paths meet through
    // TRecentFiles::SamePath.
    TDatei* GetMaster();
    void GetOpenCombFiles(std::vector<TDatei*>& DD, bool includeSelf, bool includeBackground);
    TDatei* OpenCombFile(int32_t i, bool AAuf, TDatei* RequiredBy);  // i 0-based; none when missing
    void M_OpenCombFiles(bool AAuf, TDatei* RequiredBy);
    void CloseCombFiles();
    int32_t PrintsAsCombFile(const TDatei* D) const;  // 0 itself, 1-based entry, -1 not listed
    int32_t NrInCombFiles();
    void GetCombGroup(std::vector<TDatei*>& DD);
    void AskSyncDocument(TDatei* D, int32_t SyncWort);
    void SynchronizeDocument(int32_t SyncWort);
    // Fits the windows of the document and its shown combined documents
    // into the main window; Typ < 0 takes the format's AdjustToWindow.
    void M_ScaleDoc(int32_t Typ);
    QObject* PrintPrevWnd = nullptr;    // not owned: the print preview showing this document

    // Formats and sigla taken over from a template or another document
    // file, each as one undo step (TDateiImportFormat.cpp).
    void M_ImportFormat(TDChildBasic* AWnd, bool FromTemplate);
    void M_ImportSigla();

    // Importing apparatus and notes entries (TDateiImportEntries.cpp):
    // the entries of the chosen parts of the document file FN go into the
    // parts of the same numbers, where their words read the same in both
    // main texts. Esc or a failure leaves the parts as they were. Throws
    // ESilentAbort when FN cannot be loaded.
    void M_ImportApparatus(const QString& FN);
    // The menu's "Apparatus/notes entries...": asks for the file, imports.
    void M_ImportApparatusFromFile();

    // Fields.
    TDatei* FParent = nullptr;          // none in this system: a document is its own top
    bool Initialized = false;
    bool Auf = false;                   // shown: its windows have been opened
    bool FNeueDatei = false;            // never saved under a name of its own
    QString AutoSaveFile;               // path of the AutoSave copy; empty when none
    QDateTime SaveTime;                 // last load or save
    std::vector<TDatei*> MayUse;        // not owned: the documents using this one
    bool LastChangeNotText = false;
    bool IsAutoBackup = false;          // read from an AutoSave copy
    std::unique_ptr<TDateiFormat> Format;
    std::unique_ptr<TQRXMainFile> MainFile;
    QString Beschreibung;               // the description
    std::unique_ptr<TQRXObjects> FObjects;
    std::unique_ptr<TDocUndos> Undos;   // exists exactly while shown
    bool IsDirty = false;
    // The automation object standing for the document, while one exists.
    TCoClassLink CoClass;
    bool IsUpdating = false;
    uint8_t ComplexAsked = 0;           // the highest complex-script level asked about and declined
    bool FindSiglaAusnahmen = false;
    std::unique_ptr<TUmbruch> Umbruch;
    int32_t TextChanged = -1;           // first changed main-text position; -1 none
    // Main-text lines per page fixed by a consolidation (page 1 first), the
    // counts of the pass before, and the master document they were made for.
    std::vector<int32_t> ConsolidatedNZeile;
    std::vector<int32_t> LConsolidatedNZeile;
    QString ConsolidateMaster;
    int32_t FConsolidatedPages = 0;
    std::vector<TDCFileNotifyProc> DCFileNotifyBeforeProcs;  // registration order
    std::vector<TDCFileNotifyProc> DCFileNotifyAfterProcs;
    int32_t ActSynchron1 = -1;          // the word range windows were last moved to
    int32_t ActSynchron2 = -1;

private:
    TDatei();

    // Construction.
    static TDatei* Construct(const std::function<void(TDatei&)>& build);
    void WriteTemplateFormat(const QString& templateFile);
    void DeleteNewContainerFile();
    bool CreateUntitledContainer();
    void OpenFile(const QString& AName, TDatei* RequiredBy, bool AAuf);
    void ReadFormatParts();
    std::unique_ptr<TQRXMainFile> ConvertToUTF8();  // the original container
    void RestoreOriginal(std::unique_ptr<TQRXMainFile>& original);
    void ReadSiglaAndParts(bool& Err);
    void ReadTextParts(bool& Err);
    void ReadHeaderFooter(bool& Err);
    void DeleteContainerFile();
    void RunImport(const QString& AName, bool AAuf, int32_t FilterIndex);
    void PrepareImport();
    void ShowImport(bool AAuf);
    void ImportTei(const QString& file, bool AAuf, bool fromMets);

    // Saving.
    void KeepTemporaryApparatus();
    void AskVersion(bool& ToSaveAs);
    enum class TDiskFileStep { Write, SaveElsewhere, Cancel };
    TDiskFileStep CheckFileOnDisk();
    bool HoldFileOnDisk(const QString& file);
    TDiskFileStep AskAboutChangedFile();
    bool WriteDocumentTo(const QString& target, bool keepBackup, bool AddToRecent);
    void TakeSavedFile(std::unique_ptr<TQRXMainFileText> C, const QString& target);
    void CleanUpAndWriteParts(TQRXMainFile& C, const std::function<void()>& step);
    void CleanUpAndWriteLent(TQRXMainFile& C, const std::function<void()>& step);
    void CleanUpParts(const std::function<void()>& step);
    void WriteParts(TQRXMainFile& C, const std::function<void()>& step);
    void WriteEntriesOfRange(int32_t W1, int32_t W2, int32_t Options, TQRXMainFileText& C,
                             std::vector<int32_t>& ids);
    QString ProposedSaveName();
    QString AskTemplateFile();
    bool WriteTemplate(const QString& path);
    // Opened without the lock on path: why it can only be saved under another name.
    static void ReportReadOnly(const QString& path);

    // Word changes and AutoSave.
    void ApplyWordChanges(const std::vector<TChangeWord>& changes);
    void CloseJoinedStep(int32_t ID);  // closes again a step reopened under ID (0: none)
    std::unique_ptr<TUndo> TakeQueueBefore(const TUndo& U);
    bool AutoSaveDue();
    QString NewAutoSaveName(const QString& folder) const;
    QString NewAutoSaveTemp();
    void WriteAutoSaveCopy(const QString& temp);
    void HoldAutoSaveCopy(std::unique_ptr<TFileLock> lock);
    void TakeRestoredCopy();
    QString ProposedNameOfCopy() const;

    double FDateiID = 0;
    TChangeWordQueue FChangeWords;
    // The queue before a main-text change that is about to queue a word
    // change; goes into the undo store with the main text's record.
    std::optional<std::vector<TChangeWord>> FQueueBeforeChange;
    bool FApplyingWordChanges = false;  // the queue is being applied: a nested call waits for it
    bool FAutoSaveReported = false;      // the failure was told; again only after a copy succeeded
    std::unique_ptr<TFileLock> FLock;    // while the document's file is ours
    std::unique_ptr<TFileLock> FAutoSaveLock;  // while the AutoSave copy is ours: other instances leave it alone
    QString FCopyOf;                     // restored from an AutoSave copy: the document the copy belongs to
    bool FReadOnly = false;              // opened without the lock: saved only under another name
    bool FCutShort = false;              // its file lacks the end byte: saved first through Save As
    TFileStamp FStamp;                   // its file as read at opening or written by the last save
    std::unique_ptr<TSiglaServices> FSiglaServices;  // made on first use

public:
    // Exporting the texts of witnesses (TDateiExportMss.cpp): the dialog's
    // witnesses one after the other; ExportMss rebuilds one witness into
    // FileName as file type FileFilter (TExportMssChoice) and is false
    // when the user stopped it, which leaves no file behind; a taken
    // FileName (IsTakenTarget) raises EFileError before any work.
    void M_ExportMss();
    bool ExportMss(int32_t FileFilter, const QString& FileName, const TBlockMs& Ms);
};
