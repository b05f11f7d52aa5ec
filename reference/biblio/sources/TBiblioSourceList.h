#pragma once

#include "reference/biblio/sources/TBiblioSource.h"

#include <memory>
#include <vector>

// The item sources of all bibliographies of all documents: the first
// source of a type and exactly that path serves them all; sources live
// until the program ends.
class TBiblioSourceList {
public:
    TBiblioSource& Get(int32_t sourceType, const QString& sourcePath);
    int32_t Count() const { return int32_t(FSources.size()); }
    void Clear() { FSources.clear(); }

private:
    std::vector<std::unique_ptr<TBiblioSource>> FSources;
};

// The program's list, owned by the application context.
TBiblioSourceList& BiblioSources();
