/*
 * Keeps visited places in L and steps through them, with N as the present position. N equal to the
 * list's size means standing past the newest entry, where the next place is added; a lower N
 * points at an entry. Store, Back and Forward first call Validate, which drops entries without a
 * file, and Closing drops those of one file.
 */
#include "editor/search/TLocationHistory.h"

#include "core/SystemHelpers.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

TLocationHistory* CurrentHistory = nullptr;

}  // namespace

TLocationHistory::TLocationHistory() : FPrevious(CurrentHistory)
{
    CurrentHistory = this;
}

TLocationHistory::~TLocationHistory()
{
    if (CurrentHistory == this)
        CurrentHistory = FPrevious;
}

TLocationHistory* TLocationHistory::Existing()
{
    return CurrentHistory;
}

TLocationHistory& LocationHistory()
{
    return TAppContext::Current().Global<TLocationHistory>();
}

// An entry at or before the current index moves the index down with it, so
// that a history standing at the present place stays there.
void TLocationHistory::RemoveAt(int32_t i)
{
    L.erase(L.begin() + i);
    if (N >= i)
        --N;
}

void TLocationHistory::Validate()
{
    N = std::clamp(N, 0, int32_t(L.size()));
    // Backwards, because RemoveAt shifts the later entries down.
    for (int32_t i = int32_t(L.size()) - 1; i >= 0; --i)
        if (L[size_t(i)].F == nullptr)
            RemoveAt(i);
    if (int32_t(L.size()) > MaxEntries) {
        const int32_t length = int32_t(L.size());
        L.erase(L.begin(), L.begin() + (length - MaxEntries));
        N = std::max(0, N - length + MaxEntries);
    }
}

void TLocationHistory::Store(TDChild* AWnd, int32_t ACaretPos, int32_t AMarkPos)
{
    if (AWnd == nullptr || ACaretPos < 0)
        return;
    Validate();
    // The entry at N and those after it give way to the new one: with 5 entries and N = 2, the
    // list ends with 3 entries and N = 3.
    L.resize(size_t(N) + 1);
    L[size_t(N)] = TLocation{AWnd->File(), ACaretPos, AMarkPos};
    ++N;
}

void TLocationHistory::ShowCurrent()
{
    if (!L[size_t(N)].Show())
        BeepWarning();
}

bool TLocationHistory::Back()
{
    Validate();
    if (!CanBack())
        return false;
    if (N >= int32_t(L.size())) {
        // The present place is kept, so that Forward can return to it.
        TWindowHost* host = TWindowHost::Current();
        if (TDChild* active = host != nullptr ? host->ActiveDChild() : nullptr) {
            const size_t before = L.size();
            active->HistoryStorePos();
            // With 3 entries, a stored place makes both the size and N 4. This step and the next
            // bring N to 2, the place before, and Forward returns to index 3.
            if (L.size() > before)
                --N;
        }
    }
    --N;
    ShowCurrent();
    return true;
}

bool TLocationHistory::Forward()
{
    Validate();
    if (!CanForward())
        return false;
    ++N;
    ShowCurrent();
    return true;
}

void TLocationHistory::Closing(const TDCFile* AFile)
{
    for (int32_t i = int32_t(L.size()) - 1; i >= 0; --i)
        if (L[size_t(i)].F == AFile)
            RemoveAt(i);
}
