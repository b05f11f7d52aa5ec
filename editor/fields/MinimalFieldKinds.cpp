/*
 * Builds the list of field kinds and supplies a plain stand-by implementation for those without
 * one of their own. All() starts from a table of type ids and lets the link, counter and
 * bibliography kinds take the place of entries they know. The remaining entries create
 * TMinimalField objects, which collect their parameters and write them back.
 */
#include "editor/fields/MinimalFieldKinds.h"

#include "editor/bibliography/BiblioFieldKinds.h"
#include "editor/bibliography/TBiblioList.h"
#include "editor/bibliography/TBiblioReference.h"
#include "editor/counters/CounterFieldKinds.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/index/TIndex.h"

TMinimalField::TMinimalField(const TMinimalFieldKind& AKind, TDCFile* AF, int32_t AA)
    : TTextReference(AF, AA), FKind(AKind)
{
    // Called from this constructor because Kind() and SetParam resolve to this class only after
    // the base is built.
    Init();
}

QByteArray TMinimalField::GetParam() const
{
    QByteArray p = TTextField::GetParam();
    // Parameters a and b add "|a|b" to the base's own.
    for (const QByteArray& param : FParams)
        p += '|' + param;
    return p;
}

std::unique_ptr<TTextField> TMinimalFieldKind::CreateField(TDCFile* AF, int32_t AA) const
{
    return std::make_unique<TMinimalField>(*this, AF, AA);
}

namespace MinimalFieldKinds {

std::vector<const TFieldKind*> All()
{
    // Static, because the returned pointers and each field's FKind refer to these objects.
    static const TMinimalFieldKind kinds[] = {
        {"Counter", 4, false, true},
        {"CrossDocLineReference", 1, false, true},
        {"CrossDocIndexReference", 3, false, true},
        {"CrossDocFootnoteReference", 2, false, true},
        {"CrossDocCounterReference", 5, false, true},
        {"HyperLink", 6, true, false},
        {"GraphicLink", 8, false, false},
        {"Index", TIndex::TypeID, TIndex::Editable, false},
        {"TableOfContents", 9, true, false},
        {"BiblioReference", TBiblioReference::TypeID, TBiblioReference::Editable, false},
        {"BiblioList", TBiblioList::TypeID, TBiblioList::Editable, false},
    };
    std::vector<const TFieldKind*> all;
    for (const TMinimalFieldKind& k : kinds) {
        const TFieldKind* link = LinkFieldKinds::Find(k.TypeID());
        const TFieldKind* counter = CounterFieldKinds::Find(k.TypeID());
        const TFieldKind* biblio = BiblioFieldKinds::Find(k.TypeID());
        all.push_back(link ? link : counter ? counter : biblio ? biblio : &k);
    }
    return all;
}

}  // namespace MinimalFieldKinds
