#pragma once

#include "editor/spelling/TSpellChecker.h"

// The back-end on the desktop's own spell checker. The service does not
// exist here, so the back-end never works and the next one is asked.
class TSCWindows : public TSpellChecker {
public:
    TSCWindows();
    QString Caption() const override { return QStringLiteral("Microsoft Windows"); }
};
