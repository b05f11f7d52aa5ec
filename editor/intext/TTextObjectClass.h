#pragma once

#include <Qt>
#include <cstdint>
#include <memory>

class TDCFile;
class TTextObject;

// What is asked of a kind of in-text object without an object: the lookup
// on a hit range, the mouse cursor and whether it shows hints.
class TTextObjectClass {
public:
    virtual ~TTextObjectClass() = default;

    // The object of this kind meant by the raw range A1..A2; none: null.
    virtual std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2) const = 0;
    virtual bool Test(TDCFile& AF, int32_t A1, int32_t A2) const = 0;
    virtual void GetCursor(Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const {}
    virtual bool CanHover() const { return false; }
    // An object of this kind on the area at AA.
    virtual std::unique_ptr<TTextObject> Create(TDCFile* AF, int32_t AA) const = 0;
};

// The kinds in the order that decides ties, and the lookups over them.
namespace TextObjectRegistry {

// Registry order; a kind's number is its place counted from 1.
const TTextObjectClass* ClassAt(int32_t Number);
int32_t Count();
int32_t NumberOf(const TTextObjectClass& C);
// The object meant by A1..A2: of several, the one that starts later; of
// two starting together, the earlier kind.
std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2);
// The first kind whose Test is true; 0 when none.
int32_t GetClass(TDCFile& AF, int32_t A1, int32_t A2);

}  // namespace TextObjectRegistry
