/*
 * Keeps one process-wide field reader, made on first use as the default that takes no element.
 */
#include "convert/teiimport/TTEIFieldReader.h"

namespace {

std::unique_ptr<TTEIFieldReader>& InstalledTEIFieldReader()
{
    static std::unique_ptr<TTEIFieldReader> reader = std::make_unique<TTEIFieldReader>();
    return reader;
}

}  // namespace

TTEIFieldReader& TTEIFieldReader::Current()
{
    return *InstalledTEIFieldReader();
}

void TTEIFieldReader::Install(std::unique_ptr<TTEIFieldReader> reader)
{
    // Null puts the default back, so Current() never dereferences null; the replaced reader is
    // destroyed, ending references obtained earlier.
    InstalledTEIFieldReader() = reader ? std::move(reader) : std::make_unique<TTEIFieldReader>();
}
