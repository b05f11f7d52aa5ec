/*
 * Flies through stars held in polar form and paints the changes onto a picture that persists
 * between ticks. Initialise must come first, since it fills the star array and gives each star the
 * position that Tick takes as the old one. Tick moves the stars nearer, has Respawn replace those
 * that passed or left, projects them and repaints the dots that changed. Spawn makes either a lone
 * star or a member of the one cluster being filled, and a lone star may open the next cluster.
 */
#include "app/starfield/TStarField.h"

#include "app/starfield/StarFieldStatus.h"
#include "platform/TRandom.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace star_field_detail {

constexpr double FarDepth = 600000;   // where stars are born at the most
constexpr double NearDepth = 50000;   // nearest birth depth
constexpr double ClusterDepth = 200000;
constexpr double FlashChance = 0.0000025;
constexpr int32_t FlashTicks = 4;     // 200 ms
constexpr int32_t StatusEvery = 9;    // ticks
constexpr int32_t DotSize = 2;        // pixels
constexpr int32_t FarOff = -100000;   // a position no picture holds
const QColor FlashColour(56, 8, 8);
const QString FlashText = QStringLiteral("Ad astra");

double Square(double v)
{
    return v * v;
}

// Rounded as everywhere in the flight: halves to the even neighbour.
int32_t RoundToInt(double v)
{
    return int32_t(std::nearbyint(v));
}

}  // namespace star_field_detail

TStarField::TStarField(TRandom& random) : FRandom(random)
{
}

double TStarField::Random()
{
    constexpr uint32_t Range = 0x80000000u;
    return double(FRandom.Next(Range)) / double(Range);
}

int32_t TStarField::RandomBelow(int32_t n)
{
    return n > 0 ? int32_t(FRandom.Next(uint32_t(n))) : 0;
}

TStarColour TStarField::RandomColour(bool favourBlue)
{
    // Drawn into locals because C++ does not fix the order in which call arguments are evaluated,
    // and a seeded flight needs the same order.
    const int32_t a = RandomBelow(6);
    const double u = Random();
    const int32_t c = RandomBelow(5);
    return StarColourOf(a, u, c, favourBlue);
}

void TStarField::Initialise(QSize client, const TStarFieldSettings& settings)
{
    namespace detail = star_field_detail;
    FW = client.width();
    FH = client.height();
    FCX = FW / 2;
    FCY = FH / 2;
    FD = std::sqrt(double(FCX) * FCX + double(FCY) * FCY);
    FSpeed = settings.Speed;
    FAcceleration = settings.Acceleration;
    FMaxSpeed = settings.MaxSpeed;
    FRandom.Randomize();
    FCluster = TCluster();
    FSpawnExponent = 0;
    FStars.assign(size_t(std::clamp(settings.Stars, 1, 1000)), TStar());
    for (TStar& star : FStars) {
        // The fourth root crowds stars towards the far end: a draw of 0.0625 gives 0.5 and so
        // depth 350000.
        star.Z = std::sqrt(std::sqrt(Random())) * detail::FarDepth + detail::NearDepth;
        Spawn(star);
        ProjectStar(star);
    }
    FStatusTicks = 0;
}

void TStarField::Spawn(TStar& star)
{
    namespace detail = star_field_detail;
    // Once the centre is nearer than NearDepth the members still due are dropped, and stars are
    // born alone again.
    if (FCluster.Z < detail::NearDepth)
        FCluster.Left = 0;
    if (FCluster.Left > 0)
        SpawnMember(star);
    else
        SpawnLone(star);
    // Twice the depth makes the redraw test in Tick true at once: for a new star 2 x Z - Z exceeds
    // Z0 / 10.
    star.DrawnZ = 2 * star.Z;
    star.Z0 = star.Z;
}

