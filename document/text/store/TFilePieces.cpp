// The piece table of a physical store, changes of both kinds of store, and
// folding pending pieces into the file.
#include "document/text/store/TFile.h"

#include "document/text/store/TLongChangeRun.h"

#include "core/files/TempFiles.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace {

constexpr int32_t IdenticalLimit = 1023;  // longest range InsertIsIdentical compares
constexpr int32_t BlockSlack = 1024;      // spare room when a memory block grows

// The flush rule: pending changes are folded into the file once there are
// many of them, once they are large, or once they are large relative to the
// text; a moderate amount waits for a pause of more than a second. "Many"
// and "large" grow with a text above a few megabytes, as a flush rewrites
// the whole text: with fixed limits a long run of changes to a long text
// (a reference refresh) rewrote it again and again.
constexpr int32_t MaxPendingPieces = 400;
constexpr int32_t MaxPendingBytes = 16000;
constexpr int32_t TextBytesPerAllowedPiece = 16384;
constexpr int32_t TextBytesPerAllowedByte = 512;
constexpr int32_t FewPieces = 12;
constexpr int32_t TextBytesPerPiece = 4096;
constexpr int32_t FewPendingBytes = 508;
constexpr int32_t TextBytesPerPendingByte = 128;
constexpr uint32_t FlushPauseMs = 1000;

// A new temporary file beside the store's own, so that renaming it over the
// store's file is atomic; the temporary folder when that folder refuses.
QString NewFlushFileName(const QString& path)
{
    try {
        return NewTempFileNameIn(QFileInfo(path).absolutePath());
    } catch (const EFileError&) {
        return NewTempFileName();
    }
}

// Replaces `removed` bytes at `at` of the pieces' bytes by the lPC bytes of PC.
void SplicePieceBytes(std::vector<char>& bytes, size_t at, int32_t removed, const char* PC, int32_t lPC)
{
    const size_t oldSize = bytes.size();
    if (lPC > removed)
        bytes.resize(oldSize + size_t(lPC - removed));
    char* data = bytes.data();
    memmove(data + at + size_t(lPC), data + at + size_t(removed), oldSize - at - size_t(removed));
    if (lPC < removed)
        bytes.resize(oldSize - size_t(removed - lPC));
    memcpy(bytes.data() + at, PC, size_t(lPC));
}

}  // namespace

bool TFile::InsertIsIdentical(int32_t N, int32_t M, const char* PC)
{
    if (PC == nullptr || N < 0)
        return false;
    const int64_t length = int64_t(M) - N - 1;
    if (length < 0 || length > IdenticalLimit || size_t(length) != strnlen(PC, IdenticalLimit + 1))
        return false;
    if (length == 0)
        return true;
    if (M > FPosLast)
        return false;
    char current[IdenticalLimit + 2];
    GetString(N + 1, M - 1, current);
    return memcmp(current, PC, size_t(length)) == 0;
}

void TFile::Insert(int32_t N, int32_t M, const char* PC)
{
    if (FComposed || N < 0 || M <= N || M > FPosLast || PC == nullptr)
        return;
    const size_t length = strlen(PC);
    if (M == N + 1 && length == 0)
        return;
    const int64_t newLast = int64_t(FPosLast) + int64_t(length) - (M - N - 1);
    if (newLast > LargestText || InsertIsIdentical(N, M, PC))
        return;
    if (FVirt)
        InsertVirtual(N, M, PC, int32_t(length));
    else
        InsertPhysical(N, M, PC, int32_t(length));
}

void TFile::Ins(int32_t N, int32_t M, const char* PC)
{
    Insert(N, M, PC);
}

void TFile::InsertVirtual(int32_t N, int32_t M, const char* PC, int32_t lPC)
{
    const int32_t delta = lPC - (M - N - 1);
    FChanges = NextChange();
    EnsureBlockSize(FPosLast + delta + 1);
    char* block = FBlock.data();
    memmove(block + N + 1 + lPC, block + M, size_t(FPosLast - M + 1));
    memcpy(block + N + 1, PC, size_t(lPC));
    FPosLast += delta;
    FBuf2 = FPosLast;
}

