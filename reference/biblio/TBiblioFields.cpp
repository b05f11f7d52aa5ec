/*
 * Finds the citation and list fields of a part by asking its field objects which of the two
 * interfaces they implement. The finder in use sits in a global of the current TAppContext, which
 * Install never leaves empty.
 */
#include "reference/biblio/TBiblioFields.h"

#include "document/text/part/TDCFile.h"
#include "document/text/references/TFieldServices.h"
#include "platform/TAppContext.h"

namespace {

struct TInstalledBiblioFields {
    std::unique_ptr<TBiblioFields> FFields = std::make_unique<TBiblioFields>();
};

}  // namespace

std::vector<TBiblioCitation*> TBiblioFields::Citations(TDCFile& part, int64_t ID)
{
    std::vector<TBiblioCitation*> citations;
    // Only borrowed pointers go into the result, as the part holds the objects until Release;
    // references that are no TBiblioCitation are skipped.
    for (const auto& field : part.GetBiblioReferences(ID))
        if (auto* citation = dynamic_cast<TBiblioCitation*>(field.get()))
            citations.push_back(citation);
    return citations;
}

void TBiblioFields::Release(TDCFile& part)
{
    part.ReleaseBiblioReferences();
}

std::vector<std::unique_ptr<TBiblioListField>> TBiblioFields::Lists(TDCFile& part, int64_t ID)
{
    std::vector<std::unique_ptr<TBiblioListField>> lists;
    TFieldServices& services = TFieldServices::Current();
    for (int32_t p = part.Search(0, "{E"); p >= 0; p = part.Search(p + 2, "{E")) {
        std::unique_ptr<TTextFieldObject> field = services.GetField(part, p);
        auto* list = dynamic_cast<TBiblioListField*>(field.get());
        if (list == nullptr || (ID >= 0 && list->BiblioID() != ID))
            continue;
        // Ownership passes from field to list, which point to the same object through different
        // bases; without the release both would delete it.
        field.release();
        lists.emplace_back(list);
    }
    return lists;
}

TBiblioFields& TBiblioFields::Current()
{
    return *TAppContext::Current().Global<TInstalledBiblioFields>().FFields;
}

void TBiblioFields::Install(std::unique_ptr<TBiblioFields> fields)
{
    TAppContext::Current().Global<TInstalledBiblioFields>().FFields =
        fields ? std::move(fields) : std::make_unique<TBiblioFields>();
}
