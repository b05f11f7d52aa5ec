#pragma once

#include <QString>

// Where AutoSave copies of documents without a folder of their own lie:
// the user's state folder ($XDG_STATE_HOME, else ~/.local/state), which
// survives a restart as the temporary folder need not.
QString RecoveryFolder();
// The program's folder in the user's state folder, which holds the
// recovery folder and the marks of the running instances.
QString StateFolder();
