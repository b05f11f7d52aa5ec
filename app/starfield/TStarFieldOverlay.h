#pragma once

#include "app/starfield/TStarField.h"
#include "app/starfield/TStarFieldSettings.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class TTimer;

// The star field on a client window (the main window's MDI area behind the
// document windows): a widget at the bottom of the client's children that
// shows the picture the flight draws on, one 50 ms timer per start. A
// second start makes the stars anew and adds a timer; both run. Esc, or a
// click on the field, stops every timer and takes the field away.
class TStarFieldOverlay : public QWidget {
public:
    // The client's field, made on the first start.
    static TStarFieldOverlay& Start(QWidget& client);
    static TStarFieldOverlay* Of(QWidget& client);

    ~TStarFieldOverlay() override;

    void Stop();
    int32_t RunningTimers() const;
    const QImage& Picture() const { return FPicture; }
    const TStarField& Field() const { return FField; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TStarFieldOverlay(QWidget& client);
    void Restart();
    void Tick();
    void FollowClient();

    QWidget& FClient;
    TStarFieldSettings FSettings;
    TStarField FField;
    QImage FPicture;
    std::vector<std::unique_ptr<TTimer>> FTimers;  // stopped ones kept until the field goes
    bool FStopped = false;
};

// Gives the full-size button's Shift+Ctrl click the star field.
void InstallStarField();
