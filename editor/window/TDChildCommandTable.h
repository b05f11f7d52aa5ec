#pragma once

#include "editor/window/TCommandArg.h"

#include <cstdint>

// The command ids of the document windows: which window kinds take each
// id, how it is recorded for macros and which undo step it closes. The ids
// and their argument conventions are shared with menus, automation and
// macro files, so they stay fixed numbers, kept in this table.
namespace TDChildCommands {

// Window kinds, as bits of a taker set.
constexpr uint8_t TxtWnd = 1;
constexpr uint8_t HdlWnd = 2;
constexpr uint8_t AppWnd = 4;
constexpr uint8_t NotWnd = 8;
constexpr uint8_t AppNotWnd = AppWnd | NotWnd;
constexpr uint8_t AnyWnd = TxtWnd | HdlWnd | AppWnd | NotWnd;

// How RecordCommand keeps a command.
enum class TRecordKind : uint8_t {
    None,        // not recorded
    Repeatable,  // recorded, and the command "Repeat" performs it again
    Recorded,    // recorded only
    Dialog,      // after its dialog, the applying command is recorded with the result
    PartNumber,  // recorded with the part number chosen
};

// The window kinds that take id (0: none; the document gets it).
uint8_t TakersOf(int32_t id);
TRecordKind RecordKindOf(int32_t id);
// The undo step a change by the command closes; 0 none of its own.
int32_t StepOf(int32_t id);
// The id that applies a dialog command's result; 0 when id opens none.
int32_t AppliedBy(int32_t id);
// Whether the argument of id is a template name (recorded as such).
bool TakesTemplateName(int32_t id);
// What the LParam of command id holds; of a find-data option (WParam of
// the find-data message, bit 7 included).
TArgForm ArgFormOf(int32_t id);
TArgForm FindOptionArgForm(uint32_t wParam);

// Ids the dispatcher itself acts on.
constexpr int32_t Cut = 24320;
constexpr int32_t Copy = 24321;
constexpr int32_t Paste = 24322;
constexpr int32_t Delete = 24323;
constexpr int32_t Undo = 24325;
constexpr int32_t Overwrite = 40975;
constexpr int32_t LockWindow = 40978;
constexpr int32_t ZoomValue = 40980;
constexpr int32_t ZoomOther = 40981;
constexpr int32_t ViewEdit = 41000;
constexpr int32_t ViewMadeUp = 41001;
constexpr int32_t InsertSiglum = 41015;
constexpr int32_t InsertCharmap = 41023;
constexpr int32_t SearchDirty = 41050;
constexpr int32_t PasteAsDialog = 41070;
constexpr int32_t PasteAs = 41342;
constexpr int32_t FindAgain = 41052;
constexpr int32_t ReplaceAgain = 41053;
constexpr int32_t FindMisplacedMss = 41058;
constexpr int32_t Repair = 41088;
constexpr int32_t RepairReplay = 41264;
constexpr int32_t ShowMarks = 41090;
constexpr int32_t Synchronize = 41091;
constexpr int32_t SetBookmark1 = 41151;
constexpr int32_t GotoBookmark1 = 41155;
constexpr int32_t ExpandSelection = 41275;
constexpr int32_t FindPositiveAppError = 41300;
constexpr int32_t Repeat = 41313;
constexpr int32_t FindMissingGlyph = 41318;
constexpr int32_t InsertIndex = 41322;
constexpr int32_t InsertBibliography = 41336;
constexpr int32_t InsertCitation = 41337;

// Messages besides WM_COMMAND.
constexpr uint32_t WM_UFindData = 0x0400 + 1;     // a find-data option
constexpr uint32_t WM_UNoInverse = 0x0400 + 256;  // the keyboard query
constexpr uint32_t CommandMsg = 0x0111;           // WM_COMMAND, as the recorder keeps it

}  // namespace TDChildCommands
