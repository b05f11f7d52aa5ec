/*
 * Moves a status on by one line, which here ends at a CR LF pair and nowhere else, and keeps the
 * layout in use in the application context, starting with this plain one.
 */
#include "document/text/TLineLayout.h"

#include "core/markup/TTextStatus.h"
#include "document/text/TDCFile.h"
#include "platform/TAppContext.h"

namespace {

struct TInstalledLayout {
    std::unique_ptr<TLineLayout> FLayout = std::make_unique<TLineLayout>();
};

}  // namespace

TLineHeight TLineLayout::NextLine(TDCFile& F, TTextStatus& S)
{
    const int32_t end = F.Search(std::max(S.ActPos, 0), "\r\n");
    // With the CR at 10 the next line starts at 12.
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
    // A null layout leaves the installed one in place, so Current can dereference without a check.
    if (layout)
        TAppContext::Current().Global<TInstalledLayout>().FLayout = std::move(layout);
}
