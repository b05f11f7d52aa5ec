#pragma once

#include "editor/links/TLinkLayoutServices.h"

// The page layout as the links and tables of contents reach it in the
// running program: the main text a document's existing layout assembled,
// and the default printer's paper.
class TWindowedLinkLayoutServices : public TLinkLayoutServices {
public:
    TTxtFile* CatTxtFile(TDatei& D) override;
    bool GetPrinterPaperSize(int32_t& Width, int32_t& Height) override;
};
