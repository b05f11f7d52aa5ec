/*
 * Checks the rules that decide which menu items are enabled, visible, ticked or captioned, without
 * creating a window. A test fills TMenuFacts for an imagined active child, usually through
 * FakeWindow, adds a TMenuEnvironment for conditions outside that child, and hands both to
 * TMenuState::Evaluate. The result is a snapshot queried by item name; after changing a fact the
 * test has to evaluate again. The mask table supplies the basic rule per window kind, and the
 * later tests add the conditions that narrow it, such as selection, lock, caret position and
 * search scope.
 */
#include "app/mainwindow/MainMenuTable.h"
#include "app/menustate/MenuMasks.h"
#include "app/menustate/TMenuState.h"
#include "core/GeneralProcs.h"
#include "document/text/store/TUndoSteps.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QSet>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The active child as the menus see it, one per kind of window. A document
// window stands with a selection and clipboard content, so that only the
// rule under test decides.
TMenuFacts FakeWindow(uint8_t kind)
{
    TMenuFacts f;
    f.Kind = kind;
    // Kinds are bits, so one mask test covers the whole group of document windows.
    f.DocumentWindow = (kind & WindowKind::Documents) != 0;
    // Wider than DocumentWindow: a kind outside the Documents mask still counts as having a
    // document unless it is Other, but gets no selection, clipboard or undo.
    f.HasDocument = kind != WindowKind::Other;
    if (f.DocumentWindow) {
        f.HasSelection = true;
        f.CanPaste = true;
        f.CanUndo = true;
    }
    return f;
}

struct TKindCase {
    const char* name;
    uint8_t kind;
};

// Nine rows over eight distinct kinds: "none" and "other" carry the same value and differ only in
// the label shown on failure.
const TKindCase Kinds[] = {
    {"none", WindowKind::Other},     {"text", WindowKind::Text},          {"apparatus", WindowKind::Apparatus},
    {"notes", WindowKind::Notes},    {"header/footer", WindowKind::HeaderFooter},
    {"preview", WindowKind::Preview}, {"stemma", WindowKind::Stemma},     {"road map", WindowKind::RoadMap},
    {"other", WindowKind::Other},
};

// A missing item is recorded as a failure and not just read as disabled, so a misspelt name cannot
// pass an EXPECT_FALSE. For an item that is meant to be absent, compare Item() with nullptr
// instead.
bool Enabled(const TMenuState& s, const char* name)
{
    const TMenuItemState* item = s.Item(QLatin1String(name));
    EXPECT_NE(item, nullptr) << name;
    return item != nullptr && item->Enabled;
}

// Unlike Enabled, a missing item silently counts as not visible, so EXPECT_FALSE on this does not
// prove that the name exists.
bool Visible(const TMenuState& s, const char* name)
{
    const TMenuItemState* item = s.Item(QLatin1String(name));
    return item != nullptr && item->Visible;
}

QString Caption(const TMenuState& s, const char* name)
{
    const TMenuItemState* item = s.Item(QLatin1String(name));
    return item != nullptr && item->Caption ? *item->Caption : QStringLiteral("<none>");
}

}  // namespace

TEST(MenuMasks, EveryRowNamesAnItemOrActionOnce)
{
    QSet<QString> known;
    // A mask may be keyed by the menu item's name or by its action's name, so both columns count
    // as known.
    for (const TMenuRow& row : MainMenuRows()) {
        known.insert(QLatin1String(row.Name));
        known.insert(QLatin1String(row.Action));
    }
    QSet<QString> seen;
    for (const TMenuMask& row : MenuMasks()) {
        EXPECT_TRUE(known.contains(QLatin1String(row.Name))) << row.Name;
        // A lookup by name yields a single row, so a second row with the same name could
        // contradict the first unnoticed.
        EXPECT_FALSE(seen.contains(QLatin1String(row.Name))) << row.Name << " twice";
        seen.insert(QLatin1String(row.Name));
    }
    // 63 is 32+16+8+4+2+1, so the mask matches any kind that is one of the six lowest bits.
    EXPECT_EQ(FindMenuMask("MenuEdit")->Mask, 63);
    EXPECT_EQ(FindMenuMask("NoSuchItem"), nullptr);
}

