#pragma once

#include "reference/biblio/CslProcessor.h"

// Processors of the JavaScript CSL processor ("citeproc" from npm, pinned
// in resources/csl) run by the shared Node.js process; styles and locales
// from CslStyles.
class TNodeCslBackend : public TCslBackend {
public:
    void CheckAvailable() override;
    std::unique_ptr<CslProcessor> Create(const QJsonArray& items, const QString& style,
                                         const QString& locale) override;
    QStringList SupportedStyles() override;

private:
    bool FFound = false;  // once found, the parts are taken to stay
};
