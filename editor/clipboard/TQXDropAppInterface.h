#pragma once

#include "editor/clipboard/TWQDropAppInterface.h"

#include <QPoint>
#include <cstdint>

class TDChild;

// A document window as a drop target: it accepts data it can paste, shows
// a drop caret while the pointer moves over the text, and pastes at the
// drop point as one "Drag&Drop" step; a move within the window deletes the
// dragged range first.
class TQXDropAppInterface : public TWQDropAppInterface {
public:
    explicit TQXDropAppInterface(TDChild& AW);

    void DragLeave() override;

    bool DataOK = false;  // the data holds a format the window can paste
    int32_t CarPos = -1;  // text position of the drop caret; -1 none
    QPoint CurPos;        // the drop caret's top, client pixels
    int32_t CurSize = 0;  // its height in pixels

protected:
    uint32_t Drop_Logic(Tddp phase, const QMimeData* dataObj, uint32_t grfKeyState, uint32_t EffectsAllowed,
                        QPoint pt) override;
    void Drop_Feedback(Tddp, QPoint, uint32_t) override {}  // the drop caret is the feedback

private:
    bool TakesDrops() const;
    bool OverOwnSelection(QPoint p) const;
    uint32_t Enter(const QMimeData* dataObj, uint32_t grfKeyState, uint32_t EffectsAllowed);
    uint32_t Over(uint32_t grfKeyState, uint32_t EffectsAllowed, QPoint p);
    uint32_t DropAt(const QMimeData* dataObj, uint32_t grfKeyState, uint32_t EffectsAllowed, QPoint p);
    void ScrollAtEdge(QPoint p);
    void ShowDropRect(const QRect& r);

    TDChild& W;
};
