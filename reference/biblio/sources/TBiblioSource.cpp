/*
 * Loads the entries of one reference source into a vector with a key index beside it, and shows a
 * message when that fails. Load picks the file path or the online path by source type; both return
 * 0 or the string number of the message that describes the failure. The online path tries a fresh
 * cache, then the network, then a cache of whatever age. Items from all of these enter through
 * StoreSourceItem, which keeps vector and index in step. GetItemCount, GetItem and GetItemCaption
 * trigger the first load themselves.
 */
#include "reference/biblio/sources/TBiblioSource.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "document/container/TExportFile.h"
#include "document/seams/TDateiShell.h"
#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "reference/biblio/TBiblioDialogs.h"
#include "reference/biblio/sources/LibraryFileReader.h"
#include "reference/biblio/sources/RemoteLibrary.h"
#include "reference/biblio/sources/TBiblioAuthStore.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// String table numbers. The "Cannot" ones double as return codes of the load steps, where 0 means
// success, so none of them may be 0.
constexpr int32_t SourceLoadingCaption = 447;
constexpr int32_t SourceCannotInitialise = 448;
constexpr int32_t SourceLoadingStatus = 451;
constexpr int32_t SourceCannotAuthenticate = 489;
constexpr int32_t SourceCannotRetrieveItems = 490;
constexpr int32_t SourceCannotRetrieveItem = 491;
constexpr int32_t SourceCannotConnect = 492;
constexpr int32_t SourceCannotReadData = 494;
constexpr int32_t SourceDamagedEntries = 658;
constexpr int32_t SourceTypeCaptions = 690;
constexpr uint32_t LoadFailureTimeoutMs = 5000;
constexpr int32_t AuthorizationAttempts = 3;
// A cache line is one item; a line beyond this is damage.
constexpr qint64 MaxCacheBytes = 256 * 1024 * 1024;

// A type that neither this nor IsRemoteSourceType accepts loads nothing and leaves Load with
// SourceCannotInitialise.
bool IsFileSourceType(int32_t type)
{
    return type == 0 || type == 1 || type == 2 || type == 5;
}

bool IsRemoteSourceType(int32_t type)
{
    return type == 3 || type == 4;
}

// The busy cursor and the status line for the time of a load.
class TSourceLoadShow {
public:
    TSourceLoadShow()
    {
        BeginBusy();
        DateiShell().SetStatusLine(LoadStr(SourceLoadingStatus));
    }
    // Being a destructor, this also runs when an exception leaves the load, so the busy cursor
    // cannot stay on.
    ~TSourceLoadShow()
    {
        DateiShell().SetStatusLine(QString());
        DateiShell().SetStatusGauge(-1);
        EndBusy();
    }
    TSourceLoadShow(const TSourceLoadShow&) = delete;
    TSourceLoadShow& operator=(const TSourceLoadShow&) = delete;
};

}  // namespace

TBiblioSource::TBiblioSource(int32_t sourceType, QString sourcePath)
    : FSourceType(sourceType), FSourcePath(std::move(sourcePath))
{
}

QString TBiblioSource::SourceTypeCaption() const
{
    return FSourceType >= 0 && FSourceType <= 5 ? LoadStr(SourceTypeCaptions + FSourceType) : QString();
}

int32_t TBiblioSource::GetItemCount()
{
    if (!Loaded)
        Load(false);
    return int32_t(FItems.size());
}

// The pointer leads into FItems: a later load that appends items can move the vector, so do not
// keep it across a Refresh.
const TBiblioItemData* TBiblioSource::GetItem(int32_t i)
{
    if (!Loaded)
        Load(false);
    return i >= 0 && i < int32_t(FItems.size()) ? &FItems[size_t(i)] : nullptr;
}

const TBiblioItemData* TBiblioSource::GetItemFromKey(const QString& key) const
{
    const auto it = FIndex.find(key);
    return it != FIndex.end() ? &FItems[size_t(*it)] : nullptr;
}

void TBiblioSource::GetItemCaption(const QString& key, QString& caption)
{
    if (!Loaded)
        Load(false);
    if (const TBiblioItemData* item = GetItemFromKey(key))
        caption = item->Caption();
}

