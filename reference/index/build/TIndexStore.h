#pragma once

#include "reference/index/TTempDatabase.h"
#include "reference/index/build/TIndexRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDCFile;

// The entries of one index build in a temporary database: table "t" with
// the sort key "word1" as a BLOB (compared byte by byte, the order keys
// promise) and the index "sort" on (word1, count), so the entries come
// back ordered by key and, among equal keys, in the order found. Keys are
// never cut. Parts are kept as numbers into a list of this store, as the
// table can hold no pointer. The database file goes with the store.
class TIndexStore {
public:
    // Raises EFileError when the database cannot be made.
    explicit TIndexStore(bool WithFile);
    ~TIndexStore();
    TIndexStore(const TIndexStore&) = delete;
    TIndexStore& operator=(const TIndexStore&) = delete;

    void Append(const TIndexRecord& R);
    int64_t RecordCount();
    // Every record in key order until Each returns false.
    void ReadInOrder(const std::function<bool(const TIndexRecord&)>& Each);
    QString FileName() const;

private:
    int64_t FileId(TDCFile* F);
    void Commit();

    std::unique_ptr<TTempDatabase> FDb;
    std::unique_ptr<TTempDatabase::TStatement> FInsert;
    bool FWithFile;
    bool FInTransaction = false;
    bool FSortIndex = false;
    int64_t FPendingRows = 0;
    std::vector<TDCFile*> FFiles;  // not owned
};
