/*
 * Provides helpers for containers: a minimal text part, the reporting of a failed save, and a size
 * limit for text parts.
 */
#include "document/container/TQRXMainFile.h"

#include "core/files/FileCompression.h"
#include "platform/TUserInteraction.h"

#include <QStringList>

void TQRXMainFile::AddEmptyText()
{
    // The escapes yield two backslashes between the letters, followed by CR LF.
    WritePart("Text", QByteArray("{S\\\\S}\r\n"));
}

bool TQRXMainFile::CheckSaved()
{
    const QString failure = SaveFailure();
    if (failure.isEmpty())
        return true;
    ResFmtMessageBox(245, 244, {failure}, MsgBox::Ok | MsgBox::IconError);
    return false;
}

void CheckTextPartSize(const QByteArray& C, int64_t bytes)
{
    // A part of exactly the limit still passes.
    if (bytes > PartLimits::MaxTextPartBytes)
        throw EDamagedData("the part " + C.toStdString() + " holds " + std::to_string(bytes) + " bytes, more than the " +
                           std::to_string(PartLimits::MaxTextPartBytes >> 20) + " MiB a part read as text may hold");
}
