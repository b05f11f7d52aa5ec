#pragma once

#include "reference/biblio/TBiblioItemData.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The items of one source of references: a library file (types 0 EndNote,
// 1 BibTeX, 2 RIS, 5 any library file) or an online library (3 Zotero,
// 4 Mendeley). Loaded once on first demand and kept, unique by key in
// order of first arrival; a reload updates and adds items but never
// removes one. Online libraries keep a cache file of their items and their
// authorisation between sessions.
class TBiblioSource {
public:
    TBiblioSource(int32_t sourceType, QString sourcePath);

    int32_t SourceType() const { return FSourceType; }
    QString SourcePath() const { return FSourcePath; }
    // "EndNote" ... "Library file" (strings 690 + type); empty outside 0..5.
    QString SourceTypeCaption() const;

    // Load first when not loaded yet.
    int32_t GetItemCount();
    const TBiblioItemData* GetItem(int32_t i);
    // Without loading; none when no item has the key.
    const TBiblioItemData* GetItemFromKey(const QString& key) const;
    // Loads first; caption untouched when no item has the key.
    void GetItemCaption(const QString& key, QString& caption);
    bool Refresh() { return Load(true); }
    // Force bypasses the cache of an online library. Shows the failure.
    bool Load(bool Force);

    // The cache file "bc" + type in the data folder's "Biblio/cache".
    QString CachePath() const;
    void SaveCache() const;
    bool LoadCache();
    void StoreSourceItem(const TBiblioItemData& item);

    bool Loaded = false;  // set when loading starts: a failure is not retried until Refresh
    QDateTime LoadTime;

private:
    int32_t LoadFileSource(QStringList& damaged);
    int32_t LoadRemoteSource(bool Force);
    int32_t FetchRemoteItems();
    bool CacheIsFresh() const;
    void ShowLoadFailure(int32_t code, const QString& hint) const;

    int32_t FSourceType;
    QString FSourcePath;
    std::vector<TBiblioItemData> FItems;
    QHash<QString, int32_t> FIndex;  // key -> index into FItems
};