// One representative of every mask row over window kind x minimised x
// locked x restricted: enabled by the mask, the while-minimised and
// restricted switches and the locked part's modifying commands; with
// "MenuHideDisabled" exactly the enabled ones are visible.
TEST(MenuState, MaskTableOverKindMinimisedLockedRestricted)
{
    TTestContext context;
    // Only names whose state follows from the mask row, the lock and the restriction fit here. One
    // with a further condition, such as FindGoBack with its location history, would break the
    // formula below. MIEditCopy and MIEditDelete qualify because FakeWindow already supplies a
    // selection to document windows.
    const char* representatives[] = {
        "FontBold",     "MenuEdit",       "MenuInsert",        "MenuFormat",        "MIShowUsedFormats",
        "MenuFind",     "MIEditDelete",   "AEditFont",         "MIEditCopy",        "RenumberSynchronization",
        "AEditSection", "AHeaderCopyPrevious", "AShowSiglaGroups", "EditHyphenation", "FindFindSigla",
        "AFindReference", "Setbookmark",  "GotoBookmark",      "RepairReferences",  "RepairFootnotes",
        "WindowsSynchronize", "Zoom100",  "ZoomFitInWindow",
    };
    TMenuEnvironment env;
    // With hiding on, a disabled item is also invisible, so the same expected value serves for
    // both checks.
    env.HideDisabled = true;
    // Nine rows times two to the third gives 72 evaluations, each checked for all 23 names.
    for (const TKindCase& k : Kinds)
        for (const bool minimised : {false, true})
            for (const bool locked : {false, true})
                for (const bool restricted : {false, true}) {
                    TMenuFacts f = FakeWindow(k.kind);
                    f.Minimised = minimised;
                    // Lock and restriction apply to document windows only. For the other kinds
                    // both stay false, and the trace text prints the resulting facts, not the loop
                    // variables.
                    f.Locked = locked && f.DocumentWindow;
                    f.Restricted = restricted && f.DocumentWindow;
                    const TMenuState s = TMenuState::Evaluate(f, env);
                    for (const char* name : representatives) {
                        SCOPED_TRACE(testing::Message() << k.name << (minimised ? " minimised" : "")
                                                        << (f.Locked ? " locked" : "")
                                                        << (f.Restricted ? " restricted" : "") << ": " << name);
                        // Dereferenced without a check, so a name added to the list needs its own
                        // row in the mask table.
                        const TMenuMask& row = *FindMenuMask(name);
                        // All four terms must hold: the kind's bit is in the mask, the window is
                        // not minimised or the row allows it, the row does not react to a
                        // restricted document, and the command does not modify a locked part. In a
                        // locked text window MIEditDelete fails on the last term alone, while
                        // MIEditCopy passes it.
                        const bool want = (k.kind & row.Mask) != 0 && (row.WhileMinimised || !minimised) &&
                                          !(row.Restricted && f.Restricted) &&
                                          !(f.Locked && IsModifyingCommand(TMenuState::CommandIdOfName(name)));
                        EXPECT_EQ(Enabled(s, name), want);
                        EXPECT_EQ(Visible(s, name), want);
                    }
                }
}

TEST(MenuState, WithoutChildOnlyFormatActionsAndOtherItems)
{
    TTestContext context;
    const TMenuState s = TMenuState::Evaluate(FakeWindow(WindowKind::Other), {});
    for (const TMenuMask& row : MenuMasks()) {
        // With the default environment this item is missing from the result altogether, and
        // Enabled would report that as a failure.
        if (std::strcmp(row.Name, "OptionsStemma") == 0)
            continue;  // only for testers
        EXPECT_EQ(Enabled(s, row.Name), (row.Mask & WindowKind::Other) != 0) << row.Name;
    }
    for (const char* name : {"InsertSiglum", "InsertLeftMargin", "InsertCommand", "InsertChapter", "FindDirtyReference"})
        EXPECT_FALSE(Enabled(s, name)) << name;
    EXPECT_TRUE(Enabled(s, "FontBold"));
    EXPECT_TRUE(Visible(s, "MIEditUndo"));  // shown greyed: the preference is off
    EXPECT_EQ(s.Item("OptionsStemma"), nullptr);
}