// A known key is overwritten in its old place, so the positions held in FIndex stay right. Storing
// keys a, b, a leaves the second a at position 0 and b at 1.
void TBiblioSource::StoreSourceItem(const TBiblioItemData& item)
{
    const auto it = FIndex.find(item.Key);
    if (it != FIndex.end()) {
        FItems[size_t(*it)] = item;
        return;
    }
    // The size before the push is the position the new item is about to get.
    FIndex.insert(item.Key, int32_t(FItems.size()));
    FItems.push_back(item);
}

bool TBiblioSource::Load(bool Force)
{
    int32_t code = SourceCannotInitialise;
    QString hint;
    QStringList damaged;
    // Set before any work, so that the getters do not start another load after a failed one.
    Loaded = true;
    {
        // The inner block ends the busy state and clears the status line before a message box can
        // open below.
        const TSourceLoadShow show;
        if (IsFileSourceType(FSourceType)) {
            try {
                // ELibraryFileError brings its own message number and hint, which replace the
                // general code.
                code = LoadFileSource(damaged);
            } catch (const ELibraryFileError& e) {
                code = e.Code;
                hint = e.Hint;
            }
        } else if (IsRemoteSourceType(FSourceType)) {
            code = LoadRemoteSource(Force);
        }
    }
    if (code == 0) {
        LoadTime = TAppContext::Current().Clock().Now();
        // The sound entries serve; the lost ones are named, never dropped unsaid.
        if (!damaged.isEmpty())
            ShowLoadFailure(SourceCannotReadData, FmtLoadStr(SourceDamagedEntries, {damaged.join(QStringLiteral(", "))}));
        return true;
    }
    // A negative type fails without a message.
    if (FSourceType >= 0)
        ShowLoadFailure(code, hint);
    return false;
}

// The message names the source as "caption: path", or by its caption alone when there is no path;
// the hint goes on a line of its own.
void TBiblioSource::ShowLoadFailure(int32_t code, const QString& hint) const
{
    QString what = SourceTypeCaption();
    if (!FSourcePath.isEmpty())
        what += QStringLiteral(": ") + FSourcePath;
    QString text = FmtLoadStr(code, {what});
    if (!hint.isEmpty())
        text += QLatin1Char('\n') + hint;
    TAppContext::Current().UI().TimeOutBox(text, LoadStr(SourceLoadingCaption), MsgBox::IconError | MsgBox::Ok,
                                           LoadFailureTimeoutMs);
}

// The read stands outside the try block so that its ELibraryFileError reaches Load with its code
// and hint. A failure while converting an entry becomes SourceCannotRetrieveItem, and the entries
// stored before it stay.
int32_t TBiblioSource::LoadFileSource(QStringList& damaged)
{
    const QList<QJsonObject> items = LibraryFileReader::Read(FSourcePath, FSourceType, &damaged);
    int32_t code = SourceCannotRetrieveItem;
    try {
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Percent done before this item: index 50 of 200 shows 25. With no items the loop
            // body, and so the division, is not reached.
            DateiShell().SetStatusGauge(int32_t(i * 100 / items.size()));
            TBiblioItemData item;
            item.FromCSLItemData(items[i]);
            StoreSourceItem(item);
        }
        code = 0;
    } catch (const std::exception&) {
    }
    return code;
}

// A frequency of 0 or less means the cache is never fresh. With 7 days, a cache written on the 1st
// at noon is fresh until just before noon on the 8th.
bool TBiblioSource::CacheIsFresh() const
{
    const int32_t days = Preferences().UpdateFrequency;
    const QFileInfo cache(CachePath());
    return days > 0 && cache.exists() &&
           cache.lastModified().addDays(days) > TAppContext::Current().Clock().Now();
}

int32_t TBiblioSource::LoadRemoteSource(bool Force)
{
    // Force skips only this early use of the cache; after a failed fetch the cache still serves
    // below.
    if (!Force && CacheIsFresh() && LoadCache())
        return 0;
    int32_t code = SourceCannotConnect;
    try {
        code = FetchRemoteItems();
    } catch (const std::exception&) {
        // No store, no folder for it: the library cannot be reached.
    }
    // The cache serves silently when the library cannot.
    if (code != 0 && LoadCache())
        code = 0;
    return code;
}

