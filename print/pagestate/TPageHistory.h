#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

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
    // Page pages. Throws EPageHistoryError, with the history unchanged,
    // when the write fails or falls short.
    void Store(int32_t Page, const QByteArray& Record);
    // The record of page i + 1. Throws EPageHistoryError when there is none
    // or it cannot be read back whole.
    QByteArray Read(int32_t i);
    // Keeps the first n pages and truncates the file after them.
    void Cut(int32_t n);

private:
    struct TRecord {
        int64_t Offset = -1;
        int32_t Length = 0;
    };

    TFileOps& FOps;
    QString FPath;
    int FFd = -1;
    int64_t FEnd = 0;  // end of the last record written whole
    std::vector<TRecord> FRecords;
};
