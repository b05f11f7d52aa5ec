/*
 * Lends decoded pictures from a small pool, found by document and object address. GetPicture
 * returns a filled entry as it is, or clears one and tells the caller to load it. Lock and Release
 * later recognise the entry by the address of the picture lent.
 */
#include "editor/objects/TQRXObjectPictures.h"

#include "platform/TAppContext.h"
#include "platform/TClock.h"

bool HasGraphic(const TPicture& P)
{
    return P.Kind == TPicture::TKind::Svg ? !P.Svg.isEmpty() : !P.Image.isNull();
}

namespace {

// Assigning in place keeps the TPicture's address, so references already lent stay valid but now
// see an empty picture.
void Empty(TPicture& P)
{
    P = TPicture();
}

}  // namespace

TQRXObjectPictures& TQRXObjectPictures::ObjectPictures()
{
    return TAppContext::Current().Global<TQRXObjectPictures>();
}

// The entry of the pair, else a new one while there are fewer than five,
// else the unlocked entry loaded longest ago, else (all locked) a new one.
TQRXObjectPictures::TEntry& TQRXObjectPictures::EntryFor(const void* D, const TQRXObject* Obj, bool& found)
{
    found = false;
    for (TEntry& e : FEntries)
        if (e.D == D && e.O == Obj) {
            found = true;
            return e;
        }
    if (FEntries.size() < Entries)
        return FEntries.emplace_back();
    // The signed difference keeps the order right when the 32-bit tick count wraps: a stamp of
    // 0xFFFFFFF0 against 0x10 gives -32 and counts as older.
    TEntry* oldest = nullptr;
    for (TEntry& e : FEntries)
        if (e.Locked <= 0 && (oldest == nullptr || int32_t(e.TimeStamp - oldest->TimeStamp) < 0))
            oldest = &e;
    return oldest != nullptr ? *oldest : FEntries.emplace_back();
}

TPicture& TQRXObjectPictures::GetPicture(const void* D, const TQRXObject* Obj, bool& NeuLaden)
{
    bool found = false;
    TEntry& e = EntryFor(D, Obj, found);
    // An entry whose loading left no graphic is not a hit, so the next request asks for loading
    // again. A hit leaves the time stamp alone.
    if (found && HasGraphic(*e.P)) {
        NeuLaden = false;
        return *e.P;
    }
    e.D = D;
    e.O = Obj;
    e.Locked = 0;
    e.TimeStamp = TAppContext::Current().Clock().GetTickCount();
    Empty(*e.P);
    NeuLaden = true;
    return *e.P;
}

TPicture& TQRXObjectPictures::GetPicture(const void* D, const TQRXObject* Obj)
{
    bool neuLaden = false;
    return GetPicture(D, Obj, neuLaden);
}

TQRXObjectPictures::TEntry* TQRXObjectPictures::EntryOf(const TPicture& Pict)
{
    for (TEntry& e : FEntries)
        if (e.P.get() == &Pict)
            return &e;
    return nullptr;
}

void TQRXObjectPictures::Lock(const TPicture& Pict, bool Lock)
{
    if (TEntry* e = EntryOf(Pict))
        e->Locked += Lock ? 1 : -1;
}

void TQRXObjectPictures::Release(const TPicture& Pict)
{
    if (TEntry* e = EntryOf(Pict)) {
        e->D = nullptr;
        e->O = nullptr;
        e->Locked = 0;
        Empty(*e->P);
    }
}

// A pointer argument selects this overload, a picture reference the one above. Images stay in
// their entries until these are reused.
void TQRXObjectPictures::Release(const void* D)
{
    for (TEntry& e : FEntries)
        if (e.D == D)
            e.D = nullptr;
}
