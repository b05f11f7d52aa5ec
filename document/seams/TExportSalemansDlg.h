#pragma once

#include "core/witnesses/TBlockMs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDatei;

// The "Export Ordered Apparatus" dialog as the ordered export reaches it:
// the application shell installs the real dialog; without one (and
// headless) every dialog is cancelled. After OK the fields hold the
// choices.
class TExportSalemansDlg {
public:
    enum : int32_t { tyNewApparatus = 0, tyRTF = 1, tyClipboard = 2 };  // RGType

    virtual ~TExportSalemansDlg() = default;
    // Modal; true on OK.
    virtual bool Execute() = 0;

    std::vector<TBlockMs> HMss;  // the chosen witnesses in list order
    int32_t nMss() const { return int32_t(HMss.size()); }
    int32_t RGType = tyNewApparatus;
    int32_t SEMinStates = 2;
    int32_t SEMaxStates = 99;
    bool BOnlyApp = false;     // every entry, its readings as they stand
    bool BCount = false;       // running numbers
    bool BQuoteText = false;   // quote the lemma

    using TMaker = std::function<std::unique_ptr<TExportSalemansDlg>(TDatei& ADatei)>;
    static std::unique_ptr<TExportSalemansDlg> Create(TDatei& ADatei);
    // The maker of the current application context.
    static void Install(TMaker maker);
    static bool HasMaker();
};
