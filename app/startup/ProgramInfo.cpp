#include "app/startup/ProgramInfo.h"

QString ProgramVersion()
{
    return QStringLiteral("Lectiora " LECTIORA_VERSION);
}

QString ProgramCapabilities()
{
    return QStringLiteral(
        "This build holds the document core and the main window:\n"
        "  lectiora [FILE...]  opens the main window with the documents named\n"
        "  lectiora --check FILE  |  lectiora --resave FILE  work without windows\n"
        "The editor's document windows are not part of this build.\n");
}
