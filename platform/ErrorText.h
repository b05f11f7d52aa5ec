#pragma once

#include <QString>

class EFileError;

// The system's text for an error number ("No space left on device").
QString SystemErrorText(int errorNumber);
// What the user reads of a failed file operation: the system's reason,
// then the operation and file it concerned.
QString FileErrorText(const EFileError& e);
