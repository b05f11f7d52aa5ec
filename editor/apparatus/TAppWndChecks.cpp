// The checks of an apparatus against the witness-list parts: witnesses
// cited where they are not present, and the entries of a positive
// apparatus that miss present witnesses or cite one twice.
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/apparatus/TApparatusDialogs.h"
#include "platform/TEscapeCheck.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t MisplacedSearch = 41058;
constexpr int32_t PositiveSearch = 41300;

// Cuts a list to the count its call gave back. The clamp makes a negative count an empty list and
// keeps a count above the size from adding default entries: of five witnesses, 3 leaves three, -1
// none and 9 all five.
void Trim(std::vector<TBlockMs>& mss, int32_t n)
{
    mss.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(mss.size()))));
}

// The witness-list parts of the document with their running lists.
struct TRunningLists {
    std::vector<TAppFile*> Parts;
    std::vector<std::vector<TBlockMs>> Lists;
    std::vector<int32_t> Positions;

    explicit TRunningLists(TDateiFormat& format)
    {
        // Parts are numbered from 1 up to and including nApp. The three vectors grow together, so
        // one index k names a part, its list and its position.
        for (int32_t i = 1; i <= format.nApp(); ++i)
            if (TAppFile* part = format.AppFile(i); part != nullptr && part->GetMssListe() != 0) {
                Parts.push_back(part);
                Lists.emplace_back();
                Positions.push_back(0);
            }
    }

    // The witnesses the lists give at word W; the lists move on to W.
    std::vector<TBlockMs> At(int32_t W)
    {
        std::vector<TBlockMs> present;
        for (size_t k = 0; k < Parts.size(); ++k) {
            TAppFile& part = *Parts[k];
            const int32_t from = part.GetSynchronizePos(W);
            int32_t n = int32_t(Lists[k].size());
            // The kept list only ever moves forward, so At must be asked for words in rising
            // order. A word at or before the position already reached leaves the list as it
            // stands.
            if (from > Positions[k]) {
                part.UpdateMssList(Positions[k], from, Lists[k], n, false);
                Trim(Lists[k], n);
                Positions[k] = from;
            }
            // The changes inside word W go into a copy. The kept list stays at the start of W,
            // from where the next call reads on.
            std::vector<TBlockMs> atWord = Lists[k];
            int32_t m = int32_t(atWord.size());
            part.UpdateMssList(from, part.GetSynchronizePos(W + 1), atWord, m, false);
            Trim(atWord, m);
            UniteBlockMss(present, atWord);
        }
        return present;
    }
};

}  // namespace

void TAppWnd::ReportSigla(int32_t Caption, int32_t Text, const std::vector<TBlockMs>& Mss)
{
    TDatei* D = Document();
    // While a macro plays no message appears; the callers still return their result.
    if (MacroPlaying() || D == nullptr || D->Format == nullptr)
        return;
    TApparatusDialogs::Current().MessageWithSigla(LoadStr(Caption), LoadStr(Text), Mss, *D->Format);
}

// Returns 1 for a block citing a witness that is not present, 0 when there is none and -1 when
// Escape stopped the search. On 1, B1 and B2 bound that block.
int32_t TAppWnd::FindMisplacedMss(int32_t A, int32_t& B1, int32_t& B2)
{
    B1 = -1;
    TDatei* D = Document();
    if (App().GetMssListe() != 0 || D == nullptr || D->Format == nullptr)
        return 0;
    TRunningLists lists(*D->Format);
    TEscapePoller escape;
    std::vector<TBlockMs> mss;
    int32_t result = 0;
    for (int32_t n = 0; result == 0 && App().GetMssBlock(A, B1, B2, mss, n);) {
        Trim(mss, n);
        // Taking the present witnesses from the cited ones leaves the misplaced ones. A negative
        // word counts as word 0.
        SubtractBlockMss(mss, lists.At(std::max(Part().GetSynchronize(B1), 0)));
        A = B2 + 1;
        if (!mss.empty())
            result = 1;
        else if (escape.Pressed())
            result = -1;
    }
    if (result == 1) {
        ShowAt(B2 + 1);
        ReportSigla(229, 230, mss);
    }
    return result;
}

