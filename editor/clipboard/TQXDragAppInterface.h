#pragma once

#include "editor/clipboard/TWQDragAppInterface.h"

#include <cstdint>

class TDChild;

// A document window as a drag source: it offers the dragged range N .. M-1
// of its part as the program's fragment and as text, rendered only when a
// target reads them, and deletes the range once when the drag moved it.
class TQXDragAppInterface : public TWQDragAppInterface {
public:
    explicit TQXDragAppInterface(TDChild& AW);

    QStringList FormatEtc() const override;
    QByteArray GetData(const QString& format) override;

    // On a button press in the selection: true when the data was dropped
    // somewhere.
    bool StartDrag();
    void DeleteSource();

    int32_t N = 0;
    int32_t M = 0;
    bool IsDragging = false;       // a drag from this window runs
    bool DraggingCanMove = false;  // the drag may still delete its source

private:
    TDChild& W;
};

// The document a running drag of this program comes from; 0 when none runs.
double& DragOriginDateiID();
