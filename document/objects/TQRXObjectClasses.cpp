/*
 * Keeps the installed object classes in the application context, where OfKind returns the first
 * match as a pointer the table still owns, good only until Install replaces the table and destroys
 * the old classes.
 */
#include "document/objects/TQRXObjectClasses.h"

#include "document/objects/TQRXObject.h"
#include "platform/TAppContext.h"

namespace {

struct TInstalledClasses {
    std::vector<std::unique_ptr<TQRXObjectClass>> FTable;
};

}  // namespace

const std::vector<std::unique_ptr<TQRXObjectClass>>& TQRXObjectClasses::Table()
{
    return TAppContext::Current().Global<TInstalledClasses>().FTable;
}

void TQRXObjectClasses::Install(std::vector<std::unique_ptr<TQRXObjectClass>> classes)
{
    TAppContext::Current().Global<TInstalledClasses>().FTable = std::move(classes);
}

const TQRXObjectClass* TQRXObjectClasses::OfKind(const QByteArray& kind)
{
    for (const auto& c : Table())
        if (c->Kind() == kind)
            return c.get();
    return nullptr;
}
