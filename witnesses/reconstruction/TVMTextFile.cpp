/*
 * Writes the rebuilt text to an export file that is committed only in Complete.
 */
#include "witnesses/reconstruction/TVMTextFile.h"

#include "core/text/TTextFile.h"
#include "platform/Errors.h"

#include <cerrno>

TVMTextFile::TVMTextFile(TDatei& ADatei, const QString& AFileName, TTextFileTyp typ)
    : TVMRebuilder(ADatei), FFile(AFileName)
{
    try {
        ExpFile = TTextFile::CreateWrite(FFile.Path(), typ);
    } catch (const ESilentAbort&) {
        throw EFileError("cannot create " + AFileName.toStdString(), EACCES);
    }
}

// Never raises: an unfinished file goes with the export file.
TVMTextFile::~TVMTextFile()
{
    if (ExpFile)
        ExpFile->Close();
}

// Non-empty text needs the file still open, so no call may follow Complete.
void TVMTextFile::Write(const QString& text)
{
    if (!text.isEmpty())
        ExpFile->WriteWStr(text);
}

void TVMTextFile::Complete()
{
    if (!ExpFile)
        return;
    // The file is closed before the commit, and the reset makes a second call return early.
    ExpFile->Close();
    ExpFile.reset();
    FFile.Commit();
}
