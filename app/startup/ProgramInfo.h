#pragma once

#include <QString>

// The program's version text and what this build can do, shown by
// "lectiora --version" and at start while no editor window exists.
QString ProgramVersion();
QString ProgramCapabilities();
