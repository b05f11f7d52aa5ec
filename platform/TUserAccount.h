#pragma once

#include <QString>

// The user the program runs for, from the password database.

// The full name (the first field of the account's comment), else the login
// name, else $USER; empty when none is known.
QString UserDisplayName();
// "Administrator" on this platform: the effective user is root.
bool IsUserAdministrator();
