#include "document/container/TQRXMainFile.h"

void TQRXMainFile::AddEmptyText()
{
    WritePart("Text", QByteArray("{S\\\\S}\r\n"));
}
