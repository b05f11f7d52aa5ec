#pragma once

#include "editor/textops/TTextOpsDialogs.h"

// The text operations' dialogs in the running program: the sort dialog,
// the sigla window (modal for one choice, or the one that stays open beside
// the text), the object scale, the OpenType alternates pop-up, the header
// reference dialog, and the running headers of a document's existing page
// layout.
class TWindowedTextOpsDialogs : public TTextOpsDialogs {
public:
    std::unique_ptr<TSortChoice> SortParagraphs(TDChild& W) override;
    bool ScaleObject(TQRXObjRef& Ref) override;
    bool ChooseSigla(TDChild& W, std::vector<uint8_t>& Chosen) override;
    bool ShowSiglaWindow(TDChild& W) override;
    std::optional<int32_t> ChooseAlternate(TDChild& W, const QString& Text, QPoint At, const TSchrift& Schrift,
                                           int32_t Kind) override;
    std::optional<QByteArray> HeaderReference(TDChild& W, const QByteArray& Params) override;
    THeaderRefs* ExistingHeaderRefs(TDatei& D) override;
};
