#pragma once

#include <cstdint>
#include <optional>

class TDChild;

// Following references to their targets and the options of the line
// cross references of a selection.
namespace ReferenceCommands {

constexpr int32_t FindTarget = 41057;
constexpr int32_t LineRefDialog = 41268;
constexpr int32_t LineRefReplay = 41269;
constexpr int32_t DeleteReference = 41032;

// Jumps to the target of the first cross reference, field or footnote mark
// at or after N (within N..M with a selection); false when there is none
// or it has no target.
bool FindReference(TDChild& W, int32_t N, int32_t M);
// The options dialog over the common flags of the cross references at the
// caret or in the selection: the packed options on OK.
std::optional<int32_t> AskLineRefOptions(TDChild& W);
// The packed options given to the cross references in A1..A2, each
// recomputed; those whose flag has bit 1 stay as they are. Esc asks
// whether to stop. Whether anything changed.
bool EditLineRef(TDChild& W, int32_t A1, int32_t A2, int32_t Packed);
// Deletes the selection when N and M are the window's caret and mark (with
// its own undo step), else N..M-1 with the entry tags in it; whether the
// command's step is still to close.
bool EditDelReference(TDChild& W, int32_t N, int32_t M);

}  // namespace ReferenceCommands
