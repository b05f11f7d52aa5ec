#pragma once

#include "editor/window/TCommandArg.h"

#include <cstdint>
#include <optional>

class TDChild;

// The window's markup, reference, selection and replace-all commands: the
// dispatcher's operations hand them the ids they take. Perform answers
// whether the command's undo step is still to close.
class TMarkupCommands {
public:
    explicit TMarkupCommands(TDChild& W) : W(W) {}

    static bool Takes(int32_t id);
    static bool OpensDialog(int32_t id);

    bool Perform(int32_t id, const TCommandArg& arg);
    // The result of a dialog command (line reference options, regular-
    // expression list); none when cancelled.
    std::optional<TCommandArg> Dialog(int32_t id);

private:
    bool Select(int32_t id);

    TDChild& W;
};
