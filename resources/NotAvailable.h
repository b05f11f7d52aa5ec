#pragma once

#include <cstdint>

// The one message of a command whose work this version does not have yet.
// Every such command says it through here, so the user always meets the
// same words and a test can tell a command that said so from one that did
// nothing.
constexpr int32_t NotAvailableTextId = 1290;
constexpr int32_t NotAvailableCaptionId = 1291;

void SayNotAvailable();
