#pragma once

#include <QString>

// The date of the installed build as "yyyy-mm-dd": what the update check
// compares the service's answer with and the about box shows. A constant
// of the build, set when a release is made.
QString InstalledBuildDate();
