/*
 * Describes the reference and link fields by one template, instantiated once per field class with
 * its type id and flags. Find maps an id to its constant kind object; that kind then creates
 * fields at a text position or from a TEI element. Reading an element differs by field class only
 * in TakeElement, which is specialised for hyperlinks.
 */
#include "editor/links/LinkFieldKinds.h"

#include "editor/fields/TFieldKind.h"
#include "editor/links/TCrossDocFootnoteReference.h"
#include "editor/links/TCrossDocIndexReference.h"
#include "editor/links/TCrossDocLineReference.h"
#include "editor/links/TGraphicLink.h"
#include "editor/links/THyperLink.h"
#include "editor/links/TTableOfContents.h"

#include "core/files/XmlText.h"

namespace {

QByteArray ElementName(const QByteArray& element)
{
    const qsizetype end = element.indexOf(' ');
    // Cuts the attributes off: "ref target=..." gives "ref", and a name without a space comes back
    // whole.
    return end < 0 ? element : element.left(end);
}

// A field kind whose fields are of class TField: Id, opening, and the TEI
// element it takes.
template <class TField>
class TLinkKind : public TFieldKind {
public:
    TLinkKind(int32_t id, bool editable, bool needsUpdating, bool link)
        : FId(id), FEditable(editable), FNeedsUpdating(needsUpdating), FLink(link)
    {
    }
    int32_t TypeID() const override { return FId; }
    bool Editable() const override { return FEditable; }
    bool NeedsUpdating() const override { return FNeedsUpdating; }
    std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const override
    {
        return std::make_unique<TField>(AF, AA);
    }
    std::unique_ptr<TTextField> FromTEI(TDCFile* AF, const QByteArray& Name) const override
    {
        // A field read from TEI has no place in the text yet, hence position -1. The element name
        // is compared first, so TakeElement sees only elements of the field's own tag; null tells
        // the caller that this kind does not take the element.
        auto field = std::make_unique<TField>(AF, -1);
        if (ElementName(Name) != field->XMLTag() || !TakeElement(*field, AF, Name))
            return nullptr;
        return field;
    }
    // Links show the arrow while Ctrl is held: a click then follows them.
    void GetCursor(Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const override
    {
        // In all other cases Cursor keeps the value the caller put in.
        if (FLink && (Shift & Qt::ControlModifier))
            Cursor = Qt::ArrowCursor;
    }
    bool CanHover() const override { return FLink; }

private:
    static bool TakeElement(TField& field, TDCFile* AF, const QByteArray& Name);

    int32_t FId;
    bool FEditable;
    bool FNeedsUpdating;
    bool FLink;
};

template <class TField>
bool TLinkKind<TField>::TakeElement(TField& field, TDCFile*, const QByteArray& Name)
{
    return field.FromTEI(Name);
}

// A "ref" is a hyperlink when its target is an address of one.
template <>
bool TLinkKind<THyperLink>::TakeElement(THyperLink& field, TDCFile* AF, const QByteArray& Name)
{
    // Null from Get means the target is no hyperlink, and FromTEI then returns null for this
    // "ref". The specialisation has to stand before HyperLinkKind, whose definition instantiates
    // the class.
    std::unique_ptr<THyperLink> link = THyperLink::Get(AF, GetXmlAttr(QString::fromUtf8(Name), QStringLiteral("target")));
    if (!link)
        return false;
    field.Assign(*link);
    return true;
}

// The flags are, in order, editable, needs updating and link. The id given here must agree with
// its case in Find, so a new kind needs both entries.
const TLinkKind<TCrossDocLineReference> LineKind{1, false, true, false};
const TLinkKind<TCrossDocFootnoteReference> FootnoteKind{2, false, true, false};
const TLinkKind<TCrossDocIndexReference> IndexKind{3, false, true, false};
const TLinkKind<THyperLink> HyperLinkKind{6, true, false, true};
const TLinkKind<TGraphicLink> GraphicLinkKind{8, false, false, true};
const TLinkKind<TTableOfContents> TocKind{9, true, false, false};

}  // namespace

namespace LinkFieldKinds {

const TFieldKind* Find(int32_t TypeID)
{
    switch (TypeID) {
    case 1: return &LineKind;
    case 2: return &FootnoteKind;
    case 3: return &IndexKind;
    case 6: return &HyperLinkKind;
    case 8: return &GraphicLinkKind;
    case 9: return &TocKind;
    default: return nullptr;
    }
}

const TFieldKind& Kind(int32_t TypeID)
{
    // An id that Find does not know would dereference null here, so callers with an unchecked id
    // use Find.
    return *Find(TypeID);
}

}  // namespace LinkFieldKinds