void TStarField::SpawnLone(TStar& star)
{
    const double angle = Random() * 4 * std::numbers::pi;
    star.Sin = std::sin(angle);
    star.Cos = std::cos(angle);
    // R / Z is then sqrt(u) x FD pixels; the root spreads stars evenly over the disc instead of
    // crowding its centre.
    star.R = std::sqrt(Random()) * FD * star.Z;
    star.Colour = RandomColour(false);
    TStarColour& c = star.Colour;
    while (c.Green > c.Red && c.Green > c.Blue)
        --c.Green;
    // A galaxy is tried only when no cluster began. BeginCluster may move the star, so the centre
    // is copied from it afterwards.
    if (!BeginCluster(star) && !BeginGalaxy(star))
        return;
    FCluster.Sin = star.Sin;
    FCluster.Cos = star.Cos;
    FCluster.Z = star.Z + FSpeed;
    FCluster.Colour = star.Colour;
    // A cluster cut to no members leaves its first star alone.
    if (FCluster.Left > 0)
        Spawn(star);
}

// Far away, now and then, a cluster: a ball, a shell, or (half the time
// seen from the farthest depth) a vast shell around the line of sight.
bool TStarField::BeginCluster(TStar& star)
{
    namespace detail = star_field_detail;
    if (!(star.Z > detail::ClusterDepth && Random() < 0.01))
        return false;
    const int32_t n = int32_t(FStars.size());
    FCluster.Galaxy = false;
    FCluster.Left = detail::RoundToInt(Random() * n * 0.2) + 1;
    FCluster.Radius = detail::Square(Random()) * 6000 + 500;
    FCluster.Shell = !(Random() < 0.9);
    if (!FCluster.Shell) {
        FCluster.Exponent = Random() * 3 + 0.1;
    } else if (Random() < 0.1) {
        // An exponent of 0.1 keeps the shell thin: even 0.01 to that power is 0.63, so members lie
        // from about 0.63 x Radius outwards.
        FCluster.Exponent = 0.1;
    } else {
        FCluster.Exponent = Random() * 0.3 + 0.5;
        if (FCluster.Left > 80)
            FCluster.Left = RandomBelow(80);
    }
    if (Random() < 0.51) {
        star.Z = detail::FarDepth;
        FCluster.Left = RandomBelow(n) + 1;
        const bool onAxis = Random() < 0.1;
        if (onAxis) {
            star.Sin = 0;
            star.Cos = 1;
            FCluster.Distance = 0;
        } else {
            FCluster.Distance = std::sqrt(Random()) * FD * detail::FarDepth;
        }
        // Half of the off-axis clusters and 95 in 100 of those on the axis become vast shells (0.5
        // + 0.5 x 0.9).
        if (Random() < 0.5 || (onAxis && Random() < 0.9)) {
            FCluster.Shell = true;
            FCluster.Radius = 6000000;
            FCluster.Exponent = Random() * 0.3 + 0.5;
        }
    } else {
        FCluster.Distance = std::sqrt(Random()) * FD * star.Z;
    }
    star.R = FCluster.Distance;
    star.Colour = RandomColour(true);
    return true;
}

bool TStarField::BeginGalaxy(TStar& star)
{
    namespace detail = star_field_detail;
    if (!(star.R <= 0.2 * FD * detail::FarDepth && Random() < 0.3))
        return false;
    FCluster.Galaxy = true;
    FCluster.Left = detail::RoundToInt(detail::Square(Random()) * 2) + 1;
    FCluster.Radius = detail::Square(Random()) * 1000 + 400;
    FCluster.Distance = star.R;
    return true;
}

