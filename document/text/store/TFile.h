#pragma once

#include "document/text/store/TFileBlockCache.h"
#include "document/text/store/TPairTally.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TFileOps;

// One byte string addressed by 0-based positions 0..PosLast()-1, held either
// physically (a file, normally temporary, plus a piece table of pending
// changes folded into the file from time to time) or virtually (one memory
// block followed by a zero byte). The store knows nothing of markup.
//
// Physical invariant: the text is the file's bytes with each piece k
// replacing the file bytes [P1, P2) by its own bytes; pieces are ordered and
// do not overlap (P1(k) <= P2(k) <= P1(k+1)). Entry 0 of the piece table is a
// sentinel of zeros; the bytes of piece k are FInputString[O(k-1), O(k)-1)
// followed by a zero byte at O(k)-1.
//
// Reads outside the text give empty strings and byte 0; a change with a bad
// range does nothing. Main thread only.
class TFile {
public:
    struct TFileInput {
        int32_t P1 = 0;  // first replaced file byte
        int32_t P2 = 0;  // first file byte kept after the piece
        int32_t O = 0;   // end of this piece's bytes and zero in FInputString
    };

    // A store over the file name, created when missing; a null name makes a
    // new temporary file. When the named file cannot be opened the user is
    // told (string 88) and ESilentAbort is thrown; a temporary one that
    // cannot be made raises EFileError with the system's reason.
    static std::unique_ptr<TFile> CreatePhysical(const QString& AName = QString(), bool AReadOnly = false);
    // A store in memory holding lPC bytes of PC (lPC < 0: up to the first
    // zero byte; PC null: empty).
    static std::unique_ptr<TFile> CreateVirtual(const char* PC = nullptr, int32_t lPC = -1);

    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    int32_t PosLast() const { return FPosLast; }
    bool Virt() const { return FVirt; }
    bool Readonly() const { return FReadonly; }
    const QString& PathName() const { return FPathName; }
    int32_t PieceCount() const { return int32_t(FInput.size()) - 1; }

    // File handling (physical stores; harmless on virtual ones).
    void Close();
    bool IsOpen() const { return FHandle != -1; }
    bool FlushFile();
    void Delete();
    bool Rename(const QString& Name);
    bool NewFile(const QString& Name);
    virtual void Rewrite();

    // Reading. PC must hold M-N+2 bytes; the result is the length of the
    // copied bytes up to their first zero byte.
    virtual int32_t GetString(int32_t N, int32_t M, char* PC);
    virtual uint8_t GetChar(int32_t N);
    QByteArray GetAnsiString(int32_t N, int32_t M);
    char32_t GetWideChar(int32_t A);
    bool IsUTF8File();
    QByteArray GetCopyAsHandle();
    static QByteArray TurnIntoHandle(std::unique_ptr<TFile> store);
    bool WriteToStream(QIODevice& S, int32_t N, int32_t M);
    int32_t CountChars(int32_t N, int32_t M, const char* C);
    // The text bytes pos..pos+count-1 (inside the text) where a scan may
    // read them at once: the block itself in memory, else copied piece by
    // piece into scratch. Null for a composed store, whose bytes only its
    // own GetString gives.
    const char* ScanBytes(int32_t pos, int32_t count, std::vector<char>& scratch);
    bool ExportBin(const QString& File, int32_t P, int32_t Count);

    // Changing. Insert replaces the bytes strictly between N and M by the
    // zero-terminated PC.
    virtual void Insert(int32_t N, int32_t M, const char* PC);
    bool InsertIsIdentical(int32_t N, int32_t M, const char* PC);
    virtual void Ins(int32_t N, int32_t M, const char* PC);
    virtual void InsertFrom(TFile& Src, int32_t SrcN, int32_t SrcM, int32_t N1, int32_t M1, bool Expand);
    // Appends: the new length (virtual) or file size (physical), or the
    // negated errno when a write failed, in which case the text is unchanged.
    int32_t Append(const char* PC, int32_t lPC);
    int32_t Append(const char* PC);
    int32_t Append(const QByteArray& S);
    // The tally, when given, sees every byte copied, in order.
    int32_t AppendFrom(TFile& Src, int32_t N, int32_t M, TPairTally* tally = nullptr);
    int32_t AppendFromStream(QIODevice& S, int32_t N);
    int32_t AppendBin(const QString& File);
    // False when the pending changes could not be written; they stay pending.
    bool Flush();

    // Counts of byte pairs that a copy into the store made on the way, so
    // that whoever counts them next need not read the text again. The
    // tally must have seen the whole text from position 0; the counts are
    // kept until the text changes in any way.
    void KeepPairCounts(const TPairTally& tally);
    std::optional<int32_t> KnownPairCount(TPairTally::TPair pair) const;

    // Grows with every change of the text, however it was made.
    uint64_t Changes() const { return FChanges; }
    static uint64_t NextChange();
    void SetChangeWatch(bool& W);
    void RemoveChangeWatch(bool& W);
    // A registered pointer is cleared when the store goes, so that a watcher
    // that keeps this store never reaches it freed.
    void SetGoneWatch(TFile*& W);
    void RemoveGoneWatch(TFile*& W);

