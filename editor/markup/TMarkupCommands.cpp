/*
 * Routes command ids to the functions that edit, search or select in one window. Takes and
 * OpensDialog tell a caller which ids belong here; Dialog asks for a command's argument, and
 * Perform carries a command out with an argument already given. Perform's result matters for undo:
 * true leaves a step for the caller to close, while false means that nothing changed or that the
 * step is not the caller's to close.
 */
#include "editor/markup/TMarkupCommands.h"

#include "dialogs/launchers/FileDialogs.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/markup/Autotext.h"
#include "editor/markup/InsertedMarkup.h"
#include "editor/markup/ObjectCommands.h"
#include "editor/markup/ReferenceCommands.h"
#include "editor/markup/ReplaceAll.h"
#include "editor/markup/SelectionCommands.h"
#include "editor/markup/TMarginCommands.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommand.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr int32_t RegExTransformDialog = 41343;
constexpr int32_t RegExTransformReplay = 41344;

}  // namespace

// This list and the switches in Perform and Select have to agree: an id taken here without a case
// there ends in Select's default and silently does nothing.
bool TMarkupCommands::Takes(int32_t id)
{
    using namespace InsertedMarkup;
    switch (id) {
    case MarginCommands::InnerMargin:
    case MarginCommands::OuterMargin:
    case MarginCommands::DeleteMargins:
    case MarginCommands::DeleteCommands:
    case MarginCommands::DeleteChapters:
    case ObjectMenuCommands::NormalText:
    case CommandDialog:
    case CommandReplay:
    case IndexEntry:
    case HtmlTagDialog:
    case TeiTagDialog:
    case HtmlTagReplay:
    case TeiTagReplay:
    case Markup:
    case RegExGroup:
    case SelectionCommands::SelectParagraph:
    case SelectionCommands::SelectWord:
    case SelectionCommands::SelectAllText:
    case SelectionCommands::SelectSectionText:
    case SelectionCommands::GotoLocationDialog:
    case ReferenceCommands::FindTarget:
    case ReferenceCommands::LineRefReplay:
    case ReferenceCommands::DeleteReference:
    case RegExTransformReplay:
    case ReplaceAllCommand:
    case Autotext::Expand:
    case Autotext::Create: return true;
    default: return ObjectCommands::Takes(id);
    }
}

// Neither id is named in Takes or Perform, which know the replay ids instead. The tag and command
// dialogs are different: their ids go through Perform, which hands the id on.
bool TMarkupCommands::OpensDialog(int32_t id)
{
    return id == ReferenceCommands::LineRefDialog || id == RegExTransformDialog;
}

bool TMarkupCommands::Perform(int32_t id, const TCommandArg& arg)
{
    using namespace InsertedMarkup;
    int32_t n = 0, m = 0;
    // A negative m means that there is no mark. Cases that pass GetPosCaret and GetPosMark instead
    // hand over the raw pair, which may run backwards; NormalText, for one, orders it itself.
    W.CaretMarkToNM(n, m);
    switch (id) {
    case MarginCommands::InnerMargin:
    case MarginCommands::OuterMargin: return MarginCommands::InsertMarginAtCaret(W, id);
    case MarginCommands::DeleteMargins:
    case MarginCommands::DeleteCommands:
    case MarginCommands::DeleteChapters: return MarginCommands::DeleteTextObjects(W, id);
    case ObjectMenuCommands::NormalText: return MarginCommands::NormalText(W, W.GetPosCaret(), W.GetPosMark());
    case CommandDialog:
    case CommandReplay: return InsertCommand(W, id, arg);
    case IndexEntry: return CreateIndexEntry(W);
    case HtmlTagDialog:
    case TeiTagDialog:
    case HtmlTagReplay:
    case TeiTagReplay: return InsertTagDialog(W, id, arg);
    case Markup: return InsertMarkup(W, ArgBytes(arg));
    case RegExGroup: {
        const QString group = ArgString(arg);
        // An empty group is dropped before recording, so that no command without an effect is
        // recorded.
        if (group.isEmpty())
            return false;
        // Recorded ahead of the insertion, with the argument as it came in.
        TDChildCommand::RecordItem(W.Host(), id, arg, false);
        return InsertRegExGroup(W, n, m, group);
    }
    case ReferenceCommands::FindTarget:
        if (!ReferenceCommands::FindReference(W, n, m))
            TAppContext::Current().UI().Beep();
        // Finding a target leaves no undo step to close, whether it succeeded or beeped.
        return false;
    case ReferenceCommands::LineRefReplay: return ReferenceCommands::EditLineRef(W, W.GetPosCaret(), W.GetPosMark(), ArgInt(arg));
    case ReferenceCommands::DeleteReference:
        return ReferenceCommands::EditDelReference(W, W.GetPosCaret(), W.GetPosMark());
    case RegExTransformReplay:
        // The transformation closes its own undo step.
        if (m >= 0 && !ArgString(arg).isEmpty())
            W.Part().RegExTransform(n, m, ArgString(arg));
        return false;
    case ReplaceAllCommand: return ReplaceAll(W);
    case Autotext::Expand: return Autotext::InsertShortCut(W, W.GetPosCaret(), W.GetPosMark(), TDChild::TypingSchrift());
    case Autotext::Create: Autotext::CreateAutotext(W); return false;
    default:
        // Object commands are asked before the selection ids, and they always answer false, so the
        // caller closes no step for them.
        if (ObjectCommands::Takes(id)) {
            ObjectCommands::Perform(W, id);
            return false;
        }
        return Select(id);
    }
}

// Selecting and going to a location change no text, hence the constant false.
bool TMarkupCommands::Select(int32_t id)
{
    switch (id) {
    case SelectionCommands::SelectParagraph: W.SelectParagraph(); break;
    case SelectionCommands::SelectWord: W.SelectWord(); break;
    case SelectionCommands::SelectAllText: SelectionCommands::SelectAll(W); break;
    case SelectionCommands::SelectSectionText: SelectionCommands::SelectSection(W); break;
    case SelectionCommands::GotoLocationDialog: SelectionCommands::GotoLocation(W); break;
    default: break;
    }
    return false;
}

// Call it with an id that OpensDialog accepts: anything other than the line reference id is
// treated as the regular-expression list.
std::optional<TCommandArg> TMarkupCommands::Dialog(int32_t id)
{
    if (id == ReferenceCommands::LineRefDialog) {
        const std::optional<int32_t> packed = ReferenceCommands::AskLineRefOptions(W);
        // The test is whether a value is present, not what it is, so packed options of 0 still
        // count as an answer.
        return packed ? std::optional<TCommandArg>(*packed) : std::nullopt;
    }
    // The transformation works on a selection, and Perform skips it without one, so no file is
    // asked for when there is no mark.
    if (W.GetPosMark() < 0)
        return std::nullopt;
    QString fileName;
    if (!OpenRegExFileDialog(&W, fileName) || fileName.isEmpty())
        return std::nullopt;
    return TCommandArg(fileName);
}
