#include "convert/tei/TTEIOutputFile.h"

#include "core/files/TXMLFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <cerrno>
#include <fcntl.h>

TTEIOutputFile::TTEIOutputFile(const QString& path) : FPath(path)
{
    FFd = TAppContext::Current().Files().Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (FFd < 0)
        throw EFileError("cannot create the TEI file", errno);
    FWriter = std::make_unique<TXMLFile>(FFd);
}

TTEIOutputFile::~TTEIOutputFile()
{
    FWriter.reset();  // a writer not finished loses its errors here
    CloseDescriptor();
    if (!FKeep)
        TAppContext::Current().Files().Unlink(FPath);  // a failure to delete is no news to the user
}

void TTEIOutputFile::Finish()
{
    if (FWriter)
        FWriter->Close();
    FWriter.reset();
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
