#pragma once

#include <QString>
#include <cstdint>

// Whether a witness file read as plain text holds text at all: bytes of a
// picture or of random data decode to characters too, and a collation of
// them would fill the apparatus with rubbish. The file is decoded as the
// plain-text import decodes it.
struct TWitnessTextCheck {
    int32_t Characters = 0;  // characters looked at (the file's first ones)
    int32_t Controls = 0;    // of them, control codes that no text holds

    // More than one character in a hundred is a control code.
    bool NotText() const { return Controls > 1 && int64_t(Controls) * 100 > Characters; }
};

TWitnessTextCheck CheckWitnessText(const QString& fileName);
