#include "editor/window/TDChildSeams.h"

#include "editor/clipboard/TQXDragAppInterface.h"
#include "editor/window/TDChild.h"

namespace {

std::unique_ptr<TDChildSeams>& Installed()
{
    static std::unique_ptr<TDChildSeams> seams = std::make_unique<TDChildSeams>();
    return seams;
}

}  // namespace

TDChildSeams& TDChildSeams::Current()
{
    return *Installed();
}

void TDChildSeams::Install(std::unique_ptr<TDChildSeams> seams)
{
    Installed() = seams ? std::move(seams) : std::make_unique<TDChildSeams>();
}

bool TDChildSeams::StartDrag(TDChild& W, QPoint)
{
    return W.DragApp().StartDrag();
}

void TDChildSeams::DeleteSelection(TDChild& W, bool Undo)
{
    W.DeleteSelection(Undo, false);
}

void TDChildSeams::DeleteForward(TDChild& W)
{
    W.DeleteForward();
}

void TDChildSeams::TypeChar(TDChild& W, char32_t C)
{
    W.TypeChar(C);
}

void TDChildSeams::InsertText(TDChild& W, const QByteArray& Text, bool Record)
{
    if (Record)
        W.ExInsRecord(Text);
    else
        W.ExIns(Text);
}
