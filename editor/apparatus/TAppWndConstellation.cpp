// The witness-constellation search of an apparatus window: the next block
// whose witnesses match the find data, searching on, and counting.
#include "core/search/FindReplData.h"
#include "core/witnesses/Constellations.h"
#include "core/witnesses/TSiglum.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t FindSiglaCaption = 48;

bool Holds(const std::vector<TBlockMs>& block, const TMs& ms)
{
    return std::any_of(block.begin(), block.end(), [&](const TBlockMs& b) { return IsSameWitness(b, ms); });
}

// All three tests must pass: the rules if there are any, no absent witness in the block, and each
// present one in it. Empty find data therefore matches every block, even one without witnesses.
bool MatchesWitnesses(const std::vector<TBlockMs>& block, const TFindMssData& data)
{
    if (!data.Rules.isEmpty() && !MatchConstellation(block, data.Rules))
        return false;
    if (std::any_of(data.Absent.begin(), data.Absent.end(), [&](const TMs& ms) { return Holds(block, ms); }))
        return false;
    return std::all_of(data.Present.begin(), data.Present.end(), [&](const TMs& ms) { return Holds(block, ms); });
}

}  // namespace

// Goes from block to block, starting at A, until one matches. The search limit is exclusive: with
// a limit of 100, a block whose last byte is 99 still counts and one ending at 100 stops the
// search. After false, B1 and B2 may hold the bounds of a block that did not match.
bool TAppWnd::FindSiglaBlock(int32_t A, int32_t& B1, int32_t& B2, bool WithSigla, bool Ausnahmen)
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr)
        return false;
    const TFindMssData& data = FindMssData();
    const TDateiFormat& format = *D->Format;
    for (;;) {
        int32_t n = 0;
        std::vector<TBlockMs> mss;
        if (!App().GetMssBlock(A, B1, B2, mss, n))
            return false;
        mss.resize(size_t(std::max(n, 0)));
        for (TBlockMs& ms : mss)
            ms.Done = false;
        bool match = MatchesWitnesses(mss, data);
        if (match && WithSigla) {
            const int32_t realm = App().Pos2SiglumRealm(B1);
            for (const TSiglum& s : format.Sigla) {
                // A mark of 0 leaves the siglum out of the test, 1 demands that it applies and 2
                // that it does not. Applying includes the realm at the block's start, so a siglum
                // of another realm fails a block under 1 and never under 2.
                if (s.Srch == 0)
                    continue;
                const bool applies = format.SiglumApplies(mss, s, Ausnahmen, nullptr, nullptr) && s.InRealm(realm);
                if ((s.Srch == 1 && !applies) || (s.Srch == 2 && applies)) {
                    match = false;
                    break;
                }
            }
        }
        // A block that reaches beyond the search limit is not in the range,
        // nor is any after it.
        if (SearchUntil() >= 0 && SearchUntil() <= B2)
            return false;
        if (match)
            return true;
        A = B2 + 1;
    }
}

bool TAppWnd::FindSigla(bool WithSigla, bool Ausnahmen)
{
    int32_t start = GetPosCaret();
    const int32_t mark = GetPosMark();
    // A range selected with the caret at its end is searched from its beginning. With mark 200,
    // caret 500 and limit 500 the search starts at 200; from 500 no block could lie within the
    // limit.
    if (SearchUntil() >= 0 && mark >= 0 && mark < start && start == SearchUntil())
        start = mark;
    int32_t B1 = 0, B2 = 0;
    if (!FindSiglaBlock(start, B1, B2, WithSigla, Ausnahmen))
        return false;
    // B2 is the block's last byte; the caret goes after it.
    FindSetCaret(B2 + 1, B1);
    return true;
}

bool TAppWnd::FindSiglaAgain()
{
    TDatei* D = Document();
    return FindAgain(true, D != nullptr && D->FindSiglaAusnahmen, FindSiglaCaption);
}

// A range used up by a match (limit 1) asks at once whether to go on.
bool TAppWnd::FindAgain(bool WithSigla, bool Ausnahmen, int32_t caption)
{
    bool found = false;
    for (;;) {
        Host().SetStatusLine(LoadStr(40));
        // A limit of 1 skips the search and goes straight to the question. ConstellationNotFound
        // agrees to go on only after removing the limit, so a second failure ends the loop.
        found = SearchUntil() != 1 && FindSigla(WithSigla, Ausnahmen);
        Host().SetStatusLine(QString());
        if (found || !ConstellationNotFound(caption))
            break;
    }
    // The match reaches exactly to the limit, so nothing is left in the range. Setting the limit
    // to 1 makes the next call ask instead of searching again.
    if (found && SearchUntil() >= 0 && GetPosCaret() == SearchUntil())
        SearchUntil() = 1;
    if (!found)
        Host().MacroSearchFailed();
    return found;
}

// True means search on. Without a limit there is nowhere further to look, so it only reports the
// failure.
bool TAppWnd::ConstellationNotFound(int32_t caption)
{
    if (SearchUntil() < 0) {
        ResMessageBox(35, caption, MsgBox::IconWarning);
        return false;
    }
    // The limit goes before the question is put, so a No also leaves later searches unlimited.
    SearchUntil() = -1;
    return ResMessageBox(53, caption, MsgBox::YesNo | MsgBox::IconWarning) == MsgBox::IdYes;
}

int32_t TAppWnd::CountConstellations()
{
    TDatei* D = Document();
    int32_t count = 0;
    {
        // The inner block ends the busy cursor before the message with the count opens.
        TBusyCursor busy;
        const bool ausnahmen = D != nullptr && D->FindSiglaAusnahmen;
        // At least 1, since the gauge divides by it and the part may be empty.
        const int32_t last = std::max(Part().PosLast(), 1);
        int32_t B1 = 0, B2 = 0;
        // The walk does not move the caret, but a search limit that is set also bounds the count.
        for (int32_t A = 1; FindSiglaBlock(A, B1, B2, true, ausnahmen); A = B2 + 1) {
            ++count;
            // The product is taken in 64 bits: position 30,000,000 times 100 would overflow 32.
            Host().SetStatusGauge(int32_t(int64_t(B1) * 100 / last));
        }
        Host().SetStatusGauge(0);
    }
    ResFmtMessageBox(643, 642, {QString::number(count)}, MsgBox::IconInformation);
    return count;
}