// Connector, ids with up to three authorisations, items, cache: the code
// of the step that failed, or 0.
int32_t TBiblioSource::FetchRemoteItems()
{
    // Declared before the library because the library may keep a reference to the store, which
    // must therefore be destroyed last.
    TBiblioAuthStore store(TBiblioAuthStore::PathOf(FSourceType));
    std::unique_ptr<RemoteLibrary> library;
    try {
        library = RemoteLibrary::Create(FSourceType, store);
    } catch (const std::exception&) {
        return SourceCannotConnect;
    }
    QStringList ids;
    bool fetched = false;
    // Three tries for the ids leave room for two dialogs: try, ask, try, ask, try. After the third
    // failure nobody is asked again, as no try would follow.
    for (int32_t attempt = 1; attempt <= AuthorizationAttempts && !fetched; ++attempt) {
        try {
            ids = library->GetItemIDs();
            fetched = true;
            break;
        } catch (const std::exception&) {
        }
        if (attempt == AuthorizationAttempts)
            break;
        QString address;
        try {
            address = library->GetAuthorizationURL();
        } catch (const std::exception&) {
        }
        QString verification;
        // No address, a cancelled dialog or a blank code ends the tries, which gives
        // SourceCannotAuthenticate below.
        if (address.isEmpty() || !TBiblioDialogs::Current().Authorize(SourceTypeCaption(), address, verification) ||
            verification.trimmed().isEmpty())
            break;
        try {
            library->Authorize(verification);
        } catch (const std::exception&) {
            return SourceCannotAuthenticate;
        }
    }
    if (!fetched)
        return SourceCannotAuthenticate;
    QMap<QString, QJsonObject> items;
    try {
        items = library->GetItems(ids);
    } catch (const std::exception&) {
        return SourceCannotRetrieveItems;
    }
    try {
        // Walks the ids and not the map, since a QMap is sorted by key and would lose the order in
        // which the library listed its items. Ids without an item in the answer are skipped.
        for (qsizetype i = 0; i < ids.size(); ++i) {
            DateiShell().SetStatusGauge(int32_t(i * 100 / ids.size()));
            if (!items.contains(ids[i]))
                continue;
            TBiblioItemData item;
            item.FromCSLItemData(items.value(ids[i]));
            StoreSourceItem(item);
        }
    } catch (const std::exception&) {
        return SourceCannotRetrieveItem;
    }
    try {
        SaveCache();
    } catch (const std::exception&) {
        // The items are loaded; a cache that cannot be written is only slower next time.
    }
    return 0;
}

// The name depends on the type alone, for example "bc3" for type 3, so sources of one type share
// the file.
QString TBiblioSource::CachePath() const
{
    return QDir::cleanPath(GetAppDataSubDir(QStringLiteral("Biblio/cache")) + QStringLiteral("/bc") +
                           QString::number(FSourceType));
}

// Unchecked writes let a cut cache take the place of a whole one; the
// cache is now written beside and put in place only when complete.
void TBiblioSource::SaveCache() const
{
    // One item per line, the form LoadCache splits again, so the text of an item must not contain
    // a raw line break. Items kept from earlier loads are written too.
    QByteArray bytes;
    for (const TBiblioItemData& item : FItems)
        bytes += item.ToString() + '\n';
    WriteExportFile(CachePath(), bytes);
}

bool TBiblioSource::LoadCache()
{
    QFile file(CachePath());
    // A missing file has size 0 and then fails to open, so it gives false like one that is too
    // large.
    if (file.size() > MaxCacheBytes || !file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        TBiblioItemData item;
        item.FromString(line);
        // Only missing keys are added. After a fetch that broke off halfway, the items already
        // fetched are newer than the cache and must not be overwritten by it.
        if (!item.Key.isEmpty() && GetItemFromKey(item.Key) == nullptr)
            StoreSourceItem(item);
    }
    // Tells whether the source now holds items, wherever they came from, not whether this file
    // added some.
    return !FItems.empty();
}
