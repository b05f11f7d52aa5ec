#pragma once

#include "editor/popups/TPopupFrm.h"

#include <QString>
#include <cstdint>

class QLabel;
class TTxtFile;
class TTxtWnd;

// A small popup at the caret of a main-text window that tells the section
// and the words of the caret or the selection. Anything else the user does
// closes it: Esc, Enter or a click elsewhere.
class TTextPositionInfo : public TPopupFrm {
    Q_OBJECT
public:
    TTextPositionInfo(QWidget* AOwner, const QPoint& Posi, int32_t Align, TTxtWnd& AWnd);

    bool CanCancel() override;

    // The texts for N (and M, negative without a selection), counting
    // sections and words from 1.
    static QString SectionText(TTxtFile& T, int32_t N, int32_t M);
    static QString WordText(TTxtFile& T, int32_t N, int32_t M);

    QLabel* LSection = nullptr;
    QLabel* LWord = nullptr;

protected:
    void changeEvent(QEvent* event) override;
};
