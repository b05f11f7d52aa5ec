#pragma once

#include "editor/window/TCommandArg.h"

#include <cstdint>

class TSearchData;

// The format commands of the tool bar, the ruler and the format menu as
// they change a searched format while the find window takes the commands:
// attributes cycle through not searched, on and off; pressing the same
// alignment twice stops searching the alignment. replaceData: the data is
// the replacement, whose font name brings its character set along. False
// when the id is no format command.
bool ApplyFindFormatCommand(TSearchData& D, int32_t id, const TCommandArg& arg, int64_t lParam, bool replaceData);
