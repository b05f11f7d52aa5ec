/*
 * Turns a range of a window's part into a reference block on the clipboard: the part builds the
 * handle, and one shared helper puts it there with the document's ID and gives the audible answer.
 * A window without a file returns false before the part is asked, and so without a beep.
 */
#include "editor/textops/ReferenceCopies.h"

#include "core/files/ClipboardBlocks.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/GuiProcs.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <cstring>

namespace {

bool Put(TDChild& W, const TClipboardHandle& handle, bool click)
{
    const double id = W.Document() != nullptr ? W.Document()->DateiID() : 0.0;
    // The clipboard call takes the ID as two 32-bit arguments, so the double's bytes are copied
    // bit for bit and not converted; without a document both halves are zero.
    uint32_t halves[2] = {0, 0};
    static_assert(sizeof(halves) == sizeof(id));
    std::memcpy(halves, &id, sizeof(id));
    if (!handle || handle->isEmpty() || !PutClipboardBlock(handle, false, true, false, halves[0], halves[1], true)) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    if (click)
        PlayClickOff();
    return true;
}

}  // namespace

namespace ReferenceCopies {

bool CopyCrossReference(TDChild& W, int32_t N, int32_t M)
{
    return W.File() != nullptr && Put(W, W.Part().CreateCrossRefHandle(N, M), true);
}

bool CopyPageReference(TDChild& W, int32_t N, int32_t M)
{
    return W.File() != nullptr && Put(W, W.Part().CreatePageRefHandle(N, M), true);
}

bool CopyIndexReference(TDChild& W, int32_t N, int32_t M)
{
    return W.File() != nullptr && Put(W, W.Part().CreateIndexRefHandle(N, M), true);
}

bool CopyCrossDocReference(TDChild& W, int32_t A, int32_t B, int32_t Typ)
{
    return W.File() != nullptr && Put(W, W.Part().CreateCrossDocRefHandle(A, B, Typ), false);
}

}  // namespace ReferenceCopies
