/*
 * Keeps the bulk of each page-text map in an in-memory store, so that a page record holds little
 * more than a reference to it and the newest entries. Writing first puts all entries but the last
 * into the store through Share, then streams their place there and the rest as bytes. Reading
 * copies the named range back out, so the map must already hold the same store, by ShareStoreOf or
 * ShareStoreWith, when a record names shared entries. The editing methods lower the shared count,
 * and the next write then stores the changed entries anew.
 */
#include "print/pagestate/TPageTextMap.h"

#include "core/files/TypedStream.h"

#include <QIODevice>
#include <QtEndian>

#include <atomic>
#include <map>
#include <mutex>

struct TPageTextMap::TStore {
    int32_t Id = 0;
    std::vector<TApparatusMap> Entries;
};

namespace {

constexpr qsizetype MapEntryBytes = 12;  // A1, A2, E1 as int32

std::mutex StoresLock;
// Weak, so a store lives only as long as some map holds it. After that the part gets a new store
// with a new id, and records naming the old one fail to read.
std::map<const void*, std::weak_ptr<TPageTextMap::TStore>> Stores;
// Starts at 1 because a record that shares nothing writes id 0.
std::atomic<int32_t> NextStoreId{1};

}  // namespace

TPageTextMap::TPageTextMap() = default;
TPageTextMap::~TPageTextMap() = default;

TPageTextMap::TPageTextMap(const TPageTextMap& M)
    : FEntries(M.FEntries), FStore(M.FStore), FStoreStart(M.FStoreStart), FShared(M.FShared)
{
}

TPageTextMap& TPageTextMap::operator=(const TPageTextMap& M)
{
    if (this == &M)
        return *this;
    FEntries = M.FEntries;
    // This map stays in its own store. M's start and count mean something only there, so they are
    // taken over only when both maps use the same store.
    const bool sameStore = FStore != nullptr && FStore == M.FStore;
    FStoreStart = sameStore ? M.FStoreStart : 0;
    FShared = sameStore ? M.FShared : 0;
    return *this;
}

TPageTextMap& TPageTextMap::operator=(std::vector<TApparatusMap> Entries)
{
    FEntries = std::move(Entries);
    FShared = 0;
    return *this;
}

void TPageTextMap::ShareStoreOf(const void* Part)
{
    std::lock_guard<std::mutex> lock(StoresLock);
    std::shared_ptr<TStore> store = Stores[Part].lock();
    if (store == nullptr) {
        // This also removes the empty entry that the lookup above has just made for Part, so the
        // store is entered by key again below.
        std::erase_if(Stores, [](const auto& s) { return s.second.expired(); });
        store = std::make_shared<TStore>();
        store->Id = NextStoreId++;
        Stores[Part] = store;
    }
    FStore = std::move(store);
    FShared = 0;
}

void TPageTextMap::ShareStoreWith(const TPageTextMap& M)
{
    FStore = M.FStore;
    FShared = 0;
}

void TPageTextMap::resize(size_t n)
{
    FEntries.resize(n);
    FShared = std::min(FShared, n);
}

void TPageTextMap::EraseFront(size_t n)
{
    n = std::min(n, FEntries.size());
    FEntries.erase(FEntries.begin(), FEntries.begin() + ptrdiff_t(n));
    // With start 10 and 4 shared, erasing 3 entries leaves start 13 and 1 shared; erasing 5 leaves
    // none shared.
    if (n <= FShared) {
        FStoreStart += n;
        FShared -= n;
    } else {
        FShared = 0;
    }
}

std::vector<TApparatusMap>& TPageTextMap::EditFrom(size_t First)
{
    FShared = std::min(FShared, First);
    return FEntries;
}

// Keep must not exceed the number of entries. With start 0, 4 shared and a store of 4, Keep 6
// appends only entries 4 and 5. Had another map brought the store to 7, all six would be appended
// and the start would become 7.
void TPageTextMap::Share(size_t Keep) const
{
    if (FStore == nullptr || FShared >= Keep)
        return;
    std::vector<TApparatusMap>& store = FStore->Entries;
    if (FStoreStart + FShared != store.size()) {
        // The store went on past the shared entries: they start again at
        // its end.
        FStoreStart = store.size();
        FShared = 0;
    }
    store.insert(store.end(), FEntries.begin() + ptrdiff_t(FShared), FEntries.begin() + ptrdiff_t(Keep));
    FShared = Keep;
}

void TPageTextMap::WriteToStream(QIODevice& s, bool Standalone) const
{
    // The last entry is the one the next page may still split.
    if (!Standalone && !FEntries.empty())
        Share(FEntries.size() - 1);
    const size_t shared = Standalone || FStore == nullptr ? 0 : std::min(FShared, FEntries.size());
    StreamWriteInteger(s, int32_t(FEntries.size()));
    StreamWriteInteger(s, shared > 0 ? FStore->Id : 0);
    StreamWriteInteger(s, shared > 0 ? int32_t(FStoreStart) : 0);
    StreamWriteInteger(s, int32_t(shared));
    QByteArray tail(qsizetype(FEntries.size() - shared) * MapEntryBytes, Qt::Uninitialized);
    char* at = tail.data();
    for (size_t i = shared; i < FEntries.size(); ++i)
        for (int32_t v : {FEntries[i].A1, FEntries[i].A2, FEntries[i].E1}) {
            qToLittleEndian<int32_t>(v, at);
            at += 4;
        }
    if (s.write(tail) != tail.size())
        throw EStreamWriteError();
}

void TPageTextMap::ReadFromStream(QIODevice& s, int32_t MaxCount)
{
    const int32_t count = StreamReadInteger(s);
    const int32_t id = StreamReadInteger(s);
    const int32_t start = StreamReadInteger(s);
    const int32_t shared = StreamReadInteger(s);
    if (count < 0 || count > MaxCount || shared < 0 || shared > count || start < 0)
        throw EStreamReadError();
    // The id rejects a record made with another store, whose entries at the same place would be
    // different ones. The sum is taken in size_t so that two large int32 values cannot overflow.
    if (shared > 0
        && (FStore == nullptr || FStore->Id != id || size_t(start) + size_t(shared) > FStore->Entries.size()))
        throw EStreamReadError();
    const QByteArray bytes = s.read(qint64(count - shared) * MapEntryBytes);
    if (bytes.size() != qsizetype(count - shared) * MapEntryBytes)
        throw EStreamReadError();
    std::vector<TApparatusMap> entries;
    entries.reserve(size_t(count));
    if (shared > 0)
        entries.insert(entries.end(), FStore->Entries.begin() + start, FStore->Entries.begin() + start + shared);
    for (const char* at = bytes.constData(); at < bytes.constData() + bytes.size(); at += MapEntryBytes)
        entries.push_back({qFromLittleEndian<int32_t>(at), qFromLittleEndian<int32_t>(at + 4),
                           qFromLittleEndian<int32_t>(at + 8)});
    // Reached only after the whole record has been read, so a throw leaves the map as it was.
    FEntries = std::move(entries);
    FStoreStart = size_t(start);
    FShared = size_t(shared);
}
