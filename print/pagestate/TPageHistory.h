#pragma once

#include "platform/Errors.h"
#include "print/pagestate/RecordCarry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDocumentLayoutState;
class TFileOps;

// The page history could not be written, or a record could not be read
// back whole: the page it holds cannot be restored. Page requests report
// it; nothing is restored from a record that failed.
class EPageHistoryError : public EQrxError {
public:
    explicit EPageHistoryError(const std::string& what) : EQrxError(what) {}
};

// The page history file of one document layout: one record per finished
// page, appended at the end, on a temporary file that this object creates
// and deletes. Each record is an int32 length n and then its n bytes.
//
// Only records that were written whole are listed: a failed or short write
// leaves the list as it was, and the next record is written over its
// remains. Offsets and lengths are kept in memory, so restoring a page is
// one read. The file is private to the run that writes it.
class TPageHistory {
public:
    // Throws EPageHistoryError when the temporary file cannot be opened.
    explicit TPageHistory(TFileOps& Ops);
    TPageHistory();  // on the application context's file seam
    ~TPageHistory();
    TPageHistory(const TPageHistory&) = delete;
    TPageHistory& operator=(const TPageHistory&) = delete;

    // Pages in the history (nPrintedPages).
    int32_t Count() const { return int32_t(FRecords.size()); }
    // File offset of the record of page i + 1; -1 for a page without one.
    int64_t Offset(int32_t i) const { return FRecords[size_t(i)].Offset; }
    int64_t FileEnd() const { return FEnd; }
    const QString& Path() const { return FPath; }

    // Appends Record as the record of Page (from 1): the history then holds
    // Page pages. Mark tells which edits of the main text the record has
    // seen (TMainTextEdits). Throws EPageHistoryError, with the history
    // unchanged, when the write fails or falls short.
    void Store(int32_t Page, const QByteArray& Record, int64_t Mark = 0);
    // The record of page i + 1. Throws EPageHistoryError when there is none
    // or it cannot be read back whole.
    QByteArray Read(int32_t i);
    // The edits record i + 1 has seen once read: those of its writing, or
    // for a record taken back those it is carried to.
    int64_t Mark(int32_t i) const { return SeenMark(FRecords[size_t(i)]); }
    // Keeps the first n pages and truncates the file after them; records
    // set aside go too.
    void Cut(int32_t n);

    // Keeps the first n pages and sets the records after them aside, still
    // in the file, to be taken back once a page made again meets its
    // stored one (Rejoin). Records set aside before are dropped unless the
    // history ends where they begin: then they follow the new ones.
    void SetAside(int32_t n);
    bool HasAside(int32_t Page) const;
    int32_t FirstAsidePage() const { return FAsideFrom + 1; }
    int32_t LastAsidePage() const { return FAsideFrom + int32_t(FAside.size()); }
    QByteArray ReadAside(int32_t Page);
    int64_t AsideMark(int32_t Page) const;
    // The mark the record set aside for Page was written with: its bytes
    // hold positions as they stood then.
    int64_t AsideWrittenMark(int32_t Page) const;
    // The history holds Page pages; the records set aside after Page are
    // listed again as they are, each to be carried when read over the
    // edits up to Mark and by Shifts (one per part), after any carry it
    // owed already. Throws EPageHistoryError, with the history unchanged,
    // when the records set aside do not follow page Page.
    void Rejoin(int32_t Page, int64_t Mark, const std::vector<TPageTextShift>& Shifts);
    // The records set aside are not needed any more.
    void DropAside();

    // Carries a record read into S over what it still owes: false when a
    // position has no certain place. Given by the layout that owns the
    // history, which keeps the edits.
    using TCarrier = std::function<bool(TDocumentLayoutState& S, int64_t WrittenMark, const TPendingCarry& Owed)>;
    void SetCarrier(TCarrier Carrier) { FCarrier = std::move(Carrier); }
    // S holds the record of page i + 1 (listed) or of Page (set aside) as
    // read: carries it. Throws EPageHistoryError when it cannot be carried.
    void CarryListed(int32_t i, TDocumentLayoutState& S) const;
    void CarryAside(int32_t Page, TDocumentLayoutState& S) const;

private:
    struct TRecord {
        int64_t Offset = -1;
        int32_t Length = 0;
        int64_t Mark = 0;
        std::shared_ptr<const TPendingCarry> Owed;  // none for a record written as it stands
    };
    static int64_t SeenMark(const TRecord& record) { return record.Owed ? record.Owed->ToMark : record.Mark; }
    void CarryRecord(const TRecord& record, int32_t Page, TDocumentLayoutState& S) const;
    QByteArray ReadRecord(const TRecord& record, int32_t i);
    void TruncateAfterUsed();

    TFileOps& FOps;
    QString FPath;
    int FFd = -1;
    int64_t FEnd = 0;  // end of the last record in use, listed or set aside
    std::vector<TRecord> FRecords;
    std::vector<TRecord> FAside;  // pages FAsideFrom + 1 ...
    int32_t FAsideFrom = 0;
    TCarrier FCarrier;
};
