/*
 * Sorts whole paragraphs by keys that the dialog's choice object makes from their plain text. The
 * range is widened to paragraph bounds and cut into items, the items are ordered, and their
 * marked-up pieces are joined in a scratch document in that order. The joined block then replaces
 * the old run in one deletion and one paste. Items hold positions in the unsorted text, so the
 * block has to be complete before the document is changed.
 */
#include "editor/textops/SortParagraphs.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TBusyCursor.h"
#include "platform/TUserInteraction.h"
#include "reference/TFrameSorting.h"

#include <algorithm>

namespace {

constexpr int32_t SortStep = 1132;


std::vector<SortParagraphs::TItem> Items(TDCFile& F, int32_t N, int32_t Last, TSortChoice& choice)
{
    TFrameSorting& sorting = choice.Sorting();
    sorting.InitSorting();
    const int32_t size = std::max(sorting.SortKeySize(), 1);
    std::vector<SortParagraphs::TItem> items;
    // Each paragraph runs from start to its CR LF at cr. With start 1 and cr 6 the text is 1 to 5
    // and the next paragraph starts at 8; with cr == start the paragraph is empty and its key is
    // made from an empty string. A cr before start means no further paragraph end and stops the
    // loop. Key making stays between InitSorting and DoneSorting.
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
    // The search restarts at N after each removal because the tag just found is gone. A "{S"
    // without a closing would be found again without end, hence the break.
    for (int32_t s = F.SearchUntil(N, End - 1, "{S"); s >= 0; s = F.SearchUntil(N, End - 1, "{S")) {
        const int32_t close = F.SearchUntil(s, End - 1, "\\S}");
        if (close < 0)
            break;
        F.SetMark(End);
        // Both bounds stay in the text: with s at 10 and close at 20, the bytes 10 to 22 go,
        // including the three of the closing tag. End is a registered mark meanwhile and shrinks
        // with the text.
        F.Ins(s - 1, close + 3, "");
        F.ReleaseMark(End);
    }
}


// The items in their new order as one fragment, put together in a scratch
// document with this document's format: pasting each piece there is cheap,
// and the document itself then takes one paste. The pieces go in as the
// scratch document's own, the block comes back as this document's.
QByteArray SortedBlock(TDCFile& F, const std::vector<SortParagraphs::TItem>& Items, int32_t N)
{
    QByteArray empty;
    F.MarkedToQRXText(N, N, &empty, 0);
    TDatei* scratch = TDatei::CreateVirtual(empty.constData(), int32_t(empty.size()));
    QByteArray sorted;
    try {
        const double ownID = scratch->DateiID();
        TDCFile& text = *scratch->Format->TxtFile;
        int32_t end = 1;
        for (const SortParagraphs::TItem& item : Items) {
            QByteArray piece;
            F.MarkedToQRXText(item.Start, item.End, &piece, 3);
            const int32_t before = text.PosLast();
            text.PasteQRXText(piece, ownID, true, end, true);
            // The next piece goes in behind this one, by as much as the paste made the text grow:
            // if PosLast goes from 3 to 13, end goes from 1 to 11.
            end += text.PosLast() - before;
        }
        DropSectionTags(text, 1, end);
        text.MarkedToQRXText(1, end, &sorted, 1);
    } catch (...) {
        // The scratch document is closed on the failing path as well, before the exception travels
        // on to the caller.
        scratch->CloseWithoutSaving();
        throw;
    }
    scratch->CloseWithoutSaving();
    return sorted;
}

}  // namespace

namespace SortParagraphs {

// Descending swaps the operands of the comparison instead of reversing an ascending result, which
// would also turn round items with equal keys.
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
    // Both ends in the same paragraph, or no paragraph end at M: there is nothing to sort, and the
    // text is still untouched.
    if (last < 0 || F.ThisAbsatz(N) >= last)
        return false;
    std::vector<TItem> items = Items(F, N, last, *choice);
    if (items.size() < 2)
        return false;
    Order(items, choice->Descending());

    const double id = W.Document() != nullptr ? W.Document()->DateiID() : 0.0;
    const QByteArray sorted = SortedBlock(F, items, N);
    ++F.WindowUpdate;
    TSchrift none = TSchrift::UndefinedInstance();
    // Deletes from N through the CR LF of the last paragraph, last + 2 being the first byte kept;
    // the sorted block brings its own breaks.
    W.ExInsAt(N, last + 2, QByteArray(), none, false);
    F.PasteQRXText(sorted, id, true, N, true);
    --F.WindowUpdate;
    // Set after both edits, so that deletion and paste are undone together.
    if (TDatei* D = W.Document())
        D->SetUndo(SortStep, false);
    W.SetCaretMark(N, -1);
    W.Update1(-1);
    return true;
}

}  // namespace SortParagraphs
