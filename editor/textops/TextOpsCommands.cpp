/*
 * Routes menu command numbers to the text operations of a window. Takes tells whether a number
 * belongs here, and Perform reads caret and mark once and passes them on in the form that the
 * operation expects. Commands that need an object at the selection first look up its tag position
 * and beep when there is none. Results of the operations are dropped, so feedback to the user is
 * left to the operations themselves.
 */
#include "editor/textops/TextOpsCommands.h"

#include "core/TPreferences.h"
#include "dialogs/hyphenation/HyphenationLaunchers.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/TTextObject.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/textops/GlyphAndReferenceTags.h"
#include "editor/textops/InsertSigla.h"
#include "editor/textops/PrintWindow.h"
#include "editor/textops/ReferenceCopies.h"
#include "editor/textops/SortParagraphs.h"
#include "editor/textops/SwapMargins.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace TextOpsCommands {

namespace {

// The cross-document reference types of the copy commands.
constexpr int32_t LineReferenceType = 0;
constexpr int32_t IndexReferenceType = 1;

// The header reference tag the selection touches; -1 none.
int32_t HeaderReferenceAtSelection(TDChild& W)
{
    std::unique_ptr<TTextObject> object = TWindowTextOps::Current().ObjectAtSelection(W);
    if (!object || object->Position() < 0)
        return -1;
    const int32_t at = object->Position();
    // The end position is included, so at and at + 1 read the two characters that open a tag. An
    // object of another kind at the selection counts as no header reference.
    return W.Part().GetAnsiString(at, at + 1) == "{N" ? at : -1;
}

void EditHeaderReference(TDChild& W)
{
    const int32_t at = HeaderReferenceAtSelection(W);
    if (at < 0) {
        TAppContext::Current().UI().Beep();
        return;
    }
    GlyphAndReferenceTags::EditHeaderRef(W, at);
}

void ScaleObjectAtSelection(TDChild& W)
{
    // A negative position means that no object reference was found; it must not reach ScaleObject
    // as a text position.
    const int32_t at = TWindowTextOps::Current().FindObjectRef(W);
    if (at < 0) {
        TAppContext::Current().UI().Beep();
        return;
    }
    GlyphAndReferenceTags::ScaleObject(W, at);
}

}  // namespace

// Lists the same thirteen commands as the switch in Perform, and the two have to be changed
// together: a number added only here would be claimed and then fall into Perform's default, which
// does nothing.
bool Takes(int32_t id)
{
    switch (id) {
    case SwapMargin:
    case PrintWindow:
    case SortParagraphs:
    case InsertSiglum:
    case CopyPageReference:
    case CopyIndexNumber:
    case Hyphenation:
    case ObjectScale:
    case AlternateGlyph:
    case CopyCrossReference:
    case CopyCrossDocLineReference:
    case FormatHeaderReference:
    case CopyCrossDocIndexNumber: return true;
    default: return false;
    }
}

void Perform(TDChild& W, int32_t id, int32_t Arg)
{
    if (W.File() == nullptr)
        return;
    // Swap and sort get the raw caret and mark, because a negative mark has a meaning for them:
    // Swap then takes the single note at the caret, and Sort refuses. The reference copies get the
    // range n, m that the window derives from both.
    const int32_t caret = W.GetPosCaret();
    const int32_t mark = W.GetPosMark();
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    switch (id) {
    case SwapMargin: SwapMargins::Swap(W, caret, mark); break;
    // SortParagraphs is both a command number and a namespace; before "::" the language looks only
    // for namespaces and types, so the constant does not get in the way.
    case SortParagraphs: SortParagraphs::Sort(W, caret, mark); break;
    case PrintWindow: PrintWindow::PrintWithDialog(W); break;
    // Arg is used by this command alone; the others ignore it.
    case InsertSiglum: InsertSigla::Insert(W, Arg); break;
    case CopyCrossReference: ReferenceCopies::CopyCrossReference(W, n, m); break;
    case CopyPageReference: ReferenceCopies::CopyPageReference(W, n, m); break;
    case CopyIndexNumber: ReferenceCopies::CopyIndexReference(W, n, m); break;
    case CopyCrossDocLineReference: ReferenceCopies::CopyCrossDocReference(W, n, m, LineReferenceType); break;
    case CopyCrossDocIndexNumber: ReferenceCopies::CopyCrossDocReference(W, n, m, IndexReferenceType); break;
    case AlternateGlyph: GlyphAndReferenceTags::ChooseAlternate(W, Preferences().OTAlternates); break;
    case FormatHeaderReference: EditHeaderReference(W); break;
    case ObjectScale: ScaleObjectAtSelection(W); break;
    case Hyphenation: ExecuteChildHyphDlg(W); break;
    default: break;
    }
}

}  // namespace TextOpsCommands
