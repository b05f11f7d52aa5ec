#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A database the index work keeps only while it runs: one SQLite file in
// the temporary folder, opened without journal and without syncing (nothing
// in it needs to survive a crash), closed and deleted by its owner in every
// path. It offers only what the index work asks of it: tables with fields
// and indexes, appending records, reading a table in an index's order and
// finding an exact key. Failures raise EFileError.
class TTempDatabase {
public:
    // Text fields are unbounded: a value is never cut on storing.
    enum class TFieldType { AutoInc, Integer, Text };
    struct TField {
        QString Name;
        TFieldType Type = TFieldType::Text;
    };

    // A new database on a new temporary file; nothing is left behind when
    // that fails.
    static std::unique_ptr<TTempDatabase> Create();
    ~TTempDatabase();
    TTempDatabase(const TTempDatabase&) = delete;
    TTempDatabase& operator=(const TTempDatabase&) = delete;

    const QString& FileName() const { return FFileName; }
    // Table with the fields, and one index per named field (an AutoInc
    // field is the primary key and needs none).
    void CreateTable(const QString& Table, const std::vector<TField>& Fields, const QStringList& IndexFields);
    // One record, values in field order (an AutoInc field is left out).
    void Append(const QString& Table, const QVariantList& Values);
    // The first record (in the order of Field) whose Field equals Key.
    std::optional<QVariantList> FindKey(const QString& Table, const QString& Field, const QVariant& Key);
    int64_t RecordCount(const QString& Table);
    void DropTable(const QString& Table);

    // Reading a table in the order of an index field: First, then Next
    // until Eof; RecNo counts from 1.
    class TCursor {
    public:
        ~TCursor();
        void First();
        void Next();
        bool Eof() const { return FEof; }
        int64_t RecNo() const { return FRecNo; }
        QVariant Field(int32_t Column) const;

    private:
        friend class TTempDatabase;
        TCursor(TTempDatabase& Db, const QByteArray& Sql);
        void Step();
        TTempDatabase& FDb;
        sqlite3_stmt* FStmt = nullptr;
        bool FEof = true;
        int64_t FRecNo = 0;
    };
    std::unique_ptr<TCursor> ReadInOrder(const QString& Table, const QString& IndexField);
    // A query of this program's own (no outside text in it).
    std::unique_ptr<TCursor> Query(const QByteArray& Sql);

    // A statement of this program's own, prepared once and run for many
    // records; the columns in BlobColumns (bit i: value i) are bound as
    // BLOBs, which compare byte by byte.
    class TStatement {
    public:
        ~TStatement();
        void Run(const QVariantList& Values);

    private:
        friend class TTempDatabase;
        TStatement(TTempDatabase& Db, const QByteArray& Sql, uint32_t BlobColumns);
        TTempDatabase& FDb;
        sqlite3_stmt* FStmt = nullptr;
        uint32_t FBlobColumns = 0;
    };
    std::unique_ptr<TStatement> PrepareStatement(const QByteArray& Sql, uint32_t BlobColumns);
    void Exec(const QByteArray& Sql);

private:
    explicit TTempDatabase(const QString& FileName);
    [[noreturn]] void Fail(const char* What) const;
    sqlite3_stmt* Prepare(const QByteArray& Sql);

    QString FFileName;
    sqlite3* FDb = nullptr;
};
