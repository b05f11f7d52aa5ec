#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// A command area found by the markup walker: its name and the first and
// last position of its content in the part text.
struct TCommandStr {
    static constexpr int32_t MaxCommand = 11;  // characters

    QByteArray Command;
    int32_t A1 = 0;
    int32_t A2 = 0;

    // Letter case counts in both.
    bool IsCommand(QByteArrayView s) const { return Command == s; }
    bool CommandStarts(QByteArrayView s) const { return Command.startsWith(s); }
};
