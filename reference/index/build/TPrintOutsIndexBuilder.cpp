/*
 * Runs the index build on the given layout if it is a TPrintOuts, otherwise on a local one made
 * from Ind.Datei and dropped afterwards.
 */
#include "reference/index/build/TPrintOutsIndexBuilder.h"

#include "print/arrange/TPrintOuts.h"
#include "reference/index/TIndexBuildFields.h"

void TPrintOutsIndexBuilder::MakeIndex(TPrintOutsBasic* PO, TIndexBuildFields& Ind)
{
    if (Ind.OutFile == nullptr)
        return;
    if (auto* outs = dynamic_cast<TPrintOuts*>(PO)) {
        outs->MakeIndex(Ind);
        return;
    }
    if (Ind.Datei == nullptr)
        return;
    TPrintOuts own(Ind.Datei);
    own.MakeIndex(Ind);
}
