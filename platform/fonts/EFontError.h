#pragma once

#include "platform/Errors.h"

// No font could be found or opened: fontconfig knows no font at all, or a
// font file is missing or unreadable.
class EFontError : public EQrxError {
public:
    explicit EFontError(const std::string& what) : EQrxError(what) {}
};
