#include "editor/textops/SortParagraphs.h"

#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "reference/TFrameSorting.h"

#include <algorithm>

namespace {

constexpr int32_t SortStep = 1132;

// The busy cursor for the rest of the sort.
struct TBusyCursor {
    TBusyCursor() { TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy); }
    ~TBusyCursor() { TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default); }
};

std::vector<SortParagraphs::TItem> Items(TDCFile& F, int32_t N, int32_t Last, TSortChoice& choice)
{
    TFrameSorting& sorting = choice.Sorting();
    sorting.InitSorting();
    const int32_t size = std::max(sorting.SortKeySize(), 1);
    std::vector<SortParagraphs::TItem> items;
    for (int32_t start = N; start <= Last;) {
        const int32_t cr = F.ThisAbsatz(start);
        if (cr < start)
            break;
        const QString text = cr > start ? F.GetPlainWideString(start, cr - 1, 0) : QString();
        items.push_back({start, cr + 2, choice.SortKey(text.left(size))});
        start = cr + 2;
    }
    sorting.DoneSorting();
    return items;
}

// Section tags have no place inside the sorted run: each from its "{S"
// through the next "\S}".
void DropSectionTags(TDCFile& F, int32_t N, int32_t& End)
{
    for (int32_t s = F.SearchUntil(N, End - 1, "{S"); s >= 0; s = F.SearchUntil(N, End - 1, "{S")) {
        const int32_t close = F.SearchUntil(s, End - 1, "\\S}");
        if (close < 0)
            break;
        F.SetMark(End);
        F.Ins(s - 1, close + 3, "");
        F.ReleaseMark(End);
    }
}

}  // namespace

namespace SortParagraphs {

void Order(std::vector<TItem>& Items, bool Descending)
{
    // Byte-wise as 8-bit strings, which QByteArray's ordering is.
    if (Descending)
        std::stable_sort(Items.begin(), Items.end(), [](const TItem& a, const TItem& b) { return b.Key < a.Key; });
    else
        std::stable_sort(Items.begin(), Items.end(), [](const TItem& a, const TItem& b) { return a.Key < b.Key; });
}

bool Sort(TDChild& W, int32_t N, int32_t M)
{
    if (W.File() == nullptr || N < 0 || M < 0)
        return false;
    std::unique_ptr<TSortChoice> choice = TTextOpsDialogs::Current().SortParagraphs(W);
    if (!choice)
        return false;
    const TBusyCursor busy;
    TDCFile& F = W.Part();
    if (M < N)
        std::swap(N, M);
    N = F.AbsatzBeginn(N);
    const int32_t last = F.ThisAbsatz(M);
    if (last < 0 || F.ThisAbsatz(N) >= last)
        return false;
    std::vector<TItem> items = Items(F, N, last, *choice);
    if (items.size() < 2)
        return false;
    Order(items, choice->Descending());

    // The fragments are taken before anything changes, then the run is
    // deleted and they go back in their new order.
    std::vector<QByteArray> blocks;
    blocks.reserve(items.size());
    for (const TItem& item : items) {
        blocks.emplace_back();
        F.MarkedToQRXText(item.Start, item.End, &blocks.back(), 3);
    }
    const double id = W.Document() != nullptr ? W.Document()->DateiID() : 0.0;
    ++F.WindowUpdate;
    TSchrift none = TSchrift::UndefinedInstance();
    W.ExInsAt(N, last + 2, QByteArray(), none, false);
    int32_t end = N;
    for (const QByteArray& block : blocks) {
        const int32_t before = F.PosLast();
        F.PasteQRXText(block, id, true, end, true);
        end += F.PosLast() - before;
    }
    DropSectionTags(F, N, end);
    --F.WindowUpdate;
    if (TDatei* D = W.Document())
        D->SetUndo(SortStep, false);
    W.SetCaretMark(N, -1);
    W.Update1(-1);
    return true;
}

}  // namespace SortParagraphs
