#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// The form base of the document windows and of the hint and graph forms.
class TZKForm : public QWidget {
    Q_OBJECT
public:
    explicit TZKForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Centres the form on pt, kept inside the screen.
    void Center(const QPoint& pt);
    // The restored window rectangle, also while minimised or maximised.
    QRect NormalPosition() const;
};

// The size of the screen forms are kept inside (the primary screen).
QSize ScreenSize();
// v at most limit (when limit allows any place), then at least 0.
int KeepInside(int v, int limit);
