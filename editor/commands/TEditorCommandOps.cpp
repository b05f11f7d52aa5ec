/*
 * Routes a window's commands to the classes that carry them out. Operation asks the window's own
 * class first, then the markup, text, format and template handlers and some single ids, and leaves
 * the rest to TDChildCommandOps; the first taker ends the search. Dialog does the same for ids
 * that need an argument chosen beforehand, and returns nullopt when none was chosen. A false from
 * Operation also stands for commands that close their own undo steps, so it does not mean that
 * nothing happened.
 */
#include "editor/commands/TEditorCommandOps.h"

#include "core/keyboard/TKeyboard.h"
#include "editor/commands/TransliterateSelection.h"

#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/counters/TCounterDialog.h"
#include "editor/fields/TFieldKind.h"
#include "editor/formatting/TFormatCommands.h"
#include "editor/formatting/TTemplateOperations.h"
#include "editor/header/THdlWnd.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/intext/TTextObject.h"
#include "editor/apparatus/TAppNotWnd.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/markup/TMarkupCommands.h"
#include "editor/macros/MacroRecording.h"
#include "platform/Errors.h"
#include "editor/objects/InsertObjectCommand.h"
#include "editor/search/TSearchMissingGlyph.h"
#include "editor/spelling/TSpellCheckDlg.h"
#include "editor/textops/ReplaceFound.h"
#include "editor/textops/TextOpsCommands.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandTable.h"

#include <QDialog>
#include <QGuiApplication>

namespace {

constexpr int32_t CheckSpelling = 41271;
constexpr int32_t GotoDialog = 41314;
constexpr int32_t FindMissingGlyph = 41318;
constexpr int32_t DocumentFormat = 41048;
constexpr int32_t InsertOLEObject = 41130;
constexpr int32_t InsertLinkedGraphic = 41138;
constexpr int32_t InsertEmbeddedGraphic = 41139;
constexpr int32_t InsertHyperlink = 41347;
constexpr int32_t InsertTableOfContents = 41029;
constexpr int32_t InsertNumbering = 41320;
// Keys for FieldRegistry, unlike the command ids above; Operation translates the two insert
// commands into them.
constexpr int32_t HyperlinkTypeID = 6;
constexpr int32_t TableOfContentsTypeID = 9;

// The dialog starts from the caret of a main-text window; other parts'
// positions mean nothing in the main text, so their windows start from its
// beginning.
void OpenGotoDialog(TDChild& W)
{
    TDatei* D = W.Document();
    if (D == nullptr || !D->Format || D->Format->TxtFile == nullptr)
        return;
    // Compared by address: only the window of the main text itself supplies its caret, and
    // position 1 is the beginning for all others.
    int32_t result = &W.Part() == D->Format->TxtFile.get() ? W.GetPosCaret() : 1;
    ExecuteGotoDlg(&W, *D, result);
}

}  // namespace

void TEditorCommandOps::DocumentCommand(TDatei& D, int32_t id, const TCommandArg& arg)
{
    D.M_Command(id, ArgInt(arg));
}

bool TEditorCommandOps::Search(TDChild& W, int32_t id)
{
    // This search bypasses the document, and only a result of 1 counts as success.
    if (id == FindMissingGlyph)
        return SearchMissingGlyph(W) == 1;
    TDatei* D = W.Document();
    // A check stopped with Esc (-1) ends without a message.
    return D != nullptr && D->Search(W, id) != 0;
}

void TEditorCommandOps::LocationAdd(TDChild& W)
{
    W.HistoryStorePos();
}

