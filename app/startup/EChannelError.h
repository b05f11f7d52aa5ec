#pragma once

#include "platform/Errors.h"

// The channel between two starts of the program failed: no private place
// for it, a peer speaking out of turn, or a hand-off that was not answered.
class EChannelError : public EQrxError {
public:
    explicit EChannelError(const std::string& what) : EQrxError(what) {}
};
