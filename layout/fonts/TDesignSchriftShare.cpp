/*
 * Keeps the design fonts of recent formats in a vector ordered by use. A request scans it from the
 * front, moves a match to the back and builds a font on a miss. An entry dropped for room lives on
 * while a caller still holds its pointer.
 */
#include "layout/fonts/TDesignSchriftShare.h"

#include "layout/fonts/TDesignSchrift.h"
#include "layout/fonts/TFontCache.h"
#include "layout/fonts/TFontDC.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<bool> Enabled{true};
}

// The design fonts kept let go of their font objects through these: made
// before the share, they go after it.
TDesignSchriftShare::TDesignSchriftShare()
{
    TAppContext::Current().Global<TFontStore>();
    FontDC();
    FontCache();
}

void TDesignSchriftShare::SetEnabled(bool on)
{
    Enabled = on;
}

std::shared_ptr<const TDesignSchrift> TDesignSchriftShare::For(TFontStore& fonts, const TSchrift& format)
{
    if (!Enabled)
        return std::make_shared<const TDesignSchrift>(fonts, format);
    const auto found = std::find_if(FShared.begin(), FShared.end(),
                                    [&](const auto& entry) { return entry.first.IsEqual(format); });
    if (found != FShared.end()) {
        // Moved out first, since erase shifts the later entries down over it.
        auto entry = std::move(*found);
        FShared.erase(found);
        FShared.push_back(std::move(entry));
        return FShared.back().second;
    }
    // Built before the eviction, so a constructor that throws leaves the list unchanged.
    auto made = std::make_shared<const TDesignSchrift>(fonts, format);
    if (FShared.size() >= Capacity)
        FShared.erase(FShared.begin());
    FShared.emplace_back(format, made);
    return made;
}
