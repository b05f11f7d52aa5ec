/*
 * Checks two helpers against a live Qt application. PumpPaintMessages must deliver a pending
 * repaint while a key press stays queued for the next full event round. FillFontFamilies must
 * append the scalable families missing from a list, and its result is compared with what fc-list
 * reports under the same font configuration; without that output the test is skipped.
 */
#include "WidgetTestSupport.h"

#include "editor/FillFontFamilies.h"
#include "editor/PumpPaintMessages.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class TCountingWidget : public QWidget {
public:
    int FPaints = 0;
    int FKeys = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++FPaints; }
    void keyPressEvent(QKeyEvent*) override { ++FKeys; }
};

// The families of each scalable face fontconfig lists under the project's
// configuration: a face may carry several names ("DejaVu Sans,DejaVu Sans
// Condensed"), of which Qt shows one.
std::vector<QStringList> ProjectFaces()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", TestData("fonts/fonts.conf"));
    p.setProcessEnvironment(env);
    p.start("fc-list", {":scalable=true", "family"});
    // A missing program, a timeout after 30 seconds and a failed exit all give an empty result, on
    // which the caller skips its test.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    std::vector<QStringList> faces;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        QStringList names;
        for (const QString& name : line.split(','))
            names << name.trimmed();
        faces.push_back(names);
    }
    return faces;
}

}  // namespace

TEST(PumpPaintMessages, DeliversPaintButNotInput)
{
    PrepareWidgetTests();
    TCountingWidget widget;
    widget.resize(100, 100);
    widget.show();
    // Runs the first show and paint to the end, so that the count taken next grows only through
    // the update below.
    QApplication::processEvents();
    const int painted = widget.FPaints;
    widget.update();
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    PumpPaintMessages(&widget);
    EXPECT_GT(widget.FPaints, painted);
    EXPECT_EQ(widget.FKeys, 0);
    QApplication::processEvents();
    EXPECT_EQ(widget.FKeys, 1);
}

TEST(FillFontFamilies, AddsTheMissingScalableFamilies)
{
    // Set before fonts are looked up, since fontconfig reads the variable when it loads its
    // configuration.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    PrepareWidgetTests();
    const std::vector<QStringList> faces = ProjectFaces();
    if (faces.empty())
        GTEST_SKIP() << "fc-list not installed";
    // One known family and one made-up name: both must keep their places at the front.
    QStringList list{"Liberation Serif", "Not A Font"};
    FillFontFamilies(list);
    EXPECT_EQ(list.mid(0, 2), QStringList({"Liberation Serif", "Not A Font"}));
    // Every face is listed under one of its names, and nothing else is added.
    for (const QStringList& names : faces)
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const QString& n) { return list.contains(n); }))
            << names.join(',').toStdString();
    for (const QString& added : list.mid(2)) {
        EXPECT_NE(added, "Liberation Serif");
        EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [&](const QStringList& n) { return n.contains(added); }))
            << added.toStdString();
    }
    // A second run must find nothing left to add.
    const QStringList again = list;
    FillFontFamilies(list);
    EXPECT_EQ(list, again);
}
