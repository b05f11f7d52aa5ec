/*
 * Holds the fixed texts that tell the user the program's version and its command lines.
 */
#include "app/startup/ProgramInfo.h"

QString ProgramVersion()
{
    // Adjacent literals are joined at compile time, so LECTIORA_VERSION must itself expand to a
    // string literal.
    return QStringLiteral("Lectiora " LECTIORA_VERSION);
}

QString ProgramCapabilities()
{
    return QStringLiteral(
        "This build holds the document core, the main window and the document windows:\n"
        "  lectiora [FILE...]  opens the main window with the documents named in their windows\n"
        "  lectiora --check FILE  |  lectiora --resave FILE  work without windows\n"
        "  lectiora -H|-T|-X DOC TARGET  |  -O DOC [-F MODEL] [-S NAME]...  |  -P DOC...  batch switches\n");
}
