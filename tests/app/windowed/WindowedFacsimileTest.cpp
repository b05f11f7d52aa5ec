/*
 * Drives the facsimile viewer in the started program by two routes: the menu item and the form's
 * OpenFile, and the services object that links of a document part go through. The fixture writes
 * the picture, and Viewers() reads the open viewers back from the MDI area, so the tests count
 * real subwindows. In the second test each step builds on the last: the viewer that ShowInViewer
 * creates is the one AssignGraphics must reuse.
 */
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/facsimile/TFrmGraphics.h"
#include "editor/links/TFacsimileServices.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The program's set-up with a picture of 3000 x 2000 pixels in the test's
// folder.
class WindowedFacsimile : public testing::Test {
protected:
    void SetUp() override
    {
        FPicture = FStart.Context().TempFolder() + QStringLiteral("/folio.png");
        QImage image(3000, 2000, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        ASSERT_TRUE(image.save(FPicture));
    }
    // Runs deletions still queued by deleteLater while FStart exists, since members are destroyed
    // only after TearDown.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<TFrmGraphics*> Viewers() const
    {
        std::vector<TFrmGraphics*> viewers;
        // The area holds document windows too; the cast keeps only subwindows whose widget is a
        // viewer.
        for (QMdiSubWindow* sub : FStart.Form().findChild<QMdiArea*>()->subWindowList())
            if (auto* viewer = qobject_cast<TFrmGraphics*>(sub->widget()))
                viewers.push_back(viewer);
        return viewers;
    }

    TWindowedStart FStart;
    QString FPicture;
};

}  // namespace

TEST_F(WindowedFacsimile, ToolsMenuAndOpenFileShowTheViewer)
{
    QAction* item = MenuAction(FStart.Form(), "MIGraphicsviewer");
    ASSERT_NE(item, nullptr);
    FStart.Form().UpdateMenuItems();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(Viewers().size(), 1u);
    EXPECT_TRUE(Viewers()[0]->Address().isEmpty());

    // Null is the expected answer for a picture; success shows as a second viewer instead.
    EXPECT_EQ(FStart.Form().OpenFile(FPicture), nullptr);
    ASSERT_EQ(Viewers().size(), 2u);
    // Viewers() returns a new vector on each call, so begin() and end() must come from one stored
    // copy.
    const auto viewers = Viewers();
    const bool shown = std::any_of(viewers.begin(), viewers.end(),
                                   [&](TFrmGraphics* v) { return v->Address() == FPicture; });
    EXPECT_TRUE(shown);
}

// A graphic link shows its area in the viewer of its part, scrolled into
// view; with a viewer open, the caret's links assign theirs to it.
TEST_F(WindowedFacsimile, LinksReachTheViewerOfTheirPart)
{
    const QString copy = FStart.Context().TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(copy, true, nullptr);
    ASSERT_NE(D, nullptr);
    TDCFile* part = D->Format->TxtFile.get();

    TFacsimileServices& services = TFacsimileServices::Current();
    EXPECT_FALSE(services.HasViewer(part));
    // One polygon, 200 x 200 pixels, starting at x 2500 and y 1500. It lies far from the picture's
    // origin, so showing it should push both scroll offsets above zero.
    const TPolygonArray area = {{{2500, 1500}, {2700, 1500}, {2700, 1700}, {2500, 1700}}};
    ASSERT_TRUE(services.ShowInViewer(part, FPicture, area));
    ASSERT_EQ(Viewers().size(), 1u);
    TFrmGraphics* viewer = Viewers()[0];
    EXPECT_TRUE(services.HasViewer(part));
    EXPECT_EQ(viewer->LastTargetFile(), part);
    EXPECT_EQ(viewer->Address(), FPicture);
    EXPECT_EQ(viewer->Selection().size(), 1u);
    EXPECT_GT(viewer->Scroll().x(), 0);
    EXPECT_GT(viewer->Scroll().y(), 0);

    // The same part's next link uses the same viewer.
    const QString second = FStart.Context().TempFolder() + QStringLiteral("/folio2.png");
    QImage(50, 40, QImage::Format_RGB32).save(second);
    // The empty area assigns a picture without any polygon.
    services.AssignGraphics(part, second, {});
    EXPECT_EQ(Viewers().size(), 1u);
    EXPECT_EQ(viewer->Address(), second);

    // Pictures named by documents come from files, or from http(s) only.
    QImage image;
    EXPECT_EQ(services.LoadPicture(FPicture, image), FPicture);
    EXPECT_EQ(image.width(), 3000);
    // A failed load returns an empty name and also clears the image, which still held the 3000
    // pixel wide picture from the call before.
    EXPECT_EQ(services.LoadPicture(QStringLiteral("missing-here.png"), image), QString());
    EXPECT_TRUE(image.isNull());
}
