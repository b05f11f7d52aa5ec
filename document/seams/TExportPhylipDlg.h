#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDatei;

// The "Export Genealogical Data" dialog as the matrix export reaches it:
// the application shell installs the real dialog; without one (and
// headless) every dialog is cancelled. After OK the fields hold the
// choices.
class TExportPhylipDlg {
public:
    enum : int32_t { laSigla = 0, laNumbers = 1 };                  // RGLabelAs
    enum : int32_t { weIgnore = 0, weInclude = 1, weSeparate = 2 };  // RGWeights

    virtual ~TExportPhylipDlg() = default;
    // Modal; true on OK.
    virtual bool Execute() = 0;

    std::vector<TBlockMs> HMss;  // the chosen witnesses in list order
    int32_t nMss() const { return int32_t(HMss.size()); }
    int32_t SEMinStates = 2;
    int32_t SEMaxStates = 99;
    int32_t RGLabelAs = laSigla;   // 0 sigla where possible, 1 numbers
    int32_t RGWeights = weIgnore;  // 0 ignore, 1 include, 2 separate file
    bool BAutoWeights = false;
    QString ERun;                  // the program to run on the matrix; empty: none
    bool BList = false;            // create a variants apparatus as well

    using TMaker = std::function<std::unique_ptr<TExportPhylipDlg>(TDatei& ADatei)>;
    static std::unique_ptr<TExportPhylipDlg> Create(TDatei& ADatei);
    // The maker of the current application context.
    static void Install(TMaker maker);
    static bool HasMaker();
};