TEST(MenuState, PreviewKeepsEditFindHyphenationAndZoomButNoEditing)
{
    TTestContext context;
    const TMenuState s = TMenuState::Evaluate(FakeWindow(WindowKind::Preview), {});
    // A menu title has a state of its own: MenuEdit and MenuFind stay enabled although MIEditUndo
    // and MFindFind inside them do not.
    for (const char* name : {"MenuEdit", "MenuFind", "EditHyphenation", "WindowsZoom", "Zoom150", "ZoomFitInWindow", "MIEditCopy"})
        EXPECT_TRUE(Enabled(s, name)) << name;
    for (const char* name : {"MIEditUndo", "MIEditCut", "MIEditPaste", "MIEditDelete", "SelectAll", "MFindFind",
                             "InsertSiglum", "InsertCommand", "AEditFont", "MenuInsert"})
        EXPECT_FALSE(Enabled(s, name)) << name;
}

TEST(MenuState, LockedPartRefusesChangesButKeepsCopyFindAndNavigation)
{
    TTestContext context;
    TMenuFacts f = FakeWindow(WindowKind::Text);
    f.Locked = true;
    // Redo is made possible on purpose, so that MIEditRedo can only be refused because of the
    // lock. Undo, selection and clipboard are already supplied by FakeWindow.
    f.CanRedo = true;
    const TMenuState s = TMenuState::Evaluate(f, {});
    for (const char* name : {"MIEditCut", "AEditCut", "MIEditPaste", "MIEditDelete", "MIEditUndo", "MIEditRedo", "FontBold", "InsertSiglum"})
        EXPECT_FALSE(Enabled(s, name)) << name;
    for (const char* name : {"MIEditCopy", "AEditCopy", "MFindFind", "FindFindAgain", "Setbookmark", "GotoBookmark", "SelectAll", "WindowsReadOnly"})
        EXPECT_TRUE(Enabled(s, name)) << name;
    // Checked is optional, and an empty one equals neither true nor false. Comparing with a filled
    // optional therefore also proves that the tick was really set.
    EXPECT_EQ(s.Item("WindowsReadOnly")->Checked, std::optional<bool>(true));
    f.Locked = false;
    EXPECT_EQ(TMenuState::Evaluate(f, {}).Item("WindowsReadOnly")->Checked, std::optional<bool>(false));
}

TEST(MenuState, RestrictedFormattingDisablesFreeFormatting)
{
    TTestContext context;
    TMenuFacts f = FakeWindow(WindowKind::Text);
    f.Restricted = true;
    const TMenuState s = TMenuState::Evaluate(f, {});
    // Direct character and paragraph formatting goes, while applying a paragraph template and
    // pasting remain, and so the Format menu itself has to stay enabled.
    for (const char* name : {"AEditFont", "AEditParagraph", "AEditTabs", "FontBold", "FontSubscript", "FontName", "FontSize", "MIShowUsedFormats"})
        EXPECT_FALSE(Enabled(s, name)) << name;
    for (const char* name : {"MenuFormat", "MIEditCopy", "MIEditPaste", "AFormatParagraphTemplate"})
        EXPECT_TRUE(Enabled(s, name)) << name;
}

