#pragma once

#include <QString>
#include <cstdint>

// Whether the machine runs on mains power, with the values of the callers'
// "AC line status".
enum class TACLineStatus : uint8_t { Offline = 0, Online = 1, Unknown = 255 };

// Reads the kernel's power-supply folder (one subfolder per supply with the
// files "type", "online", "scope", "present"). Online when any non-battery
// supply is online, or when the machine has no battery of its own (a
// desktop); Offline when a system battery is present and no supply is
// online; Unknown when the folder cannot be read. Tests pass their own root.
TACLineStatus ACLineStatus(const QString& root = QStringLiteral("/sys/class/power_supply"));
