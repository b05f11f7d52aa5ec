#pragma once

#include <stdexcept>
#include <string>

// Base of the system's own exceptions. The message is for developers and
// logs of tests; users see string-table messages at the edge.
class EQrxError : public std::runtime_error {
public:
    explicit EQrxError(const std::string& what) : std::runtime_error(what) {}
};

// Cancels an action the user has already been told about, or one that needs
// no message. Edges catch it and show nothing.
class ESilentAbort : public EQrxError {
public:
    ESilentAbort() : EQrxError("silent abort") {}
};

// A file could not be read or written; carries the system error number.
class EFileError : public EQrxError {
public:
    EFileError(const std::string& what, int errorNumber)
        : EQrxError(what), FErrorNumber(errorNumber) {}
    int ErrorNumber() const { return FErrorNumber; }

private:
    int FErrorNumber;
};