TEST(MenuState, UndoRedoAndRepeatCaptions)
{
    TTestContext context;
    TMenuFacts f = FakeWindow(WindowKind::Text);
    // The step id supplies the part of the caption after the colon; without an undoable step the
    // caption is the bare "&Undo", as the last check shows.
    f.UndoID = TUndoSteps::Edit;
    TMenuEnvironment env;
    env.CanRepeat = false;
    TMenuState s = TMenuState::Evaluate(f, env);
    EXPECT_EQ(Caption(s, "MIEditUndo"), "&Undo: Edit");
    EXPECT_TRUE(Enabled(s, "MIEditUndo"));
    EXPECT_TRUE(Enabled(s, "AEditUndo"));
    // One item serves two commands. With nothing to redo it reads "&Repeat" and follows CanRepeat;
    // once CanRedo is set it becomes "&Redo" with the step's name.
    EXPECT_EQ(Caption(s, "MIEditRedo"), "&Repeat");
    EXPECT_FALSE(Enabled(s, "MIEditRedo"));
    env.CanRepeat = true;
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(f, env), "MIEditRedo"));

    // CanRepeat is still true from above, so this also shows that a possible redo takes precedence
    // over repeating.
    f.CanUndo = false;
    f.CanRedo = true;
    f.RedoID = TUndoSteps::Paste;
    s = TMenuState::Evaluate(f, env);
    EXPECT_FALSE(Enabled(s, "MIEditUndo"));
    EXPECT_FALSE(Enabled(s, "AEditUndo"));
    EXPECT_EQ(Caption(s, "MIEditRedo"), "&Redo: Paste");
    EXPECT_TRUE(Enabled(s, "MIEditRedo"));

    f.Minimised = true;  // the redo item keeps whatever it showed
    // No entry in the result means that the item is left untouched, which differs from an entry
    // that disables it.
    EXPECT_EQ(TMenuState::Evaluate(f, env).Item("MIEditRedo"), nullptr);
    f = FakeWindow(WindowKind::Other);
    f.HasDocument = false;
    EXPECT_EQ(Caption(TMenuState::Evaluate(f, env), "MIEditUndo"), "&Undo");
}

TEST(MenuState, SelectionClipboardAndCaretConditions)
{
    TTestContext context;
    // The rows separate the conditions. Cut, copy and sorting need a selection, and pasting needs
    // clipboard content. ANormalText accepts a selection or normalizable text. The margin items
    // need a caret outside markup or in an outermost command, so the third row allows them and the
    // fourth does not. InsertCommand wants the caret outside markup and no selection, which only
    // the second row offers.
    struct {
        const char* name;
        bool selection, paste, normalizable, outside, command, chapter;
        const char* enabled;   // items enabled, the others of the list disabled
    } cases[] = {
        {"selection and clipboard", true, true, false, true, false, true,
         "MIEditCopy AEditCopy MIEditCut AEditCut MIEditPaste MIEditPasteAs AEditPaste EditTransliteration "
         "MIRegExTransformation EditCreateShortcut ANormalText ASortParagraphs InsertLeftMargin InsertRightMargin InsertChapter"},
        {"caret in plain text", false, false, false, true, false, true, "InsertLeftMargin InsertRightMargin InsertCommand InsertChapter"},
        {"caret in a command", false, true, true, false, true, false,
         "MIEditPaste MIEditPasteAs AEditPaste ANormalText InsertLeftMargin InsertRightMargin"},
        {"caret in a margin", false, false, true, false, false, false, "ANormalText"},
    };
    // Has to hold every name used in the rows above: the loop walks this list, so a name present
    // only in a row would never be checked.
    const QStringList all = QStringLiteral(
        "MIEditCopy AEditCopy MIEditCut AEditCut MIEditPaste MIEditPasteAs AEditPaste EditTransliteration "
        "MIRegExTransformation EditCreateShortcut ANormalText ASortParagraphs InsertLeftMargin InsertRightMargin "
        "InsertCommand InsertChapter").split(u' ');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMenuFacts f = FakeWindow(WindowKind::Text);
        f.HasSelection = c.selection;
        f.CanPaste = c.paste;
        f.NormalizableText = c.normalizable;
        f.OutsideMarkup = c.outside;
        f.OutermostCommand = c.command;
        f.CanInsertChapter = c.chapter;
        const TMenuState s = TMenuState::Evaluate(f, {});
        // Split into whole names, because a substring search would find "MIEditPaste" inside
        // "MIEditPasteAs".
        const QStringList enabled = QString::fromLatin1(c.enabled).split(u' ');
        for (const QString& name : all)
            EXPECT_EQ(s.Item(name)->Enabled, enabled.contains(name)) << name.toStdString();
    }
    // The caret conditions are all met here, so only the window kind can refuse the chapter.
    TMenuFacts apparatus = FakeWindow(WindowKind::Apparatus);
    apparatus.OutsideMarkup = true;
    apparatus.CanInsertChapter = true;
    EXPECT_FALSE(Enabled(TMenuState::Evaluate(apparatus, {}), "InsertChapter"));  // the main text only
}

