#pragma once

#include "platform/storage/TSettingsDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

// The program's preferences with the interface of an ini file over one
// typed settings store. A section is a key path ("Print\Last" nests);
// an ident is a value name. Names compare case-insensitively.
// Reading never fails: a missing section, a missing value or a value of the
// wrong kind gives the caller's default (the two ReadSectionValues forms
// excepted, which raise ESettingsError for a value that is not text).
// Writing creates the section; a store that cannot be written (the machine
// store, no rights) ignores writes silently.
// Integers are kept as integers, strings as strings, Booleans as integers
// 0 or 1, dates and floating-point values as 8 binary bytes.
class TQRXIniFile {
public:
    TQRXIniFile(const QString& fileName, TSettingsAccess access);

    const QString& FileName() const { return FR->Path(); }

    bool OpenSectionKey(const QString& section, bool canCreate);  // the section exists (now)
    bool SectionValueExists(const QString& section, const QString& name);
    bool SectionExists(const QString& section);  // holds at least one value
    void EraseSection(const QString& section);   // with its sub-sections
    void MoveKey(const QString& oldName, const QString& newName, bool deleteOld);
    void DeleteKey(const QString& section, const QString& ident);

    int32_t ReadInteger(const QString& section, const QString& ident, int32_t defaultValue);
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue);
    QDateTime ReadDate(const QString& section, const QString& ident, const QDateTime& defaultValue);
    double ReadFloat(const QString& section, const QString& ident, double defaultValue);
    // The text; for an integer value its decimal form.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue);
    // 8-bit text in the legacy code page.
    QByteArray ReadAnsiString(const QString& section, const QString& ident, const QByteArray& defaultValue);
    QStringList ReadSection(const QString& section);        // value names, in order of creation
    QStringList ReadSectionValues(const QString& section);  // "name=value" items
    // Names replace `keys`; their texts are appended to `values`.
    void ReadSectionValues(const QString& section, QStringList& keys, QStringList& values);

    // Texts longer than MaxStringLength are not written; write errors of
    // WriteString are ignored, those of the other writers raise ESettingsError.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteAnsiString(const QString& section, const QString& ident, const QByteArray& value);
    void WriteInteger(const QString& section, const QString& ident, int32_t value);
    void WriteBool(const QString& section, const QString& ident, bool value);
    void WriteDate(const QString& section, const QString& ident, const QDateTime& value);
    void WriteFloat(const QString& section, const QString& ident, double value);

    static constexpr qsizetype MaxStringLength = 65535;  // UTF-16 code units

private:
    friend void ImportLegacyIniFile();
    std::optional<TSettingValue> Read(const QString& section, const QString& ident);
    QString ValueAsString(const QString& section, const QString& name);  // raises for non-text

    std::unique_ptr<TSettingsDatabase> FR;  // owned
};

// The user's store (read and write) and the machine's (read only), created
// together and freed with the application context.
class TSettingsStores {
public:
    TSettingsStores();  // at the locations the XDG variables give
    TQRXIniFile& User() { return *FUser; }
    TQRXIniFile& Machine() { return *FMachine; }
    // Puts both stores elsewhere (tests; a folder given at start-up).
    void Relocate(const QString& userFileName, const QString& machineFileName);

private:
    std::unique_ptr<TQRXIniFile> FUser;
    std::unique_ptr<TQRXIniFile> FMachine;
};

TQRXIniFile& Settings();         // the current context's user store
TQRXIniFile& MachineSettings();  // the current context's machine store

// Copies "QRX.ini" from the user's config folder into the user store once:
// nothing happens when the store has a "Preferences" section already.
void ImportLegacyIniFile();
