#include "print/pagestate/TPageHistory.h"

#include "core/files/TempFiles.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

constexpr int32_t LengthSize = 4;  // bytes before each record

std::string Reason(ssize_t result)
{
    return result < 0 ? std::strerror(int(-result)) : "the disk is full";
}

}  // namespace

TPageHistory::TPageHistory(TFileOps& Ops) : FOps(Ops), FPath(NewTempFileName())
{
    FFd = FOps.Open(FPath, O_RDWR | O_TRUNC);
    if (FFd < 0) {
        const int error = errno;
        FOps.Unlink(FPath);
        throw EPageHistoryError("The page history file could not be opened: " + std::string(std::strerror(error)));
    }
}

TPageHistory::TPageHistory() : TPageHistory(TAppContext::Current().Files()) {}

TPageHistory::~TPageHistory()
{
    FOps.Close(FFd);
    FOps.Unlink(FPath);
}

void TPageHistory::Store(int32_t Page, const QByteArray& Record)
{
    if (Page < 1)
        throw EPageHistoryError("A page history record needs a page number from 1.");
    QByteArray bytes(LengthSize, '\0');
    qToLittleEndian<int32_t>(int32_t(Record.size()), bytes.data());
    bytes += Record;
    const ssize_t written = PWriteAll(FOps, FFd, bytes.constData(), size_t(bytes.size()), off_t(FEnd));
    if (written != ssize_t(bytes.size())) {
        // The remains lie beyond the listed records, where nothing reads them.
        FOps.FTruncate(FFd, off_t(FEnd));
        throw EPageHistoryError("The page history could not be written: " + Reason(written));
    }
    FRecords.resize(size_t(Page));
    FRecords.back() = TRecord{FEnd, int32_t(Record.size())};
    FEnd += bytes.size();
}

QByteArray TPageHistory::Read(int32_t i)
{
    if (i < 0 || i >= Count() || FRecords[size_t(i)].Offset < 0)
        throw EPageHistoryError("The page history holds no record of page " + std::to_string(i + 1) + ".");
    const TRecord& record = FRecords[size_t(i)];
    QByteArray bytes(LengthSize + record.Length, '\0');
    const ssize_t got = PReadAll(FOps, FFd, bytes.data(), size_t(bytes.size()), off_t(record.Offset));
    if (got != ssize_t(bytes.size()))
        throw EPageHistoryError("The page history record of page " + std::to_string(i + 1)
                                + " could not be read: "
                                + (got < 0 ? std::strerror(int(-got)) : "the file ends early"));
    if (qFromLittleEndian<int32_t>(bytes.constData()) != record.Length)
        throw EPageHistoryError("The page history record of page " + std::to_string(i + 1) + " is damaged.");
    return bytes.mid(LengthSize);
}

// A failed truncation leaves bytes beyond the listed records, which are
// never read and are written over by the next record.
void TPageHistory::Cut(int32_t n)
{
    if (n < 0 || n >= Count())
        return;
    FRecords.resize(size_t(n));
    FEnd = 0;
    for (const TRecord& record : FRecords)
        if (record.Offset >= 0)
            FEnd = std::max(FEnd, record.Offset + LengthSize + record.Length);
    FOps.FTruncate(FFd, off_t(FEnd));
}
