#pragma once

#include "dialogs/TPartNumberChoice.h"
#include "document/seams/TDocumentDialogs.h"

// The document commands' dialogs in the windowed program. Only the choice of
// a notes or apparatus part exists so far; the others keep the headless
// answers (Cancel) until their dialogs are built.
class TWindowedDocumentDialogs : public TDocumentDialogs {
public:
    int32_t ExecuteAppNotNrDlg(int32_t Count, int32_t Kind) override;

private:
    TPartNumberChoice FChoice;
};
