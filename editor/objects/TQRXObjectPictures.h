#pragma once

#include "editor/TPicture.h"

#include <cstdint>
#include <memory>
#include <vector>

class TQRXObject;

// The decoded pictures of embedded objects, shared by all documents: at
// most five entries (one more for each entry locked while all are), each
// lent to one (document, object) pair. An object asks for its entry before
// every paint, copy or assignment; when the entry was taken over by
// another object in between, it must load its picture again. Time stamps
// are clock ticks in milliseconds.
class TQRXObjectPictures {
public:
    static constexpr size_t Entries = 5;

    // The picture of the entry for (D, Obj); NeuLaden says it is empty and
    // must be loaded. A new or taken-over entry is unlocked and stamped now.
    TPicture& GetPicture(const void* D, const TQRXObject* Obj, bool& NeuLaden);
    TPicture& GetPicture(const void* D, const TQRXObject* Obj);
    // Raises (or lowers) the lock count of the entry holding Pict.
    void Lock(const TPicture& Pict, bool Lock);
    // The entry holding Pict forgets its owner and drops its image.
    void Release(const TPicture& Pict);
    // Every entry of document D forgets its document.
    void Release(const void* D);
    size_t Count() const { return FEntries.size(); }

    // The one cache of the program run.
    static TQRXObjectPictures& ObjectPictures();

private:
    struct TEntry {
        std::unique_ptr<TPicture> P = std::make_unique<TPicture>();
        const void* D = nullptr;
        const TQRXObject* O = nullptr;
        int32_t Locked = 0;
        uint32_t TimeStamp = 0;
    };
    TEntry* EntryOf(const TPicture& Pict);
    TEntry& EntryFor(const void* D, const TQRXObject* Obj, bool& found);

    std::vector<TEntry> FEntries;
};

bool HasGraphic(const TPicture& P);
