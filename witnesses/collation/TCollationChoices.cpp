/*
 * Supplies what a collation can be set to: the critical parts and single-witness sigla of a
 * document, the settings kept in the ini file, and the identification of the chosen witness.
 * Witness is a position in the list SingleWitnessSigla builds, so Identification builds that list
 * again and goes through SiglumIndex to the document's own sigla. ReadSettings and WriteSettings
 * must agree on the key names.
 */
#include "witnesses/collation/TCollationChoices.h"

#include "core/files/TQRXIniFile.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"

#include <QFileInfo>
#include <exception>

namespace {

const QString CollateSection = QStringLiteral("Collate");

}  // namespace

std::vector<TCollationTarget> CriticalApparatusParts(TDatei& D)
{
    std::vector<TCollationTarget> parts;
    for (int32_t n = 1; n <= D.Format->nApp(); ++n) {
        TAppFile* app = D.Format->AppFile(n);
        // The part number is kept because skipped parts shift the positions: when only parts 2 and
        // 4 are critical, the entry at index 1 has Nr 4.
        if (app != nullptr && app->GetCriticus() != 0)
            parts.push_back({app->Caption(), n});
    }
    return parts;
}

std::vector<TCollationWitness> SingleWitnessSigla(TDatei& D)
{
    std::vector<TCollationWitness> sigla;
    const std::vector<TSiglum>& list = D.Format->Sigla;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].nMss() == 1)
            sigla.push_back({list[i].ListBoxText(), int32_t(i)});
    return sigla;
}

void TCollationChoices::ReadSettings()
{
    TQRXIniFile& ini = Settings();
    App = ini.ReadInteger(CollateSection, QStringLiteral("App"), 0);
    // Any stored value other than ByNumber, say 7, is read as BySiglum.
    Src = ini.ReadInteger(CollateSection, QStringLiteral("Src"), BySiglum) == ByNumber ? ByNumber : BySiglum;
    const QString rules = ini.ReadString(CollateSection, QStringLiteral("Normalization"), QString());
    RegExFile = !rules.isEmpty() && QFileInfo(rules).isFile() ? rules : QString();
    // The switch has no key of its own: it is on exactly when the stored rules file exists.
    // Writing with it off therefore stores an empty path, and the file name is gone at the next
    // reading.
    RegEx = !RegExFile.isEmpty();
    SelectedText = ini.ReadBool(CollateSection, QStringLiteral("SelectedText"), false);
    NormalizedEntries = ini.ReadBool(CollateSection, QStringLiteral("NormalizedEntries"), false);
    IgnoreCasing = ini.ReadBool(CollateSection, QStringLiteral("IgnoreCasing"), false);
    IgnoreWhitespace = ini.ReadBool(CollateSection, QStringLiteral("IgnoreWhitespace"), false);
    Confirm = ini.ReadBool(CollateSection, QStringLiteral("Confirm"), false);
}

void TCollationChoices::WriteSettings() const
{
    try {
        TQRXIniFile& ini = Settings();
        ini.WriteInteger(CollateSection, QStringLiteral("App"), App);
        ini.WriteInteger(CollateSection, QStringLiteral("Src"), Src);
        ini.WriteString(CollateSection, QStringLiteral("Normalization"), RegEx ? RegExFile : QString());
        ini.WriteBool(CollateSection, QStringLiteral("SelectedText"), SelectedText);
        ini.WriteBool(CollateSection, QStringLiteral("NormalizedEntries"), NormalizedEntries);
        ini.WriteBool(CollateSection, QStringLiteral("IgnoreCasing"), IgnoreCasing);
        ini.WriteBool(CollateSection, QStringLiteral("IgnoreWhitespace"), IgnoreWhitespace);
        ini.WriteBool(CollateSection, QStringLiteral("Confirm"), Confirm);
    } catch (const std::exception&) {
        // The collation goes on with the choices as they are.
    }
}

QByteArray TCollationChoices::Identification(TDatei& D, TAppFile& target) const
{
    if (Src == ByNumber) {
        bool ok = false;
        const int64_t n = IdNumber.trimmed().toLongLong(&ok);
        // Text that is no number, zero, negatives and values above INT32_MAX give an empty result;
        // the number is written anew, so "007" becomes "7".
        return ok && n > 0 && n <= INT32_MAX ? QByteArray::number(n) : QByteArray();
    }
    const std::vector<TCollationWitness> sigla = SingleWitnessSigla(D);
    // The index may not fit this document's list, which can also be empty.
    if (Witness < 0 || size_t(Witness) >= sigla.size())
        return QByteArray();
    const TSiglum& siglum = D.Format->Sigla[size_t(sigla[size_t(Witness)].SiglumIndex)];
    const std::vector<TBlockMs> blocks = MsArrayToBlockMs(siglum.Mss);
    return blocks.empty() ? QByteArray() : D.Format->MsToString(blocks.front(), target, 0);
}
