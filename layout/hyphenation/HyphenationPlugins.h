#pragma once

#include <QString>

// Plug-in libraries are loaded by absolute path only. A setting that holds
// a bare name or a path written on Windows ("...\GeezHyphenator.dll") names
// "<name>.so" in the program's plug-in folder, then in the user's; any other
// relative path names nothing. Empty: no such library.
QString HyphenationPluginPath(const QString& setting);

// The folder of the plug-ins shipped with the program.
QString ProgramPluginFolder();
