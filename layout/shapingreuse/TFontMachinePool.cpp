/*
 * Lends font machines from two stocks, one per kind, and gets them back through the deleter of the
 * handle it lends. Take picks a kept machine or makes one; when the handle dies, TReturn passes
 * the machine to Give, which recycles and keeps it or frees it. The pool must therefore outlive
 * the handles that point to it.
 */
#include "layout/shapingreuse/TFontMachinePool.h"

#include "layout/fonts/TDesignSchriftShare.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shaping/TOpenTypeFeaturesCache.h"
#include "layout/shaping/TScriptCaches.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "platform/TAppContext.h"

// Kept machines hold design fonts and let go of feature lists and script
// caches when they go: what they use is made before the pool, so it goes
// after it.
TFontMachinePool::TFontMachinePool() : FThread(std::this_thread::get_id())
{
    // Giving back happens in destructors: it must not allocate.
    FPlain.reserve(Capacity);
    FOpenType.reserve(Capacity);
    TAppContext::Current().Global<TDesignSchriftShare>();
    ScriptCaches();
    OpenTypeFeaturesCache();
    ShapedWords();
}

// Defined here, where TFMUsp10a is a complete type: the header only declares it, and unique_ptr
// needs the whole class to delete.
TFontMachinePool::~TFontMachinePool() = default;

bool TFontMachinePool::Usable() const
{
    return TShapedWords::Enabled() && std::this_thread::get_id() == FThread;
}

TFontMachinePool::TMachine TFontMachinePool::Take(bool openType, const TSchrift& format)
{
    if (!Usable()) {
        std::unique_ptr<TFontMachine> made;
        if (openType)
            made = std::make_unique<TFMUsp10OT>();
        else
            made = std::make_unique<TFMUsp10a>();
        // A null Pool makes the deleter free the machine instead of giving it back.
        return TMachine(made.release(), TReturn{nullptr, openType});
    }
    std::vector<std::unique_ptr<TFMUsp10a>>& kept = KeptOf(openType);
    auto it = kept.end();
    for (auto k = kept.rbegin(); k != kept.rend(); ++k)
        if ((*k)->HasFontStateOf(format)) {
            // base() points one past the element k stands for, so prev gets back to that element.
            it = std::prev(k.base());
            break;
        }
    // Without a match, the machine given back last still saves making one.
    if (it == kept.end() && !kept.empty())
        it = std::prev(kept.end());
    TFMUsp10a* machine = nullptr;
    if (it != kept.end()) {
        machine = it->release();
        kept.erase(it);
    } else if (openType) {
        machine = new TFMUsp10OT();
    } else {
        machine = new TFMUsp10a();
    }
    return TMachine(machine, TReturn{this, openType});
}

void TFontMachinePool::Give(TFontMachine* machine, bool openType)
{
    // Owned from here on, so both early returns free it.
    std::unique_ptr<TFMUsp10a> m(static_cast<TFMUsp10a*>(machine));
    if (!Usable())
        return;
    std::vector<std::unique_ptr<TFMUsp10a>>& kept = KeptOf(openType);
    if (kept.size() >= Capacity)
        return;
    m->Recycle();
    kept.push_back(std::move(m));
}

void TFontMachinePool::TReturn::operator()(TFontMachine* machine) const
{
    if (Pool != nullptr)
        Pool->Give(machine, OpenType);
    else
        delete machine;
}

TFontMachinePool& FontMachinePool()
{
    return TAppContext::Current().Global<TFontMachinePool>();
}
