/*
 * Keeps page records in a temporary file and, in memory, where each one lies. Records are appended
 * at FEnd, each behind its length. FRecords lists the pages in use, while FAside holds pages after
 * FAsideFrom that were set aside and may return through Rejoin. A rejoined record keeps its old
 * bytes and owes a carry, so after reading one into a state the caller has CarryListed or
 * CarryAside bring its positions up to date.
 */
#include "print/pagestate/TPageHistory.h"

#include "core/files/TempFiles.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

constexpr int32_t LengthSize = 4;  // bytes before each record

// A result that is not negative is a short write without an error code, reported as a full disk.
std::string Reason(ssize_t result)
{
    return result < 0 ? std::strerror(int(-result)) : "the disk is full";
}

}  // namespace

TPageHistory::TPageHistory(TFileOps& Ops) : FOps(Ops), FPath(NewTempFileName())
{
    FFd = FOps.Open(FPath, O_RDWR | O_TRUNC);
    if (FFd < 0) {
        // The error is saved first because Unlink may change errno. The file is removed here
        // because no destructor runs when the constructor throws.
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

// The list changes only after the write succeeded, so a failure keeps the old records. Storing
// page 3 of 5 drops pages 4 and 5 from the list.
void TPageHistory::Store(int32_t Page, const QByteArray& Record, int64_t Mark)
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
    FRecords.back() = TRecord{FEnd, int32_t(Record.size()), Mark};
    FEnd += bytes.size();
}

QByteArray TPageHistory::Read(int32_t i)
{
    if (i < 0 || i >= Count() || FRecords[size_t(i)].Offset < 0)
        throw EPageHistoryError("The page history holds no record of page " + std::to_string(i + 1) + ".");
    return ReadRecord(FRecords[size_t(i)], i);
}

QByteArray TPageHistory::ReadRecord(const TRecord& record, int32_t i)
{
    QByteArray bytes(LengthSize + record.Length, '\0');
    const ssize_t got = PReadAll(FOps, FFd, bytes.data(), size_t(bytes.size()), off_t(record.Offset));
    if (got != ssize_t(bytes.size()))
        throw EPageHistoryError("The page history record of page " + std::to_string(i + 1)
                                + " could not be read: "
                                + (got < 0 ? std::strerror(int(-got)) : "the file ends early"));
    // The stored length must match the one in memory, which catches a record overwritten or
    // misplaced in the file.
    if (qFromLittleEndian<int32_t>(bytes.constData()) != record.Length)
        throw EPageHistoryError("The page history record of page " + std::to_string(i + 1) + " is damaged.");
    return bytes.mid(LengthSize);
}

// A failed truncation leaves bytes beyond the records in use, which are
// never read and are written over by the next record.
void TPageHistory::Cut(int32_t n)
{
    // Even when n cuts no listed page, the call goes on if pages are set aside, since it drops
    // those too.
    if (n < 0 || (n >= Count() && FAside.empty()))
        return;
    FAside.clear();
    if (n < Count())
        FRecords.resize(size_t(n));
    TruncateAfterUsed();
}

void TPageHistory::TruncateAfterUsed()
{
    // The end is the furthest one over both lists, as pages stored after a SetAside lie behind the
    // ones set aside. A record of 50 bytes at offset 100 ends at 154.
    FEnd = 0;
    for (const auto* records : {&FRecords, &FAside})
        for (const TRecord& record : *records)
            if (record.Offset >= 0)
                FEnd = std::max(FEnd, record.Offset + LengthSize + record.Length);
    FOps.FTruncate(FFd, off_t(FEnd));
}

void TPageHistory::SetAside(int32_t n)
{
    if (n < 0 || n >= Count())
        return;
    std::vector<TRecord> aside(FRecords.begin() + n, FRecords.end());
    // With pages 6 to 8 aside and 5 listed, SetAside(3) puts pages 4 to 8 aside. If the listed
    // pages do not end exactly where the old ones begin, the old ones are dropped, as the index
    // arithmetic needs an unbroken run.
    if (!FAside.empty() && Count() == FAsideFrom)
        aside.insert(aside.end(), FAside.begin(), FAside.end());
    FAside = std::move(aside);
    FAsideFrom = n;
    FRecords.resize(size_t(n));
    TruncateAfterUsed();
}

bool TPageHistory::HasAside(int32_t Page) const
{
    return Page > FAsideFrom && Page <= LastAsidePage() && FAside[size_t(Page - FAsideFrom - 1)].Offset >= 0;
}

QByteArray TPageHistory::ReadAside(int32_t Page)
{
    if (!HasAside(Page))
        throw EPageHistoryError("The page history holds no record of page " + std::to_string(Page) + ".");
    return ReadRecord(FAside[size_t(Page - FAsideFrom - 1)], Page - 1);
}

int64_t TPageHistory::AsideMark(int32_t Page) const
{
    return HasAside(Page) ? SeenMark(FAside[size_t(Page - FAsideFrom - 1)]) : -1;
}

// Rejoin leaves this mark as it was: the carry of the stored bytes has to start from the edits
// known when they were written.
int64_t TPageHistory::AsideWrittenMark(int32_t Page) const
{
    return HasAside(Page) ? FAside[size_t(Page - FAsideFrom - 1)].Mark : -1;
}

// No record is read or written: each owes its carry until it is read. A
// record that owed one already owes it, then this one; records that owed
// the same share the new one.
void TPageHistory::Rejoin(int32_t Page, int64_t Mark, const std::vector<TPageTextShift>& Shifts)
{
    // Page itself must be both listed and aside: its new record stays, and the old ones after it
    // follow. With FAsideFrom 5 and Page 7, taking starts at index 2, page 8.
    if (Page != Count() || !HasAside(Page) || Page >= LastAsidePage())
        throw EPageHistoryError("The stored pages do not follow page " + std::to_string(Page) + ".");
    std::vector<TRecord> taken(FAside.begin() + (Page - FAsideFrom), FAside.end());
    // The checks run on a copy before either list changes, so a throw leaves the history as it
    // was.
    for (const TRecord& record : taken)
        if (record.Offset < 0)
            throw EPageHistoryError("A stored page after page " + std::to_string(Page) + " has no record.");
    // Keyed by the old carry's address, with null for records that owed none. FAside still holds
    // the old carries until the end, so no address can be reused meanwhile.
    std::vector<std::pair<const TPendingCarry*, std::shared_ptr<const TPendingCarry>>> owed;
    for (TRecord& record : taken) {
        auto same = std::find_if(owed.begin(), owed.end(), [&record](const auto& o) { return o.first == record.Owed.get(); });
        if (same == owed.end()) {
            auto now = std::make_shared<TPendingCarry>(record.Owed ? *record.Owed : TPendingCarry());
            now->ToMark = Mark;
            now->PageTexts.push_back(Shifts);
            same = owed.insert(owed.end(), {record.Owed.get(), std::move(now)});
        }
        record.Owed = same->second;
    }
    FRecords.insert(FRecords.end(), taken.begin(), taken.end());
    FAside.clear();
}

// A record that owes a carry is refused when no carrier is set, rather than used with outdated
// positions.
void TPageHistory::CarryRecord(const TRecord& record, int32_t Page, TDocumentLayoutState& S) const
{
    if (!record.Owed)
        return;
    if (!FCarrier || !FCarrier(S, record.Mark, *record.Owed))
        throw EPageHistoryError("The stored page " + std::to_string(Page) + " cannot follow the edits.");
}

// The index counts from 0 and is not checked here, so it must be that of a listed page.
void TPageHistory::CarryListed(int32_t i, TDocumentLayoutState& S) const
{
    CarryRecord(FRecords[size_t(i)], i + 1, S);
}

// Unlike ReadAside, this does nothing for a page that is not aside.
void TPageHistory::CarryAside(int32_t Page, TDocumentLayoutState& S) const
{
    if (HasAside(Page))
        CarryRecord(FAside[size_t(Page - FAsideFrom - 1)], Page, S);
}

void TPageHistory::DropAside()
{
    if (FAside.empty())
        return;
    FAside.clear();
    TruncateAfterUsed();
}
