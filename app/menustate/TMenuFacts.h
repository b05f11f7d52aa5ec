#pragma once

#include "app/menustate/MenuMasks.h"

#include <cstdint>

// What the menus depend on in the active MDI child and the active
// document, gathered once per update. A window that is not a document
// window leaves the document-window fields at their defaults.
struct TMenuFacts {
    uint8_t Kind = WindowKind::Other;  // 0: a document window of no known kind
    bool Minimised = false;
    bool DocumentWindow = false;
    bool Locked = false;      // the document window's part refuses changes
    bool Restricted = false;  // the window's document allows only template formatting
    // ---- the active document ----
    bool HasDocument = false;
    uint8_t SiglaSecurity = 0;
    bool SiglaAcceptInNotes = false;
    uint8_t Rendering = 0;  // the document's rendering level
    bool CanUndo = false;
    bool CanRedo = false;
    int32_t UndoID = -1;  // the next undo step's id, -1 for none
    int32_t RedoID = -1;
    // ---- at the document window's caret ----
    bool HasSelection = false;
    bool CanPaste = false;
    bool NormalizableText = false;  // chapter, margin, command or field at the caret
    bool OutsideMarkup = false;     // the caret lies in no markup area
    bool OutermostCommand = false;  // the outermost area at the caret is a command
    bool CanInsertChapter = false;
    uint8_t ViewMode = 0;  // 0 edit, 1 made up
    bool ShowControlChars = false;
    bool WitnessList = false;  // an apparatus part that keeps a witness list
    bool Criticus = false;     // a critical apparatus part
};

// What the menus depend on outside the active window.
struct TMenuEnvironment {
    bool HideDisabled = false;        // "MenuHideDisabled"
    bool SearchWithinWindow = false;  // "SearchWithin" is the window
    bool CanGoBack = false;           // the location history
    bool CanGoForward = false;
    bool CanRepeat = false;  // the macro recorder can repeat the last command
    int32_t Tester = 0;      // "Tester"/"Tester"
    int32_t ShapingLevel = 2;
};
