#include "document/container/TQRXMainFile.h"

#include "core/files/FileCompression.h"

void TQRXMainFile::AddEmptyText()
{
    WritePart("Text", QByteArray("{S\\\\S}\r\n"));
}

void CheckTextPartSize(const QByteArray& C, int64_t bytes)
{
    if (bytes > PartLimits::MaxTextPartBytes)
        throw EDamagedData("the part " + C.toStdString() + " holds " + std::to_string(bytes) + " bytes, more than the " +
                           std::to_string(PartLimits::MaxTextPartBytes >> 20) + " MiB a part read as text may hold");
}
