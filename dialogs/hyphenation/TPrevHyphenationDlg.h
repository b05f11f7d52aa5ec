#pragma once

#include "core/markup/TCaretZeile.h"
#include "dialogs/hyphenation/THyphenationDlg.h"
#include "dialogs/hyphenation/TPrevHyphWalk.h"
#include "platform/TEscapeCheck.h"

#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPainter;
class TPrevWnd;

// The hyphenation dialog over the print preview: it walks the lines of the
// page shown (the parts ticked in its list, page after page), shows its
// caret on the preview, and puts the hyphens into the documents' parts.
// The ticks are kept in the first document's format. The caret is painted
// by the preview after every paint and hidden while the program is not
// the active one.
class TPrevHyphenationDlg : public THyphenationDlg, private TPrevHyphPager {
public:
    explicit TPrevHyphenationDlg(TPrevWnd& Owner);
    ~TPrevHyphenationDlg() override;

    TDateiFormat& GetFormat() override;
    void InsertHyphen(const QByteArray& H) override;
    bool FindNext() override;
    void CaretLeft() override;
    void CaretRight() override;
    void PrevHyphenationPos() override;
    void NextHyphenationPos() override;
    bool CanUndo() override { return FWalk->CanUndo(); }
    void UndoHyphen() override;

    // Draws the caret over the preview's page.
    void PaintPrevWnd(QPainter& P);
    TPrevHyphWalk& Walk() { return *FWalk; }
    // The caret in the preview's client pixels; empty while hidden.
    QRect CaretRect() const { return FCaretVisible ? FCaretRect : QRect(); }

    QListWidget* LBWhat = nullptr;

protected:
    void done(int r) override;

private:
    struct TItem {
        int32_t Doc;
        int32_t ITl;
    };

    // TPrevHyphPager
    bool RestorePage() override;
    int32_t Page() const override;
    bool ShowPage(int32_t Nr) override;
    bool EscPressed() override;

    void FillParts();
    void FitListWidth();
    bool IsChecked(int32_t Doc, int32_t ITl) const;
    void LBWhatClickCheck(QListWidgetItem* Item);
    void StoreChecks();
    void PositionCaret();
    void ScrollToCaret();
    void ShowCaret();
    void HideCaret();
    void RefreshPreview();

    QPointer<TPrevWnd> FPrev;  // the owner
    std::unique_ptr<TPrevHyphWalk> FWalk;
    std::vector<TItem> FItems;
    TEscapePoller FEscape;
    TCaretZeile FCaretZeile;
    QRect FCaretRect;           // client pixels of the preview
    bool FCaretVisible = false;
    bool FAppActive = true;
    bool FChecking = false;     // the list's ticks are being set
    QMetaObject::Connection FAppState;
};
