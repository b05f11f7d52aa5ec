#pragma once

#include <QString>

// Small services of the desktop that callers all over the system use.

// Opens a file or URL with the desktop's default application; true when
// the opener could be started.
bool ShellOpen(const QString& target);
// True for the superuser.
bool HasAdminRights();
// True unless the machine is known to run on battery. powerSupplyFolder is
// the kernel's list of power supplies.
bool IsOnMainsPower(const QString& powerSupplyFolder = QStringLiteral("/sys/class/power_supply"));
// The user's full name, else the login name.
QString GetUserDisplayName();
// A refused action answers with the warning sound.
void BeepWarning();
void BeepInfo();
