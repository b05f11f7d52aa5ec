#include "editor/textops/TextOpsCommands.h"

#include "editor/textops/PrintWindow.h"
#include "editor/textops/SortParagraphs.h"
#include "editor/textops/SwapMargins.h"
#include "editor/window/TDChild.h"

namespace TextOpsCommands {

bool Takes(int32_t id)
{
    return id == SwapMargin || id == PrintWindow || id == SortParagraphs;
}

void Perform(TDChild& W, int32_t id)
{
    if (W.File() == nullptr)
        return;
    switch (id) {
    case SwapMargin: SwapMargins::Swap(W, W.GetPosCaret(), W.GetPosMark()); break;
    case SortParagraphs: SortParagraphs::Sort(W, W.GetPosCaret(), W.GetPosMark()); break;
    case PrintWindow: PrintWindow::PrintWithDialog(W); break;
    default: break;
    }
}

}  // namespace TextOpsCommands
