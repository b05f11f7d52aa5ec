// Column balancing of a document's text and entry blocks.
#include "print/pages/TDateiPrint.h"

#include "core/markup/TCommandStr.h"
#include "document/text/part/TDCFile.h"
#include "print/columns/ColumnBalancing.h"

int32_t TDateiPrint::BalanceColumns(TDCFile& F, TSpBlockInfo& Block, bool Justify, int32_t Extra)
{
    // The lambda holds F by reference, which is enough because the balancing runs to its end
    // inside this call; comm only receives the command and is dropped.
    const TColumnHeaderHeight headerHeight = [&F](int32_t A) {
        TCommandStr comm;
        int32_t H = 0;
        return F.GetColumnHeader(A, comm, H) ? H : 0;
    };
    return BalanceBlockColumns(Block, Justify, Extra, headerHeight);
}
