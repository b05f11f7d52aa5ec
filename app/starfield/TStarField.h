#pragma once

#include "app/starfield/StarColour.h"
#include "app/starfield/TStarFieldSettings.h"

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;
class TRandom;

// A flight through a field of coloured stars, drawn dot by dot into a
// black picture of the client's size. A star lies at depth Z (distance
// ahead) and R / Z pixels from the centre in the direction (Sin, Cos);
// the flight moves every star Speed depth units nearer per tick, and a
// star that passes the viewer or leaves the picture is born again far
// away: alone, as the first of a cluster or shell of stars, or in a small
// galaxy. Each tick erases and redraws only the dots that moved or
// brightened noticeably. Every draw comes from the given random source,
// so a seeded source repeats the flight.
class TStarField {
public:
    struct TStar {
        int32_t X = 0;
        int32_t Y = 0;
        double R = 0;    // distance from the line of sight x depth
        double Z = 0;    // depth
        double Sin = 0;  // direction around the centre
        double Cos = 1;
        TStarColour Colour;
        double Z0 = 0;      // depth when born
        double DrawnZ = 0;  // depth when last drawn
    };

    explicit TStarField(TRandom& random);

    // Takes the client's size and the settings, and makes the stars.
    void Initialise(QSize client, const TStarFieldSettings& settings);
    // One step of the flight, drawn with painter on the picture; now is
    // read for the status text, every 9th tick from the first.
    void Tick(QPainter& painter, const QDateTime& now);

    // Where a star at (r, z) in direction (sin, cos) shows; a point far off
    // the picture for a depth that is not ahead.
    QPoint Project(double r, double z, double sin, double cos) const;
    const std::vector<TStar>& Stars() const { return FStars; }
    const QString& Status() const { return FStatus; }
    double Speed() const { return FSpeed; }

    static constexpr int32_t TickMs = 50;

private:
    struct TCluster {
        int32_t Left = 0;  // members still to be born
        double Z = 0;      // the centre's depth
        double Sin = 0;
        double Cos = 1;
        double Distance = 0;  // of the centre from the line of sight x depth
        double Radius = 0;
        bool Shell = false;
        double Exponent = 1;
        TStarColour Colour;
        bool Galaxy = false;
    };

    double Random();
    int32_t RandomBelow(int32_t n);
    TStarColour RandomColour(bool favourBlue);
    void Spawn(TStar& star);
    void SpawnLone(TStar& star);
    bool BeginCluster(TStar& star);
    bool BeginGalaxy(TStar& star);
    void SpawnMember(TStar& star);
    TStar& Respawn(size_t index);
    void ProjectStar(TStar& star) const;
    bool Inside(QPoint p) const;
    void DrawStar(QPainter& painter, const TStar& star, QPoint old) const;
    void Flash(QPainter& painter);
    bool EndFlash(QPainter& painter);
    void Accelerate();
    void DrawStatus(QPainter& painter);

    TRandom& FRandom;
    std::vector<TStar> FStars;
    int32_t FW = 0;
    int32_t FH = 0;
    int32_t FCX = 0;
    int32_t FCY = 0;
    double FD = 0;  // half diagonal, pixels
    double FSpeed = 0.1;
    double FAcceleration = 1.02;
    double FMaxSpeed = 2400;
    double FSpawnExponent = 0;  // random walk in -15..15
    TCluster FCluster;
    int32_t FStatusTicks = 0;  // ticks until the status text is due
    QString FStatus;
    int32_t FPhase = 0;
    int32_t FPhaseStep = 2;
    int32_t FFlashTicks = 0;  // ticks the flash text still shows
    QRect FFlashRect;
};
