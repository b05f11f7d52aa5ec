/*
 * Keeps a registry-like tree of keys and typed values in an SQLite file that is opened on first
 * use. Reads go through Reading, which answers with an empty result when there is no store or
 * another program holds it locked. Writes each open a TTransaction, which opens or creates the
 * store, makes the tables and rolls back unless Commit was reached. Keys and names are matched by
 * their case-folded form, while the spelling they were created with is stored beside it. Other
 * SQLite errors leave as ESettingsError.
 */
#include "platform/storage/TSettingsDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cstdio>
#include <vector>

namespace {

// Another instance of the program may hold the write lock for a moment.
constexpr int BusyTimeoutMs = 2000;

// The folded columns are the primary keys, so "App" and "APP" are one key. The value column has no
// declared type and keeps whatever form was bound, which ReadValueNow checks against kind. Both
// tables keep their rowid, and the queries use it as the order of creation.
const char* const SchemaSql =
    "CREATE TABLE IF NOT EXISTS keys ("
    " path TEXT NOT NULL,"
    " folded TEXT NOT NULL PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS settings ("
    " section TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('string', 'integer', 'binary')),"
    " value,"
    " folded_section TEXT NOT NULL,"
    " folded_name TEXT NOT NULL,"
    " PRIMARY KEY (folded_section, folded_name));";

// A key's sub-keys are the folded paths between key + "\" and key + "]":
// "]" is the character after "\", so the range holds exactly the paths
// that continue the key with a separator.
QString InTree(const char* column)
{
    // The parameters are the three that BindTree fills. For the key "a" the condition takes "a"
    // and "a\b" but not "ab", because "b" sorts after "]".
    return QStringLiteral("(%1 = ?1 OR (%1 >= ?2 AND %1 < ?3))").arg(QLatin1String(column));
}

QString Fold(const QString& text)
{
    return text.toCaseFolded();
}

// The names have to match the CHECK list in SchemaSql and the comparisons in ReadValueNow. Null
// for Unknown is what makes WriteValue refuse such a value.
const char* KindName(TSettingKind kind)
{
    switch (kind) {
    case TSettingKind::String: return "string";
    case TSettingKind::Integer: return "integer";
    case TSettingKind::Binary: return "binary";
    case TSettingKind::Unknown: break;
    }
    return nullptr;
}

// Empty parts are dropped, so "\A\\B\" and "A\B" both give A and B, and an empty key gives an
// empty list.
QStringList KeyParts(const QString& key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool IsInTree(const QString& folded, const QString& treeFolded)
{
    // The separator is part of the comparison so that "ab" does not count as lying under "a".
    return folded == treeFolded || folded.startsWith(treeFolded + QLatin1Char('\\'));
}

}  // namespace

TSettingValue TSettingValue::OfString(const QString& text)
{
    TSettingValue value;
    value.kind = TSettingKind::String;
    value.text = text;
    return value;
}

TSettingValue TSettingValue::OfInteger(int32_t integer)
{
    TSettingValue value;
    value.kind = TSettingKind::Integer;
    value.integer = integer;
    return value;
}

TSettingValue TSettingValue::OfBinary(const QByteArray& bytes)
{
    TSettingValue value;
    value.kind = TSettingKind::Binary;
    value.binary = bytes;
    return value;
}

// One prepared statement; parameters are only ever bound, never spliced.
class TSettingsDatabase::TStatement {
public:
    // When preparing fails the constructor throws and the destructor does not run; nothing leaks,
    // since SQLite then leaves the statement null.
    TStatement(sqlite3* db, const QString& sql) : FDb(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStatement, nullptr) != SQLITE_OK)
            Fail();
    }
    ~TStatement() { sqlite3_finalize(FStatement); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    TStatement& Bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when this method
        // returns.
        Check(sqlite3_bind_text(FStatement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    TStatement& Bind(int index, int64_t value)
    {
        Check(sqlite3_bind_int64(FStatement, index, value));
        return *this;
    }
    TStatement& BindBlob(int index, const QByteArray& bytes)
    {
        // A zero-length blob, not NULL, so an empty binary value stays binary.
        Check(sqlite3_bind_blob(FStatement, index, bytes.isEmpty() ? "" : bytes.constData(), int(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    TStatement& BindTree(const QString& folded)
    {
        // Takes parameters 1 to 3, so a statement that uses InTree must number its own from 4.
        return Bind(1, folded).Bind(2, folded + QLatin1Char('\\')).Bind(3, folded + QLatin1Char(']'));
    }

    // True with a row ready to read, false at the end. Anything else throws, including a lock that
    // outlasted the busy timeout, which Reading then catches by its code.
    bool Next()
    {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail();
        return false;
    }
    void Run()
    {
        while (Next()) {
        }
    }

    int Type(int column) const { return sqlite3_column_type(FStatement, column); }
    QString Text(int column) const
    {
        // The text is fetched before its length: the fetch may convert the value, and only then
        // does the byte count belong to the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(FStatement, column));
    }
    int64_t Integer(int column) const { return sqlite3_column_int64(FStatement, column); }
    QByteArray Blob(int column) const
    {
        const void* data = sqlite3_column_blob(FStatement, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(FStatement, column));
    }

private:
    void Check(int rc)
    {
        if (rc != SQLITE_OK)
            Fail();
    }
    [[noreturn]] void Fail()
    {
        // Extended result codes are on, so the low byte is cut out to leave the primary code: 517
        // (SQLITE_BUSY_SNAPSHOT) becomes 5 (SQLITE_BUSY), which Reading compares with.
        throw ESettingsError(std::string("settings store: ") + sqlite3_errmsg(FDb), sqlite3_errcode(FDb) & 0xFF);
    }

    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};

TSettingsDatabase::TSettingsDatabase(const QString& path, TSettingsAccess access)
    : FPath(path), FAccess(access)
{
}

TSettingsDatabase::~TSettingsDatabase()
{
    sqlite3_close_v2(FDb);
}

// Gives the one form in which a key is stored and looked up: "\A\\B" becomes "A\B". The spelling
// stays; callers fold the result themselves.
QString TSettingsDatabase::NormalizeKey(const QString& key)
{
    return KeyParts(key).join(QLatin1Char('\\'));
}

bool TSettingsDatabase::OpenForReading()
{
    if (FDb)
        return true;
    if (!QFileInfo(FPath).isFile())
        return false;  // a store never written reads as empty
    return Open(false);
}

// False means the store cannot be written, and the writers pass that on as their result. A
// connection that a read opened earlier is used again, so one that had to fall back to read-only
// refuses writes here through FWritable.
bool TSettingsDatabase::OpenForWriting()
{
    if (IsReadOnly())
        return false;
    if (!FDb) {
        if (!QDir().mkpath(QFileInfo(FPath).absolutePath()) || !Open(true))
            return false;
    }
    if (!FWritable)
        return false;
    CreateSchema();
    return true;
}

bool TSettingsDatabase::Open(bool create)
{
    const QByteArray name = QFile::encodeName(FPath);
    int flags = IsReadOnly() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // Only a plain read of a user store gets the second try. With create set, the caller needs to
    // write, and a read-only connection would not help it.
    if (sqlite3_open_v2(name.constData(), &FDb, flags, nullptr) != SQLITE_OK && !IsReadOnly() && !create) {
        // A user store the user may not write is still read.
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        flags = SQLITE_OPEN_READONLY;
        sqlite3_open_v2(name.constData(), &FDb, flags, nullptr);
    }
    // SQLite usually hands back a handle even when opening failed, so a non-null FDb proves
    // nothing; the error code is asked too, and the handle is closed either way.
    if (!FDb || sqlite3_errcode(FDb) != SQLITE_OK) {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        return false;
    }
    sqlite3_busy_timeout(FDb, FReadsBlocked ? 0 : BusyTimeoutMs);
    sqlite3_extended_result_codes(FDb, 1);
    FWritable = (flags & SQLITE_OPEN_READWRITE) != 0;
    return Probe(create);
}

// The first read of a file tells a store from anything else. A damaged
// store is kept aside for the user, and a new one started in its place.
bool TSettingsDatabase::Probe(bool create)
{
    // Opening does not read the file yet, so damage first shows in this query. An empty file
    // passes as an empty database.
    const int rc = sqlite3_exec(FDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) & 0xFF;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        NoteReadsBlocked();
        // The connection is kept although nothing could be read, so a later read can succeed once
        // the other program lets go.
        return true;
    }
    // Any other error is left for the next real statement, which throws it with its message.
    if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT)
        return true;
    // The connection is closed before the rename; otherwise it would go on working with the
    // damaged file under its new name.
    sqlite3_close_v2(FDb);
    FDb = nullptr;
    FWritable = false;
    const QString aside = IsReadOnly() ? QString() : SetAside();
    if (aside.isEmpty()) {
        Tell(TSettingsTrouble::Damaged,
             QStringLiteral("The settings store %1 is damaged. The program goes on with its default settings.").arg(FPath));
        return false;
    }
    Tell(TSettingsTrouble::Damaged,
         QStringLiteral("The settings store %1 was damaged. It has been kept as %2, and new settings were started.")
             .arg(FPath, aside));
    // A read stops here with false and gets its empty result; the new file is made by the next
    // write. For a write, Open runs Probe once more, this time on a fresh file.
    return create && Open(true);
}

// The damaged file and its journal take a new name beside it; empty when
// they could not.
QString TSettingsDatabase::SetAside()
{
    const QString stem = FPath + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    // If the name for this second is taken, "-2" is tried next, then "-3", up to "-99".
    for (int n = 2; QFileInfo::exists(aside) && n < 100; ++n)
        aside = stem + u'-' + QString::number(n);
    if (::rename(QFile::encodeName(FPath).constData(), QFile::encodeName(aside).constData()) != 0)
        return QString();
    // SQLite finds a journal by the store's name plus "-journal". Left behind, it would be taken
    // for the new store's own and could be rolled back into it; moved under the matching name, it
    // stays paired with the damaged file.
    const QString journal = FPath + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        ::rename(QFile::encodeName(journal).constData(), QFile::encodeName(aside + QStringLiteral("-journal")).constData());
    return aside;
}

void TSettingsDatabase::Tell(TSettingsTrouble trouble, const QString& text)
{
    // Each kind of trouble is told once per object. It is marked as told even when no report
    // function is set at that moment.
    if (FTold.insert(trouble).second && FTroubleReport)
        FTroubleReport(trouble, text);
}

// Waiting once is enough: until a read gets through again, reads and
// writes give up at once instead of each waiting the timeout.
void TSettingsDatabase::NoteReadsBlocked()
{
    FReadsBlocked = true;
    sqlite3_busy_timeout(FDb, 0);
    Tell(TSettingsTrouble::Locked,
         QStringLiteral("The settings could not be read: another program holds the settings store %1 locked. The "
                        "program goes on with its default settings.")
             .arg(FPath));
}

// Runs read with the store open. The caller's nothing stands in for a missing store, one that
// cannot be opened and a locked one, so callers cannot tell these from a store without the entry.
template <class T, class F>
T TSettingsDatabase::Reading(T nothing, F read)
{
    if (!OpenForReading())
        return nothing;
    try {
        T result = read();
        // A read got through, so the lock is gone and waiting for short ones is worthwhile again.
        if (FReadsBlocked) {
            FReadsBlocked = false;
            sqlite3_busy_timeout(FDb, BusyTimeoutMs);
        }
        return result;
    } catch (const ESettingsError& e) {
        if (e.Code() != SQLITE_BUSY && e.Code() != SQLITE_LOCKED)
            throw;
        NoteReadsBlocked();
        return nothing;
    }
}

// Runs before the first write's transaction begins. If Execute throws, the flag stays unset and
// the next write tries again.
void TSettingsDatabase::CreateSchema()
{
    if (FSchemaReady)
        return;
    Execute(SchemaSql);
    FSchemaReady = true;
}

void TSettingsDatabase::Execute(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message belongs to SQLite's allocator, so it is copied before being freed and the
        // copy goes into the exception.
        const std::string text = message ? message : sqlite3_errmsg(FDb);
        sqlite3_free(message);
        throw ESettingsError("settings store: " + text, rc & 0xFF);
    }
}

// The outermost level takes the write lock at once (IMMEDIATE), so two
// instances never deadlock upgrading a read lock; inner levels are
// savepoints.
void TSettingsDatabase::Begin()
{
    // The first Begin takes the depth from 0 to 1, one nested in it opens a savepoint and makes it
    // 2. All savepoints can share one name because RELEASE and ROLLBACK TO act on the newest. The
    // depth rises only after the statement succeeded.
    Execute(FDepth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT inner");
    ++FDepth;
}

void TSettingsDatabase::Commit()
{
    if (FDepth > 1) {
        Execute("RELEASE inner");
        --FDepth;
        return;
    }
    Execute("COMMIT");  // on failure the transaction's owner rolls back
    // Reached only when COMMIT went through. If it throws, the depth stays, and the still active
    // TTransaction rolls back in its destructor.
    FDepth = 0;
}

// ROLLBACK TO undoes the changes but leaves the savepoint in place, hence the RELEASE after it. At
// the outer level SQLite may already have rolled back by itself after an error, so autocommit is
// asked first whether a transaction is still open.
void TSettingsDatabase::Rollback()
{
    // Called while unwinding: errors here must not throw again.
    if (FDepth > 1)
        sqlite3_exec(FDb, "ROLLBACK TO inner; RELEASE inner", nullptr, nullptr, nullptr);
    else if (sqlite3_get_autocommit(FDb) == 0)
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    FDepth = FDepth > 0 ? FDepth - 1 : 0;
}

// If the store cannot be written, the object stays inactive: Commit and the destructor then do
// nothing. FActive is set only after Begin succeeded, so there is no rollback of a transaction
// that never started.
TSettingsDatabase::TTransaction::TTransaction(TSettingsDatabase& database) : FDatabase(database)
{
    if (FDatabase.OpenForWriting()) {
        FDatabase.Begin();
        FActive = true;
    }
}

// Covers both an exception and an early return: whatever was not committed is undone.
TSettingsDatabase::TTransaction::~TTransaction()
{
    if (FActive)
        FDatabase.Rollback();
}

void TSettingsDatabase::TTransaction::Commit()
{
    if (!FActive)
        return;
    FDatabase.Commit();
    FActive = false;
}

bool TSettingsDatabase::KeyExists(const QString& key)
{
    return Reading(false, [&] {
        TStatement query(FDb, "SELECT 1 FROM keys WHERE folded = ?1");
        return query.Bind(1, Fold(NormalizeKey(key))).Next();
    });
}

// Rowid order is the order in which the values were first written; overwriting one in WriteValue
// keeps its row and so its place.
QStringList TSettingsDatabase::ValueNames(const QString& key)
{
    return Reading(QStringList(), [&] {
        QStringList names;
        TStatement query(FDb, "SELECT name FROM settings WHERE folded_section = ?1 ORDER BY rowid");
        query.Bind(1, Fold(NormalizeKey(key)));
        while (query.Next())
            names.append(query.Text(0));
        return names;
    });
}

std::optional<TSettingValue> TSettingsDatabase::ReadValue(const QString& key, const QString& name)
{
    return Reading(std::optional<TSettingValue>(), [&] { return ReadValueNow(key, name); });
}

std::optional<TSettingValue> TSettingsDatabase::ReadValueNow(const QString& key, const QString& name)
{
    TStatement query(FDb, "SELECT kind, value FROM settings WHERE folded_section = ?1 AND folded_name = ?2");
    if (!query.Bind(1, Fold(NormalizeKey(key))).Bind(2, Fold(name)).Next())
        return std::nullopt;
    // A value whose stored form does not match its kind (an outside edit)
    // is of unknown kind: every typed read of it fails.
    TSettingValue value;
    // A row of kind "integer" that holds the text "abc" matches no branch and is returned with the
    // default kind, not as missing. For "string" and "binary" only NULL is refused.
    const QString kind = query.Text(0);
    if (kind == QLatin1String("string") && query.Type(1) != SQLITE_NULL) {
        value.kind = TSettingKind::String;
        value.text = query.Text(1);
    } else if (kind == QLatin1String("integer") && query.Type(1) == SQLITE_INTEGER) {
        value.kind = TSettingKind::Integer;
        value.integer = query.Integer(1);
    } else if (kind == QLatin1String("binary") && query.Type(1) != SQLITE_NULL) {
        value.kind = TSettingKind::Binary;
        value.binary = query.Blob(1);
    }
    return value;
}

// Creates every missing level and returns the path in its stored spelling. With "software" already
// there, "Software\App" finds that row, adds "software\App" and returns it. Callers run it inside
// their transaction, so a later failure leaves no half-made path.
QString TSettingsDatabase::EnsureKey(const QString& key)
{
    // Each level keeps the spelling it was created with, as registry keys do.
    QString stored;
    QString folded;
    const QStringList parts = KeyParts(key);
    if (parts.isEmpty()) {
        // The root has no parts and gets a row with an empty path; OR IGNORE lets this be
        // repeated.
        TStatement(FDb, "INSERT OR IGNORE INTO keys (path, folded) VALUES ('', '')").Run();
        return stored;
    }
    for (const QString& part : parts) {
        const QString parentStored = stored;
        if (!folded.isEmpty())
            folded += QLatin1Char('\\');
        folded += Fold(part);
        TStatement find(FDb, "SELECT path FROM keys WHERE folded = ?1");
        if (find.Bind(1, folded).Next()) {
            stored = find.Text(0);
            continue;
        }
        stored = parentStored.isEmpty() ? part : parentStored + QLatin1Char('\\') + part;
        TStatement(FDb, "INSERT INTO keys (path, folded) VALUES (?1, ?2)").Bind(1, stored).Bind(2, folded).Run();
    }
    return stored;
}

// Succeeds for a key that already exists and leaves its spelling as it was.
bool TSettingsDatabase::CreateKey(const QString& key)
{
    TTransaction transaction(*this);
    if (!transaction.IsWritable())
        return false;
    EnsureKey(key);
    transaction.Commit();
    return true;
}

bool TSettingsDatabase::WriteValue(const QString& key, const QString& name, const TSettingValue& value)
{
    // Checked before the transaction, so a value of unknown kind neither creates the store nor
    // takes the write lock.
    const char* kind = KindName(value.kind);
    if (!kind)
        throw ESettingsError("settings store: a value of unknown kind cannot be written");
    TTransaction transaction(*this);
    if (!transaction.IsWritable())
        return false;
    const QString section = EnsureKey(key);
    // An existing value keeps its name's spelling and its place in the list.
    TStatement insert(FDb,
                      "INSERT INTO settings (section, name, kind, value, folded_section, folded_name)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                      " ON CONFLICT (folded_section, folded_name)"
                      " DO UPDATE SET kind = excluded.kind, value = excluded.value");
    insert.Bind(1, section).Bind(2, name).Bind(3, QString::fromLatin1(kind));
    switch (value.kind) {
    case TSettingKind::String: insert.Bind(4, value.text); break;
    case TSettingKind::Integer: insert.Bind(4, value.integer); break;
    // Only Binary gets here, since Unknown was refused above.
    default: insert.BindBlob(4, value.binary); break;
    }
    insert.Bind(5, Fold(NormalizeKey(key))).Bind(6, Fold(name)).Run();
    transaction.Commit();
    return true;
}

// Deleting a value that does not exist also returns true; false means only that the store cannot
// be written. The key itself stays, even without values.
bool TSettingsDatabase::DeleteValue(const QString& key, const QString& name)
{
    TTransaction transaction(*this);
    if (!transaction.IsWritable())
        return false;
    TStatement(FDb, "DELETE FROM settings WHERE folded_section = ?1 AND folded_name = ?2")
        .Bind(1, Fold(NormalizeKey(key)))
        .Bind(2, Fold(name))
        .Run();
    transaction.Commit();
    return true;
}

// The two tables are tied only by the folded path, with no cascade, so both need their own delete.
// The caller's transaction makes the pair one step.
void TSettingsDatabase::DeleteKeyTree(const QString& folded)
{
    TStatement(FDb, "DELETE FROM settings WHERE " + InTree("folded_section")).BindTree(folded).Run();
    TStatement(FDb, "DELETE FROM keys WHERE " + InTree("folded")).BindTree(folded).Run();
}

bool TSettingsDatabase::DeleteKey(const QString& key)
{
    TTransaction transaction(*this);
    if (!transaction.IsWritable())
        return false;
    DeleteKeyTree(Fold(NormalizeKey(key)));
    transaction.Commit();
    return true;
}

void TSettingsDatabase::CopyKeyTree(const QString& fromFolded, const QString& to)
{
    struct TKey { QString path, folded; };
    // The list is read to its end and its statement closed before the loop below inserts into the
    // same table; an open query might otherwise meet the new rows.
    std::vector<TKey> keys;
    {
        TStatement list(FDb, "SELECT path, folded FROM keys WHERE " + InTree("folded") + " ORDER BY folded");
        list.BindTree(fromFolded);
        while (list.Next())
            keys.push_back({list.Text(0), list.Text(1)});
    }
    const qsizetype depth = KeyParts(fromFolded).size();
    for (const TKey& key : keys) {
        // The tail is taken by parts, not characters: folding may change lengths.
        QStringList target = KeyParts(to);
        // Moving "A\B" to "C" has depth 2: the row "A\B\D" leaves D and becomes "C\D", and "A\B"
        // itself leaves nothing and becomes "C".
        target += KeyParts(key.path).mid(depth);
        const QString targetPath = target.join(QLatin1Char('\\'));
        const QString targetStored = EnsureKey(targetPath);
        // Copying in rowid order gives the new rows the same sequence, so ValueNames lists the
        // values of the copy as it did those of the source.
        TStatement(FDb,
                   "INSERT OR REPLACE INTO settings (section, name, kind, value, folded_section, folded_name)"
                   " SELECT ?1, name, kind, value, ?2, folded_name FROM settings"
                   " WHERE folded_section = ?3 ORDER BY rowid")
            .Bind(1, targetStored)
            .Bind(2, Fold(targetPath))
            .Bind(3, key.folded)
            .Run();
    }
}

bool TSettingsDatabase::MoveKey(const QString& from, const QString& to, bool deleteOld)
{
    const QString fromFolded = Fold(NormalizeKey(from));
    const QString toFolded = Fold(NormalizeKey(to));
    // Both directions are tested, which also rules out moving a key onto itself. The two trees are
    // therefore separate, and deleting the old one below cannot touch the copy.
    if (IsInTree(toFolded, fromFolded) || IsInTree(fromFolded, toFolded))
        return false;  // a key cannot be moved into itself or its ancestor
    TTransaction transaction(*this);
    // The keys are checked after the transaction has taken the write lock, so no other instance
    // can add or remove them before the copy. An existing target is refused, not merged.
    if (!transaction.IsWritable() || !KeyExists(from) || KeyExists(to))
        return false;
    CopyKeyTree(fromFolded, to);
    // Without deleteOld the source stays and the move is a copy.
    if (deleteOld)
        DeleteKeyTree(fromFolded);
    transaction.Commit();
    return true;
}
