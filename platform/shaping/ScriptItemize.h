#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

// How a text is split into script items, the rules in one place:
//  1. Bidi levels come from ICU's bidi algorithm with the paragraph level
//     of the state (0 left to right, 1 right to left). The boundary before
//     (after) the text counts as the paragraph's direction unless
//     InvertPreBoundDir (InvertPostBoundDir) asks for the opposite one.
//  2. Scripts come from ICU per code point. Common and Inherited characters
//     (spaces, punctuation, digits, combining marks) take the script of the
//     item before them when they have its level, else of the next
//     character with a real script and their level; text of Common only is
//     an item of script Common.
//  3. An item is a longest run of equal level and script, so neutrals stay
//     in the preceding item as long as the bidi algorithm gives them its
//     level; a neutral between opposite directions takes the level the
//     algorithm resolves and goes with the item of that level.
//  4. A surrogate pair is never split; a low surrogate goes with its pair.
//  5. fRTL and fLayoutRTL are set for odd levels.
//  6. The OpenType script tag is HarfBuzz's first tag for the script (0 for
//     Common, which the machines shape as "latn").
struct TScriptAnalysis {
    int32_t Script = 0;      // ICU script code; 0 Common
    uint32_t ScriptTag = 0;  // OpenType tag, first character in the low byte
    uint8_t Level = 0;       // bidi embedding level
    bool fRTL = false;
    bool fLayoutRTL = false;
};

struct TScriptItem {
    int32_t iCharPos = 0;  // first UTF-16 code unit of the item
    TScriptAnalysis a;
};

struct TItemizeControl {
    bool fInvertPreBoundDir = false;
    bool fInvertPostBoundDir = false;
};

// The items of text in logical order, followed by a closing item whose
// iCharPos is the text's length; an empty text gives only the closing item.
std::vector<TScriptItem> ScriptItemize(QStringView text, uint8_t baseLevel, const TItemizeControl& control);
// Off: every text is itemized afresh (for comparing with the memo of short
// texts that answers otherwise).
void SetScriptItemizeMemo(bool on);

// Logical item numbers in visual order (left to right) for the items'
// levels, as ICU reorders runs.
std::vector<int32_t> VisualToLogicalOrder(const std::vector<uint8_t>& levels);
