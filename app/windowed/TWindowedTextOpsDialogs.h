#pragma once

#include "editor/textops/TTextOpsDialogs.h"

// The text operations' dialogs in the running program: the sort dialog,
// the sigla window (modal for one choice, or the one that stays open beside
// the text), the object scale, and the running headers of a document's
// existing page layout. The alternate-glyph and header-reference dialogs
// keep the defaults until they exist.
class TWindowedTextOpsDialogs : public TTextOpsDialogs {
public:
    std::unique_ptr<TSortChoice> SortParagraphs(TDChild& W) override;
    bool ScaleObject(TQRXObjRef& Ref) override;
    bool ChooseSigla(TDChild& W, std::vector<uint8_t>& Chosen) override;
    bool ShowSiglaWindow(TDChild& W) override;
    THeaderRefs* ExistingHeaderRefs(TDatei& D) override;
};
