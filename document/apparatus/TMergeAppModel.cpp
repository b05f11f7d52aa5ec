/*
 * Keeps the answers of the import dialog as one flat list, apparatus items first and notes items
 * after them, and turns 1-based part numbers into places in that list. Prepare sets the split for
 * the current pair of documents, on which the later queries and changes of check marks depend.
 */
#include "document/apparatus/TMergeAppModel.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"

#include <algorithm>

void TMergeAppModel::Prepare(TDatei& FD, TDatei& Source)
{
    TDateiFormat& S = *Source.Format;
    std::vector<QString> app, notes;
    for (int32_t n = 1; n <= S.nApp(); ++n)
        app.push_back(S.AppFile(n)->Caption());
    for (int32_t n = 1; n <= S.nNot(); ++n)
        notes.push_back(S.NotFile(n)->Caption());
    Prepare(FD.Format->nApp(), FD.Format->nNot(), app, notes);
}

void TMergeAppModel::Prepare(int32_t nAppTarget, int32_t nNotTarget, const std::vector<QString>& sourceApp,
                             const std::vector<QString>& sourceNot)
{
    // Only part numbers found in both documents get an item: 2 apparatus parts in the target and 3
    // in the source give 2, so the caption loops never run past either list.
    FNoteStart = std::max(0, std::min(nAppTarget, int32_t(sourceApp.size())));
    FNotes = std::max(0, std::min(nNotTarget, int32_t(sourceNot.size())));
    // New items come checked; those there before keep their marks.
    if (FItems.size() < size_t(FNoteStart + FNotes))
        FItems.resize(size_t(FNoteStart + FNotes));
    for (int32_t i = 0; i < FNoteStart; ++i)
        FItems[size_t(i)].Caption = sourceApp[size_t(i)];
    for (int32_t i = 0; i < FNotes; ++i)
        FItems[size_t(FNoteStart + i)].Caption = sourceNot[size_t(i)];
}

void TMergeAppModel::SetChecked(int32_t i, bool on)
{
    if (i >= 0 && i < int32_t(FItems.size()) && IsEnabled(i))
        FItems[size_t(i)].Checked = on;
}

void TMergeAppModel::SetAlgorithm(int32_t algorithm)
{
    FAlgorithm = algorithm == Merge ? Merge : Append;
}

bool TMergeAppModel::GetDoApp(int32_t i) const
{
    return i >= 1 && i <= FNoteStart && IsChecked(i - 1);
}

bool TMergeAppModel::GetDoNot(int32_t i) const
{
    // With FNoteStart 2, notes part 1 is item 2. Choosing Merge leaves the notes' marks stored, so
    // they count again once the method is back to Append.
    return FAlgorithm == Append && i >= 1 && i <= FNotes && IsChecked(FNoteStart + i - 1);
}

bool TMergeAppModel::IsChecked(int32_t item) const
{
    return item >= 0 && item < int32_t(FItems.size()) && FItems[size_t(item)].Checked;
}
