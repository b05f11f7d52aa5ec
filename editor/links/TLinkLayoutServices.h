#pragma once

#include <cstdint>
#include <memory>

class TDatei;
class TTxtFile;

// What the links and tables of contents need of the page layout: the main
// text as a document's existing layout assembled it (page start positions
// refer to it) and the printer's paper. Until the program installs its own,
// no document has a layout.
class TLinkLayoutServices {
public:
    virtual ~TLinkLayoutServices() = default;

    // Null when D has no page layout; asking makes none.
    virtual TTxtFile* CatTxtFile(TDatei& D) { return nullptr; }
    // Tenths of a millimetre; false when no printer answers.
    virtual bool GetPrinterPaperSize(int32_t& Width, int32_t& Height) { return false; }

    static TLinkLayoutServices& Current();
    static void Install(std::unique_ptr<TLinkLayoutServices> services);
};
