#pragma once

// Installs the program's object classes in the class table, pictures
// first, then OLE objects; and the "Insert as" popup that chooses among
// several kinds to paste. Called at the windowed start.
void InstallEditorObjectClasses();
