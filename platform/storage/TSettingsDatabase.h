#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>

struct sqlite3;

// A settings write failed after the store was open (disk full, damaged
// file). Reads never raise it to callers of the ini-file interface.
class ESettingsError : public EQrxError {
public:
    explicit ESettingsError(const std::string& what, int code = 0) : EQrxError(what), FCode(code) {}
    int Code() const { return FCode; }  // the store's primary result code, 0 for none

private:
    int FCode;
};

// What kept a store from being used as it was; each is told once per store.
enum class TSettingsTrouble {
    Locked,   // another program holds it: reads give nothing, without waiting again
    Damaged,  // not a store: kept aside, a new one started
};

// The value kinds the stores keep apart, as a registry does: reading an
// integer where text is stored is an error of the read, not a conversion.
enum class TSettingKind { String, Integer, Binary, Unknown };

struct TSettingValue {
    TSettingKind kind = TSettingKind::Unknown;
    QString text;         // String
    int64_t integer = 0;  // Integer, as stored; readers check the range
    QByteArray binary;    // Binary

    static TSettingValue OfString(const QString& text);
    static TSettingValue OfInteger(int32_t value);
    static TSettingValue OfBinary(const QByteArray& bytes);
};

enum class TSettingsAccess { ReadWrite, ReadOnly };

// A tree of keys holding typed values, kept in one SQLite file so that
// outside tools (the sqlite3 shell) can read it. A key is a path of names
// joined by "\"; creating a key creates its ancestors. Key paths and value
// names compare case-insensitively (case-folded lookup columns) and keep the
// spelling they were first written with. Tables:
//   keys(path, folded)                                one row per key
//   settings(section, name, kind, value, folded_section, folded_name)
// with kind one of 'string', 'integer', 'binary'.
// The file is opened on first use; reading a missing file finds nothing and
// creates nothing. A file that is no store (damaged) is renamed aside
// ("settings.sqlite.damaged-<date>") and a new store started in its place;
// a store another program holds locked is waited for once, and reads then
// find nothing without waiting until the lock has gone. Every write is one transaction; statements are prepared
// with bound parameters only. A read-only store never writes; its write
// operations answer false.
class TSettingsDatabase {
public:
    TSettingsDatabase(const QString& path, TSettingsAccess access);
    ~TSettingsDatabase();
    TSettingsDatabase(const TSettingsDatabase&) = delete;
    TSettingsDatabase& operator=(const TSettingsDatabase&) = delete;

    const QString& Path() const { return FPath; }
    // Told once per kind of trouble, with the text for the user.
    using TTroubleReport = std::function<void(TSettingsTrouble, const QString& text)>;
    void SetTroubleReport(TTroubleReport report) { FTroubleReport = std::move(report); }
    bool IsReadOnly() const { return FAccess == TSettingsAccess::ReadOnly; }

    // Reads: false, empty or nothing when the key or value is missing or the
    // file cannot be read; ESettingsError only for a damaged open file.
    bool KeyExists(const QString& key);
    QStringList ValueNames(const QString& key);  // in order of creation
    std::optional<TSettingValue> ReadValue(const QString& key, const QString& name);

    // Writes: false when the store cannot be written at all (read-only,
    // no rights to create the file); ESettingsError when a write fails.
    bool CreateKey(const QString& key);
    bool WriteValue(const QString& key, const QString& name, const TSettingValue& value);
    bool DeleteValue(const QString& key, const QString& name);
    bool DeleteKey(const QString& key);  // with its sub-keys and values
    // Copies key `from` with its sub-keys to `to` when `from` exists and
    // `to` does not, deleting `from` afterwards when asked.
    bool MoveKey(const QString& from, const QString& to, bool deleteOld);

    // Groups writes into one transaction; nests. Rolls back unless Commit().
    class TTransaction {
    public:
        explicit TTransaction(TSettingsDatabase& database);
        ~TTransaction();
        TTransaction(const TTransaction&) = delete;
        TTransaction& operator=(const TTransaction&) = delete;
        bool IsWritable() const { return FActive; }  // false: nothing will be written
        void Commit();

    private:
        TSettingsDatabase& FDatabase;
        bool FActive = false;
    };

    static QString NormalizeKey(const QString& key);  // "\\a\\\\b\\" -> "a\\b"

private:
    class TStatement;
    bool OpenForReading();
    bool OpenForWriting();
    bool Open(bool create);
    bool Probe(bool create);
    QString SetAside();
    void Tell(TSettingsTrouble trouble, const QString& text);
    void NoteReadsBlocked();
    std::optional<TSettingValue> ReadValueNow(const QString& key, const QString& name);
    template <class T, class F> T Reading(T nothing, F read);
    void CreateSchema();
    void Execute(const char* sql);
    void Begin();
    void Commit();
    void Rollback();
    QString EnsureKey(const QString& key);  // the key's stored spelling
    void CopyKeyTree(const QString& fromFolded, const QString& to);
    void DeleteKeyTree(const QString& folded);

    QString FPath;
    TSettingsAccess FAccess;
    sqlite3* FDb = nullptr;  // owned; open once used
    bool FWritable = false;     // opened for writing
    bool FSchemaReady = false;  // tables made sure of since opening
    int32_t FDepth = 0;      // open transaction levels
    bool FReadsBlocked = false;  // a read found the store locked: the next ones do not wait
    TTroubleReport FTroubleReport;
    std::set<TSettingsTrouble> FTold;
};
