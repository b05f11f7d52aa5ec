#include "document/container/TQRXMainFileText.h"

#include "core/files/FileCompression.h"
#include "core/files/TempFiles.h"
#include "core/tables/VersionText.h"
#include "document/text/store/TQRXFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";
constexpr uint8_t EndByte = 0x01;             // written last by CheckSaved
constexpr int32_t ObjectTagBytes = 5;         // "{ZIP\" and "{BIN\"
constexpr int32_t LegacyObjectSkip = 2;       // raw object data starts two bytes after "{BIN\"
constexpr int32_t ConvertBlock = 65536;       // bytes converted per read
constexpr int32_t EscapeLookahead = 12;       // two escapes of six bytes
constexpr int32_t GaugeFromBytes = 15000;     // shorter conversions show no progress
constexpr int32_t GaugeStepBytes = 500;

void RemoveFile(const QString& path)
{
    if (!path.isEmpty())
        TAppContext::Current().Files().Unlink(path);
}

// The value of four hexadecimal digits, -1 when one is no digit.
int32_t HexValue(const char* digits)
{
    int32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = digits[i];
        int32_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// An escaped code unit: control characters (and invalid digits) become "!".
int32_t EscapedUnit(const char* digits)
{
    const int32_t value = HexValue(digits);
    return value <= 32 ? 33 : value;
}

void AppendUtf8(QByteArray& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(int32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(int32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One character of a pre-UTF-8 text at bytes[0..available): its code point
// and the bytes it takes.
uint32_t LegacyCharAt(const char* bytes, int32_t available, int32_t& taken)
{
    const auto isEscapeAt = [&](int32_t i) {
        return i + 5 < available && bytes[i] == '\x1E' && bytes[i + 5] == '\x1F';
    };
    if (!isEscapeAt(0)) {
        taken = 1;
        return uint8_t(bytes[0]);
    }
    taken = 6;
    const int32_t unit = EscapedUnit(bytes + 1);
    if (IsHighSurrogate(unit) && isEscapeAt(6)) {
        const int32_t low = EscapedUnit(bytes + 7);
        if (IsLowSurrogate(low)) {
            taken = 12;
            return 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
        }
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        return '?';
    return uint32_t(unit);
}

}  // namespace

TQRXMainFileText::TQRXMainFileText(std::unique_ptr<TQRXFile> store) : MF(std::move(store))
{
}

TQRXMainFileText::~TQRXMainFileText() = default;

std::unique_ptr<TQRXMainFileText> TQRXMainFileText::CreatePhysical(const QString& AName, bool AReadOnly)
{
    std::unique_ptr<TQRXMainFileText> container(new TQRXMainFileText(TQRXFile::CreatePhysical(AName, AReadOnly)));
    if (container->MF->PosLast() == 0) {
        container->Put(Bom, 3);
        if (AReadOnly)
            container->FWriteError = 0;
    }
    return container;
}

std::unique_ptr<TQRXMainFileText> TQRXMainFileText::CreateVirtual(const char* PC, int32_t lPC)
{
    std::unique_ptr<TQRXMainFileText> container(new TQRXMainFileText(TQRXFile::CreateVirtual(PC, lPC)));
    if (PC == nullptr)
        container->Put(Bom, 3);
    return container;
}

QByteArray TQRXMainFileText::TurnIntoHandle(std::unique_ptr<TQRXMainFileText> container)
{
    if (!container)
        return QByteArray();
    return TFile::TurnIntoHandle(std::move(container->MF));
}

// ---- properties and file handling ----

QString TQRXMainFileText::GetPathName()
{
    return MF->PathName();
}

// The store holds no pending changes (the container only appends), so
// opening it anew over the other path loses nothing.
void TQRXMainFileText::DoSetPathName(const QString& Value)
{
    if (MF->Virt() || Value == MF->PathName())
        return;
    const bool readOnly = MF->Readonly();
    MF.reset();
    MF = TQRXFile::CreatePhysical(Value, readOnly);
    InvalidateIndex();
}

bool TQRXMainFileText::GetReadOnly()
{
    return MF->Readonly();
}

bool TQRXMainFileText::GetIsUTF8()
{
    return MF->IsUTF8File();
}

bool TQRXMainFileText::GetIsVirtual()
{
    return MF->Virt();
}

bool TQRXMainFileText::NewFile(const QString& Name)
{
    InvalidateIndex();
    FWriteError = 0;
    return MF->NewFile(Name);
}

void TQRXMainFileText::Delete()
{
    MF->Delete();
}

void TQRXMainFileText::Rewrite()
{
    MF->Rewrite();
    InvalidateIndex();
    FWriteError = 0;
    QByteArray stamp = TAppContext::Current().Global<TUpdateStamp>().Text.toUtf8();
    stamp.removeIf([](char c) { return c == '\x01' || c == '\0'; });  // they would end the header early
    Put(QByteArray(Bom) + "QRX_" + GetProgramVersionStr().toLatin1() + '\x01' + stamp + '\x01');
}

void TQRXMainFileText::Close()
{
    MF->Close();
}

bool TQRXMainFileText::Rename(const QString& Name)
{
    return MF->Rename(Name);
}

// The end byte is appended before the sync so that it is on disk too. Any
// failed write of the save, not only the last, fails it.
QString TQRXMainFileText::SaveFailure()
{
    const char end = char(EndByte);
    Put(&end, 1);
    if (FWriteError == 0 && !MF->FlushFile())
        NoteFailure(errno);
    return FWriteError == 0 ? QString() : SystemErrorText(FWriteError);
}

// ---- writing ----

void TQRXMainFileText::NoteFailure(int errorNumber)
{
    if (FWriteError == 0)
        FWriteError = errorNumber > 0 ? errorNumber : EIO;
}

void TQRXMainFileText::NoteResult(int32_t appendResult)
{
    InvalidateIndex();
    if (appendResult < 0)
        NoteFailure(-appendResult);
}

// After a failure nothing more is written: the save has failed already,
// and bytes after a gap would only look like a document.
void TQRXMainFileText::Put(const char* bytes, int32_t count)
{
    if (FWriteError == 0 && count > 0)
        NoteResult(MF->Append(bytes, count));
}

void TQRXMainFileText::PutFrom(TFile& source, int32_t N, int32_t M)
{
    if (FWriteError == 0 && N >= 0 && N <= M)
        NoteResult(MF->AppendFrom(source, N, M));
}

void TQRXMainFileText::PutOpening(const QByteArray& C)
{
    Put("{" + C + "\\");
}

void TQRXMainFileText::PutClosing(const QByteArray& C)
{
    Put("\\" + C + "}\r\n");
}

void TQRXMainFileText::WritePart(const QByteArray& C, const QByteArray& S)
{
    const qsizetype zero = S.indexOf('\0');
    PutOpening(C);
    Put(zero < 0 ? S : S.left(zero));
    PutClosing(C);
}

void TQRXMainFileText::WritePart(const QByteArray& C, TFile& Fl)
{
    PutOpening(C);
    PutFrom(Fl, 0, Fl.PosLast() - 1);
    PutClosing(C);
}

void TQRXMainFileText::WritePart(const QByteArray& C, const TMarkedUpPart& Fl)
{
    PutOpening(C);
    PutFrom(Fl.Store, PartFraming::LeadBytes, Fl.Store.PosLast() - PartFraming::TrailBytes - 1);
    PutClosing(C);
}

void TQRXMainFileText::WritePart(const QByteArray& C, TFile& Fl, int32_t N, int32_t M,
                                 const QByteArray& opening, const QByteArray& closing)
{
    PutOpening(C);
    Put(opening);
    PutFrom(Fl, N, M);
    Put(closing);
    PutClosing(C);
}

void TQRXMainFileText::WriteBinary(const QString& F)
{
    Put("{ZIP\\");
    if (FWriteError != 0)
        return;
    QString packed;
    try {
        packed = NewTempFileName();
        CompressFileToFile(F, packed);
        NoteResult(MF->AppendBin(packed));
    } catch (const EFileError& e) {
        NoteFailure(e.ErrorNumber());
    }
    RemoveFile(packed);
}

// ---- reading ----

const TTextPartIndex& TQRXMainFileText::Index()
{
    if (!FIndexValid) {
        FKept.Clear();
        // A file's bytes are kept for the copies of its parts that follow;
        // a memory store has them at hand already.
        FIndex.Build(*MF, MF->Virt() ? nullptr : &FKept);
        FIndexValid = true;
    }
    return FIndex;
}

void TQRXMainFileText::InvalidateIndex()
{
    FIndexValid = false;
    FKept.Clear();
}

// As AppendFrom copies bytes N..M of the file, with the bytes the index
// pass kept taken from memory.
int32_t TQRXMainFileText::CopyInto(TFile& F, int32_t N, int32_t M, TPairTally* tally)
{
    if (FKept.Bytes() == 0)
        return F.AppendFrom(*MF, N, M, tally);
    constexpr int32_t CopyBlock = 65536;
    M = std::min(M, MF->PosLast() - 1);
    int32_t result = F.Append(nullptr, 0);
    std::vector<char> block;
    for (int32_t pos = std::max(N, 0); pos <= M && result >= 0;) {
        const int32_t count = std::min(CopyBlock, M - pos + 1);
        block.resize(size_t(count));
        FKept.Read(*MF, pos, count, block.data());
        result = F.Append(block.data(), count);
        if (tally != nullptr && result >= 0)
            tally->Feed(block.data(), count);
        pos += count;
    }
    return result;
}

QByteArray TQRXMainFileText::ReadPart(const QByteArray& C)
{
    const auto place = Index().Find(C);
    if (!place || place->ContentEnd <= place->ContentStart)
        return QByteArray();
    CheckTextPartSize(C, place->ContentEnd - place->ContentStart);
    return MF->GetAnsiString(place->ContentStart, place->ContentEnd - 1);
}

void TQRXMainFileText::AppendTo(TFile& F, const char* bytes)
{
    const int32_t result = F.Append(bytes);
    if (result < 0)
        throw EFileError("cannot write a part into its store", -result);
}

bool TQRXMainFileText::ReadInto(const QByteArray& C, TFile& F, bool RewriteBefore, bool& Err, bool framed)
{
    const auto place = Index().Find(C);
    if (!place) {
        if (FIndex.Damaged())
            Err = true;
        return false;
    }
    if (RewriteBefore)
        F.Rewrite();
    if (place->ContentEnd < 0) {
        Err = true;
        return false;
    }
    if (!RewriteBefore)
        F.Rewrite();
    // The counts made on the way spare a marked-up part's first readers
    // (section and summary counts) a pass over the text.
    TPairTally tally;
    if (framed) {
        AppendTo(F, PartFraming::Lead);
        tally.Feed(PartFraming::Lead, PartFraming::LeadBytes);
    }
    if (place->ContentEnd > place->ContentStart) {
        const int32_t result = CopyInto(F, place->ContentStart, place->ContentEnd - 1, &tally);
        FKept.DropWithin(place->ContentStart, place->ContentEnd);
        if (result < 0)
            throw EFileError("cannot write a part into its store", -result);
    }
    if (framed) {
        AppendTo(F, PartFraming::Trail);
        tally.Feed(PartFraming::Trail, PartFraming::TrailBytes);
        F.KeepPairCounts(tally);
    }
    return true;
}

bool TQRXMainFileText::ReadPart(const QByteArray& C, TFile& F, bool RewriteBefore, bool& Err)
{
    return ReadInto(C, F, RewriteBefore, Err, false);
}

bool TQRXMainFileText::ReadPart(const QByteArray& C, const TMarkedUpPart& F, bool RewriteBefore, bool& Err)
{
    if (!ReadInto(C, F.Store, RewriteBefore, Err, true))
        return false;
    if (F.VersionUpdate)
        F.VersionUpdate();
    return true;
}

// An absent part makes no temporary file at all, so none can be left over.
std::unique_ptr<TFile> TQRXMainFileText::ReadPart(const QByteArray& C, bool& Err)
{
    if (!Index().Find(C)) {
        if (FIndex.Damaged())
            Err = true;
        return nullptr;
    }
    std::unique_ptr<TFile> F = TFile::CreatePhysical();
    try {
        if (ReadInto(C, *F, false, Err, false))
            return F;
    } catch (...) {
        F->Delete();
        throw;
    }
    F->Delete();
    return nullptr;
}

void TQRXMainFileText::GetBinary(QString& F)
{
    const TTextPartIndex& index = Index();
    const int32_t tag = index.ObjectTag();
    if (tag >= 0 && index.ObjectIsZip()) {
        const QString packed = NewTempFileName();
        if (!MF->ExportBin(packed, tag + ObjectTagBytes, MF->PosLast())) {
            RemoveFile(packed);
            throw EFileError("cannot copy the object data", EIO);
        }
        F = NewTempFileName();
        try {
            DecompressFileToFile(packed, F);
        } catch (...) {
            RemoveFile(packed);
            RemoveFile(F);
            F.clear();
            throw;
        }
        RemoveFile(packed);
        return;
    }
    if (tag < 0 && MF->Virt())
        return;
    F = NewTempFileName();
    if (tag < 0) {
        RemoveFile(F);  // named, not made: there is no object data
        return;
    }
    if (!MF->ExportBin(F, tag + ObjectTagBytes + LegacyObjectSkip, MF->PosLast())) {
        RemoveFile(F);
        F.clear();
        throw EFileError("cannot copy the object data", EIO);
    }
}

// Files older than the header, or without the BOM, are not judged: their
// writers' endings are not known. The header's own closing 01 is no end
// byte.
bool TQRXMainFileText::IsCutShort()
{
    if (MF->Virt() || MF->GetAnsiString(0, 6) != QByteArray(Bom) + "QRX_")
        return false;
    const TTextPartIndex& index = Index();
    const int32_t length = MF->PosLast();
    return !index.HeaderComplete() || length <= index.HeaderEnd() || MF->GetChar(length - 1) != EndByte;
}

// ---- conversion of pre-UTF-8 files ----

// Object data must pass unchanged, so the conversion stops right after its
// tag; a "{ZIP\" stream is bytes as much as legacy "{BIN\" data.
std::unique_ptr<TQRXMainFile> TQRXMainFileText::ToUTF8(const TStatusGauge& statusGauge)
{
    if (GetIsUTF8())
        return nullptr;
    const int32_t tag = Index().ObjectTag();
    const int32_t limit = tag >= 0 ? std::min(tag + ObjectTagBytes, MF->PosLast()) : MF->PosLast();
    std::unique_ptr<TQRXMainFileText> target = CreatePhysical(QString(), false);
    ConvertLegacyText(*target, limit, statusGauge);
    target->PutFrom(*MF, limit, MF->PosLast() - 1);
    if (target->FWriteError != 0) {
        const int error = target->FWriteError;
        target->Delete();
        throw EFileError("cannot write the converted document", error);
    }
    return target;
}

void TQRXMainFileText::ConvertLegacyText(TQRXMainFileText& target, int32_t limit, const TStatusGauge& statusGauge)
{
    const bool showGauge = statusGauge && limit > GaugeFromBytes;
    QByteArray out;
    int32_t nextGauge = 0;
    for (int32_t blockStart = 0; blockStart < limit;) {
        const int32_t blockEnd = std::min(blockStart + ConvertBlock, limit);
        const int32_t readEnd = std::min(blockEnd + EscapeLookahead, limit);
        const QByteArray bytes = MF->GetAnsiString(blockStart, readEnd - 1);
        int32_t i = 0;
        while (blockStart + i < blockEnd) {
            int32_t taken;
            AppendUtf8(out, LegacyCharAt(bytes.constData() + i, int32_t(bytes.size()) - i, taken));
            i += taken;
            if (showGauge && blockStart + i >= nextGauge) {
                statusGauge(int32_t(int64_t(blockStart + i) * 100 / limit));
                nextGauge = blockStart + i + GaugeStepBytes;
            }
        }
        target.Put(out);
        out.clear();
        blockStart += i;
    }
    if (showGauge)
        statusGauge(-1);
}
