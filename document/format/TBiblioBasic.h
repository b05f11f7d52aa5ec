#pragma once

#include "core/formatpart/TBibliography.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>

class TDateiFormatOwner;

// A bibliography as the document format keeps it: the stored base plus the
// items it cites, which move into the format's pool when it is deleted.
// Items travel in their text form (one line each). The bibliography
// subsystem derives its working class from here and installs its maker;
// until it does, TStoredBiblio stands in.
class TBiblioBasic : public TBibliography {
public:
    virtual int32_t GetUsedItemCount() const = 0;
    virtual QByteArray GetUsedItem(int32_t i) const = 0;
    // Appends the item unless one with its key is there already.
    virtual void AddItem(const QByteArray& item) = 0;

    // A new bibliography of the document (none allowed) with a new ID; it
    // takes over the settings of Active when one is given.
    using TMaker = std::function<std::unique_ptr<TBiblioBasic>(TDateiFormatOwner* ADatei, const TBiblioBasic* Active)>;
    static std::unique_ptr<TBiblioBasic> Create(TDateiFormatOwner* ADatei, const TBiblioBasic* Active);
    // Installs the maker of the current application context.
    static void Install(TMaker maker);
    static bool HasMaker();
    std::unique_ptr<TBiblioBasic> CloneBiblio() const;
};
