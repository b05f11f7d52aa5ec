#pragma once

#include "editor/spelling/TSpellChecker.h"

// The back-end on the word processor's spelling, driven by automation. The
// word processor does not exist here, so the back-end never works and the
// next one is asked; its options dialog is not built for the same reason.
class TSCWord : public TSpellChecker {
public:
    TSCWord();
    QString Caption() const override { return QStringLiteral("Microsoft Word"); }
};
