#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

// Where a range of a page text comes from: page-text positions A1..A2
// (inclusive) stand for the part's text from E1 on.
struct TApparatusMap {
    int32_t A1 = 0;
    int32_t A2 = 0;
    int32_t E1 = 0;
    friend bool operator==(const TApparatusMap&, const TApparatusMap&) = default;
};

// The map of a page text, written to the page history with every page.
// The page text goes on from page to page, so the map holds the entries of
// every earlier page; a record names the leading entries it shares with the
// part's store of written entries instead of writing them again. The store
// only grows, so a record once written always reads back the same map;
// every change here forgets the sharing from the first entry it touches.
class TPageTextMap {
public:
    TPageTextMap();
    TPageTextMap(const TPageTextMap& M);
    TPageTextMap& operator=(const TPageTextMap& M);
    TPageTextMap(TPageTextMap&&) = default;
    TPageTextMap& operator=(TPageTextMap&&) = default;
    TPageTextMap& operator=(std::vector<TApparatusMap> Entries);
    ~TPageTextMap();

    // Maps of one part's page texts share one store.
    void ShareStoreOf(const void* Part);
    void ShareStoreWith(const TPageTextMap& M);

    operator const std::vector<TApparatusMap>&() const { return FEntries; }
    const std::vector<TApparatusMap>& Entries() const { return FEntries; }
    size_t size() const { return FEntries.size(); }
    bool empty() const { return FEntries.empty(); }
    const TApparatusMap& operator[](size_t i) const { return FEntries[i]; }
    std::vector<TApparatusMap>::const_iterator begin() const { return FEntries.begin(); }
    std::vector<TApparatusMap>::const_iterator end() const { return FEntries.end(); }

    void push_back(const TApparatusMap& E) { FEntries.push_back(E); }
    void resize(size_t n);
    void clear() { resize(0); }
    void EraseFront(size_t n);
    // The entries to change in place: from the first one on they are no
    // longer shared.
    std::vector<TApparatusMap>& EditFrom(size_t First);

    // Stream form: count, store id, first shared entry in the store, number
    // shared, then the entries not shared (12 bytes each). Standalone
    // writes every entry, so that equal maps give equal bytes.
    void WriteToStream(QIODevice& s, bool Standalone = false) const;
    // Throws EStreamReadError on a short or damaged stream, or a count
    // beyond MaxCount.
    void ReadFromStream(QIODevice& s, int32_t MaxCount);

    friend bool operator==(const TPageTextMap& a, const std::vector<TApparatusMap>& b) { return a.FEntries == b; }
    friend bool operator==(const TPageTextMap& a, const TPageTextMap& b) { return a.FEntries == b.FEntries; }

    struct TStore;

private:
    // Puts the entries before Keep into the store, where the next record
    // can name them.
    void Share(size_t Keep) const;

    std::vector<TApparatusMap> FEntries;
    std::shared_ptr<TStore> FStore;
    // FEntries[0 .. FShared) are the store's entries from FStoreStart on.
    mutable size_t FStoreStart = 0;
    mutable size_t FShared = 0;
};
