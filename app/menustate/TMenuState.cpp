/*
 * Computes, from one snapshot of facts, which menu items are enabled, visible, ticked or renamed,
 * without touching a widget. Evaluate copies the facts and runs a fixed series of steps that share
 * the hash FItems: the masks give first answers, and later steps narrow them with Need or replace
 * them with Set. The order matters, because a Set discards earlier answers, some steps read the
 * result of others, and visibility is derived last from the final Enabled values.
 */
#include "app/menustate/TMenuState.h"

#include "app/mainwindow/MainMenuTable.h"
#include "core/GeneralProcs.h"
#include "document/undo/TDocUndos.h"

#include <cstring>

namespace {

constexpr int32_t CmRedo = 41313;
constexpr uint8_t AcceptingNotesMask = WindowKind::Documents;
constexpr uint8_t NoNotesMask = WindowKind::Text | WindowKind::HeaderFooter | WindowKind::Apparatus;

}  // namespace

// Item names are searched through the whole table before action names, so a name used as both
// resolves as an item. The passes treat id 0 differently: an item row with id 0 ends the search
// with 0, whereas an action row with id 0 is passed over for a later row that has an id.
int32_t TMenuState::CommandIdOfName(const char* name)
{
    for (const TMenuRow& row : MainMenuRows())
        if (std::strcmp(row.Name, name) == 0)
            return row.Id;
    for (const TMenuRow& row : MainMenuRows())
        if (std::strcmp(row.Action, name) == 0 && row.Id != 0)
            return row.Id;
    return 0;
}

TMenuState TMenuState::Evaluate(const TMenuFacts& facts, const TMenuEnvironment& env)
{
    TMenuState state(facts, env);
    state.EvaluateMasks();
    state.ApplyWindowMode();
    state.ApplyUndo();
    state.ApplySelectionNeeds();
    state.ApplyEditSettings();
    state.ApplyAlternateGlyph();
    state.ApplySiglaSecurity();
    state.ApplySearchScope();
    state.ApplyLocationHistory();
    state.ApplyInsertions();
    state.ApplyLockAndVariant();
    state.ApplyHiding();
    return state;
}

const TMenuItemState* TMenuState::Item(const QString& name) const
{
    const auto found = FItems.constFind(name);
    return found != FItems.constEnd() ? &*found : nullptr;
}

// Kind and mask are bit sets, and one shared bit is enough; a Kind of 0 therefore fails every
// mask. The restriction and the lock count in document windows only, and the lock stops just those
// names whose command modifies the document.
bool TMenuState::ByMask(const char* name, uint8_t mask, bool whileMinimised, bool restricted) const
{
    if ((F.Kind & mask) == 0)
        return false;
    if (!whileMinimised && F.Minimised)
        return false;
    if (F.DocumentWindow) {
        if (restricted && F.Restricted)
            return false;
        if (F.Locked && IsModifyingCommand(CommandIdOfName(name)))
            return false;
    }
    return true;
}

void TMenuState::EvaluateMasks()
{
    for (const TMenuMask& row : MenuMasks()) {
        if (std::strcmp(row.Name, "OptionsStemma") == 0 && E.Tester <= 1)
            continue;  // only testers see the witness relations
        Set(row.Name, ByMask(row.Name, row.Mask, row.WhileMinimised, row.Restricted));
    }
    // The mask for this item depends on the document, so it is chosen here and not read from the
    // table.
    const uint8_t siglumMask = F.SiglaAcceptInNotes ? AcceptingNotesMask : NoNotesMask;
    Set("InsertSiglum", ByMask("InsertSiglum", siglumMask, false, false));
}

// An item not evaluated yet counts as disabled here, whereas At would create it as enabled.
bool TMenuState::IsEnabled(const char* name) const
{
    const TMenuItemState* item = Item(QLatin1String(name));
    return item != nullptr && item->Enabled;
}

// Can only take away: an item the masks disabled stays disabled even if the condition holds. An
// absent item is created enabled by At, so for it the condition alone decides.
void TMenuState::Need(const char* name, bool condition)
{
    TMenuItemState& item = At(name);
    item.Enabled = item.Enabled && condition;
}

void TMenuState::ApplyWindowMode()
{
    At("OptionsEditMode").Checked = F.DocumentWindow && F.ViewMode == 0;
    At("OptionsMadeUpMode").Checked = F.DocumentWindow && F.ViewMode == 1;
    At("OptionsShowControlChars").Checked = F.DocumentWindow && F.ShowControlChars;
}

// A locked part refuses undo, redo and repeat as it refuses every change,
// so the conditions here narrow what the masks allowed.
void TMenuState::ApplyUndo()
{
    // Set before the early return, so the caption is refreshed in every window; without a document
    // the id is -1, meaning no step.
    At("MIEditUndo").Caption = GetUndoCaption(F.HasDocument ? F.UndoID : -1, false);
    if (!LiveDocumentWindow())
        return;
    Need("MIEditUndo", F.CanUndo);
    // This reference points into FItems, and adding a new name may move the entries, so it must
    // not be used after a later At, Set or Need.
    TMenuItemState& redo = At("MIEditRedo");
    redo.Enabled = !(F.Locked && IsModifyingCommand(CmRedo));
    if (F.CanRedo) {
        redo.Caption = GetRedoCaption(F.RedoID, false);
    } else {
        redo.Caption = QStringLiteral("&Repeat");
        // With nothing to redo the same item offers to repeat the last command, and then needs the
        // recorder's consent as well as an unlocked part.
        redo.Enabled = redo.Enabled && E.CanRepeat;
    }
    // Copies the finished answer for the menu item, so it has to follow the Need above.
    Set("AEditUndo", IsEnabled("MIEditUndo"));
}

