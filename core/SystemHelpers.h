#pragma once

#include <QString>

// Small services of the desktop that callers all over the system use, each
// answered by its platform seam.

// Opens a file or URL through the context's shell; true when the opener
// could be started.
bool ShellOpen(const QString& target);
// True for the superuser.
bool HasAdminRights();
// True when the power supplies report the AC line online; false on battery
// and when the power status cannot be read. powerSupplyFolder is the
// kernel's list of power supplies.
bool IsOnMainsPower(const QString& powerSupplyFolder = QStringLiteral("/sys/class/power_supply"));
// The user's full name, else the login name.
QString GetUserDisplayName();
// A refused action answers with the warning sound.
void BeepWarning();
void BeepInfo();