void TStarField::SpawnMember(TStar& star)
{
    // This is (u + 0.01) to the power Exponent; the 0.01 keeps the logarithm finite when the draw
    // is 0.
    const double spread = std::exp(std::log(Random() + 0.01) * FCluster.Exponent);
    // A shell's distance grows with spread up to about Radius; a ball's is 0 at spread 1 and has a
    // long tail: spread 0.1 gives 9 x Radius.
    const double b = FCluster.Shell ? spread * FCluster.Radius : (1 / spread - 1) * FCluster.Radius;
    double dx = 0, dy = 0, dz = 0, length = 0;
    // Vectors of length 0.1 or less are drawn again, so the divisions below never meet a length
    // near zero.
    do {
        dx = Random() * 2 - 1;
        dy = Random() * 2 - 1;
        dz = Random() * 2 - 1;
        length = std::sqrt(dx * dx + dy * dy + dz * dz);
    } while (length <= 0.1);
    dx /= length;
    dy /= length;
    dz /= length;
    // A member of a wide cluster can land at a depth of 0 or less; Project then puts it off the
    // picture and the next Tick replaces it.
    star.Z = FCluster.Z + dz * b;
    const double px = FCluster.Sin * FCluster.Distance + dx * b * FD;
    const double py = FCluster.Cos * FCluster.Distance + dy * b * FD;
    star.R = std::hypot(px, py);
    star.Sin = star.R > 0 ? px / star.R : 0;
    star.Cos = star.R > 0 ? py / star.R : 1;
    if (FCluster.Galaxy) {
        star.Colour = RandomColour(false);
    } else {
        // Levels stay 1 to 7, so a dimmed level never goes dark.
        star.Colour = FCluster.Colour;
        for (int32_t* level : {&star.Colour.Red, &star.Colour.Green, &star.Colour.Blue})
            *level = std::max(*level - RandomBelow(2), 1);
    }
    --FCluster.Left;
}

// A star born again goes to the front of the array, the stars before it
// one place back.
TStarField::TStar& TStarField::Respawn(size_t index)
{
    namespace detail = star_field_detail;
    // The exponent wanders by at most 0.5 per rebirth; beyond 15 it jumps to the other end, 15.2
    // to -14. It must not stay below -15, or the power used for the depth would be negative.
    FSpawnExponent += Random() - 0.5;
    if (std::abs(FSpawnExponent) > 15) {
        FSpawnExponent = FSpawnExponent > 0 ? -14 : 14;
    } else {
        const double u = Random();
        if (u < 0.001)
            FSpawnExponent = -14;
        else if (u < 0.002)
            FSpawnExponent = 14;
    }
    TStar& star = FStars[index];
    // At -14 the power is 1 and depths are spread evenly; at 14 it is 29, where even a draw of 0.9
    // adds only about 28000 to NearDepth.
    star.Z = std::pow(Random(), FSpawnExponent + 15) * detail::FarDepth + detail::NearDepth;
    Spawn(star);
    // Only slots up to index change, so Tick's loop neither skips a star nor meets one twice. The
    // reference may now name another star, hence front().
    std::rotate(FStars.begin(), FStars.begin() + std::ptrdiff_t(index), FStars.begin() + std::ptrdiff_t(index) + 1);
    return FStars.front();
}

QPoint TStarField::Project(double r, double z, double sin, double cos) const
{
    namespace detail = star_field_detail;
    // Far beyond any picture: the star is born again at the next tick.
    constexpr double Limit = 1e7;
    const double x = sin * r / z;
    const double y = cos * r / z;
    // The negated comparisons also catch NaN, and the limit keeps both values within int32_t for
    // the rounding.
    if (!(z > 0) || !(std::abs(x) < Limit) || !(std::abs(y) < Limit))
        return {detail::FarOff, detail::FarOff};
    return {detail::RoundToInt(x) + FCX - 1, detail::RoundToInt(y) + FCY - 1};
}

void TStarField::ProjectStar(TStar& star) const
{
    const QPoint p = Project(star.R, star.Z, star.Sin, star.Cos);
    star.X = p.x();
    star.Y = p.y();
}

bool TStarField::Inside(QPoint p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < FW && p.y() < FH;
}