void TFile::EnsureBlockSize(int32_t size)
{
    if (FBlock.size() < size_t(size))
        FBlock.resize(size_t(size) + BlockSlack, 0);
}

// The change starts after N and ends at M. Each end lies in the file (a
// physical position) or inside a piece; every piece the change touches is
// merged with it into one piece, so consecutive typing grows one piece and
// a change in an untouched gap adds one.
void TFile::InsertPhysical(int32_t N, int32_t M, const char* PC, int32_t lPC)
{
    FChanges = NextChange();
    const int32_t pendingBefore = FInput.back().O;
    const int32_t delta = lPC - (M - N - 1);
    AdjustWindow(N, M, delta);
    const TLocation start = Locate(N);
    const TLocation end = Locate(M);
    auto finish = [&] {
        FPosLast += delta;
        if (NeedsFlush(pendingBefore))
            Flush();
    };
    // A change from inside one piece to its end or the file after it: the
    // piece's bytes change in place. Typing (or an import) at the end of a
    // long piece then costs the bytes after the change, where a piece made
    // anew of the old one's bytes cost the whole piece each time.
    const int32_t k = start.piece;
    if (start.physical < 0 && end.piece == (end.physical < 0 ? k : k + 1)) {
        const int32_t keptFrom = end.physical < 0 ? end.offset : PieceLength(k);
        const int32_t removed = keptFrom - start.offset - 1;
        SplicePieceBytes(FInputString, size_t(FInput[k - 1].O) + size_t(start.offset) + 1, removed, PC, lPC);
        if (end.physical >= 0)
            FInput[k].P2 = end.physical;
        for (size_t j = size_t(k); j < FInput.size(); ++j)
            FInput[j].O += lPC - removed;
        RecountShifts(k);
        finish();
        return;
    }

    TFileInput range;
    QByteArray bytes;
    const int32_t first = start.piece;
    if (start.physical >= 0) {
        range.P1 = start.physical + 1;
    } else {
        range.P1 = FInput[first].P1;
        bytes.append(PieceBytes(first), start.offset + 1);
    }
    bytes.append(PC, lPC);
    int32_t last;
    if (end.physical >= 0) {
        last = end.piece - 1;
        range.P2 = end.physical;
    } else {
        last = end.piece;
        range.P2 = FInput[last].P2;
        bytes.append(PieceBytes(last) + end.offset, PieceLength(last) - end.offset);
    }
    ReplacePieces(first, last, range, bytes);
    finish();
}

// A change before the window moves it; one reaching into it empties it.
void TFile::AdjustWindow(int32_t N, int32_t M, int32_t delta)
{
    if (N + 1 > FBuf2)
        return;
    if (M < FBuf1) {
        FBuf1 += delta;
        FBuf2 += delta;
    } else {
        FBuf1 = FBuf2 = -1;
    }
}

// The first piece whose text ends after a, n+1 when none does; the text
// ends of the pieces never decrease.
int32_t TFile::PieceEndingAfter(int32_t a) const
{
    int32_t low = 1, high = PieceCount() + 1;
    while (low < high) {
        const int32_t k = low + (high - low) / 2;
        if (FInput[k].P1 + ShiftBefore(k) + PieceLength(k) > a)
            high = k;
        else
            low = k + 1;
    }
    return low;
}

// a lies in the first piece that ends after it, or in the file before it.
TFile::TLocation TFile::Locate(int32_t a) const
{
    const int32_t k = PieceEndingAfter(a);
    const int32_t d = ShiftBefore(k);
    if (k <= PieceCount() && FInput[k].P1 + d <= a)
        return {k, -1, a - FInput[k].P1 - d};
    return {k, a - d, -1};
}

void TFile::RecountShifts(int32_t from)
{
    const int32_t n = PieceCount();
    FShift.resize(size_t(n) + 2);
    for (int32_t k = std::max(from, 1); k <= n; ++k)
        FShift[size_t(k) + 1] = FShift[size_t(k)] + FInput[k].P1 + PieceLength(k) - FInput[k].P2;
}

