#pragma once

#include "editor/spelling/TSpellChecker.h"

// The last back-end: no service, only the custom word list, so it takes
// every language and shows every word not in the list.
class TSCDefault : public TSpellChecker {
public:
    TSCDefault() { FWorks = true; }
    QString Caption() const override;

protected:
    bool SetupLanguage(int32_t ID) override;
};
