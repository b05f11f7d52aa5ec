/*
 * Makes and frees the groups of values the shell shares. Each Make... method fills one slot
 * through Make, which also records how to empty it; Free works through those records backwards.
 */
#include "app/startup/ShellGlobals.h"

#include "platform/TAppContext.h"

namespace {

uint8_t TowardsMidGrey(uint8_t c)
{
    // The offset from 128 can be negative, hence the signed type: 200 gives 128 + 63 = 191, and
    // 127 gives 128.
    return uint8_t(128 + (int32_t(c) - 128) * 7 / 8);  // C++ division truncates toward zero
}

}  // namespace

TColorRef LockedWindowColorOf(TColorRef windowColor)
{
    return MakeColorRef(TowardsMidGrey(windowColor & 0xFF), TowardsMidGrey((windowColor >> 8) & 0xFF),
                        TowardsMidGrey((windowColor >> 16) & 0xFF));
}

template <class T>
T* TShellGlobals::Make(std::unique_ptr<T>& slot, const char* name)
{
    slot = std::make_unique<T>();
    // The lambda refers to the slot itself, which is a member beside FOrder, and this is one
    // reason the class cannot be copied.
    FOrder.push_back({name, [&slot] { slot.reset(); }});
    return slot.get();
}

void TShellGlobals::MakeDrawing(const TShellDrawing& drawing)
{
    *Make(FDrawing, "drawing") = drawing;
}

void TShellGlobals::MakeSearch()
{
    TShellSearch* search = Make(FSearch, "search");
    search->CopiedAbsatz.Undefine();
}

void TShellGlobals::MakeHistories()
{
    TShellHistories* histories = Make(FHistories, "histories");
    for (int32_t i = 0; i < HistoryRecords; ++i)
        histories->FindHistory.push_back(std::make_unique<TFindData>());
    for (int32_t i = 0; i < HistoryRecords; ++i)
        histories->ReplaceHistory.push_back(std::make_unique<TSearchData>());
}

void TShellGlobals::MakeMacros()
{
    Make(FMacros, "macros");
}

void TShellGlobals::Free()
{
    while (!FOrder.empty()) {
        // Taken off the list before it is freed, so a second Free, as from the destructor, finds
        // nothing left to do.
        TMade made = std::move(FOrder.back());
        FOrder.pop_back();
        made.free();
        if (OnFree)
            OnFree(made.name);
    }
}

TShellGlobals& ShellGlobals()
{
    return TAppContext::Current().Global<TShellGlobals>();
}
