/*
 * Keeps the documents of a group in order and answers which side of a spread each belongs to and
 * whether it has content there. The layout number in the first document's format decides this;
 * placing the blocks is left to a TPageArrangement.
 */
#include "print/arrange/TPrintOuts.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/arrange/TPageArrangement.h"
#include "print/pages/TDateiPrint.h"

void TPrintOuts::AddPO(std::unique_ptr<TDateiPrint> P)
{
    // The plain pointer has to be taken before the move, which leaves P null. The order of the
    // calls gives the documents their numbers.
    FPO.push_back(P.get());
    FOwned.push_back(std::move(P));
}

void TPrintOuts::AttachPO(TDateiPrint* P)
{
    FPO.push_back(P);
}

TDateiFormat* TPrintOuts::Format(int32_t i) const
{
    TDatei* D = PO(i).Datei();
    return D != nullptr ? D->Format.get() : nullptr;
}

TDateiFormat* TPrintOuts::MasterFormat() const
{
    return FPO.empty() ? nullptr : Format(1);
}

uint8_t TPrintOuts::FileCombination() const
{
    const TDateiFormat* F = MasterFormat();
    return F != nullptr ? F->FileCombination : 0;
}

bool TPrintOuts::TwoPages() const
{
    switch (FileCombination()) {
    case 5: case 6: case 8: case 9: case 10: case 11: case 12:
        return nPO() > 1;
    default:
        return false;
    }
}

int32_t TPrintOuts::POZweiteSeite() const
{
    // With an odd count the first side gets one more: of 5 documents 1 to 3 stand on side 1, 4 and
    // 5 on side 2.
    return TwoPages() ? (nPO() + 1) / 2 + 1 : nPO() + 1;
}

int32_t TPrintOuts::nPOtoSeite(int32_t i) const
{
    return TwoPages() && i >= POZweiteSeite() ? 2 : 1;
}

bool TPrintOuts::SideIsEmpty(int32_t Side) const
{
    // A side without documents counts as empty, so side 2 is empty in a single-page layout.
    for (int32_t i = 1; i <= nPO(); ++i)
        if (nPOtoSeite(i) == Side && PO(i).PageHasContent(Side))
            return false;
    return true;
}

bool TPrintOuts::Page1IsEmpty() const
{
    return SideIsEmpty(1);
}

bool TPrintOuts::Page2IsEmpty() const
{
    return SideIsEmpty(2);
}

bool TPrintOuts::HasTextOnPage(int32_t i) const
{
    TDateiPrint& P = PO(i);
    const int32_t from = P.StAActPos();
    const int32_t to = P.StBActPos();
    // A stretch of five positions or fewer does not count as text: 100 to 105 fails, 100 to 106
    // passes.
    if (from >= to - 5)
        return false;
    const uint8_t fc = FileCombination();
    if ((fc == 2 || fc == 10) && P.TxtFile() != nullptr)
        return !P.TxtFile()->IsWhiteSpace(std::max(from, 0), to - 1);
    return true;
}

int32_t TPrintOuts::Arrange(int32_t Mode)
{
    TPageArrangement arrangement(*this);
    return arrangement.Arrange(Mode);
}
