/*
 * Keeps index records in a temporary database table and gives them back sorted by key. Append
 * opens a transaction when none is open; Commit closes it after a full batch and before counting
 * or reading. Files are stored as indexes into FFiles and turned back into pointers on reading, so
 * the ids mean something only within the store object that gave them out.
 */
#include "reference/index/build/TIndexStore.h"

#include <algorithm>

namespace {

// One transaction per this many rows: single inserts would each be a
// transaction of their own, far slower, and one huge one holds memory.
constexpr int64_t IndexStoreRowsPerCommit = 20000;
// Bit 1 matches index 1 of Append's value list, the key for word1; if the key moves to another
// column, this has to move with it.
constexpr uint32_t IndexStoreKeyColumn = 1u << 1;

// The key ends before its first zero byte: the bytes 41 00 42 are stored as 41. Keys that differ
// only behind a zero therefore sort as equal, and their count decides.
QByteArray IndexStoreKey(const QByteArray& Key)
{
    const qsizetype zero = Key.indexOf('\0');
    return zero < 0 ? Key : Key.left(zero);
}

}  // namespace

TIndexStore::TIndexStore(bool WithFile) : FDb(TTempDatabase::Create()), FWithFile(WithFile)
{
    FDb->Exec("CREATE TABLE t(count INTEGER, word1 BLOB, page INTEGER, line INTEGER, pagenumber TEXT, "
              "uselinenr INTEGER, secondEntry INTEGER, chapter TEXT, chapterline INTEGER, word2 TEXT, "
              "file INTEGER, a1 INTEGER, a2 INTEGER)");
    // The thirteen marks follow the column order of the table, and Append's value list must keep
    // to the same order.
    FInsert = FDb->PrepareStatement("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", IndexStoreKeyColumn);
}

// FInsert is declared after FDb and so is destroyed before it, while the database it was prepared
// on still exists.
TIndexStore::~TIndexStore() = default;

QString TIndexStore::FileName() const
{
    return FDb->FileName();
}

int64_t TIndexStore::FileId(TDCFile* F)
{
    const auto at = std::find(FFiles.begin(), FFiles.end(), F);
    if (at != FFiles.end())
        return at - FFiles.begin();
    FFiles.push_back(F);
    return int64_t(FFiles.size()) - 1;
}

void TIndexStore::Append(const TIndexRecord& R)
{
    if (!FInTransaction) {
        FDb->Exec("BEGIN");
        FInTransaction = true;
    }
    QVariantList values{R.Count, IndexStoreKey(R.Key), R.Page, R.Line, R.PageNumber, R.UseLineNr,
                        int(R.SecondEntry), R.Chapter, R.ChapterLine, R.Word};
    // The three file columns get a value in either case, nulls when no file is kept, so that the
    // list has thirteen values for thirteen marks.
    if (FWithFile && R.File != nullptr)
        values << QVariant(qlonglong(FileId(R.File))) << R.A1 << R.A2;
    else
        values << QVariant() << QVariant() << QVariant();
    FInsert->Run(values);
    if (++FPendingRows >= IndexStoreRowsPerCommit)
        Commit();
}

void TIndexStore::Commit()
{
    if (FInTransaction)
        FDb->Exec("COMMIT");
    FInTransaction = false;
    FPendingRows = 0;
}

int64_t TIndexStore::RecordCount()
{
    Commit();
    return FDb->RecordCount(QStringLiteral("t"));
}

void TIndexStore::ReadInOrder(const std::function<bool(const TIndexRecord&)>& Each)
{
    Commit();
    // Made once all rows are in: kept up during the inserts, the index
    // sent each of them to a random place of a file larger than the cache.
    if (!FSortIndex) {
        FDb->Exec("CREATE INDEX sort ON t(word1, count)");
        FSortIndex = true;
    }
    auto cursor = FDb->Query("SELECT count, word1, page, line, pagenumber, uselinenr, secondEntry, chapter, "
                             "chapterline, word2, file, a1, a2 FROM t ORDER BY word1, count");
    // The field numbers below follow the SELECT list, so a column put in the middle of it shifts
    // the ones behind.
    for (cursor->First(); !cursor->Eof(); cursor->Next()) {
        TIndexRecord r;
        r.Count = cursor->Field(0).toInt();
        r.Key = cursor->Field(1).toByteArray();
        r.Page = cursor->Field(2).toInt();
        r.Line = cursor->Field(3).toInt();
        r.PageNumber = QString::fromUtf8(cursor->Field(4).toByteArray());
        r.UseLineNr = cursor->Field(5).toInt();
        r.SecondEntry = cursor->Field(6).toInt() != 0;
        r.Chapter = QString::fromUtf8(cursor->Field(7).toByteArray());
        r.ChapterLine = cursor->Field(8).toInt();
        r.Word = QString::fromUtf8(cursor->Field(9).toByteArray());
        const QVariant file = cursor->Field(10);
        if (!file.isNull()) {
            const qlonglong id = file.toLongLong();
            r.File = id >= 0 && id < qlonglong(FFiles.size()) ? FFiles[size_t(id)] : nullptr;
            r.A1 = cursor->Field(11).toInt();
            r.A2 = cursor->Field(12).toInt();
        }
        if (!Each(r))
            break;
    }
}
