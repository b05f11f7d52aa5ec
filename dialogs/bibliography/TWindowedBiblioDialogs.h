#pragma once

#include "reference/biblio/TBiblioDialogs.h"

// The bibliography engine's dialogs as the windowed program shows them.
class TWindowedBiblioDialogs : public TBiblioDialogs {
public:
    bool Settings(TBiblio& B) override;
    bool Authorize(const QString& caption, const QString& address, QString& code) override;
};
