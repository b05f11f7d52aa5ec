/*
 * Supplies the default behaviour behind the document window's replaceable hooks and holds the one
 * installed set. Callers reach it through Current, and each default passes the work on to the
 * window, the object registry, the keyboard, the location history or the open documents. Install
 * swaps the whole set at once.
 */
#include "editor/window/TDChildSeams.h"

#include "core/keyboard/TKeyboard.h"
#include "document/TDateien.h"
#include "editor/clipboard/TQXDragAppInterface.h"
#include "editor/window/TDChild.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/search/TLocationHistory.h"
#include "platform/Errors.h"

namespace {

std::unique_ptr<TDChildSeams>& DChildSeamsInstalled()
{
    // Built on first use, so Current works before any Install.
    static std::unique_ptr<TDChildSeams> seams = std::make_unique<TDChildSeams>();
    return seams;
}

}  // namespace

TDChildSeams& TDChildSeams::Current()
{
    return *DChildSeamsInstalled();
}

void TDChildSeams::Install(std::unique_ptr<TDChildSeams> seams)
{
    // Null is replaced by a fresh default, which keeps the pointer valid for Current. The previous
    // set is destroyed here, so references to it must not be kept across an Install.
    DChildSeamsInstalled() = seams ? std::move(seams) : std::make_unique<TDChildSeams>();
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

int32_t TDChildSeams::ObjectClass(TDCFile& F, int32_t N, int32_t M)
{
    return TextObjectRegistry::GetClass(F, N, M);
}

std::unique_ptr<TTextObject> TDChildSeams::Object(TDCFile& F, int32_t N, int32_t M)
{
    try {
        return TextObjectRegistry::Get(F, N, M);
    } catch (const ESilentAbort&) {
        // Only ESilentAbort becomes null; other exceptions reach the caller.
        return nullptr;  // an area naming no object ends the event quietly
    }
}

bool TDChildSeams::CanHover(const TTextObject& Object)
{
    return Object.Class().CanHover();
}

QString TDChildSeams::KeyboardShortcut(char32_t c)
{
    // Without a layout every character would be its own key: no news.
    TKeyboard* keyboard = Keyboard();
    if (keyboard == nullptr || (keyboard->Map().empty() && keyboard->Pairs().empty()))
        return QString();
    return keyboard->GetShortcut(c);
}

bool TDChildSeams::KeyboardResult(char32_t Last, char32_t C, QString& Result, bool& BackSpace)
{
    TKeyboard* keyboard = Keyboard();
    // Cleared first, so that the caller reads false even when no keyboard exists.
    BackSpace = false;
    return keyboard != nullptr && keyboard->GetResult(Last, C, Result, BackSpace);
}

void TDChildSeams::GetCursor(const TTextObject& Object, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor)
{
    Object.Class().GetCursor(Shift, Cursor);
}

void TDChildSeams::LocationBack(TDChild&)
{
    LocationHistory().Back();
}

void TDChildSeams::LocationForward(TDChild&)
{
    LocationHistory().Forward();
}

void TDChildSeams::UpdateAllDocuments()
{
    Dateien().UpdateAll();
}
