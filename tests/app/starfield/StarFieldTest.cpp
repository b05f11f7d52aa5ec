// The star field: its colours, projection and status line worked out by
// hand, a seeded flight, and the field started from the full-size button
// on a real main window with fake timers.
#include "tests/app/AppTestSupport.h"

#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/starfield/StarColour.h"
#include "app/starfield/StarFieldStatus.h"
#include "app/starfield/TStarField.h"
#include "app/starfield/TStarFieldOverlay.h"
#include "app/starfield/TStarFieldSettings.h"
#include "app/viewhandlers/FullSize.h"
#include "app/viewhandlers/TViewCommands.h"
#include "core/files/TQRXIniFile.h"
#include "platform/TRandom.h"
#include "document/seams/TDocumentCommandHost.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Any pixel that is not pure black counts as a star, so the picture must have a black ground. The
// conversion gives grabbed and painted images one pixel format.
bool StarFieldHasLitPixel(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(rgb.pixel(x, y)) + qGreen(rgb.pixel(x, y)) + qBlue(rgb.pixel(x, y)) > 0)
                return true;
    return false;
}

// Changes only the number of stars; the other settings keep the defaults of TStarFieldSettings.
TStarFieldSettings StarFieldSettingsOf(int32_t stars)
{
    TStarFieldSettings settings;
    settings.Stars = stars;
    return settings;
}

}  // namespace

