/*
 * Wraps the build-generated Unicode arrays in accessors.
 */
#include "resources/UnicodeBlockTable.h"

#include "resources/UnicodeBlocks.inc"  // generated at build time

std::span<const TUnicodeBlockRow> UnicodeBlockTable()
{
    return GeneratedBlockRows;
}

QByteArray UnicodeScriptsResource()
{
    // The byte array refers to the generated data without copying it, so that data must outlive
    // it.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(GeneratedScriptData), sizeof GeneratedScriptData);
}

int32_t UnicodeScriptRunCount()
{
    return GeneratedScriptRuns;
}
