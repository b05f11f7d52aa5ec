#pragma once

#include "editor/intext/TTextObject.h"
#include "editor/intext/TTextObjectClass.h"

#include <QByteArray>

// A kind found by its opening tag in the hit range.
class TTagClass : public TTextObjectClass {
public:
    // The opening tag, such as "{W".
    virtual QByteArray Tag() const = 0;
    // Whether the tag at A really opens an area of this kind.
    virtual bool Accepts(TDCFile& AF, int32_t A) const { return true; }

    std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2) const override;
    bool Test(TDCFile& AF, int32_t A1, int32_t A2) const override;

    // The tag's position in A1..A2-1 when its area does not close before
    // the range ends and the kind accepts it; -1 otherwise.
    int32_t Find(TDCFile& AF, int32_t A1, int32_t A2) const;
};

// The kind answers the hand cursor while Ctrl is held, the arrow otherwise.
class TReferenceClass : public TTagClass {
public:
    void GetCursor(Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const override;
};

// A kind that answers the arrow cursor.
class TArrowTagClass : public TTagClass {
public:
    void GetCursor(Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const override { Cursor = Qt::ArrowCursor; }
};

// The class object of kind TObject with tag lookup base TBase.
template <class TObject, class TBase>
class TTagClassOf : public TBase {
public:
    explicit TTagClassOf(const char* ATag) : FTag(ATag) {}
    QByteArray Tag() const override { return FTag; }
    std::unique_ptr<TTextObject> Create(TDCFile* AF, int32_t AA) const override
    {
        return std::make_unique<TObject>(AF, AA);
    }

private:
    QByteArray FTag;
};

// The innermost area kind at A.
uint8_t InnermostKind(TDCFile& AF, int32_t A);
// The last start of Tag at or before A; -1 without one.
int32_t LastTagAtOrBefore(TDCFile& AF, const char* Tag, int32_t A, int32_t From = 0);
// The first start of Tag in A1..A2; -1 without one.
int32_t FirstTagIn(TDCFile& AF, const char* Tag, int32_t A1, int32_t A2);
