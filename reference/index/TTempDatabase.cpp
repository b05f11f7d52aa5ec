/*
 * Wraps a SQLite database that lives in a temporary file for as long as its object. Tables are
 * created first and then filled by Append or by a prepared statement that is run repeatedly. Rows
 * come back singly through FindKey or in sequence through a cursor. Errors from opening, preparing
 * and writing end in Fail, which throws EFileError with SQLite's own message. Statements and
 * cursors refer to the database that made them and must not be used after it is gone.
 */
#include "reference/index/TTempDatabase.h"

#include "core/files/TempFiles.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// Table and field names come from this program only; quoting keeps them
// names whatever they hold.
QByteArray TempDbName(const QString& name)
{
    QByteArray quoted = name.toUtf8();
    // A quote inside the name is doubled, as SQL demands: a"b becomes "a""b".
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

void BindTempDbValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
    // Bytes are bound as text, not as a blob: SQLite never finds a blob equal to a text, so a
    // UTF-8 key would miss its row.
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the local array is gone before
        // the statement runs.
        sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant TempDbColumn(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_NULL: return QVariant();
    default: {
        // Fetched before the length is asked for, so that the byte count belongs to the UTF-8
        // form. Any type but integer and null arrives here and comes back as bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QByteArray(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

}  // namespace

std::unique_ptr<TTempDatabase> TTempDatabase::Create()
{
    const QString name = NewTempFileName();
    // Owned before the open, so that a throwing Fail still closes the handle and deletes the file
    // through the destructor.
    std::unique_ptr<TTempDatabase> db(new TTempDatabase(name));
    const QByteArray path = QFile::encodeName(name);
    if (sqlite3_open_v2(path.constData(), &db->FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        db->Fail("cannot open the temporary database");
    // The file does not outlive the object, so a journal and forced disk writes would only cost
    // time. Without a journal there is no rollback either.
    db->Exec("PRAGMA journal_mode=OFF");
    db->Exec("PRAGMA synchronous=OFF");
    return db;
}

TTempDatabase::TTempDatabase(const QString& FileName) : FFileName(FileName) {}

TTempDatabase::~TTempDatabase()
{
    // With statements still open, SQLite puts off the actual close until the last of them is
    // finalized.
    if (FDb != nullptr)
        sqlite3_close_v2(FDb);
    if (!FFileName.isEmpty())
        TAppContext::Current().Files().Unlink(FFileName);
}

void TTempDatabase::Fail(const char* What) const
{
    std::string message = What;
    // The text describes the latest failed call on this connection, so other database calls must
    // not come between the failure and this.
    if (FDb != nullptr)
        message += std::string(": ") + sqlite3_errmsg(FDb);
    throw EFileError(message, 0);
}

void TTempDatabase::Exec(const QByteArray& Sql)
{
    char* error = nullptr;
    if (sqlite3_exec(FDb, Sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is allocated by sqlite3_exec and has to be freed before Fail throws; Fail
        // reads the text from the handle instead.
        sqlite3_free(error);
        Fail("temporary database statement failed");
    }
}

// The caller owns the statement and must finalize it. On an error SQLite leaves the pointer null,
// so nothing is left to free.
sqlite3_stmt* TTempDatabase::Prepare(const QByteArray& Sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, Sql.constData(), int(Sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail("temporary database statement failed");
    return stmt;
}

void TTempDatabase::CreateTable(const QString& Table, const std::vector<TField>& Fields, const QStringList& IndexFields)
{
    // The lemma list gives CREATE TABLE "t" ("count" INTEGER PRIMARY KEY, "form" TEXT, "lemma"
    // TEXT), with an index named "t_form".
    QByteArray sql = "CREATE TABLE " + TempDbName(Table) + " (";
    for (size_t i = 0; i < Fields.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += TempDbName(Fields[i].Name);
        switch (Fields[i].Type) {
        case TFieldType::AutoInc: sql += " INTEGER PRIMARY KEY"; break;
        case TFieldType::Integer: sql += " INTEGER"; break;
        case TFieldType::Text: sql += " TEXT"; break;
        }
    }
    Exec(sql + ')');
    for (const QString& field : IndexFields)
        Exec("CREATE INDEX " + TempDbName(Table + u'_' + field) + " ON " + TempDbName(Table) + " ("
             + TempDbName(field) + ')');
}

void TTempDatabase::Append(const QString& Table, const QVariantList& Values)
{
    // The auto-increment field takes its value from the database: naming
    // only the other fields would need their names, so the row id is left
    // NULL in its place instead.
    QByteArray sql = "INSERT INTO " + TempDbName(Table) + " VALUES (NULL";
    for (qsizetype i = 0; i < Values.size(); ++i)
        sql += ", ?";
    sql += ')';
    sqlite3_stmt* stmt = Prepare(sql);
    // Parameters count from 1, the list from 0.
    for (qsizetype i = 0; i < Values.size(); ++i)
        BindTempDbValue(stmt, int(i + 1), Values[i]);
    const int rc = sqlite3_step(stmt);
    // Finalized before the check, because Fail throws and would leave the statement open.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        Fail("cannot append to the temporary database");
}

std::optional<QVariantList> TTempDatabase::FindKey(const QString& Table, const QString& Field, const QVariant& Key)
{
    // Several rows may share the key; LIMIT 1 hands back just one of them.
    sqlite3_stmt* stmt = Prepare("SELECT * FROM " + TempDbName(Table) + " WHERE " + TempDbName(Field) + " = ? ORDER BY "
                                 + TempDbName(Field) + " LIMIT 1");
    BindTempDbValue(stmt, 1, Key);
    std::optional<QVariantList> found;
    // Any other result, an error included, is reported as not found.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row << TempDbColumn(stmt, c);
        found = row;
    }
    sqlite3_finalize(stmt);
    return found;
}

int64_t TTempDatabase::RecordCount(const QString& Table)
{
    sqlite3_stmt* stmt = Prepare("SELECT COUNT(*) FROM " + TempDbName(Table));
    const int64_t count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return count;
}

void TTempDatabase::DropTable(const QString& Table)
{
    // Dropping a table that does not exist is no error.
    Exec("DROP TABLE IF EXISTS " + TempDbName(Table));
}

std::unique_ptr<TTempDatabase::TCursor> TTempDatabase::ReadInOrder(const QString& Table, const QString& IndexField)
{
    // The row id breaks ties, so rows with equal keys come in the order in which Append added
    // them.
    return std::unique_ptr<TCursor>(new TCursor(
        *this, "SELECT * FROM " + TempDbName(Table) + " ORDER BY " + TempDbName(IndexField) + ", rowid"));
}

std::unique_ptr<TTempDatabase::TCursor> TTempDatabase::Query(const QByteArray& Sql)
{
    return std::unique_ptr<TCursor>(new TCursor(*this, Sql));
}

std::unique_ptr<TTempDatabase::TStatement> TTempDatabase::PrepareStatement(const QByteArray& Sql, uint32_t BlobColumns)
{
    return std::unique_ptr<TStatement>(new TStatement(*this, Sql, BlobColumns));
}

TTempDatabase::TStatement::TStatement(TTempDatabase& Db, const QByteArray& Sql, uint32_t BlobColumns)
    : FDb(Db), FStmt(Db.Prepare(Sql)), FBlobColumns(BlobColumns)
{
}

TTempDatabase::TStatement::~TStatement()
{
    sqlite3_finalize(FStmt);
}

// Runs the prepared statement once more with new values, which saves parsing the SQL for each row.
// It suits statements that return no rows, as a row would count as a failure.
void TTempDatabase::TStatement::Run(const QVariantList& Values)
{
    sqlite3_reset(FStmt);
    // A reset keeps the old bindings. Clearing them turns every parameter to NULL, which is how
    // null values below get their NULL without being bound.
    sqlite3_clear_bindings(FStmt);
    for (qsizetype i = 0; i < Values.size(); ++i) {
        // Bit i stands for value i: a mask of 5 binds the first and third as blobs. The limit of
        // 32 keeps the shift within the mask's width.
        if (i < 32 && (FBlobColumns & (1u << i)) != 0 && !Values[i].isNull()) {
            const QByteArray bytes = Values[i].toByteArray();
            sqlite3_bind_blob(FStmt, int(i + 1), bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else if (!Values[i].isNull()) {
            BindTempDbValue(FStmt, int(i + 1), Values[i]);
        }
    }
    if (sqlite3_step(FStmt) != SQLITE_DONE)
        FDb.Fail("temporary database statement failed");
}

// Only prepares the query; First has to run before a row can be read.
TTempDatabase::TCursor::TCursor(TTempDatabase& Db, const QByteArray& Sql) : FDb(Db), FStmt(Db.Prepare(Sql)) {}

TTempDatabase::TCursor::~TCursor()
{
    sqlite3_finalize(FStmt);
}

void TTempDatabase::TCursor::First()
{
    // Rewinds the statement, so First can also start a second pass over the rows.
    sqlite3_reset(FStmt);
    FRecNo = 0;
    Step();
}

void TTempDatabase::TCursor::Next()
{
    // A further step after the end would make SQLite start the query again from its first row.
    if (!FEof)
        Step();
}

void TTempDatabase::TCursor::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        FDb.Fail("cannot read the temporary database");
    FEof = rc != SQLITE_ROW;
    // Counts rows from 1 and keeps the last number at the end: after three rows it stays 3.
    if (!FEof)
        ++FRecNo;
}

QVariant TTempDatabase::TCursor::Field(int32_t Column) const
{
    // SQLite defines column values only while a row is current, so past the end the answer is a
    // null value.
    return FEof ? QVariant() : TempDbColumn(FStmt, Column);
}
