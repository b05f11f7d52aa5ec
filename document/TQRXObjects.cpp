/*
 * Carries embedded object data from one container to another without interpreting it, the "OLE"
 * part in memory and the rest in a temporary file that the destructor deletes.
 */
#include "document/TQRXObjects.h"

#include "core/files/FileCompression.h"
#include "core/files/TempFiles.h"
#include "platform/Errors.h"
#include "document/container/TQRXMainFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

TQRXObjects::TQRXObjects(TQRXMainFile& F, bool& Err)
{
    FOle = F.ReadPart("OLE");
    try {
        QString binary;
        F.GetBinary(binary);
        // An empty file is deleted at once, so a set FBinary stands for real data.
        if (!binary.isEmpty() && QFileInfo(binary).size() > 0)
            FBinary = binary;
        else if (!binary.isEmpty())
            QFile::remove(binary);
    } catch (const EDamagedData&) {
        // Err is only ever raised here, so the caller must set it to false first. The "OLE" part
        // read before stays.
        Err = true;
    }
}

TQRXObjects::~TQRXObjects()
{
    if (!FBinary.isEmpty())
        QFile::remove(FBinary);
}

void TQRXObjects::Save(TQRXMainFile& C)
{
    if (!FOle.isEmpty())
        C.WritePart("OLE", FOle);
    if (!FBinary.isEmpty())
        C.WriteBinary(FBinary);
}

void TQRXObjects::Save(TQRXMainFile& C, const std::vector<int32_t>& ids)
{
    if (!ids.empty())
        Save(C);
}

void TQRXObjects::MakeNewIDs(TQRXObjects& source, std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    // The ids stay as they are, so pairs is left empty even after a takeover.
    pairs.clear();
    if (!source.HasData() || HasData())
        return;
    if (!source.FBinary.isEmpty()) {
        const QString copy = NewTempFileName();
        // QFile::copy refuses to overwrite, so the name must be free.
        QFile::remove(copy);
        if (!QFile::copy(source.FBinary, copy))
            throw EFileError("cannot copy the embedded objects", EIO);
        FBinary = copy;
    }
    // Taken last: if the copy fails, this store is unchanged.
    FOle = source.FOle;
}
