#pragma once

#include "editor/clipboard/TWQDragAppInterface.h"

#include <functional>

class QWidget;

// The graphics viewer as a drag source: it offers the link made from the
// viewer's selection in the program's own format, the same block the
// clipboard gets. The drag keeps the window system's cursors, whose copy
// cursor shows for a copy.
class TGraphDrag : public TWQDragAppInterface {
public:
    // makeBlock: the clipboard block of a link made from the selection,
    // empty when none can be made.
    TGraphDrag(QWidget* owner, std::function<QByteArray()> makeBlock);

    QStringList FormatEtc() const override;
    QByteArray GetData(const QString& format) override;

    // Runs the drag with copy, move and link allowed; no document counts
    // as its origin. True when it was dropped with an effect.
    bool StartDrag();

private:
    std::function<QByteArray()> FMakeBlock;
};
