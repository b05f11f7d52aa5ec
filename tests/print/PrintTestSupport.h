#pragma once

#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/TDatei.h"

// The first notes part and the first apparatus part of a document.
template <class T>
T* FirstPartOf(TDatei& D)
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (auto* part = dynamic_cast<T*>(D.GetDCFile(i)))
            return part;
    return nullptr;
}
