#include "document/text/store/TFile.h"

#include "core/markup/MarkupEscapes.h"
#include "core/files/TempFiles.h"
#include "document/text/store/TextCodec.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QIODevice>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>

namespace {

constexpr int32_t InsertFromPiece = 2048;  // source bytes per Ins of InsertFrom

[[noreturn]] void FailToOpen()
{
    ResMessageBox(88, 19, MsgBox::Ok | MsgBox::IconError);
    throw ESilentAbort();
}

// Plain text for marked-up text: control bytes other than TAB, LF and CR
// are dropped and the reserved characters escaped.
QByteArray ExpandPlainText(const char* bytes, int32_t count)
{
    QByteArray kept;
    kept.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const auto byte = uint8_t(bytes[i]);
        if (byte >= 32 || byte == '\t' || byte == '\n' || byte == '\r')
            kept += char(byte);
    }
    return EscapeMarkupA(kept, false);
}

// Insert takes zero-terminated bytes, so a zero byte of the source cannot
// be stored; dropping it keeps the bytes behind it.
QByteArray WithoutZeroBytes(const char* bytes, int32_t count)
{
    QByteArray kept(bytes, count);
    kept.removeIf([](char c) { return c == 0; });
    return kept;
}

}  // namespace

uint64_t TFile::NextChange()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::unique_ptr<TFile> TFile::CreatePhysical(const QString& AName, bool AReadOnly)
{
    return std::unique_ptr<TFile>(new TFile(TPhysicalStore{}, AName, AReadOnly));
}

std::unique_ptr<TFile> TFile::CreateVirtual(const char* PC, int32_t lPC)
{
    return std::unique_ptr<TFile>(new TFile(TVirtualStore{}, PC, lPC));
}

TFile::TFile(TPhysicalStore, const QString& AName, bool AReadOnly) : FInput(1), FReadonly(AReadOnly)
{
    if (AName.isEmpty()) {
        OpenTemporary();
        return;
    }
    FPathName = AName;
    FHandle = Files().Open(FPathName, (AReadOnly ? O_RDONLY : O_RDWR) | O_CREAT, 0644);
    if (FHandle == -1)
        FailToOpen();
    const off_t size = Files().FileSize(FHandle);
    if (size < 0 || size > LargestText) {
        Close();
        FailToOpen();
    }
    FPosLast = int32_t(size);
    FLastFlushTick = Ticks();
}

// A temporary store failing is no fault of any document (a full disk, a
// temporary folder without rights): its system reason goes up, and the
// file named for it goes.
void TFile::OpenTemporary()
{
    FPathName = NewTempFileName();
    FHandle = Files().Open(FPathName, O_RDWR, 0644);
    if (FHandle == -1) {
        const int error = errno;
        Files().Unlink(FPathName);
        throw EFileError("cannot open the temporary file " + FPathName.toStdString(), error);
    }
    FLastFlushTick = Ticks();
}

TFile::TFile(TVirtualStore, const char* PC, int32_t lPC) : FInput(1), FVirt(true)
{
    if (PC == nullptr)
        lPC = 0;
    else if (lPC < 0)
        lPC = int32_t(std::min(strlen(PC), size_t(LargestText)));
    FBlock.assign(size_t(lPC) + 1, 0);
    if (lPC > 0)
        memcpy(FBlock.data(), PC, size_t(lPC));
    FPosLast = lPC;
    FBuf1 = 0;
    FBuf2 = lPC;
    FLastFlushTick = Ticks();
}

TFile::~TFile()
{
    for (TFile** watch : FGoneWatches)
        *watch = nullptr;
    Close();
}

// ---- file handling ----

TFileOps& TFile::Files()
{
    return TAppContext::Current().Files();
}

uint32_t TFile::Ticks()
{
    return TAppContext::Current().Clock().GetTickCount();
}

void TFile::Close()
{
    FFileBlocks.Clear();  // the file may be another one when reopened
    if (FHandle != -1) {
        Files().Close(FHandle);
        FHandle = -1;
    }
}

bool TFile::Reopen()
{
    if (FVirt)
        return false;
    if (FHandle == -1)
        FHandle = Files().Open(FPathName, FReadonly ? O_RDONLY : O_RDWR);
    return FHandle != -1;
}

