#pragma once

#include "editor/search/TFindReplaceWnd.h"

// The find window: Find Next keeps the pattern in the history, records it
// into the macro and lets the active document window find its next match.
class TFindDlg : public TFindReplaceWnd {
    Q_OBJECT
public:
    explicit TFindDlg(QWidget* AOwner);

    void BFindNextClick();
};

// Shows the find window, made when there is none, and brings it forward.
TFindReplaceWnd& ShowFindWindow(QWidget* owner);
