/*
 * Holds a drawn image against a stored PNG pixel by pixel, or overwrites that PNG when the
 * environment variable is set. Loading and size are checked with fatal assertions first, because
 * the pixel loop reads both images at the same coordinates.
 */
#include "GoldenImages.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int ChannelTolerance = 64;
constexpr double AllowedShare = 0.004;  // of all pixels

}  // namespace

void CompareWithGolden(const QImage& image, const QString& name, const QString& folder)
{
    const QString path = TestData(folder + "/" + name + ".png");
    if (qEnvironmentVariableIsSet("LECTIORA_UPDATE_GOLDENS")) {
        ASSERT_TRUE(image.save(path));
        return;
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "no golden image " << path.toStdString();
    golden = golden.convertToFormat(QImage::Format_ARGB32);
    const QImage got = image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(got.size(), golden.size());
    int64_t different = 0, ink = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = golden.pixel(x, y);
            // The channel that is furthest off decides: red 200 against 130 gives 70 and counts,
            // while a difference of exactly 64 does not.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            different += d > ChannelTolerance;
            // Ink is counted on the new image, so a blank drawing fails even against a blank
            // golden.
            ink += qGray(a) < 128;
        }
    EXPECT_GT(ink, 0) << "something is drawn";
    EXPECT_LE(double(different) / (got.width() * got.height()), AllowedShare)
        << different << " pixels differ from " << path.toStdString();
}
