/*
 * Walks the group's pages upwards from 1 and compares their printed numbers with the one sought. A
 * number comes from the page-break data where these reach the page; otherwise the group itself is
 * moved there, so a search can leave it on another page than before.
 */
#include "print/makeup/PrintedPageSearch.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "platform/TEscapeCheck.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"

#include <optional>

namespace {

struct TPrintedNumber {
    int32_t Nr = 0;
    QString Formatted;
};

// Page b of document i: from its page-break state when that knows the page,
// else by laying the group out to it; none when the page does not exist.
std::optional<TPrintedNumber> NumberOf(TPrintOuts& PO, int32_t i, int32_t b)
{
    TDateiPrint& P = PO.PO(i);
    TDatei* D = P.Datei();
    if (D != nullptr && D->Umbruch != nullptr && D->Umbruch->PageCount() >= b) {
        const TUmbruchPage& page = D->Umbruch->GetPages(b);
        return TPrintedNumber{page.Page, page.FormattedPageNumber()};
    }
    if (PO.nSeite() != b && !PO.GetPage(b, false))
        return std::nullopt;
    return TPrintedNumber{P.L0.nPageNr1, P.FormattedPagenumber()};
}

}  // namespace

int32_t FindPrintedPage(TPrintOuts& PO, const QString& Formatted, int32_t Nr)
{
    if (PO.nPO() < 1)
        return -1;
    std::vector<int32_t> docs{1};
    if (PO.TwoPages() && PO.POZweiteSeite() <= PO.nPO())
        docs.push_back(PO.POZweiteSeite());
    TEscapePoller escape;
    int32_t candidate = -1;
    for (int32_t b = 1; !escape.Pressed(); ++b) {
        bool numberMatches = false;
        for (int32_t i : docs) {
            const std::optional<TPrintedNumber> n = NumberOf(PO, i, b);
            if (!n)
                return candidate;
            if (n->Formatted == Formatted)
                return b;
            numberMatches = numberMatches || n->Nr == Nr;
        }
        // Held back rather than returned, since a later page may still match the text: with pages
        // iii, 1, 2, 3 and "3" sought as Nr 3, page 1 is the candidate until page 4 matches.
        if (numberMatches)
            candidate = b;
    }
    return candidate;
}
