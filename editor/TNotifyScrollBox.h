#pragma once

#include <QScrollArea>

// A scroll box that reports scrolling after it has moved its contents.
class TNotifyScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TNotifyScrollBox(QWidget* parent = nullptr);

signals:
    void OnHorzScroll();
    void OnVertScroll();
};