// Within an entry, required holds the witnesses present at its word that no block has cited yet.
// Say 1, 2 and 3 are present: a block with 1 and 2 leaves 3. A second block with 2 and 3 then has
// 2 as surplus, while one with 3 alone empties the list and the entry passes. Results are those of
// FindMisplacedMss.
int32_t TAppWnd::FindPositiveAppError(int32_t A, int32_t& B1, int32_t& B2)
{
    B1 = -1;
    TDatei* D = Document();
    TDCFile& F = Part();
    if (App().GetMssListe() != 0 || D == nullptr || D->Format == nullptr)
        return 0;
    // Checking begins at an entry's opening, so a start in the middle of an entry skips the rest
    // of that entry.
    A = F.Search(std::max(A, 0), "{W");
    if (A < 0)
        return 0;
    TRunningLists lists(*D->Format);
    TEscapePoller escape;
    int32_t result = 0;
    int32_t entries = 0;
    std::vector<TBlockMs> required;
    for (;;) {
        // GetMssBlock overwrites the bounds with those of the next block, but witnesses missing
        // from an entry are reported at its last block.
        const int32_t keptB1 = B1, keptB2 = B2;
        std::vector<TBlockMs> mss;
        int32_t n = 0;
        const bool found = App().GetMssBlock(A, B1, B2, mss, n);
        Trim(mss, n);
        const int32_t entry = found ? F.SearchUntil(A, B1, "{W") : -1;
        // An opening "{W" between A and the block means that the block belongs to a new entry, so
        // the one before is complete. Finding no further block completes the last entry in the
        // same way.
        if (!found || (entry >= A && entry < B1)) {
            if (entries > 0 && !required.empty()) {
                B1 = keptB1;
                B2 = keptB2;
                ShowAt(B2 + 1);
                ReportSigla(267, 268, required);
                result = 1;
                entries = 0;
            }
            if (result == 0) {
                ++entries;
                required.clear();
                A = F.Search(A, "{W");
                if (A < 0)
                    A = F.PosLast() - 1;
                UniteBlockMss(required, lists.At(std::max(F.GetSynchronize(A), 0)));
            }
        }
        if (result != 0 || !found)
            break;
        // The surplus is worked out on a copy, because the whole block is still needed to shorten
        // required. Witnesses that DeleteVariantLectures takes off are not reported.
        std::vector<TBlockMs> surplus = mss;
        SubtractBlockMss(surplus, required);
        int32_t left = int32_t(surplus.size());
        App().DeleteVariantLectures(surplus, left);
        Trim(surplus, left);
        if (!surplus.empty()) {
            ShowAt(B2 + 1);
            ReportSigla(269, 270, surplus);
            result = 1;
        }
        SubtractBlockMss(required, mss);
        if (result != 0)
            break;
        A = B2 + 1;
        if (escape.Pressed()) {
            result = -1;
            break;
        }
    }
    return result;
}

int32_t TAppWnd::Search(int32_t SrchType, bool FromCursor)
{
    if (SrchType != MisplacedSearch && SrchType != PositiveSearch)
        return TAppNotWnd::Search(SrchType, FromCursor);
    int32_t B1 = -1, B2 = -1;
    const int32_t A = FromCursor ? GetPosCaret() : 0;
    const int32_t result = SrchType == MisplacedSearch ? FindMisplacedMss(A, B1, B2) : FindPositiveAppError(A, B1, B2);
    // Only a finding moves the caret; 0 and -1 leave it and are just passed on.
    if (result > 0) {
        Show();
        SetCaretActPos(Part().Pos2LeftPos(B2 + 1));  // after the block's last byte
        SetCaretToActPos(true, false);
    }
    return result;
}
