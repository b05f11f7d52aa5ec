/*
 * Runs one index build from start to end and holds the one builder it goes through. RunIndexBuild
 * readies the settings and lists, tells the page-break needs to the documents concerned and then
 * calls the installed builder. The builder sits in a single static slot that can be replaced but
 * is never empty.
 */
#include "reference/index/TIndexBuilder.h"

#include "core/tables/TLanguageArray.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/seams/TPOManagerBasic.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "reference/TFrameSorting.h"
#include "reference/index/TIndexBuildFields.h"
#include "resources/NotAvailable.h"

#include <set>

namespace {

std::unique_ptr<TIndexBuilder>& InstalledIndexBuilder()
{
    // Made on first use with the default builder, so Current can dereference it even before any
    // Install.
    static std::unique_ptr<TIndexBuilder> builder = std::make_unique<TIndexBuilder>();
    return builder;
}

// The documents of the group's page layout, and those of the index's group.
std::set<TDatei*> IndexLayoutDocuments(TPrintOutsBasic* PO, const TIndexBuildFields& Ind)
{
    // A set, because a document can come up in several print-outs and records but is wanted once.
    std::set<TDatei*> docs;
    if (auto* outs = dynamic_cast<TPrintOuts*>(PO))
        for (int32_t i = 1; i <= outs->nPO(); ++i)
            if (TDatei* d = outs->PO(i).Datei())
                docs.insert(d);
    for (const TIndexDocRecords& r : Ind.Docs)
        if (r.D != nullptr)
            docs.insert(r.D);
    return docs;
}

// Drops the lists and ends the sorting when the scope is left, by a return or by an exception.
class TIndexListsGuard {
public:
    explicit TIndexListsGuard(TIndexBuildFields& Ind) : FInd(Ind) {}
    ~TIndexListsGuard()
    {
        FInd.DoneLists();
        if (FInd.Sorting != nullptr)
            FInd.Sorting->DoneSorting();
    }

private:
    TIndexBuildFields& FInd;
};

}  // namespace

void TIndexBuilder::MakeIndex(TPrintOutsBasic*, TIndexBuildFields&)
{
    SayNotAvailable();
}

TIndexBuilder& TIndexBuilder::Current()
{
    return *InstalledIndexBuilder();
}

void TIndexBuilder::Install(std::unique_ptr<TIndexBuilder> builder)
{
    // A null argument puts the default builder back instead of emptying the slot.
    InstalledIndexBuilder() = builder ? std::move(builder) : std::make_unique<TIndexBuilder>();
}

void RunIndexBuild(TIndexBuildFields& Ind)
{
    if (Ind.OutFile == nullptr)
        return;
    Ind.Aborted = false;
    Ind.BeforeExec();
    Ind.ToApparatus = TIndexBuildFields::ApparatusFormat(Ind.ToApparatus);
    // Stands before InitSorting and PrepareLists, so an exception from either still reaches the
    // clean-up.
    TIndexListsGuard guard(Ind);
    if (Ind.Sorting != nullptr) {
        Ind.Sorting->InitSorting();
        LanguageArray().SetAlphabet(Ind.Sorting->Language());
    }
    Ind.PrepareLists();
    TPrintOutsBasic* PO = Ind.Datei != nullptr ? TPOManagerBasic::Current().GetPO(Ind.Datei, 0) : nullptr;
    for (TDatei* d : IndexLayoutDocuments(PO, Ind))
        if (d->Umbruch)
            d->Umbruch->SetNeed(Ind.UmbruchNeed());
    TIndexBuilder::Current().MakeIndex(PO, Ind);
}