bool TFile::FlushFile()
{
    if (FVirt)
        return true;
    return Reopen() && Files().FSync(FHandle) == 0;
}

void TFile::Delete()
{
    Close();
    if (!FVirt)
        Files().Unlink(FPathName);
}

// Rename replaces any file called Name in one step, so no separate delete is
// needed and a failure leaves both files as they were.
bool TFile::Rename(const QString& Name)
{
    if (FVirt)
        return false;
    Close();
    if (Files().Rename(FPathName, Name) != 0)
        return false;
    FPathName = Name;
    return true;
}

bool TFile::NewFile(const QString& Name)
{
    FChanges = NextChange();
    if (FVirt)
        return false;
    Close();
    Files().Unlink(Name);
    FPathName = Name;
    FBuf1 = FBuf2 = -1;
    FHandle = Files().Open(FPathName, (FReadonly ? O_RDONLY : O_RDWR) | O_CREAT, 0644);
    return FHandle != -1;
}

void TFile::Rewrite()
{
    FChanges = NextChange();
    for (bool* watch : FChangeWatches)
        *watch = true;
    if (FVirt) {
        FBlock.assign(1, 0);
        FBuf1 = FBuf2 = 0;
    } else {
        if (Reopen())
            Files().FTruncate(FHandle, 0);
        FFileBlocks.Clear();
        FBuf1 = FBuf2 = -1;
        EmptyPieces();
    }
    FPosLast = 0;
}

// ---- reading ----

// Fills dest with count file bytes from physical; bytes that cannot be
// read are zero. False when any was missing.
bool TFile::ReadFile(int32_t physical, int32_t count, char* dest)
{
    ssize_t done = 0;
    if (Reopen()) {
        if (FFileBlocks.Copy(Files(), FHandle, physical, count, dest))
            return true;
        done = std::max<ssize_t>(PReadAll(Files(), FHandle, dest, size_t(count), off_t(physical)), 0);
    }
    if (done < count)
        memset(dest + done, 0, size_t(count - done));
    return done == count;
}

// The text bytes pos..pos+count-1, which must lie inside the text: the file
// stretches between the pieces and the pieces' own bytes, in order.
bool TFile::ReadText(int32_t pos, int32_t count, char* dest)
{
    if (count <= 0)
        return true;
    if (FComposed) {
        ReadComposed(pos, count, dest);
        return true;
    }
    if (FVirt) {
        memcpy(dest, FBlock.data() + pos, size_t(count));
        return true;
    }
    bool complete = true;
    const int32_t n = PieceCount();
    int32_t k = PieceEndingAfter(pos);
    int32_t d = ShiftBefore(k);  // text position minus file position
    for (; k <= n && count > 0; ++k) {
        const TFileInput& piece = FInput[k];
        const int32_t length = PieceLength(k);
        const int32_t pieceStart = piece.P1 + d;
        if (pos < pieceStart) {
            const int32_t take = std::min(count, pieceStart - pos);
            complete &= ReadFile(pos - d, take, dest);
            pos += take, dest += take, count -= take;
        }
        if (count > 0 && pos < pieceStart + length) {
            const int32_t take = std::min(count, pieceStart + length - pos);
            memcpy(dest, PieceBytes(k) + (pos - pieceStart), size_t(take));
            pos += take, dest += take, count -= take;
        }
        d += piece.P1 + length - piece.P2;
    }
    if (count > 0)
        complete &= ReadFile(pos - d, count, dest);
    return complete;
}

// The window holds real text bytes only, never the position PosLast, so
// appending never makes it stale.
void TFile::LoadWindow(int32_t first)
{
    FBuf1 = first;
    FBuf2 = std::min(first + WindowSize - 1, FPosLast - 1);
    if (FBuf2 < FBuf1) {
        FBuf1 = FBuf2 = -1;
        return;
    }
    ReadText(FBuf1, FBuf2 - FBuf1 + 1, FBuffer);
}

