/*
 * Finds the source for a type and path by linear search or creates it; sources are held by
 * pointer, so returned references survive growth of the list until Clear.
 */
#include "reference/biblio/sources/TBiblioSourceList.h"

#include "platform/TAppContext.h"

TBiblioSource& TBiblioSourceList::Get(int32_t sourceType, const QString& sourcePath)
{
    for (const auto& source : FSources)
        if (source->SourceType() == sourceType && source->SourcePath() == sourcePath)
            return *source;
    FSources.push_back(std::make_unique<TBiblioSource>(sourceType, sourcePath));
    return *FSources.back();
}

TBiblioSourceList& BiblioSources()
{
    return TAppContext::Current().Global<TBiblioSourceList>();
}
