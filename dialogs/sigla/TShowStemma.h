#pragma once

#include "core/witnesses/TBlockMs.h"
#include "editor/apparatus/TApparatusDialogs.h"

#include <QSize>
#include <QWidget>
#include <vector>

class TDateiFormat;

// "Witness grouping": a borderless white popup that draws how the sigla of
// a format cover one entry's witnesses (WitnessGroupsDrawing). It stands
// 15 pixels right of and below the mouse pointer, kept inside its owner,
// sizes itself to the drawing, closes on Esc and when it loses the focus,
// and frees itself.
class TShowStemma : public QWidget {
    Q_OBJECT
public:
    TShowStemma(QWidget* owner, TDateiFormat& format, std::vector<TBlockMs> mss, int32_t realm,
                std::vector<TWitnessReading> readings);

    QSize DrawingSize() const { return FSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize Measure();

    TDateiFormat& FFormat;
    std::vector<TBlockMs> FMss;
    int32_t FRealm;
    std::vector<TWitnessReading> FReadings;
    QSize FSize;
};