int32_t TFile::GetString(int32_t N, int32_t M, char* PC)
{
    if (N < 0 || N > M || N > FPosLast) {
        PC[0] = 0;
        return 0;
    }
    if (FComposed) {
        const int32_t count = std::min(M, FPosLast - 1) - N + 1;
        ReadText(N, count, PC);
        PC[std::max(count, 0)] = 0;
        return int32_t(strnlen(PC, size_t(std::max(count, 0))));
    }
    if (FVirt) {  // the block's zero byte at PosLast ends the copy
        const int32_t last = std::min(M, FPosLast);
        memcpy(PC, FBlock.data() + N, size_t(last - N + 1));
        PC[last - N + 1] = 0;
        return int32_t(strnlen(PC, size_t(last - N + 1)));
    }
    const int32_t last = std::min(M, FPosLast - 1);
    const int32_t count = last - N + 1;
    if (count >= WindowSize) {
        ReadText(N, count, PC);
    } else if (count > 0) {
        if (!InWindow(N, last))  // forwards: start at N; backwards: end at last
            LoadWindow(last > FBuf2 ? N : std::max(0, last - (WindowSize - 1)));
        memcpy(PC, FBuffer + (N - FBuf1), size_t(count));
    }
    PC[count] = 0;
    return int32_t(strnlen(PC, size_t(count)));
}

uint8_t TFile::GetChar(int32_t N)
{
    if (N < 0 || N >= FPosLast)
        return 0;
    if (FComposed) {
        char byte = 0;
        ReadComposed(N, 1, &byte);
        return uint8_t(byte);
    }
    if (FVirt)
        return uint8_t(FBlock[size_t(N)]);
    if (FBuf1 <= N && N <= FBuf2)
        return uint8_t(FBuffer[N - FBuf1]);
    char byte[2];
    GetString(N, N, byte);
    return uint8_t(byte[0]);
}

// Exactly M-N+1 bytes, M first cut to PosLast; bytes past the text are zero.
QByteArray TFile::GetAnsiString(int32_t N, int32_t M)
{
    M = std::min(M, FPosLast);
    if (N < 0 || M < N)
        return QByteArray();
    QByteArray out(qsizetype(M) - N + 2, '\0');
    GetString(N, M, out.data());
    out.chop(1);
    return out;
}

char32_t TFile::GetWideChar(int32_t A)
{
    if (A < 0 || A >= FPosLast)
        return 0;
    const int32_t available = std::min(4, FPosLast - A);
    char bytes[6] = {};
    GetString(A, A + available - 1, bytes);
    return TextCodec::DecodeUtf8(reinterpret_cast<const uint8_t*>(bytes), available);
}

bool TFile::IsUTF8File()
{
    return GetChar(0) == 0xEF && GetChar(1) == 0xBB && GetChar(2) == 0xBF;
}

// The form of the block handed to the clipboard: the text, and QByteArray
// keeps a zero byte after it.
QByteArray TFile::GetCopyAsHandle()
{
    QByteArray out(FPosLast, '\0');
    ReadText(0, FPosLast, out.data());
    return out;
}

QByteArray TFile::TurnIntoHandle(std::unique_ptr<TFile> store)
{
    if (!store)
        return QByteArray();
    if (!store->FVirt)
        return store->GetCopyAsHandle();
    store->Flush();
    return QByteArray(store->FBlock.data(), store->FPosLast);
}

bool TFile::WriteToStream(QIODevice& S, int32_t N, int32_t M)
{
    if (N < 0 || M < N)
        return true;
    const int32_t last = std::min(M, FPosLast - 1);
    std::vector<char> scratch;
    for (int32_t pos = N; pos <= last;) {
        const int32_t count = std::min(CopyBlock, last - pos + 1);
        if (S.write(TextBytes(pos, count, scratch), count) != count)
            return false;
        pos += count;
    }
    return true;
}

int32_t TFile::CountChars(int32_t N, int32_t M, const char* C)
{
    if (N < 0 || M < N || C == nullptr)
        return 0;
    bool inSet[256] = {};
    for (const char* c = C; *c; ++c)
        inSet[uint8_t(*c)] = true;
    const int32_t last = std::min(M, FPosLast - 1);
    int32_t found = 0;
    std::vector<char> scratch;
    for (int32_t pos = N; pos <= last;) {
        const int32_t count = std::min(CopyBlock, last - pos + 1);
        const char* bytes = TextBytes(pos, count, scratch);
        for (int32_t i = 0; i < count; ++i)
            found += inSet[uint8_t(bytes[i])];
        pos += count;
    }
    return found;
}

