#pragma once

#include "platform/Errors.h"

#include <QString>
#include <exception>

// A member of the type library that this build does not serve yet.
class EAutoNotServed : public EQrxError {
public:
    using EQrxError::EQrxError;
};

// The bus error a failed member answers with: its name and message.
struct TAutoError {
    QString Name;
    QString Message;
};

inline constexpr const char* AutoErrorUnexpected = "QRX.Error.Unexpected";
inline constexpr const char* AutoErrorSystem = "QRX.Error.System";

// An exception raised inside a member, as the client learns of it: an
// operating-system error as QRX.Error.System with the system's reason, any
// other failure (the silent abort too) as QRX.Error.Unexpected with the
// exception's text.
TAutoError AutoErrorOf(std::exception_ptr error);
