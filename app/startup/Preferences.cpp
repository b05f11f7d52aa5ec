/*
 * Moves the preferences between the settings store and the objects that hold them, one save flag
 * choosing the direction. ReadWritePreferences walks PreferenceItems(): plain items go through
 * ReadPreference or WritePreference, special ones to MoveSpecial, which picks a helper by section
 * name. The helpers reach their lists through the program's shared objects. Lists are stored one
 * entry per key, the key being a stem with a number. StorePreferenceChoices is a shorter save that
 * takes in just the plain items and the macro keys.
 */
#include "app/startup/Preferences.h"

#include "app/startup/GlobalInitialisation.h"
#include "app/startup/ShellGlobals.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/text/TShortCuts.h"
#include "document/TRecentFiles.h"
#include "platform/TAppContext.h"
#include "platform/UniscribeLevel.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString SPaths = QStringLiteral("Paths");
const QString SMacros = QStringLiteral("Macros");
const QString SRecentFiles = QStringLiteral("RecentFiles");
const QString SRecentFonts = QStringLiteral("RecentFonts");
const QString SRecentSearches = QStringLiteral("RecentSearches");
const QString SShortcuts = QStringLiteral("Shortcuts");
// Handed to FromString for a history slot that has no stored key.
const QString EmptySearch = QStringLiteral(" ");

QString Numbered(const char* stem, qsizetype i)
{
    return QLatin1String(stem) + QString::number(i);
}

// A folder that no longer exists leaves the current folder as it is.
void MoveCurrentFolder(TQRXIniFile& ini, bool save)
{
    const QString key = QStringLiteral("Current");
    if (save)
        ini.WriteString(SPaths, key, QDir::currentPath());
    else
        QDir::setCurrent(ini.ReadString(SPaths, key, QDir::currentPath()));
}

// Keys count from 1 and the list from 0, so F1 holds files[0]. A load always leaves QuickMacroKeys
// entries, empty ones included, which keeps each file at its key's place. A save writes empty text
// for keys past the end of the list, so an earlier entry does not linger.
void MoveMacroKeys(TQRXIniFile& ini, bool save)
{
    QStringList& files = Preferences().QuickMacroFiles;
    if (!save) {
        files.clear();
        for (int32_t i = 1; i <= TPreferences::QuickMacroKeys; ++i)
            files.append(ini.ReadString(SMacros, Numbered("F", i), QString()));
        return;
    }
    for (int32_t i = 1; i <= TPreferences::QuickMacroKeys; ++i)
        ini.WriteString(SMacros, Numbered("F", i), i <= files.size() ? files[i - 1] : QString());
}

// Files gone since the last run drop out of the list.
void MoveRecentFiles(TQRXIniFile& ini, bool save)
{
    TRecentFiles& recent = TAppContext::Current().Global<TRecentFiles>();
    if (save) {
        const QStringList& items = recent.Items();
        // Every slot is written, the unused ones as empty text; otherwise paths from a longer list
        // would come back on the next load.
        for (qsizetype i = 0; i < TRecentFiles::MaxEntries; ++i)
            ini.WriteString(SRecentFiles, Numbered("File", i), i < items.size() ? items[i] : QString());
        return;
    }
    recent.Clear();
    // The section's key count bounds the numbers tried. Empty slots and missing files are skipped,
    // and the rest are appended in stored order.
    const qsizetype count = ini.ReadSection(SRecentFiles).size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString path = ini.ReadString(SRecentFiles, Numbered("File", i), QString());
        if (!path.isEmpty() && QFileInfo(path).isFile())
            recent.Append(path);
    }
}

// Keys beyond the list are left as they are.
void MoveRecentFonts(TQRXIniFile& ini, bool save, QStringList& fonts)
{
    if (save) {
        for (qsizetype i = 0; i < fonts.size(); ++i)
            ini.WriteString(SRecentFonts, Numbered("Font", i), fonts[i]);
        return;
    }
    // The key names only give the list its length; the loop replaces each one with the font stored
    // under its number.
    fonts = ini.ReadSection(SRecentFonts);
    for (qsizetype i = 0; i < fonts.size(); ++i)
        fonts[i] = ini.ReadString(SRecentFonts, Numbered("Font", i), QString());
}