// The spell check closes an undo step with each change it types, and the
// document format closes its own, so neither command reports a change.
bool TEditorCommandOps::Operation(TDChild& W, int32_t id, const TCommandArg& arg)
{
    // The window classes are asked before the general handlers, so an id that both would take goes
    // to the window. Moving these tests down would change who handles it.
    if (auto* text = dynamic_cast<TTxtWnd*>(&W); text != nullptr && TTxtWnd::Takes(id))
        return text->Command(id, arg);
    if (auto* header = dynamic_cast<THdlWnd*>(&W); header != nullptr && THdlWnd::Takes(id))
        return header->Command(id, arg);
    if (auto* entries = dynamic_cast<TAppNotWnd*>(&W); entries != nullptr && entries->Takes(id))
        return entries->Command(id, arg);
    // A markup id ends here even without a file: the answer is false and no later handler is
    // tried.
    if (TMarkupCommands::Takes(id))
        return W.File() != nullptr && TMarkupCommands(W).Perform(id, arg);
    if (id == CheckSpelling) {
        ShowSpellCheck(W);
        return false;
    }
    if (id == GotoDialog) {
        OpenGotoDialog(W);
        return false;
    }
    if (id == DocumentFormat) {
        // The tool bar is refreshed only when M_Format reports true.
        if (TDatei* D = W.Document(); D != nullptr && D->M_Format(&W))
            DocumentCommandHost().UpdateToolbar(*D, false);
        return false;
    }
    // One command serves both ids; the flag says whether the picture is embedded or linked.
    if (id == InsertLinkedGraphic || id == InsertEmbeddedGraphic)
        return InsertPictureCommand(W, id == InsertEmbeddedGraphic);
    if (id == InsertOLEObject) {
        InsertOLEObjectCommand();
        return false;
    }
    if (id == TransliterateSelection::ReplayId) {
        TransliterateSelection::Perform(W, arg);  // the part closes its own step
        return false;
    }
    if (TextOpsCommands::Takes(id)) {
        TextOpsCommands::Perform(W, id, ArgInt(arg));  // each closes its own step
        return false;
    }
    // Shift is asked of the window system at this moment, not taken from the last event Qt has
    // processed.
    if (TFormatCommands::Takes(id))
        return TFormatCommands(W).Perform(id, arg, QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    if (TTemplateOperations::Takes(id)) {
        TTemplateOperations(W).Perform(id);  // each adds its own step
        return false;
    }
    // The field insertion closes its own undo step.
    if ((id == InsertHyperlink || id == InsertTableOfContents) && W.File() != nullptr) {
        // The caret and the mark are passed in this order, so the first position can lie behind
        // the second.
        InsertFromDialog(id == InsertHyperlink ? HyperlinkTypeID : TableOfContentsTypeID, *W.File(), W.GetPosCaret(),
                         W.GetPosMark());
        return false;
    }
    // Without a file this id, like the two above, falls through to the base.
    if (id == InsertNumbering && W.File() != nullptr) {
        InsertCounter(*W.File(), W.GetPosCaret(), W.GetPosMark());
        return false;
    }
    return TDChildCommandOps::Operation(W, id, arg);
}

std::optional<TCommandArg> TEditorCommandOps::Dialog(TDChild& W, int32_t id)
{
    if (TFormatCommands::OpensDialog(id))
        return TFormatCommands(W).FormatDialog(id);
    // A markup dialog without a file yields nullopt, the same answer as no choice.
    if (TMarkupCommands::OpensDialog(id))
        return W.File() != nullptr ? TMarkupCommands(W).Dialog(id) : std::nullopt;
    if (auto* text = dynamic_cast<TTxtWnd*>(&W); text != nullptr && TTxtWnd::Takes(id)) {
        // Only the entry commands come here: without a part number.
        const int32_t part = text->ChooseTargetPart(id);
        // Part numbers start at 1, so anything lower means that no part was chosen and the command
        // gets no argument.
        return part >= 1 ? std::optional<TCommandArg>(part) : std::nullopt;
    }
    if (id == TransliterateSelection::DialogId)
        return TransliterateSelection::Choose(W);
    if (id == TDChildCommands::ZoomOther) {
        // The dialog starts from the window's stored zoom if that is positive, otherwise from 100:
        // 150 stays 150, and 0 becomes 100.
        int32_t zoom = W.File() != nullptr && W.File()->WndZoom > 0 ? W.File()->WndZoom : 100;
        if (ExecuteZoomDlg(&W, zoom) != QDialog::Accepted)
            return std::nullopt;
        return TCommandArg(zoom);
    }
    if (id == TDChildCommands::Repair) {
        int32_t words = 0;
        // The number of words is returned whatever the dialog's result is; it stays 0 unless the
        // dialog sets it.
        ExecuteRepairDlg(&W, words);
        return TCommandArg(words);
    }
    return TDChildCommandOps::Dialog(W, id);
}

int32_t TEditorCommandOps::ReplaceAgain(TDChild& W)
{
    return ReplaceFound::ReplaceAgain(W);
}

bool TEditorCommandOps::InsertFromDialog(int32_t TypeID, TDCFile& AF, int32_t A1, int32_t A2)
{
    // A type without a registered kind gives false, and no dialog opens.
    const TFieldKind* kind = FieldRegistry::KindOf(TypeID);
    return kind != nullptr && kind->InsertFromDialog(AF, A1, A2);
}

bool TEditorCommandOps::KeyboardIsEffective()
{
    return KeyboardEffective();
}
