#pragma once

#include "dialogs/undolist/TUndoList.h"
#include "editor/popups/TPopupFrm.h"

#include <QPointer>
#include <QString>

class QListWidget;
class QToolButton;
class TDatei;

// The undo and redo list of a document, a pop-up below the undo button.
// Shown from the list button's press it follows the held mouse button: the
// line under the mouse is selected, releasing on a line undoes or redoes
// every step up to it, releasing elsewhere changes nothing. Shown from the
// key it is modal and a click does the same. Lines that a choice would take
// are drawn blue. While it is open the undo buttons show no hints.
class TUndoDlg : public TPopupFrm {
    Q_OBJECT
public:
    static constexpr int32_t DesignedWidth = 200;  // pixels

    TUndoDlg(QWidget* AOwner, const QPoint& Point, int32_t Align, TDatei& ADatei);
    ~TUndoDlg() override;

    // Confirming undoes or redoes up to the selected line.
    bool CanOK() override;

    // The held mouse at pos (the list's viewport) selects the line under it;
    // released there it performs that line, outside the list it cancels.
    void LBDoMouseMove(const QPoint& pos);
    void LBDoMouseUp(const QPoint& pos);

    const TUndoList& List() const { return FList; }
    QListWidget* LBDo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillList();
    void FitToLines(const QPoint& Point, int32_t Align);
    void SwitchHintsOff(QWidget* AOwner);
    void RestoreHints();

    TUndoList FList;
    QPointer<QToolButton> FUndoButton;  // not owned: the main window's buttons
    QPointer<QToolButton> FListButton;
    QString FUndoHint;
    QString FListHint;
};
