#include "witnesses/reconstruction/TVMTextFile.h"

#include "core/files/TempFiles.h"
#include "core/text/TTextFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>

TVMTextFile::TVMTextFile(TDatei& ADatei, const QString& AFileName, TTextFileTyp typ)
    : TVMRebuilder(ADatei), FFileName(AFileName)
{
    FTempName = NewTempFileNameIn(QFileInfo(AFileName).absolutePath());
    try {
        ExpFile = TTextFile::CreateWrite(FTempName, typ);
    } catch (const ESilentAbort&) {
        throw EFileError("cannot create " + AFileName.toStdString(), EACCES);
    }
}

// Never raises: an unfinished file is dropped.
TVMTextFile::~TVMTextFile()
{
    if (!FCompleted && ExpFile)
        ExpFile->Erase();
}

void TVMTextFile::Write(const QString& text)
{
    if (!text.isEmpty())
        ExpFile->WriteWStr(text);
}

void TVMTextFile::Complete()
{
    if (FCompleted)
        return;
    ExpFile->Close();
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(FTempName, O_RDONLY);
    const bool synced = fd >= 0 && files.FSync(fd) == 0;
    if (fd >= 0)
        files.Close(fd);
    if (!synced || files.Rename(FTempName, FFileName) != 0) {
        const int error = errno;
        files.Unlink(FTempName);
        FCompleted = true;  // nothing left to drop
        throw EFileError("cannot write " + FFileName.toStdString(), error);
    }
    files.SyncFolder(QFileInfo(FFileName).absolutePath());
    FCompleted = true;
}
