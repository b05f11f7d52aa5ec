// The document's bibliographies and the pool of items of deleted ones.
#include "document/format/TDateiFormat.h"

#include "document/format/TBiblioBasic.h"

// Create also receives the current bibliography, or null when FActBiblio is out of range. With
// Force the dialog is skipped; otherwise a refused dialog destroys the new object and leaves the
// list and FActBiblio unchanged. On success the new entry becomes the current one.
TBiblioBasic* TDateiFormat::NewBiblio(bool Force)
{
    std::unique_ptr<TBiblioBasic> biblio = TBiblioBasic::Create(D, Biblio(FActBiblio));
    if (!biblio || (!Force && !biblio->Dialog()))
        return nullptr;
    FBiblio.push_back(std::move(biblio));
    FActBiblio = BiblioCount() - 1;
    return FBiblio.back().get();
}

void TDateiFormat::DeleteBiblio(int32_t i)
{
    TBiblioBasic* going = Biblio(i);
    if (going == nullptr)
        return;
    // Items in use are handed to the pool before the erase destroys their bibliography. Without
    // such items no pool is created.
    if (going->GetUsedItemCount() > 0) {
        TBiblioBasic* pool = BiblioPool();
        for (int32_t k = 0; k < going->GetUsedItemCount(); ++k)
            pool->AddItem(going->GetUsedItem(k));
    }
    FBiblio.erase(FBiblio.begin() + i);
}

TBiblioBasic* TDateiFormat::Biblio(int32_t i) const
{
    return i >= 0 && i < BiblioCount() ? FBiblio[size_t(i)].get() : nullptr;
}

// A document without a bibliography asks the user to set one up.
TBiblioBasic* TDateiFormat::ActBiblio()
{
    // An index outside the list falls back to entry 0, or to -1 if none could be made, for which
    // Biblio returns null.
    if (FActBiblio < 0 || FActBiblio >= BiblioCount())
        FActBiblio = HasOrMakeBiblio(false) ? 0 : -1;
    return Biblio(FActBiblio);
}

// An unknown name yields the first bibliography, created without a dialog if the list is empty.
TBiblioBasic* TDateiFormat::BiblioFromName(const QString& N)
{
    for (const auto& biblio : FBiblio)
        if (biblio->Name() == N)
            return biblio.get();
    HasOrMakeBiblio(true);
    return Biblio(0);
}

TBiblioBasic* TDateiFormat::BiblioFromID(int64_t ID) const
{
    for (const auto& biblio : FBiblio)
        if (biblio->ID() == ID)
            return biblio.get();
    return nullptr;
}

TBiblioBasic* TDateiFormat::BiblioPool()
{
    if (!FBiblioPool) {
        FBiblioPool = TBiblioBasic::Create(D, nullptr);
        FBiblioPool->SetSourceType(-1);
        FBiblioPool->SetStyleName(QString());
    }
    return FBiblioPool.get();
}

bool TDateiFormat::HasOrMakeBiblio(bool Force)
{
    return BiblioCount() > 0 || NewBiblio(Force) != nullptr;
}