// Writes the text positions P..Count-1 to File, replacing it. Reading the
// text rather than the raw file keeps pending changes.
bool TFile::ExportBin(const QString& File, int32_t P, int32_t Count)
{
    P = std::max(P, 0);
    Count = std::min(Count, FPosLast);
    const int handle = Files().Open(File, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (handle == -1)
        return false;
    FFileBlocks.Clear();  // File may name this store's own file
    bool written = true;
    std::vector<char> scratch;
    for (int32_t pos = P; written && pos < Count;) {
        const int32_t count = std::min(CopyBlock, Count - pos);
        written = PWriteAll(Files(), handle, TextBytes(pos, count, scratch), size_t(count), off_t(pos - P)) == count;
        pos += count;
    }
    return Files().Close(handle) == 0 && written;
}

// A pointer to the text bytes pos..pos+count-1: the block itself for a
// virtual store, else a copy in scratch.
const char* TFile::TextBytes(int32_t pos, int32_t count, std::vector<char>& scratch)
{
    if (InMemory())
        return FBlock.data() + pos;
    scratch.resize(size_t(std::max(count, 1)));
    ReadText(pos, count, scratch.data());
    return scratch.data();
}

const char* TFile::ScanBytes(int32_t pos, int32_t count, std::vector<char>& scratch)
{
    if (FComposed || pos < 0 || count < 0 || int64_t(pos) + count > FPosLast)
        return nullptr;
    return TextBytes(pos, count, scratch);
}

// ---- changing ----

void TFile::InsertFrom(TFile& Src, int32_t SrcN, int32_t SrcM, int32_t N1, int32_t M1, bool Expand)
{
    if (N1 < 0 || M1 <= N1 || M1 > FPosLast)
        return;
    SrcN = std::max(SrcN, 0);
    const int32_t last = std::min(SrcM, Src.FPosLast - 1);
    if (&Src == this) {  // the source moves while we insert: copy it first
        std::unique_ptr<TFile> copy = CreateVirtual();
        copy->AppendFrom(*this, SrcN, last);
        if (last >= SrcN)
            InsertFrom(*copy, 0, last - SrcN, N1, M1, Expand);
        else
            Ins(N1, M1, "");
        return;
    }
    // The first piece replaces the range; each later one goes right after
    // the previous one.
    std::vector<char> raw(InsertFromPiece);
    int32_t pos = SrcN;
    int32_t after = -1;  // last byte of the text inserted so far
    do {
        const int32_t count = std::max(0, std::min(InsertFromPiece, last - pos + 1));
        Src.ReadText(pos, count, raw.data());
        const QByteArray piece = Expand ? ExpandPlainText(raw.data(), count) : WithoutZeroBytes(raw.data(), count);
        if (after < 0) {
            Ins(N1, M1, piece.constData());
            after = N1;
        } else {
            Ins(after, after + 1, piece.constData());
        }
        after += int32_t(piece.size());
        pos += count;
    } while (pos <= last);
}

int32_t TFile::Append(const char* PC, int32_t lPC)
{
    if (FComposed)
        return -EPERM;  // a view has no bytes to append to
    if (PC == nullptr || lPC <= 0)
        return FVirt ? FPosLast : PhysicalLength();
    if (lPC > LargestText - FPosLast)
        return -EFBIG;
    return FVirt ? AppendVirtual(PC, lPC) : AppendPhysical(PC, lPC);
}

int32_t TFile::Append(const char* PC)
{
    return Append(PC, PC ? int32_t(std::min(strlen(PC), size_t(LargestText))) : 0);
}

int32_t TFile::Append(const QByteArray& S)
{
    return Append(S.constData(), int32_t(std::min<qsizetype>(S.size(), LargestText)));
}

int32_t TFile::AppendVirtual(const char* PC, int32_t lPC)
{
    FChanges = NextChange();
    EnsureBlockSize(FPosLast + lPC + 2);
    memmove(FBlock.data() + FPosLast, PC, size_t(lPC));
    FPosLast += lPC;
    FBlock[size_t(FPosLast)] = 0;
    FBuf2 = FPosLast;
    return FPosLast;
}

// Written at the end of the file, which is after every piece, so the piece
// table stays valid. A failed write leaves the text as it was: the length
// grows only by bytes that are really there.
int32_t TFile::AppendPhysical(const char* PC, int32_t lPC)
{
    if (!Reopen())
        return -(errno ? errno : EIO);
    const int32_t end = PhysicalLength();
    const ssize_t written = PWriteAll(Files(), FHandle, PC, size_t(lPC), off_t(end));
    FFileBlocks.Clear();  // the block at the old end held fewer bytes
    if (written != lPC) {
        Files().FTruncate(FHandle, off_t(end));
        return written < 0 ? int32_t(written) : -EIO;
    }
    FChanges = NextChange();
    FPosLast += lPC;
    return end + lPC;
}

int32_t TFile::AppendFrom(TFile& Src, int32_t N, int32_t M, TPairTally* tally)
{
    N = std::max(N, 0);
    if (M < 0)
        M = Src.FPosLast;
    const int32_t last = std::min(M, Src.FPosLast - 1);
    int32_t result = Append(nullptr, 0);
    std::vector<char> block;
    for (int32_t pos = N; pos <= last && result >= 0;) {
        const int32_t count = std::min(CopyBlock, last - pos + 1);
        block.resize(size_t(count));
        Src.ReadText(pos, count, block.data());
        result = Append(block.data(), count);
        if (tally != nullptr && result >= 0)
            tally->Feed(block.data(), count);
        pos += count;
    }
    return result;
}

int32_t TFile::AppendFromStream(QIODevice& S, int32_t N)
{
    int32_t result = Append(nullptr, 0);
    std::vector<char> block(size_t(std::clamp(N, 1, CopyBlock)));
    while (N > 0 && result >= 0) {
        const qint64 got = S.read(block.data(), std::min<qint64>(N, qint64(block.size())));
        if (got <= 0)
            break;
        result = Append(block.data(), int32_t(got));
        N -= int32_t(got);
    }
    return result;
}

// The length grows by what was appended, also for a physical store, so the
// store still reads its own end correctly.
int32_t TFile::AppendBin(const QString& File)
{
    const int handle = Files().Open(File, O_RDONLY);
    if (handle == -1)
        return -(errno ? errno : EIO);
    int32_t result = Append(nullptr, 0);
    std::vector<char> block(CopyBlock);
    for (off_t offset = 0; result >= 0;) {
        const ssize_t got = PReadAll(Files(), handle, block.data(), block.size(), offset);
        if (got < 0)
            result = int32_t(got);
        if (got <= 0)
            break;
        result = Append(block.data(), int32_t(got));
        offset += got;
    }
    Files().Close(handle);
    return result;
}

// ---- change watches ----

void TFile::KeepPairCounts(const TPairTally& tally)
{
    if (FComposed || tally.Bytes() != FPosLast)
        return;
    FKeptPairs = tally;
    FKeptPairsAt = FChanges;
}

std::optional<int32_t> TFile::KnownPairCount(TPairTally::TPair pair) const
{
    if (FKeptPairsAt != FChanges || FComposed)
        return std::nullopt;
    return FKeptPairs.Count(pair);
}

void TFile::SetChangeWatch(bool& W)
{
    W = false;
    if (std::find(FChangeWatches.begin(), FChangeWatches.end(), &W) == FChangeWatches.end())
        FChangeWatches.push_back(&W);
}

void TFile::RemoveChangeWatch(bool& W)
{
    std::erase(FChangeWatches, &W);
}

void TFile::SetGoneWatch(TFile*& W)
{
    if (std::find(FGoneWatches.begin(), FGoneWatches.end(), &W) == FGoneWatches.end())
        FGoneWatches.push_back(&W);
}

void TFile::RemoveGoneWatch(TFile*& W)
{
    std::erase(FGoneWatches, &W);
}

void TFile::BeforeInsert(int32_t N, int32_t M, int32_t, const char*)
{
    if (N <= M)
        for (bool* watch : FChangeWatches)
            *watch = true;
}

void TFile::AfterInsert(int32_t, int32_t, int32_t, const char*)
{
}

void TFile::ReadComposed(int32_t, int32_t count, char* dest)
{
    memset(dest, 0, size_t(count));
}
