#pragma once

#include "editor/window/TCommandArg.h"

#include <QString>
#include <cstdint>

class TDChild;

// Markup a window's commands insert at the caret or around the selection:
// commands, index entries, tags, marked-up text from macros and the groups
// of the last regular-expression match. Each answers whether the command's
// undo step is still to close; those that close their own answer false.
namespace InsertedMarkup {

constexpr int32_t CommandDialog = 41025;
constexpr int32_t CommandReplay = 41261;
constexpr int32_t HtmlTagDialog = 41026;
constexpr int32_t TeiTagDialog = 41027;
constexpr int32_t HtmlTagReplay = 41262;
constexpr int32_t TeiTagReplay = 41263;
constexpr int32_t Markup = 41260;
constexpr int32_t RegExGroup = 41072;
constexpr int32_t IndexEntry = 41308;

// Index entry texts are cut to this many characters.
constexpr int32_t IndexEntryLength = 150;

// "{Q\" + text + "\Q}" at the caret, asked for (41025) or given (41261).
bool InsertCommand(TDChild& W, int32_t id, const TCommandArg& arg);
// An index entry for the caret's word or the selection, from its dialog.
bool CreateIndexEntry(TDChild& W);
// The tag dialog of kind 0 or 1, or its replay with the tag text.
bool InsertTagDialog(TDChild& W, int32_t id, const TCommandArg& arg);
// Marked-up 8-bit text in place of the selection.
bool InsertMarkup(TDChild& W, const QByteArray& Text);
// N..M-1 replaced by Group with its references filled from the last match.
bool InsertRegExGroup(TDChild& W, int32_t N, int32_t M, const QString& Group);

}  // namespace InsertedMarkup