void TMenuState::ApplySelectionNeeds()
{
    if (LiveDocumentWindow()) {
        Need("ANormalText", F.HasSelection || F.NormalizableText);
        for (const char* name : {"EditTransliteration", "MIRegExTransformation", "MIEditCopy", "AEditCopy", "EditCreateShortcut"})
            Need(name, F.HasSelection);
        // Cut requires all that Copy requires, so these lines must come after the loop that
        // settles MIEditCopy.
        Need("MIEditCut", IsEnabled("MIEditCopy"));
        Need("AEditCut", IsEnabled("MIEditCopy"));
        for (const char* name : {"MIEditPaste", "MIEditPasteAs", "AEditPaste"})
            Need(name, F.CanPaste);
    }
    // Outside the window test on purpose of the default: a window that is no document window has
    // HasSelection false, which disables the item there too.
    Need("ASortParagraphs", F.HasSelection);
}

void TMenuState::ApplyEditSettings()
{
    TMenuItemState& settings = At("EditSettings");
    // Kind is compared as a whole, not by bits. For other kinds no caption is set and the item
    // keeps its text.
    if (F.Kind == WindowKind::Text)
        settings.Caption = QStringLiteral("&Text...");
    else if (F.Kind == WindowKind::Apparatus)
        settings.Caption = QStringLiteral("Appara&tus...");
    else if (F.Kind == WindowKind::Notes)
        settings.Caption = QStringLiteral("No&tes...");
}

void TMenuState::ApplyAlternateGlyph()
{
    if (LiveDocumentWindow())
        Need("EditAlternateGlyph", E.ShapingLevel >= 2 && F.Rendering > 1);
}

void TMenuState::ApplySiglaSecurity()
{
    // The levels add up: level 1 disables the first group, level 2 passes both tests and disables
    // both groups.
    if (F.SiglaSecurity >= 1)
        for (const char* name : {"EditSolveSigla", "EditBuildSigla", "EditBuildSiglaSingle", "FindDeleteMss"})
            Set(name, false);
    if (F.SiglaSecurity >= 2)
        for (const char* name : {"EditSolveSiglaBlock", "EditBuildSiglaBlock", "EditBuildSiglaBlockSingle",
                                 "AEditSolveSiglaBlock", "AEditBuildSiglaBlock", "AEditBuildSiglaBlockSingle",
                                 "EditSigla", "AEditSigla"})
            Set(name, false);
}

// These searches run over the document or further when the scope is not
// the window, so they need no window of their own kind then.
void TMenuState::ApplySearchScope()
{
    const struct {
        const char* name;
        uint8_t mask;
        bool needsWitnessList;
    } searches[] = {
        {"FindDirtyReference", WindowKind::Apparatus | WindowKind::Notes, false},
        {"FindMisplacedManuscripts", WindowKind::Apparatus, true},
        {"FindPositiveAppError", WindowKind::Apparatus, true},
        {"AMakeEntryPositive", WindowKind::Apparatus, false},
    };
    for (const auto& s : searches) {
        // Example for FindDirtyReference: in a text document window it is enabled while the scope
        // is wider than the window and disabled when the scope is the window; a notes window
        // allows it either way. Minimised windows never do.
        bool enabled = !F.Minimised && ((F.Kind & s.mask) != 0 || (F.DocumentWindow && !E.SearchWithinWindow));
        // With the scope set to the window, the apparatus part itself must keep a witness list;
        // with a wider scope that is not asked.
        if (s.needsWitnessList)
            enabled = enabled && (!E.SearchWithinWindow || (F.Kind == WindowKind::Apparatus && F.WitnessList));
        Set(s.name, enabled);
    }
}

void TMenuState::ApplyLocationHistory()
{
    Need("FindGoBack", E.CanGoBack);
    Need("FindGoForward", E.CanGoForward);
}

void TMenuState::ApplyInsertions()
{
    const bool live = LiveDocumentWindow();
    // Margins may go in where no markup surrounds the caret or where the outermost area is a
    // command. InsertCommand is stricter: it needs a caret outside all markup and no selection.
    Set("InsertLeftMargin", live && (F.OutsideMarkup || F.OutermostCommand));
    Set("InsertRightMargin", live && (F.OutsideMarkup || F.OutermostCommand));
    Set("InsertCommand", live && !F.HasSelection && F.OutsideMarkup);
    Set("InsertChapter", live && F.Kind == WindowKind::Text && F.CanInsertChapter);
}

void TMenuState::ApplyLockAndVariant()
{
    TMenuItemState& readOnly = At("WindowsReadOnly");
    // The tick follows the lock only while the item is enabled; otherwise Checked stays unset and
    // the old tick remains.
    if (readOnly.Enabled)
        readOnly.Checked = F.Locked;
    Need("AChooseVariant", F.Criticus);
}

void TMenuState::ApplyHiding()
{
    // Must follow every step that changes Enabled. A disabled item, for example, is hidden with
    // HideDisabled set and merely greyed without it.
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        it->Visible = it->Enabled || !E.HideDisabled;
    // These two disappear when disabled, whatever the preference says, so they override the loop
    // above.
    for (const char* name : {"EditSettings", "AReferencesHeaderReference"}) {
        TMenuItemState& item = At(name);
        item.Visible = item.Enabled;
    }
    At("MITastovia").Visible = false;  // the outside keyboard program does not exist here
}
