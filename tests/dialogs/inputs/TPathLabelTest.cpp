/*
 * Checks how a path is shortened to a given width and how the label applies this to its own size.
 * The widths are measured from sample texts in the font in use, not fixed in pixels, so most cases
 * hold for whatever font the machine has. The first test calls the static ElidedPath, the second
 * goes through SetPath, resize and show.
 */
#include "dialogs/inputs/TPathLabel.h"

#include "dialogs/DialogTestSupport.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

const QString PathLabelEllipsis = QStringLiteral("\u2026");

}  // namespace

TEST(PathLabel, LongPathsLoseTheirMiddleFolders)
{
    EnsureApplication();
    const QFontMetrics metrics{QFont()};
    const QString deep = QStringLiteral("/home/editor/editions/caesar/lists/lemmata.txt");
    const int fileWidth = metrics.horizontalAdvance(QStringLiteral("/lemmata.txt"));
    // "folders cut" leaves room for about "/home…" before the file name, but asks only for "/h" at
    // the start, so the exact cut stays open. "name too long" gives half the width of the name, so
    // the name itself must be cut and just its first and last characters are fixed.
    struct {
        const char* name;
        QString path;
        int width;
        QString start, end;  // what the shown text begins and ends with
    } cases[] = {
        {"fits", deep, metrics.horizontalAdvance(deep), deep, deep},
        {"folders cut", deep, fileWidth + metrics.horizontalAdvance(QStringLiteral("/home…")), QStringLiteral("/h"),
         PathLabelEllipsis + QStringLiteral("/lemmata.txt")},
        {"relative", QStringLiteral("../lists/") + QString(40, u'x') + QStringLiteral(".txt"),
         metrics.horizontalAdvance(QStringLiteral("../l…/") + QString(40, u'x') + QStringLiteral(".txt")),
         QStringLiteral(".."), QString(40, u'x') + QStringLiteral(".txt")},
        {"name too long", deep, fileWidth / 2, QStringLiteral("/"), QStringLiteral("t")},
        {"no folder", QString(60, u'y') + QStringLiteral(".qri"), 80, QStringLiteral("y"), QStringLiteral(".qri")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = TPathLabel::ElidedPath(metrics, c.path, c.width);
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.toStdString();
        // The ellipsis must appear exactly when something was cut; none of the given paths
        // contains one.
        EXPECT_EQ(shown.contains(PathLabelEllipsis), shown != c.path);
    }
}

TEST(PathLabel, FollowsItsWidthAndTipsThePathInFull)
{
    EnsureApplication();
    TPathLabel label;
    const QString relative = QStringLiteral("lists/of/many/folders/before/the/lemmata.txt");
    const QString absolute = QStringLiteral("/data/") + relative;
    label.SetPath(relative, absolute);
    label.resize(label.fontMetrics().horizontalAdvance(relative) + 10, 20);
    // Qt holds back the resize event of a hidden widget until it is shown, so the text is checked
    // after this.
    label.show();
    EXPECT_EQ(label.text(), relative);
    EXPECT_EQ(label.toolTip(), absolute);

    // The label is visible now and has to shorten its text during the resize itself, as no event
    // loop runs before the checks.
    label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("lists…/lemmata.txt")) + 4, 20);
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("lists"))) << label.text().toStdString();
    EXPECT_TRUE(label.text().endsWith(PathLabelEllipsis + QStringLiteral("/lemmata.txt")))
        << label.text().toStdString();
    // Shortening touches the shown text only; the path stays whole for the next width.
    EXPECT_EQ(label.Path(), relative);

    // Without a second argument the old absolute path must not linger in the tip.
    label.SetPath(QString());
    EXPECT_EQ(label.text(), QString());
    EXPECT_EQ(label.toolTip(), QString());
}
