/*
 * Converts the sigla window's place to and from its settings text, lays stored entries over a
 * default rectangle and pulls the result back onto the screen.
 */
#include "witnesses/sigla/SiglaWindowBounds.h"

#include <QStringList>

TSiglaWindowBounds TSiglaWindowBounds::Parse(const QString& value)
{
    TSiglaWindowBounds b;
    std::optional<int32_t>* fields[] = {&b.Left, &b.Top, &b.Width, &b.Height, &b.FontHeight};
    // Empty entries keep their place in the list, so ",,640" sets Width alone.
    const QStringList entries = value.split(u',');
    for (qsizetype i = 0; i < entries.size() && i < qsizetype(std::size(fields)); ++i) {
        bool ok = false;
        const int32_t n = entries[i].trimmed().toInt(&ok);
        if (ok)
            *fields[i] = n;
    }
    return b;
}

QString TSiglaWindowBounds::Format(const QRect& bounds, int32_t fontHeight)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(bounds.left())
        .arg(bounds.top())
        .arg(bounds.width())
        .arg(bounds.height())
        .arg(fontHeight);
}

QRect TSiglaWindowBounds::Apply(QRect r) const
{
    if (Left)
        r.moveLeft(*Left);
    if (Top)
        r.moveTop(*Top);
    if (Width)
        r.setWidth(*Width);
    if (Height)
        r.setHeight(*Height);
    return r;
}

QRect KeptOnScreen(QRect r, const QRect& screen)
{
    if (r.left() < 0)
        r.moveLeft(0);
    if (r.top() < 0)
        r.moveTop(0);
    // QRect's right edge is left + width - 1: with the screen ending at 1919, a window 400 wide at
    // 1800 reaches 2199 and moves to 1520.
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    return r;
}
