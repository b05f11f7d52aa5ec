#pragma once

#include <QString>

// The program-wide start and end of a run that shows windows.

// The user's data folder with a trailing "/": the application-data folder
// ("…/Lectiora/"), or the machine setting "Paths"/"AppData" when present.
QString ChooseDataFolder();
// The machine setting "Paths"/"AppData" with a trailing "/"; empty when unset.
QString MachineDataFolder();
// Copies the data sub-folders of an older installation into the data
// folder. Linux keeps no redirected copy of the program folder, so there
// is never an old copy and nothing happens.
void MigrateDataFolders();
// Makes the shell's globals in their order and loads the preferences; the
// current folder becomes the documents folder when the program was started
// from its own folder.
void InitGlobals();
// Frees what InitGlobals made, last made first.
void DoneGlobals();
