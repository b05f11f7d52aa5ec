/*
 * Opens the export file, gives its descriptor to the XML writer and ends the writer before the
 * descriptor; Finish raises errors, the destructor drops them.
 */
#include "convert/tei/TTEIOutputFile.h"

#include "core/files/TXMLFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <cerrno>
#include <fcntl.h>

TTEIOutputFile::TTEIOutputFile(const QString& path) : FFile(path)
{
    FFd = TAppContext::Current().Files().Open(FFile.Path(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (FFd < 0)
        throw EFileError("cannot create the TEI file", errno);
    FWriter = std::make_unique<TXMLFile>(FFd);
}

TTEIOutputFile::~TTEIOutputFile()
{
    FWriter.reset();  // a writer not finished loses its errors here
    CloseDescriptor();
}

void TTEIOutputFile::Finish()
{
    if (FWriter)
        FWriter->Close();
    FWriter.reset();
    // The member is cleared before the close, so that a failing close cannot make the destructor
    // close the same descriptor again.
    const int fd = FFd;
    FFd = -1;
    if (fd >= 0 && TAppContext::Current().Files().Close(fd) != 0)
        throw EFileError("cannot close the TEI file", errno);
}

void TTEIOutputFile::CloseDescriptor()
{
    if (FFd >= 0)
        TAppContext::Current().Files().Close(FFd);
    FFd = -1;
}
