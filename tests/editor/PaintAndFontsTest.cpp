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

// The families fontconfig lists under the project's configuration.
QStringList ProjectFamilies()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", TestData("fonts/fonts.conf"));
    p.setProcessEnvironment(env);
    p.start("fc-list", {":scalable=true", "family"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList families;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // A face may name several families ("DejaVu Sans,DejaVu Sans Condensed").
        for (const QString& name : line.split(',')) {
            const QString family = name.trimmed();
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}

}  // namespace

TEST(PumpPaintMessages, DeliversPaintButNotInput)
{
    PrepareWidgetTests();
    TCountingWidget widget;
    widget.resize(100, 100);
    widget.show();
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
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    PrepareWidgetTests();
    const QStringList project = ProjectFamilies();
    if (project.isEmpty())
        GTEST_SKIP() << "fc-list not installed";
    QStringList list{"Liberation Serif", "Not A Font"};
    FillFontFamilies(list);
    EXPECT_EQ(list.mid(0, 2), QStringList({"Liberation Serif", "Not A Font"}));
    QStringList added = list.mid(2);
    QStringList want = project;
    want.removeAll("Liberation Serif");
    added.sort();
    want.sort();
    EXPECT_EQ(added.join(" | ").toStdString(), want.join(" | ").toStdString());
    const QStringList again = list;
    FillFontFamilies(list);
    EXPECT_EQ(list, again);
}
