/*
 * Keeps the one ordered table of object kinds and answers lookups by walking it. The order carries
 * meaning twice: it gives each kind its number and it settles ties.
 */
#include "editor/intext/TTextObjectClass.h"

#include "editor/fields/TTextField.h"
#include "editor/intext/TTOTAreas.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/intext/TTextObject.h"
#include "platform/Errors.h"

#include <array>

namespace TextObjectRegistry {

namespace {

const std::array<const TTextObjectClass*, 11>& Table()
{
    // Inserting a kind in the middle renumbers those after it. The array size must grow with the
    // list; a size larger than the list would leave null entries that the loops below dereference.
    static const std::array<const TTextObjectClass*, 11> table = {
        &TTOTTextReference::StaticClass(),  &TTOTSiglum::StaticClass(),   &TTOTLineReference::StaticClass(),
        &TTOTFootnote::StaticClass(),       &TTOTFootnoteReference::StaticClass(),
        &TTOTChapter::StaticClass(),        &TTOTMargin::StaticClass(),   &TTOTCommand::StaticClass(),
        &TTextField::ObjectClass(),         &TTOTObject::StaticClass(),   &TTOTHeaderReference::StaticClass(),
    };
    return table;
}

}  // namespace

const TTextObjectClass* ClassAt(int32_t Number)
{
    return Number >= 1 && Number <= Count() ? Table()[size_t(Number - 1)] : nullptr;
}

int32_t Count()
{
    return int32_t(Table().size());
}

int32_t NumberOf(const TTextObjectClass& C)
{
    for (size_t i = 0; i < Table().size(); ++i)
        if (Table()[i] == &C)
            return int32_t(i) + 1;
    return 0;
}

std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2)
{
    std::unique_ptr<TTextObject> kept;
    for (const TTextObjectClass* cls : Table()) {
        std::unique_ptr<TTextObject> found = cls->Get(AF, A1, A2);
        // The strict comparison keeps the earlier kind on a tie: finds at 40 and 55 give the one
        // at 55, two finds at 55 give the kind that stands first in the table.
        if (found && (!kept || kept->Position() < found->Position()))
            kept = std::move(found);
    }
    return kept;
}

int32_t GetClass(TDCFile& AF, int32_t A1, int32_t A2)
{
    for (size_t i = 0; i < Table().size(); ++i)
        if (Table()[i]->Test(AF, A1, A2))
            return int32_t(i) + 1;
    return 0;
}

}  // namespace TextObjectRegistry
