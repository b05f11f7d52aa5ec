/*
 * Holds an ordered list of address and parameter pairs that is loaded from one settings section
 * and written back to it. Store changes a known address in place and passes a new one to
 * MoveToTop, which keeps addresses unique and the list short.
 */
#include "witnesses/facsimile/TRecentPictures.h"

#include "core/files/TQRXIniFile.h"
#include "platform/TAppContext.h"

namespace {

const QString RecentPicturesSection = QStringLiteral("GraphicFiles");

struct TRecentPicturesHolder {
    // Reading in the constructor means the list is filled before Current hands it out.
    TRecentPicturesHolder() { List.Read(Settings()); }
    TRecentPictures List;
};

}  // namespace

void TRecentPictures::Read(TQRXIniFile& settings)
{
    QStringList names, values;
    settings.ReadSectionValues(RecentPicturesSection, names, values);
    FEntries.clear();
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        if (!names[i].isEmpty())
            FEntries.emplace_back(names[i], values[i]);
}

void TRecentPictures::Write(TQRXIniFile& settings) const
{
    // Without this, addresses dropped from the list would survive in the settings.
    settings.EraseSection(RecentPicturesSection);
    for (const auto& [address, params] : FEntries)
        if (!address.isEmpty())
            settings.WriteString(RecentPicturesSection, address, params);
}

QString TRecentPictures::ParamsOf(const QString& address) const
{
    for (const auto& [a, params] : FEntries)
        if (a == address)
            return params;
    return {};
}

void TRecentPictures::Store(const QString& address, const QString& params)
{
    for (auto& [a, p] : FEntries)
        if (a == address) {
            p = params;
            return;
        }
    MoveToTop(address, params);
}

void TRecentPictures::MoveToTop(const QString& address, const QString& params)
{
    if (address.isEmpty())
        return;
    // Removing before inserting keeps the address single; only this method trims, so a longer
    // section read from the settings stays long until then.
    std::erase_if(FEntries, [&](const auto& entry) { return entry.first == address; });
    FEntries.emplace(FEntries.begin(), address, params);
    if (FEntries.size() > size_t(MaxCount))
        FEntries.resize(MaxCount);
}

QStringList TRecentPictures::Addresses() const
{
    QStringList list;
    for (const auto& entry : FEntries)
        list << entry.first;
    return list;
}

TRecentPictures& TRecentPictures::Current()
{
    return TAppContext::Current().Global<TRecentPicturesHolder>().List;
}

void TRecentPictures::WriteCurrent()
{
    Current().Write(Settings());
}
