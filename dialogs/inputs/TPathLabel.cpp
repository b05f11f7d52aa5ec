#include "dialogs/inputs/TPathLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

TPathLabel::TPathLabel(QWidget* parent) : QLabel(parent)
{
    // The label takes the room it is given instead of growing with the path.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TPathLabel::SetPath(const QString& path, const QString& tip)
{
    FPath = path;
    setToolTip(tip.isEmpty() ? path : tip);
    ShowPath();
}

QString TPathLabel::ElidedPath(const QFontMetrics& metrics, const QString& path, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut > 0) {
        const QString fileName = path.mid(cut);  // with its separator
        const int room = width - metrics.horizontalAdvance(fileName);
        const QString folders = metrics.elidedText(path.left(cut), Qt::ElideRight, room);
        // The folders keep at least one character before the ellipsis.
        if (room > 0 && folders.size() > 1)
            return folders + fileName;
    }
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

void TPathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowPath();
}

void TPathLabel::ShowPath()
{
    const int room = contentsRect().width() - 2 * margin();
    setText(ElidedPath(fontMetrics(), FPath, std::max(room, 0)));
}