// The draws are passed in as plain arguments, so each case fixes its outcome without a random
// source. The names of the cases tell which of the limits between the three levels decides the
// result.
TEST(StarField, ColourLevelsFromTheDraws)
{
    struct {
        const char* name;
        int32_t a;
        double u;
        int32_t c;
        bool favourBlue;
        TStarColour want;
    } cases[] = {
        {"no blue draw makes red full", 0, 0.0, 0, false, {7, 4, 4}},
        {"green capped by blue", 5, 0.99, 4, false, {6, 5, 5}},
        {"green capped by red, half to even", 3, 0.25, 1, false, {6, 6, 4}},
        {"blue raised to red", 3, 0.25, 1, true, {5, 5, 5}},
        {"green kept up by blue above red", 1, 0.5, 3, false, {4, 6, 6}},
        {"a zero red level becomes 1", 0, 0.9, 2, false, {4, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TStarColour got = StarColourOf(c.a, c.u, c.c, c.favourBlue);
        // Compared as vectors so that a failure prints all three levels at once.
        EXPECT_EQ((std::vector<int32_t>{got.Red, got.Green, got.Blue}),
                  (std::vector<int32_t>{c.want.Red, c.want.Green, c.want.Blue}));
    }
}

// The wanted points fit one rule: the centre plus r / z times sin or cos, rounded half to even,
// less 1. For "up and right" r / z is 2.5, so x is 100 + 2 - 1 = 101 (1.5 rounds to 2) and y is 50
// - 2 - 1 = 47. With sin 1 the 2.5 itself rounds to 2, which gives 101 again.
TEST(StarField, ProjectionAroundTheCentre)
{
    TTestContext context;
    TStarField field(context.Context().Random());
    field.Initialise(QSize(200, 100), StarFieldSettingsOf(1));  // centre (100, 50)
    struct {
        const char* name;
        double r, z, sin, cos;
        QPoint want;
    } cases[] = {
        {"to the right edge", 1000, 10, 1, 0, {199, 49}},
        {"up and right", 25, 10, 0.6, -0.8, {101, 47}},
        {"a half goes to even", 25, 10, 1, 0, {101, 49}},
        {"on the line of sight", 0, 500, 0, 1, {99, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(field.Project(c.r, c.z, c.sin, c.cos), c.want);
    }
    // No finite position exists for depth 0. The test asks only for a negative x, which is enough
    // to keep the star out of the picture.
    const QPoint behind = field.Project(100, 0, 1, 0);
    EXPECT_LT(behind.x(), 0) << "a star at depth 0 lies off the picture";
}

// The wanted numbers are days with five decimals, counted from 0.92 of the way through 10 December
// 2009. Noon of that day is 0.5 - 0.92 = -0.42. The first of January 2026 is 5866 days later, and
// six o'clock adds 0.25, so 5866.25 - 0.92 = 5865.33. The last case takes in a leap day and half a
// second.
TEST(StarField, StatusTextCountsDaysFromTheStart)
{
    struct {
        QDateTime now;
        const char* want;
    } cases[] = {
        {QDateTime(QDate(2009, 12, 10), QTime(12, 0)), "Y -0.42000 G"},
        {QDateTime(QDate(2026, 1, 1), QTime(6, 0)), "Y 5865.33000 G"},
        {QDateTime(QDate(2024, 2, 29), QTime(13, 30, 15, 500)), "Y 5193.64268 G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(StarFieldStatusText(c.now), QString::fromLatin1(c.want));
    }
    // In both samples red equals the phase and blue is 255 less the phase: 200 gives 200 and 55.
    EXPECT_EQ(StarFieldPhaseColour(0), QColor(0, 254, 255));
    EXPECT_EQ(StarFieldPhaseColour(200), QColor(200, 146, 55));
}

TEST(StarField, SettingsKeepTheirValueWhenMissingOrOutOfRange)
{
    TTestContext context;
    const QString section = QStringLiteral("Nebulor Screen Saver");
    TStarFieldSettings settings;
    // Nothing has been written yet, so this read must leave the defaults as they are.
    settings.Read(Settings());
    EXPECT_EQ(settings.Stars, 800);
    EXPECT_DOUBLE_EQ(settings.MaxSpeed, 2400);

    // 1001 stars and an acceleration of 0 are out of range and leave the old values standing. The
    // speed is stored in thousandths, so 500 is read as 0.5.
    Settings().WriteInteger(section, QStringLiteral("Stars"), 1001);
    Settings().WriteInteger(section, QStringLiteral("Speed"), 500);
    Settings().WriteInteger(section, QStringLiteral("Acceleration"), 0);
    Settings().WriteString(section, QStringLiteral("WAV"), QStringLiteral("/tmp/a.wav"));
    settings.Read(Settings());
    EXPECT_EQ(settings.Stars, 800);
    EXPECT_DOUBLE_EQ(settings.Speed, 0.5);
    EXPECT_DOUBLE_EQ(settings.Acceleration, 1.02);
    EXPECT_EQ(settings.Wav, "/tmp/a.wav");
}

// The same seed flies the same flight; every star keeps colour levels of 1
// to 7 through births in clusters, shells and galaxies.
TEST(StarField, SeededFlightRepeatsAndStaysInBounds)
{
    EnsureApplication();
    TTestContext context;
    const QDateTime now(QDate(2026, 1, 1), QTime(6, 0));
    // Each flight builds its own random source, field and picture, so nothing carries over from
    // one to the next. The time is the same fixed value on every tick; otherwise the status line
    // could make two pictures differ.
    auto fly = [&now](uint32_t seed) {
        TFakeRandom random(seed);
        TStarField field(random);
        field.Initialise(QSize(160, 120), StarFieldSettingsOf(400));
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        // The field draws on the same picture tick after tick, so the final image holds the
        // outcome of all 300 ticks, not only of the last.
        for (int tick = 0; tick < 300; ++tick)
            field.Tick(painter, now);
        // The painter would outlive the return of the picture, so it has to let go of it first.
        painter.end();
        for (const TStarField::TStar& star : field.Stars())
            for (int32_t level : {star.Colour.Red, star.Colour.Green, star.Colour.Blue})
                EXPECT_TRUE(level >= 1 && level <= 7) << level;
        EXPECT_EQ(field.Status(), "Y 5865.33000 G");
        return picture;
    };
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const QImage first = fly(seed);
        EXPECT_TRUE(StarFieldHasLitPixel(first));
        // The images are compared by their pixels, so one star drawn elsewhere or in another
        // colour is enough to fail. The check for a lit pixel before it rules out two equal black
        // pictures.
        EXPECT_EQ(first, fly(seed));
    }
}

namespace {

// Draws 0 while Zero holds (the rarest chances all come true), else seeded draws.
class TStarFieldZeroRandom : public TRandom {
public:
    // While Zero holds, the seeded source is not advanced; its sequence goes on where it stopped
    // once Zero is cleared.
    uint32_t Next(uint32_t range) override { return Zero ? 0 : FSeeded.Next(range); }
    void Randomize() override {}
    bool Zero = true;

private:
    TFakeRandom FSeeded;
};

// Looks for the exact colour of the flash text, so one fully covered pixel is enough, while pixels
// blended with the ground do not count.
bool StarFieldShowsFlash(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (QColor(picture.pixel(x, y)) == QColor(56, 8, 8))
                return true;
    return false;
}

}  // namespace

// The flash text shows in dark red at the centre for 200 ms (4 ticks), then
// its place is black again.
TEST(StarField, FlashTextStaysFourTicks)
{
    EnsureApplication();
    TTestContext context;
    TStarFieldZeroRandom random;
    TStarField field(random);
    // The stars are set up with seeded draws; with Zero held they would all get the same ones.
    random.Zero = false;
    field.Initialise(QSize(400, 200), StarFieldSettingsOf(50));
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    const QDateTime now(QDate(2026, 1, 1), QTime(6, 0));
    // Zero holds for exactly one tick, which brings up the flash. It is cleared at once, so that
    // the later ticks do not start another and stretch its time.
    random.Zero = true;
    field.Tick(painter, now);
    random.Zero = false;
    EXPECT_TRUE(StarFieldShowsFlash(picture));
    // Tick 1 was drawn above, so these are ticks 2 to 4, and the one after them is the fifth,
    // which must clear the text. 200 ms over 4 ticks makes 50 ms a tick.
    for (int tick = 2; tick <= 4; ++tick)
        field.Tick(painter, now);
    EXPECT_TRUE(StarFieldShowsFlash(picture)) << "gone before its time";
    field.Tick(painter, now);
    EXPECT_FALSE(StarFieldShowsFlash(picture));
}

namespace {

class StarFieldWindow : public testing::Test {
protected:
    // The shell, hosts and command objects are installed before the main window is made, so that
    // it finds them from the start. The wait for activation matters because the test sends its
    // keys to this window. If it fails, the test body is skipped, but TearDown still runs.
    void SetUp() override
    {
        EnsureApplication();
        SetDateiShell(std::make_unique<TWindowedShell>());
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        InstallStarField();
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
    void TearDown() override { TearDownMainForm(FForm); }
    void Ticks(int n)
    {
        // The clock moves one tick at a time, so each step is a tick of its own.
        for (int i = 0; i < n; ++i)
            FContext.Clock().Advance(TStarField::TickMs);
    }

    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

TEST_F(StarFieldWindow, ShiftCtrlOnFullSizeFliesBehindTheDocumentsUntilEsc)
{
    QWidget& client = *FForm->MdiArea()->viewport();
    // The main window has timers of its own, so the star field's are counted on top of this
    // number.
    const int othersRunning = FContext.Timers().ActiveCount();
    QTest::mouseClick(FullSizeButton(*FForm), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    TStarFieldOverlay* field = TStarFieldOverlay::Of(client);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(FContext.Timers().ActiveCount(), othersRunning + 1);
    int ticks = 0;
    // The first stars may be too far off or outside the picture, so the test allows up to ten
    // ticks before it expects light.
    while (ticks < 10 && !StarFieldHasLitPixel(client.grab().toImage())) {
        Ticks(1);
        ++ticks;
    }
    EXPECT_TRUE(StarFieldHasLitPixel(client.grab().toImage())) << "no star within ten ticks";

    // Twenty more ticks bring the speed above its starting value of 0.1. The second start must put
    // it back to 0.1 in the same overlay, which shows that the flight begins anew.
    Ticks(20);
    EXPECT_GT(field->Field().Speed(), 0.1);
    ViewCommands().StarField(client);  // a second start: new stars, a second timer
    EXPECT_EQ(TStarFieldOverlay::Of(client), field);
    EXPECT_DOUBLE_EQ(field->Field().Speed(), 0.1);
    EXPECT_EQ(FContext.Timers().ActiveCount(), othersRunning + 2);
    EXPECT_EQ(field->RunningTimers(), 2);

    // One Esc has to stop both timers, not just the latest, and remove the overlay at once.
    QTest::keyClick(FForm.get(), Qt::Key_Escape);
    EXPECT_EQ(FContext.Timers().ActiveCount(), othersRunning);
    EXPECT_EQ(TStarFieldOverlay::Of(client), nullptr);

    ViewCommands().StarField(client);  // a click on the field stops it as well
    ASSERT_NE(TStarFieldOverlay::Of(client), nullptr);
    QTest::mouseClick(TStarFieldOverlay::Of(client), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(FContext.Timers().ActiveCount(), othersRunning);
}
