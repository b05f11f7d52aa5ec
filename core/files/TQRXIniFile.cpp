/*
 * Serves preferences from typed settings stores through section and name calls, and copies an old
 * ini file into the user's store. A typed read goes through Read, which turns a store error into
 * "no value"; a filter then checks kind and size, and whatever fails it becomes the caller's
 * default. Writers wrap the value in a TSettingValue, with dates reduced to a day number first.
 * Settings and MachineSettings reach the two stores through the application context, so one must
 * be current before either is called. The import bypasses these wrappers and works on the database
 * itself, inside one transaction.
 */
#include "core/files/TQRXIniFile.h"

#include "core/files/LegacyIniFile.h"

#include "core/text/LegacyCodePage.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TSettingsLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The marker an ini value reads as when it is no integer.
constexpr int32_t NotAnInteger = int32_t(0x80000001u);

// Dates are kept as the old platform's day numbers: days since 1899-12-30,
// the fraction the time of day; before that day the fraction counts
// forward although the number is negative (-1.25 is 1899-12-29 06:00).
const QDate DayZero(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

// Noon on 1900-01-01 gives 2 + 0.5 = 2.5. An invalid date counts as zero days and zero
// milliseconds, so it is stored as 0.
double DateToDayNumber(const QDateTime& value)
{
    const double days = double(DayZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / MsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

// Inverse of DateToDayNumber: -1.25 truncates to day -1, and the distance 0.25 gives 21600000 ms
// after that day's start. The range test is written negated because comparisons with NaN are
// false, so NaN is refused too.
std::optional<QDateTime> DayNumberToDate(double number)
{
    // Beyond year 9999 or non-finite: not a date.
    if (!(number > -693594.0 && number < 2958466.0))
        return std::nullopt;
    const double days = std::trunc(number);
    const int64_t ms = std::llround(std::fabs(number - days) * MsPerDay);
    // A fraction just below 1 can round up to 86400000 ms, a whole day; the clamp stops it one
    // millisecond short.
    return QDateTime(DayZero.addDays(int64_t(days)), QTime(0, 0)).addMSecs(std::min<int64_t>(ms, 86399999));
}

QByteArray DoubleBytes(double value)
{
    QByteArray bytes(sizeof(double), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The integer an ini value reads as: decimal, or hexadecimal after "$" or
// "0x"; NotAnInteger for anything else.
int32_t IniInteger(const QString& value)
{
    const QString digits = value.trimmed();
    qsizetype hexStart = 0;
    // A bare "0x" has no digits after the prefix, so it goes on to the decimal branch, fails there
    // and stays text.
    if (digits.startsWith(u'$'))
        hexStart = 1;
    else if (digits.size() > 2 && digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hexStart = 2;
    bool ok = false;
    if (hexStart > 0) {
        const QString hex = digits.mid(hexStart);
        const uint32_t bits = hex.toUInt(&ok, 16);
        // All 32 bits are accepted, so "$FFFFFFFF" reads as -1. A sign after the prefix is
        // refused, as toUInt alone would take "+5". "$80000000" equals the marker itself and
        // therefore counts as no integer.
        return ok && !hex.startsWith(u'+') && !hex.startsWith(u'-') ? int32_t(bits) : NotAnInteger;
    }
    const int32_t number = digits.toInt(&ok, 10);
    return ok ? number : NotAnInteger;
}

std::optional<int32_t> AsInteger(const std::optional<TSettingValue>& value)
{
    // The stored integer can be wider than 32 bits; one out of range counts as absent instead of
    // being cut to its low bits.
    if (!value || value->kind != TSettingKind::Integer || value->integer < std::numeric_limits<int32_t>::min() ||
        value->integer > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value->integer);
}

std::optional<double> AsDouble(const std::optional<TSettingValue>& value)
{
    // The size must be checked before decoding, which reads eight bytes whatever the array holds.
    if (!value || value->kind != TSettingKind::Binary || value->binary.size() != qsizetype(sizeof(double)))
        return std::nullopt;
    return qFromLittleEndian<double>(value->binary.constData());
}

}  // namespace

// What kept the store from use is told once; the program goes on.
TQRXIniFile::TQRXIniFile(const QString& fileName, TSettingsAccess access)
    : FR(std::make_unique<TSettingsDatabase>(fileName, access))
{
    // The context is looked up when trouble is reported, not when the handler is set, so a report
    // without a context shows nothing.
    FR->SetTroubleReport([](TSettingsTrouble, const QString& text) {
        if (TAppContext::Exists())
            TAppContext::Current().UI().MessageBox(text, QStringLiteral("Settings"), MsgBox::Ok | MsgBox::IconWarning);
    });
}

bool TQRXIniFile::OpenSectionKey(const QString& section, bool canCreate)
{
    // Creation is tried only on a writable store; a read-only one just answers whether the section
    // is there.
    try {
        if (canCreate && !FR->IsReadOnly())
            return FR->CreateKey(section);
        return FR->KeyExists(section);
    } catch (const ESettingsError&) {
        return false;
    }
}

bool TQRXIniFile::SectionValueExists(const QString& section, const QString& name)
{
    return Read(section, name).has_value();
}

bool TQRXIniFile::SectionExists(const QString& section)
{
    // A section without values gives false here although OpenSectionKey finds it, for instance a
    // "Preferences" section the import has just created as its mark.
    return !ReadSection(section).isEmpty();
}

// Deleting reports no failure: like a registry deletion that did not
// happen, the caller goes on.
void TQRXIniFile::EraseSection(const QString& section)
{
    try {
        FR->DeleteKey(section);
    } catch (const ESettingsError&) {
    }
}

void TQRXIniFile::MoveKey(const QString& oldName, const QString& newName, bool deleteOld)
{
    try {
        FR->MoveKey(oldName, newName, deleteOld);
    } catch (const ESettingsError&) {
    }
}

// Removes a single value, not the section; EraseSection does that.
void TQRXIniFile::DeleteKey(const QString& section, const QString& ident)
{
    try {
        if (FR->KeyExists(section))
            FR->DeleteValue(section, ident);
    } catch (const ESettingsError&) {
    }
}

std::optional<TSettingValue> TQRXIniFile::Read(const QString& section, const QString& ident)
{
    try {
        return FR->ReadValue(section, ident);
    } catch (const ESettingsError&) {
        return std::nullopt;  // a damaged store reads as empty
    }
}

int32_t TQRXIniFile::ReadInteger(const QString& section, const QString& ident, int32_t defaultValue)
{
    return AsInteger(Read(section, ident)).value_or(defaultValue);
}

bool TQRXIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue)
{
    const std::optional<int32_t> value = AsInteger(Read(section, ident));
    // Any integer other than 0 is true, not just the 1 that WriteBool stores.
    return value ? *value != 0 : defaultValue;
}

QDateTime TQRXIniFile::ReadDate(const QString& section, const QString& ident, const QDateTime& defaultValue)
{
    // The default applies at either of two stages: no 8-byte value, or a number outside the range
    // DayNumberToDate accepts.
    const std::optional<double> number = AsDouble(Read(section, ident));
    const std::optional<QDateTime> date = number ? DayNumberToDate(*number) : std::nullopt;
    return date.value_or(defaultValue);
}

double TQRXIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue)
{
    return AsDouble(Read(section, ident)).value_or(defaultValue);
}

QString TQRXIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue)
{
    const std::optional<TSettingValue> value = Read(section, ident);
    if (value && value->kind == TSettingKind::String)
        return value->text;
    // Needed because the import stores numeric text as integers: "$1F" comes back as "31" and
    // "007" as "7". Binary values give the default.
    if (const std::optional<int32_t> number = AsInteger(value))
        return QString::number(*number);
    return defaultValue;
}

QByteArray TQRXIniFile::ReadAnsiString(const QString& section, const QString& ident, const QByteArray& defaultValue)
{
    // The default is converted to Unicode and back because ReadString works on QString.
    return ToLegacyCodePage(ReadString(section, ident, FromLegacyCodePage(defaultValue)));
}

QStringList TQRXIniFile::ReadSection(const QString& section)
{
    try {
        return FR->ValueNames(section);
    } catch (const ESettingsError&) {
        return {};
    }
}

// Calls the store directly instead of Read, so store errors reach the caller as well. Integers
// raise too, unlike in ReadString.
QString TQRXIniFile::ValueAsString(const QString& section, const QString& name)
{
    const std::optional<TSettingValue> value = FR->ReadValue(section, name);
    if (!value || value->kind != TSettingKind::String)
        throw ESettingsError("settings: value \"" + name.toStdString() + "\" of section \"" + section.toStdString() +
                             "\" is not text");
    return value->text;
}

QStringList TQRXIniFile::ReadSectionValues(const QString& section)
{
    QStringList items;
    for (const QString& name : ReadSection(section))
        items.append(name + QLatin1Char('=') + ValueAsString(section, name));
    return items;
}

void TQRXIniFile::ReadSectionValues(const QString& section, QStringList& keys, QStringList& values)
{
    // If a value raises, keys is already replaced and values holds only the texts before it.
    // Indexes of the two lists match only when values comes in empty.
    keys = ReadSection(section);
    for (const QString& name : keys)
        values.append(ValueAsString(section, name));
}

void TQRXIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // An overlong text leaves any earlier value in place.
    if (value.size() > MaxStringLength)
        return;
    try {
        FR->WriteValue(section, ident, TSettingValue::OfString(value));
    } catch (const ESettingsError&) {
    }
}

void TQRXIniFile::WriteAnsiString(const QString& section, const QString& ident, const QByteArray& value)
{
    // The length limit applies to the converted text, in UTF-16 units, not to the bytes passed in.
    WriteString(section, ident, FromLegacyCodePage(value));
}

void TQRXIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value)
{
    FR->WriteValue(section, ident, TSettingValue::OfInteger(value));
}

void TQRXIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteInteger(section, ident, value ? 1 : 0);
}

void TQRXIniFile::WriteDate(const QString& section, const QString& ident, const QDateTime& value)
{
    WriteFloat(section, ident, DateToDayNumber(value));
}

void TQRXIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    FR->WriteValue(section, ident, TSettingValue::OfBinary(DoubleBytes(value)));
}

TSettingsStores::TSettingsStores()
{
    Relocate(UserSettingsPath(), MachineSettingsPath());
}

// The former stores are destroyed here, so references obtained earlier from User or Machine must
// not be used afterwards; fetch them again.
void TSettingsStores::Relocate(const QString& userFileName, const QString& machineFileName)
{
    FUser = std::make_unique<TQRXIniFile>(userFileName, TSettingsAccess::ReadWrite);
    FMachine = std::make_unique<TQRXIniFile>(machineFileName, TSettingsAccess::ReadOnly);
}

TQRXIniFile& Settings()
{
    return TAppContext::Current().Global<TSettingsStores>().User();
}

TQRXIniFile& MachineSettings()
{
    return TAppContext::Current().Global<TSettingsStores>().Machine();
}

// The import and the "Preferences" section that marks it done are one
// transaction, so an import that breaks off is repeated whole at the next
// start, and one that completed is never repeated: the old file alone
// would not create "Preferences" when it had no such section, and every
// start would copy it again over the user's newer settings.
void ImportLegacyIniFile()
{
    TQRXIniFile& settings = Settings();
    const QString preferences = QStringLiteral("Preferences");
    // The false matters: letting this test create the section would set the mark before anything
    // was imported.
    if (settings.OpenSectionKey(preferences, false))
        return;
    // The old file is sought beside the user store's own file, so Relocate changes this folder
    // too.
    const QString iniPath = QDir(QFileInfo(settings.FileName()).absolutePath()).filePath(QStringLiteral("QRX.ini"));
    const std::vector<TIniSection> sections = ReadIniFile(iniPath);
    // No mark is set in this case, so a file that turns up later is still imported.
    if (sections.empty())
        return;
    // The database is used directly because WriteString swallows errors: a failed write would go
    // unnoticed and the mark would be committed over an incomplete copy. MaxStringLength does not
    // apply on this path.
    TSettingsDatabase& store = *settings.FR;
    try {
        TSettingsDatabase::TTransaction transaction(store);
        if (!transaction.IsWritable())
            return;
        for (const TIniSection& section : sections) {
            // Created explicitly so that a section without items is carried over too.
            store.CreateKey(section.name);
            for (const auto& [ident, text] : section.items) {
                // "12" becomes the integer 12 and "$FF" 255, while "1.5" stays text, stored
                // untrimmed as it was read.
                const int32_t number = IniInteger(text);
                store.WriteValue(section.name, ident,
                                 number == NotAnInteger ? TSettingValue::OfString(text)
                                                        : TSettingValue::OfInteger(number));
            }
        }
        store.CreateKey(preferences);
        transaction.Commit();
    } catch (const ESettingsError&) {
        // Rolled back; the next start tries again. The program runs on its defaults.
    }
}