TEST(MenuState, EditSettingsCaptionAndVisibility)
{
    TTestContext context;
    const struct {
        uint8_t kind;
        const char* caption;
        bool shown;
    } cases[] = {
        {WindowKind::Text, "&Text...", true},
        {WindowKind::Apparatus, "Appara&tus...", true},
        {WindowKind::Notes, "No&tes...", true},
        {WindowKind::HeaderFooter, "<none>", false},
        {WindowKind::Preview, "<none>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Hiding is off, yet EditSettings is invisible for header/footer and preview: its
        // visibility follows the window kind and not the hiding of disabled items.
        const TMenuState s = TMenuState::Evaluate(FakeWindow(c.kind), {});  // hiding preference off
        EXPECT_EQ(Caption(s, "EditSettings"), QLatin1String(c.caption));
        EXPECT_EQ(Visible(s, "EditSettings"), c.shown);
        // The counterpart shown in header/footer windows alone, also with the preference off.
        EXPECT_EQ(Visible(s, "AReferencesHeaderReference"), c.kind == WindowKind::HeaderFooter);
    }
}

TEST(MenuState, SiglaProtectionAndSiglumInsertion)
{
    TTestContext context;
    // The two lists differ in the level that blocks them. At 0 both are enabled, at 1 only the
    // block commands of level2 remain, and at 2 neither is left.
    const char* level1[] = {"EditSolveSigla", "EditBuildSigla", "EditBuildSiglaSingle", "FindDeleteMss"};
    const char* level2[] = {"EditSolveSiglaBlock", "EditBuildSiglaBlock", "EditBuildSiglaBlockSingle", "AEditSolveSiglaBlock",
                            "AEditBuildSiglaBlock", "AEditBuildSiglaBlockSingle", "EditSigla", "AEditSigla"};
    for (const uint8_t security : {0, 1, 2}) {
        SCOPED_TRACE(int(security));
        TMenuFacts f = FakeWindow(WindowKind::Apparatus);
        f.SiglaSecurity = security;
        const TMenuState s = TMenuState::Evaluate(f, {});
        for (const char* name : level1)
            EXPECT_EQ(Enabled(s, name), security < 1) << name;
        for (const char* name : level2)
            EXPECT_EQ(Enabled(s, name), security < 2) << name;
    }
    // Notes need an explicit permission for inserting a siglum, whereas the header/footer window
    // below gets by without it.
    TMenuFacts notes = FakeWindow(WindowKind::Notes);
    EXPECT_FALSE(Enabled(TMenuState::Evaluate(notes, {}), "InsertSiglum"));
    notes.SiglaAcceptInNotes = true;
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(notes, {}), "InsertSiglum"));
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(FakeWindow(WindowKind::HeaderFooter), {}), "InsertSiglum"));
}

