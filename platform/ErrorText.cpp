/*
 * Builds readable text from system error numbers and failed file operations.
 */
#include "platform/ErrorText.h"

#include "platform/Errors.h"

#include <cstring>

QString SystemErrorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString FileErrorText(const EFileError& e)
{
    const QString detail = QString::fromLocal8Bit(e.what());
    // Zero or below names no system reason, so the detail stands alone.
    if (e.ErrorNumber() <= 0)
        return detail;
    return SystemErrorText(e.ErrorNumber()) + QStringLiteral("\n") + detail;
}
