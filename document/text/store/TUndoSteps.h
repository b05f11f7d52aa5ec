#pragma once

#include <cstdint>

// The string-table ids that name undo steps and their menu captions. They
// are persisted only in the temporary undo streams, but macro files and
// menus show them, so they stay fixed numbers kept here together.
namespace TUndoSteps {

constexpr int32_t Unnamed = 1;  // closes a step without a name

constexpr int32_t CaptionUndo = 1100;      // "&Undo"
constexpr int32_t CaptionUndoStep = 1101;  // "&Undo: %s"
constexpr int32_t CaptionRedo = 1102;      // "&Redo"
constexpr int32_t CaptionRedoStep = 1103;  // "&Redo: %s"

constexpr int32_t SiglaImport = 1104;
constexpr int32_t Edit = 1105;
constexpr int32_t Sigla = 1106;
constexpr int32_t DefaultParagraphFormat = 1107;
constexpr int32_t DefaultFontFormat = 1110;
constexpr int32_t ParagraphFormat = 1113;
constexpr int32_t FontFormat = 1114;
constexpr int32_t ResolveSigla = 1117;
constexpr int32_t BuildSigla = 1118;
constexpr int32_t BuildSiglaNoGroups = 1119;
constexpr int32_t RefreshSigla = 1120;
constexpr int32_t Paste = 1121;
constexpr int32_t Hyphenation = 1122;
constexpr int32_t Delete = 1128;
constexpr int32_t InsertText = 1129;
constexpr int32_t Replace = 1130;
constexpr int32_t Transliterate = 1134;
constexpr int32_t Casing = 1135;
constexpr int32_t DocumentFormat = 1148;
constexpr int32_t OrderedApparatus = 1154;
constexpr int32_t RepairFootnotes = 1155;
constexpr int32_t DragDrop = 1156;
constexpr int32_t Macro = 1160;  // the one step of a played macro
constexpr int32_t UpdateReferences = 1167;
constexpr int32_t First = 1104;  // step ids callers use run from here ...
constexpr int32_t Last = 1174;   // ... to here

}  // namespace TUndoSteps