TEST(MenuState, LocationHistorySearchScopeVariantAndAlternateGlyph)
{
    TTestContext context;
    TMenuEnvironment env;
    TMenuFacts text = FakeWindow(WindowKind::Text);
    TMenuState s = TMenuState::Evaluate(text, env);
    EXPECT_FALSE(Enabled(s, "FindGoBack"));
    EXPECT_FALSE(Enabled(s, "FindGoForward"));
    // Going back and going forward are separate flags, so enabling one must leave the other
    // disabled.
    env.CanGoBack = true;
    s = TMenuState::Evaluate(text, env);
    EXPECT_TRUE(Enabled(s, "FindGoBack"));
    EXPECT_FALSE(Enabled(s, "FindGoForward"));

    // The search-scope items: the kind, or a wider scope from any document window.
    env.SearchWithinWindow = true;
    s = TMenuState::Evaluate(text, env);
    for (const char* name : {"FindDirtyReference", "FindMisplacedManuscripts", "FindPositiveAppError", "AMakeEntryPositive"})
        EXPECT_FALSE(Enabled(s, name)) << name;
    TMenuFacts apparatus = FakeWindow(WindowKind::Apparatus);
    s = TMenuState::Evaluate(apparatus, env);
    EXPECT_TRUE(Enabled(s, "FindDirtyReference"));
    EXPECT_FALSE(Enabled(s, "FindMisplacedManuscripts"));  // no witness list in the part
    apparatus.WitnessList = true;
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(apparatus, env), "FindMisplacedManuscripts"));
    // With the wider scope the kind no longer matters, nor does the witness list: the text window
    // has none and still gets FindMisplacedManuscripts.
    env.SearchWithinWindow = false;
    s = TMenuState::Evaluate(text, env);
    for (const char* name : {"FindDirtyReference", "FindMisplacedManuscripts", "FindPositiveAppError", "AMakeEntryPositive"})
        EXPECT_TRUE(Enabled(s, name)) << name;
    // A minimised window switches the item off even with the wider scope.
    text.Minimised = true;
    EXPECT_FALSE(Enabled(TMenuState::Evaluate(text, env), "FindDirtyReference"));

    EXPECT_FALSE(Enabled(TMenuState::Evaluate(apparatus, env), "AChooseVariant"));
    // Being an apparatus window is not enough for AChooseVariant; this flag has to be set as well.
    apparatus.Criticus = true;
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(apparatus, env), "AChooseVariant"));

    TMenuFacts shaped = FakeWindow(WindowKind::Text);
    EXPECT_FALSE(Enabled(TMenuState::Evaluate(shaped, env), "EditAlternateGlyph"));
    shaped.Rendering = 2;
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(shaped, env), "EditAlternateGlyph"));
}

TEST(MenuState, WindowModeItemsFollowTheDocumentWindow)
{
    TTestContext context;
    TMenuFacts f = FakeWindow(WindowKind::Text);
    f.ViewMode = 1;
    f.ShowControlChars = true;
    TMenuState s = TMenuState::Evaluate(f, {});
    EXPECT_EQ(s.Item("OptionsMadeUpMode")->Checked, std::optional<bool>(true));
    EXPECT_EQ(s.Item("OptionsEditMode")->Checked, std::optional<bool>(false));
    EXPECT_EQ(s.Item("OptionsShowControlChars")->Checked, std::optional<bool>(true));
    // Outside a text window the mode items are expected to be explicitly unticked and not merely
    // left unset, so that a tick from the previously active window cannot linger.
    s = TMenuState::Evaluate(FakeWindow(WindowKind::Preview), {});
    for (const char* name : {"OptionsEditMode", "OptionsMadeUpMode", "OptionsShowControlChars"})
        EXPECT_EQ(s.Item(name)->Checked, std::optional<bool>(false)) << name;
}

TEST(MenuState, StemmaItemOnlyForTesters)
{
    TTestContext context;
    TMenuEnvironment env;
    // For anyone else the item is absent from the result and not just disabled, so the check goes
    // through Item() and not through Enabled.
    EXPECT_EQ(TMenuState::Evaluate(FakeWindow(WindowKind::Text), env).Item("OptionsStemma"), nullptr);
    env.Tester = 2;
    EXPECT_TRUE(Enabled(TMenuState::Evaluate(FakeWindow(WindowKind::Text), env), "OptionsStemma"));
}