// Replaces the entries first..last (none when last < first) and their bytes
// by one piece.
void TFile::ReplacePieces(int32_t first, int32_t last, const TFileInput& range, const QByteArray& bytes)
{
    const int32_t from = FInput[first - 1].O;
    const int32_t to = FInput[std::max(last, first - 1)].O;
    const int32_t newLength = int32_t(bytes.size()) + 1;
    const int32_t shift = newLength - (to - from);
    const size_t oldSize = FInputString.size();
    if (shift > 0)
        FInputString.resize(oldSize + size_t(shift));
    char* data = FInputString.data();
    memmove(data + to + shift, data + to, oldSize - size_t(to));
    if (shift < 0)
        FInputString.resize(oldSize - size_t(-shift));
    memcpy(FInputString.data() + from, bytes.constData(), size_t(bytes.size()));
    FInputString[size_t(from) + size_t(bytes.size())] = 0;

    TFileInput entry = range;
    entry.O = from + newLength;
    if (last >= first) {
        FInput[first] = entry;
        FInput.erase(FInput.begin() + first + 1, FInput.begin() + last + 1);
    } else {
        FInput.insert(FInput.begin() + first, entry);
    }
    for (size_t k = size_t(first) + 1; k < FInput.size(); ++k)
        FInput[k].O += shift;
    RecountShifts(first);
}

bool TFile::NeedsFlush(int32_t pendingBefore)
{
    const int32_t n = PieceCount();
    const int32_t S = pendingBefore;
    const int64_t factor = TLongChangeRun::LimitFactor();
    const int64_t maxPieces = std::max(MaxPendingPieces, FPosLast / TextBytesPerAllowedPiece) * factor;
    const int64_t maxBytes = std::max(MaxPendingBytes, FPosLast / TextBytesPerAllowedByte) * factor;
    if (n >= maxPieces || S >= maxBytes
        || (n >= FewPieces && n > FPosLast * factor / TextBytesPerPiece)
        || (S >= FewPendingBytes && FPosLast * factor / TextBytesPerPendingByte < S))
        return true;
    if (n < FewPieces && S < FewPendingBytes)
        return false;
    return Ticks() - FLastFlushTick > FlushPauseMs;
}

void TFile::EmptyPieces()
{
    FInput.assign(1, TFileInput{});
    FInputString.clear();
    FShift.assign(2, 0);
}

int32_t TFile::PhysicalLength() const
{
    int32_t length = FPosLast;
    for (int32_t k = 1; k <= PieceCount(); ++k)
        length -= PieceLength(k) - (FInput[k].P2 - FInput[k].P1);
    return length;
}

// Folds the pending pieces into the file by writing the whole text to a new
// file and renaming it over the old one: the old file stays whole until the
// new one is complete, so a failed write loses nothing.
bool TFile::Flush()
{
    if (FVirt) {
        FBlock.resize(size_t(FPosLast) + 3, 0);
        FBlock[size_t(FPosLast) + 1] = FBlock[size_t(FPosLast) + 2] = 0;
        FBlock.shrink_to_fit();
        return true;
    }
    FLastFlushTick = Ticks();
    if (PieceCount() == 0)
        return true;
    if (FReadonly)  // never rewrite a file opened for reading only
        return false;
    QString name;
    try {
        name = NewFlushFileName(FPathName);
    } catch (const EFileError&) {
        return false;
    }
    const int handle = Files().Open(name, O_RDWR);
    if (handle == -1 || !CopyTextToFile(handle)) {
        if (handle != -1)
            Files().Close(handle);
        Files().Unlink(name);
        return false;
    }
    Close();
    if (Files().Rename(name, FPathName) != 0) {
        // Go on with the new file; the old one no longer holds the text.
        Files().Unlink(FPathName);
        FPathName = name;
    }
    FHandle = handle;
    FBuf1 = FBuf2 = -1;
    EmptyPieces();
    return true;
}

bool TFile::CopyTextToFile(int handle)
{
    std::vector<char> block(size_t(std::clamp(FPosLast, 1, CopyBlock)));
    for (int32_t pos = 0; pos < FPosLast;) {
        const int32_t count = std::min(CopyBlock, FPosLast - pos);
        if (!ReadText(pos, count, block.data()))
            return false;
        if (PWriteAll(Files(), handle, block.data(), size_t(count), off_t(pos)) != count)
            return false;
        pos += count;
    }
    return true;
}