void TStarField::Tick(QPainter& painter, const QDateTime& now)
{
    namespace detail = star_field_detail;
    // The unborn rest of a cluster flies along, so late members join those already on their way.
    if (FCluster.Left > 0)
        FCluster.Z -= FSpeed;
    // Erasing the flash also blacks out the dots under it, so every star is drawn again in that
    // tick.
    bool redrawAll = EndFlash(painter);
    if (Random() < detail::FlashChance)
        Flash(painter);
    for (size_t i = 0; i < FStars.size(); ++i) {
        TStar* star = &FStars[i];
        const QPoint old(star->X, star->Y);
        star->Z -= FSpeed;
        // Respawn shifts the array, so the pointer must follow the star to its new slot.
        if (star->Z <= 0 || !Inside(old))
            star = &Respawn(i);
        ProjectStar(*star);
        // A star that stays on its pixel is still redrawn after a tenth of its birth depth, to
        // show it brighter: every 30000 for one born at 300000.
        if (redrawAll || star->X != old.x() || star->Y != old.y() || star->DrawnZ - star->Z > star->Z0 / 10) {
            DrawStar(painter, *star, old);
            star->DrawnZ = star->Z;
        }
    }
    Accelerate();
    if (FStatusTicks == 0) {
        FStatus = StarFieldStatusText(now);
        FStatusTicks = detail::StatusEvery;
    }
    --FStatusTicks;
    DrawStatus(painter);
    painter.setPen(Qt::black);
    painter.drawLine(0, FH - 1, FW - 1, FH - 1);
}

// Stars brighten as they approach: from 10 at birth to 32 from about
// four fifths of the way on.
void TStarField::DrawStar(QPainter& painter, const TStar& star, QPoint old) const
{
    namespace detail = star_field_detail;
    // Z0 can be 0 or less for a cluster member born beside or behind the viewer.
    const double approached = star.Z0 > 0 ? (star.Z0 - star.Z) / star.Z0 : 0;
    // Half way, 0.25 x 31 rounds to 8 and f is 18.
    const int32_t f = std::min(10 + detail::RoundToInt(detail::Square(approached) * 31), 32);
    const TStarColour& c = star.Colour;
    // A dot of 2 x 2 pixels is all an ellipse of that size covers.
    painter.fillRect(old.x(), old.y(), detail::DotSize, detail::DotSize, Qt::black);
    painter.fillRect(star.X, star.Y, detail::DotSize, detail::DotSize,
                     QColor(std::min(c.Red * f, 255), std::min(c.Green * f, 255), std::min(c.Blue * f, 255)));
}

// The flash stays for a few ticks instead of holding up the main thread.
void TStarField::Flash(QPainter& painter)
{
    namespace detail = star_field_detail;
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    const QRect bounds = QFontMetrics(font).boundingRect(detail::FlashText);
    FFlashRect = QRect(QPoint(0, 0), bounds.size());
    FFlashRect.moveCenter(QPoint(FCX, FCY));
    painter.setPen(detail::FlashColour);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(FFlashRect, Qt::AlignCenter, detail::FlashText);
    FFlashTicks = detail::FlashTicks;
}

bool TStarField::EndFlash(QPainter& painter)
{
    // With 4 ticks set by Flash, the fourth call after it erases the text.
    if (FFlashTicks == 0 || --FFlashTicks > 0)
        return false;
    painter.fillRect(FFlashRect.adjusted(-1, -1, 1, 1), Qt::black);
    return true;
}

void TStarField::Accelerate()
{
    // An acceleration of exactly 1 keeps the speed; the limit can be overshot by one step, as 2390
    // x 1.02 gives 2437.8.
    if ((FAcceleration > 1 && FSpeed < FMaxSpeed) || (FAcceleration < 1 && FSpeed > FMaxSpeed))
        FSpeed *= FAcceleration;
}

// Each character in its own colour; the colours run up and down the phase.
void TStarField::DrawStatus(QPainter& painter)
{
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    int32_t x = 20;
    const int32_t y = FH - 40;
    for (int32_t i = 0; i < int32_t(FStatus.size()); ++i) {
        // A turn of FPhaseStep takes effect within the line: from phase 0 with step 2 the first
        // character turns it to -2 and the second gets p = -2, which StarFieldPhaseColour clamps.
        const int32_t p = FPhase + i * FPhaseStep;
        painter.setPen(StarFieldPhaseColour(p));
        const QString ch = FStatus.mid(i, 1);
        const int32_t width = metrics.horizontalAdvance(ch);
        painter.drawText(QRect(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignTop, ch);
        x += width;
        if (p > 253 || p < 2)
            FPhaseStep = -FPhaseStep;
    }
    FPhase += FPhaseStep;
}