// The text forms are marked-up UTF-8 and stored as such, so that every
// character of a pattern comes back.
template <class TRecord>
void MoveHistory(TQRXIniFile& ini, bool save, const char* stem, std::vector<std::unique_ptr<TRecord>>& history)
{
    // The number of records is fixed when the histories are made; this loop refills them in place
    // and adds or removes none.
    for (size_t i = 0; i < history.size(); ++i) {
        TRecord& record = *history[i];
        const QString key = Numbered(stem, qsizetype(i));
        if (save) {
            ini.WriteString(SRecentSearches, key, QString::fromUtf8(record.ToString()));
        } else {
            // Reset first, so the text is applied to an undefined record and not on top of what it
            // held.
            record.Undefine();
            record.FromString(ini.ReadString(SRecentSearches, key, EmptySearch).toUtf8());
        }
    }
}

// The lists of the shell globals exist only after the global
// initialisation has made them.
void MoveShellLists(TQRXIniFile& ini, const TPreferenceItem& item, bool save)
{
    TShellGlobals& globals = ShellGlobals();
    // Without this test a load or save before the groups are made would dereference null pointers.
    if (!globals.Made())
        return;
    if (QLatin1String(item.Section) == SRecentFonts)
        MoveRecentFonts(ini, save, globals.Macros().RecentFonts);
    else {
        MoveHistory(ini, save, "Search", globals.Histories().FindHistory);
        MoveHistory(ini, save, "Replace", globals.Histories().ReplaceHistory);
    }
}

// Sends a special item to its helper by section name; a section not named here is passed over. One
// item for the recent searches moves both the find and the replace history.
void MoveSpecial(TQRXIniFile& ini, const TPreferenceItem& item, bool save)
{
    const QLatin1String section(item.Section);
    if (section == SPaths)
        MoveCurrentFolder(ini, save);
    else if (section == SMacros)
        MoveMacroKeys(ini, save);
    else if (section == SRecentFiles)
        MoveRecentFiles(ini, save);
    else if (section == SRecentFonts || section == SRecentSearches)
        MoveShellLists(ini, item, save);
    else if (section == SShortcuts && save)
        ShortCuts().WriteIni(SShortcuts);
    else if (section == SShortcuts)
        ShortCuts().ReadIni(SShortcuts);
}

// The machine's data folder is read on load only and never stored.
void UseMachineDataFolder()
{
    // An unset machine folder leaves the data folder already chosen in place.
    const QString folder = MachineDataFolder();
    if (!folder.isEmpty())
        TAppContext::Current().SetDataFolder(folder);
}

}  // namespace

void ReadWritePreferences(bool save)
{
    TQRXIniFile& ini = Settings();
    TPreferences& preferences = Preferences();
    // Set before the items are read, so they are loaded with the machine's folder already in
    // force.
    if (!save)
        UseMachineDataFolder();
    for (const TPreferenceItem& item : PreferenceItems()) {
        if (item.Kind == TPreferenceKind::Special)
            MoveSpecial(ini, item, save);
        else if (save)
            WritePreference(ini, item, preferences);
        else
            ReadPreference(ini, item, preferences);
    }
    // Done on load alone; a missing key asks for the full level.
    if (!save)
        UniscribeLevel::Start(
            ini.ReadInteger(QStringLiteral("Preferences"), QStringLiteral("ShapingLevel"), UniscribeLevel::Full));
}

void StorePreferenceChoices()
{
    TQRXIniFile& ini = Settings();
    const TPreferences& preferences = Preferences();
    for (const TPreferenceItem& item : PreferenceItems()) {
        // The other special items, such as the current folder and the recent files, wait for the
        // full save.
        if (item.Kind != TPreferenceKind::Special)
            WritePreference(ini, item, preferences);
        else if (QLatin1String(item.Section) == SMacros)
            MoveMacroKeys(ini, true);
    }
}
