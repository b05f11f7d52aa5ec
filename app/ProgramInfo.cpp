/*
 * Supplies two fixed texts about the program.
 */
#include "app/ProgramInfo.h"

QString ProgramVersion()
{
    // LECTIORA_VERSION must expand to a string literal, which the compiler joins to the name.
    return QStringLiteral("Lectiora " LECTIORA_VERSION);
}

QString ProgramCapabilities()
{
    return QStringLiteral(
        "This build holds the document core: text stores, format records, units,\n"
        "number systems and tables, and opens and saves documents without windows:\n"
        "  lectiora FILE...  |  lectiora --check FILE  |  lectiora --resave FILE\n"
        "The editor window is not part of this build.\n");
}
