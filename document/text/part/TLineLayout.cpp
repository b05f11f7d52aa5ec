#include "document/text/part/TLineLayout.h"

#include "core/markup/TTextStatus.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartEnvironment.h"
#include "platform/TAppContext.h"

namespace {

// A layout may keep parts of its own; they go before the globals they
// call when freed, which are therefore made first.
struct TInstalledLayout {
    TInstalledLayout() { TPartEnvironment::Current(); }
    std::unique_ptr<TLineLayout> FLayout = std::make_unique<TLineLayout>();
};

}  // namespace

TLineHeight TLineLayout::NextLine(TDCFile& F, TTextStatus& S)
{
    const int32_t end = F.Search(std::max(S.ActPos, 0), "\r\n");
    S.ActPos = end < 0 ? F.PosLast() : end + 2;
    S.Absatz = true;
    ++S.nKZeile;
    ++S.nPZeile;
    ++S.nSZeile;
    return {};
}

TLineLayout& TLineLayout::Current()
{
    return *TAppContext::Current().Global<TInstalledLayout>().FLayout;
}

void TLineLayout::Install(std::unique_ptr<TLineLayout> layout)
{
    if (layout)
        TAppContext::Current().Global<TInstalledLayout>().FLayout = std::move(layout);
}
