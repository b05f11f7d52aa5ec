#include "dialogs/navigation/GotoPageSearch.h"

#include "document/seams/TPrintOutsBasic.h"
#include "document/TUmbruch.h"
#include "platform/TEscapeCheck.h"

namespace {

int32_t GotoPageStart(TUmbruch& U, int32_t page)
{
    return page == 1 ? 1 : U.GetPages(page - 1).A + 1;
}

// Page i comes into the state when page i + 1 is laid out. The last page
// has no page after it, yet laying out towards it completes the state:
// page i counts whenever the state holds it afterwards.
bool GotoPageKnown(TUmbruch& U, TPrintOutsBasic* Layout, int32_t page, bool haveCandidate)
{
    if (U.PageCount() >= page)
        return true;
    if (haveCandidate || Layout == nullptr || PeekEscape(1))
        return false;
    Layout->GetPage(page + 1, true);
    return U.PageCount() >= page;
}

}  // namespace

int32_t FindGotoPage(TUmbruch& U, TPrintOutsBasic* Layout, const QString& Typed)
{
    const QString wanted = Typed.trimmed();
    bool isNumber = false;
    const int32_t value = wanted.toInt(&isNumber);
    int32_t candidate = -1;
    for (int32_t page = 1; GotoPageKnown(U, Layout, page, candidate >= 0); ++page) {
        const TUmbruchPage& P = U.GetPages(page);
        if (P.FormattedPageNumber() == wanted)
            return GotoPageStart(U, page);
        if (candidate < 0 && isNumber && P.Page == value)
            candidate = GotoPageStart(U, page);
    }
    return candidate;
}