    // Searching; -1 for none. Patterns are byte strings; an empty one never
    // matches. Index receives the number of the pattern found.
    int32_t Search(int32_t N, const char* Srch);
    int32_t Search(int32_t N, const QList<QByteArray>& Srch, int32_t* Index = nullptr);
    int32_t SearchUntil(int32_t N, int32_t M, const char* Srch);
    int32_t SearchUntil(int32_t N, int32_t M, const QList<QByteArray>& Srch, int32_t* Index = nullptr);
    int32_t SearchBack(int32_t N, const char* Srch);
    int32_t SearchBack(int32_t N, const QList<QByteArray>& Srch);
    int32_t SearchBackUntil(int32_t N, int32_t M, const char* Srch);
    int32_t SearchBackUntil(int32_t N, int32_t M, const QList<QByteArray>& Srch);

protected:
    struct TPhysicalStore {};
    struct TVirtualStore {};
    TFile(TPhysicalStore, const QString& AName, bool AReadOnly);
    TFile(TVirtualStore, const char* PC, int32_t lPC);

    // Change hooks for descendants that wrap Insert; Insert calls neither.
    virtual void BeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC);
    virtual void AfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC);

    // A composed store is a view put together from other stores: it holds no
    // bytes of its own, its descendant keeps its length and every read of the
    // base (searching, copying, writing out) goes through ReadComposed.
    // Changing it is the descendant's business; the base's Insert and Append
    // must not be used on it.
    void SetComposed() { FComposed = true; }
    bool Composed() const { return FComposed; }
    void SetComposedLength(int32_t length) { FPosLast = length; }
    // Copies the text bytes pos..pos+count-1, all inside the text, to dest.
    virtual void ReadComposed(int32_t pos, int32_t count, char* dest);

private:
    struct TLocation {
        int32_t piece;     // index of the piece holding the position, or of the piece after its gap
        int32_t physical;  // file position, or -1 inside a piece
        int32_t offset;    // offset in the piece, or -1 in the file
    };
    struct TPattern {
        const char* bytes;
        int32_t length;
    };
    static constexpr int32_t WindowSize = 1023;  // positions the read window holds
    static constexpr int32_t CopyBlock = 65536;  // bytes per read or write when copying text
    static constexpr int32_t LargestText = INT32_MAX - 4096;

    static TFileOps& Files();
    static uint32_t Ticks();

    void OpenTemporary();
    bool Reopen();
    bool ReadText(int32_t pos, int32_t count, char* dest);
    bool ReadFile(int32_t physical, int32_t count, char* dest);
    void LoadWindow(int32_t first);
    bool InMemory() const { return FVirt && !FComposed; }
    bool InWindow(int32_t N, int32_t last) const { return FBuf1 <= N && last <= FBuf2; }
    int32_t PhysicalLength() const;
    int32_t PieceLength(int32_t k) const { return FInput[k].O - FInput[k - 1].O - 1; }
    const char* PieceBytes(int32_t k) const { return FInputString.data() + FInput[k - 1].O; }
    TLocation Locate(int32_t a) const;
    int32_t PieceEndingAfter(int32_t a) const;
    int32_t ShiftBefore(int32_t k) const { return FShift[size_t(k)]; }
    void RecountShifts(int32_t from);

    void InsertVirtual(int32_t N, int32_t M, const char* PC, int32_t lPC);
    void InsertPhysical(int32_t N, int32_t M, const char* PC, int32_t lPC);
    void AdjustWindow(int32_t N, int32_t M, int32_t delta);
    void ReplacePieces(int32_t first, int32_t last, const TFileInput& range, const QByteArray& bytes);
    bool NeedsFlush(int32_t pendingBefore);
    void EmptyPieces();
    int32_t AppendVirtual(const char* PC, int32_t lPC);
    int32_t AppendPhysical(const char* PC, int32_t lPC);
    bool CopyTextToFile(int handle);
    void EnsureBlockSize(int32_t size);

    static std::vector<TPattern> PatternsOf(const QList<QByteArray>& list);
    static std::vector<TPattern> PatternOf(const char* pattern);
    int32_t ScanForward(int32_t N, int32_t lastStart, const std::vector<TPattern>& patterns, int32_t* index);
    int32_t ScanBackward(int32_t N, int32_t firstStart, const std::vector<TPattern>& patterns);
    const char* TextBytes(int32_t pos, int32_t count, std::vector<char>& scratch);

    std::vector<char> FBlock;          // virtual: the text, a zero byte, spare room
    char FBuffer[1024] = {};           // physical: the read window
    TFileBlockCache FFileBlocks;       // physical: blocks of the file last read
    int32_t FBuf1 = -1, FBuf2 = -1;    // positions held in the window, inclusive
    std::vector<TFileInput> FInput;    // the piece table, sentinel first
    std::vector<char> FInputString;    // bytes of all pieces, each followed by a zero byte
    // Text position minus file position before piece k (k = 1..n+1, n+1:
    // after the last), so a read finds its first piece by halving.
    std::vector<int32_t> FShift{0, 0};
    bool FVirt = false;
    bool FComposed = false;
    uint32_t FLastFlushTick = 0;       // ms, from the application clock
    int FHandle = -1;                  // open file, -1 when closed
    std::vector<bool*> FChangeWatches; // not owned
    std::vector<TFile**> FGoneWatches; // not owned
    QString FPathName;
    bool FReadonly = false;
    int32_t FPosLast = 0;
    // Grows with every change of the text, drawn from one sequence for all
    // texts: answers kept by a text's address and this count never match a
    // later text that takes the same address.
    uint64_t FChanges = NextChange();
    TPairTally FKeptPairs;
    uint64_t FKeptPairsAt = UINT64_MAX; // FChanges when they were kept
};
