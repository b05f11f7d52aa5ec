#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class TGraphicLink;

// A borderless window that previews the image area of a graphic link
// while the mouse rests on it. It holds the mouse and closes (freeing
// itself) when it loses activation, on Esc and when the mouse leaves it.
class TGraphicsHint : public QWidget {
    Q_OBJECT
public:
    // None when the picture cannot be loaded (only local files are).
    static TGraphicsHint* Create(QWidget* AOwner, const TGraphicLink& AGraphicLink, QPoint GlobalPos);
    ~TGraphicsHint() override;

    // Shown without taking the focus, with the mouse captured.
    void ShowHint();
    // The part of the image shown, in image pixels.
    QRect Box() const { return FBox; }
    const TGraphicLink& Link() const { return *GL; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TGraphicsHint(QWidget* AOwner, std::unique_ptr<TGraphicLink> ALink, const QImage& AImage, QPoint GlobalPos);
    void OpenInViewer();
    void OpenFile();

    std::unique_ptr<TGraphicLink> GL;
    QRect FBox;
    QLabel* Img;
};
