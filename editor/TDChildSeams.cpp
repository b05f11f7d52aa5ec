/*
 * Provides the replaceable editing actions of a window: Current hands out one shared instance, and
 * typing and deleting come down to W.Insert on a byte range, followed by placing the caret and
 * CaretMoved.
 */
#include "editor/TDChildSeams.h"

#include "editor/TDChild.h"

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
    // A null argument brings back the default. The replaced instance is destroyed, so references
    // from Current must not be kept across this call.
    Installed() = seams ? std::move(seams) : std::make_unique<TDChildSeams>();
}

// Insert replaces the bytes strictly between its bounds: the selection
// N .. M - 1 lies between N - 1 and M.
void TDChildSeams::DeleteSelection(TDChild& W, bool Undo)
{
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    if (m < 0 || m <= n)
        return;
    W.SetCaretMark(n, -1);
    W.Insert(n - 1, m, "");
    W.SetCaretActPos(n);
    W.CaretMoved(true);
}

void TDChildSeams::DeleteForward(TDChild& W)
{
    if (W.HasHighlight()) {
        DeleteSelection(W, true);
        return;
    }
    const int32_t caret = W.GetPosCaret();
    W.CaretRight();
    if (W.GetPosCaret() == caret)
        return;
    // What CaretRight has passed becomes the selection, so one step may take several bytes.
    W.SetMarkPos(caret);
    DeleteSelection(W, true);
}

void TDChildSeams::TypeChar(TDChild& W, char32_t C)
{
    InsertText(W, QString::fromUcs4(&C, 1).toUtf8(), false);
}

void TDChildSeams::InsertText(TDChild& W, const QByteArray& Text, bool Record)
{
    if (W.HasHighlight())
        DeleteSelection(W, true);
    const int32_t caret = W.GetPosCaret();
    // Nothing lies strictly between caret - 1 and caret, so Insert removes no bytes.
    W.Insert(caret - 1, caret, Text.constData());
    W.SetCaretActPos(caret + int32_t(Text.size()));
    W.CaretMoved(true);
}
