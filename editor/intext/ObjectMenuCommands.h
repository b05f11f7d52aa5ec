#pragma once

#include <QString>
#include <cstdint>

// The command ids of the in-text objects' menus and their captions.
namespace ObjectMenuCommands {

constexpr int32_t Separator = 0;
constexpr int32_t NormalText = 40991;
constexpr int32_t EditDeleteReference = 41032;
constexpr int32_t EditReference = 41036;
constexpr int32_t FindCrossReference = 41057;
constexpr int32_t SwapMargin = 41071;
constexpr int32_t EditCleanReference = 41087;
constexpr int32_t ObjectScale = 41133;
constexpr int32_t ObjectCopy = 41135;
constexpr int32_t ObjectDo1 = 41140;  // ... 41148 the ninth, 41149 the tenth ("0")
constexpr int32_t ObjectDo0 = 41149;
constexpr int32_t FormatChapter = 41279;
constexpr int32_t CopyFootnoteReference = 41286;
constexpr int32_t FindReference = 41305;
constexpr int32_t FormatHeaderRef = 41306;
constexpr int32_t ShowSiglaGroups = 41316;
constexpr int32_t ShowVariantGroups = 41317;
constexpr int32_t EditNumbering = 41319;
constexpr int32_t CopyCounterReference = 41321;
constexpr int32_t DeleteMargin = 41325;
constexpr int32_t DeleteCommand = 41326;
constexpr int32_t DeleteChapter = 41327;
constexpr int32_t ShiftReference = 41329;
constexpr int32_t FormatIndex = 41323;
constexpr int32_t UpdateIndex = 41324;
constexpr int32_t MakeEditable = 41328;
constexpr int32_t CopyLink = 41335;
constexpr int32_t FormatBiblio = 41338;
constexpr int32_t UpdateBiblio = 41339;
constexpr int32_t BiblioSettings = 41340;
constexpr int32_t DeleteField = 41341;
constexpr int32_t EditUndo = 24325;
constexpr int32_t EditCut = 24320;
constexpr int32_t EditCopy = 24321;
constexpr int32_t EditPaste = 24322;
// A margin template's item: this plus the template's id.
constexpr int32_t MarginTemplate = 43008;
// Recorded when a margin takes a template from the menu, with its id.
constexpr int32_t MarginTemplateRecorded = 142;

// Undo steps the objects close.
constexpr int32_t UndoChangeMarginTemplate = 1125;
constexpr int32_t UndoDelete = 1128;
constexpr int32_t UndoHyperlink = 1151;
constexpr int32_t UndoShiftReference = 1164;

// The caption of a fixed command; empty for an unknown id.
QString Caption(int32_t Command);

}  // namespace ObjectMenuCommands
