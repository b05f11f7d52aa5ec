/*
 * Shows, moves and hides tool windows and checks what they read from and write to the settings,
 * where they end up, and how opaque they are. Saved values are taken up when a window is shown and
 * written when it is hidden, so the tests prepare the settings before show and read them after
 * hide. A settings section supplied by a small subclass links the two. Activation and mouse events
 * are sent directly, without a real pointer.
 */
#include "editor/toolwindows/TFrmDesigner.h"

#include "WidgetTestSupport.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Section = QStringLiteral("TestTool");

template <class TBase>
class TTestTool : public TBase {
public:
    TTestTool() { this->resize(200, 150); }
    QString GetSettingsSection() const override { return Section; }
};

void Send(QWidget& w, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(&w, &event);
}

// Opacity as a fraction of 1, about 0.627, from a level of 160 out of 255.
constexpr double Translucent = 160 / 255.0;

}  // namespace

TEST(TFrmDesigner, SavedPlaceIsKeptInsideTheScreen)
{
    PrepareWidgetTests();
    TTestContext t;
    Settings().WriteInteger(Section, "Left", 5000);
    Settings().WriteInteger(Section, "Top", -40);
    TTestTool<TFrmDesigner> tool;
    tool.show();
    // right() is the last pixel inside the frame, so one more equals the screen width when the
    // window touches the edge. The saved 5000 is pulled back that far, and the top of -40 becomes
    // 0.
    EXPECT_EQ(tool.frameGeometry().right() + 1, ScreenSize().width());
    EXPECT_EQ(tool.pos().y(), 0);
    tool.move(30, 40);
    tool.hide();
    EXPECT_EQ(Settings().ReadInteger(Section, "Left", 0), 30);
    EXPECT_EQ(Settings().ReadInteger(Section, "Top", 0), 40);
}

TEST(TFrmDesigner, NoSectionNoSettings)
{
    PrepareWidgetTests();
    TTestContext t;
    TFrmDesigner tool;
    tool.show();
    tool.hide();
    EXPECT_FALSE(Settings().SectionExists(QString()));
    EXPECT_EQ(tool.pos(), QPoint(0, 0));
}

TEST(TFrmDesigner, StayOpaqueIsSavedAndFollowsThePreference)
{
    PrepareWidgetTests();
    TTestContext t;
    TTestTool<TFrmDesigner> tool;
    tool.show();
    EXPECT_EQ(tool.TransparencyMode(), 0);
    QTest::mouseClick(tool.BOpaque, Qt::LeftButton);
    EXPECT_EQ(tool.TransparencyMode(), 1);
    EXPECT_TRUE(tool.Opaque());
    tool.hide();
    EXPECT_TRUE(Settings().ReadBool(Section, "Opaque", false));

    Preferences().ToolWndTransparency = 1;
    // With the preference at 1 the request has no effect: the mode stays 1 and the button stays
    // pressed.
    tool.SetOpaque(false);
    EXPECT_EQ(tool.TransparencyMode(), 1);  // the preference says opaque
    EXPECT_TRUE(tool.BOpaque->isChecked());

    Settings().WriteBool(Section, "Opaque", true);
    Preferences().ToolWndTransparency = 0;
    TTestTool<TFrmDesigner> reopened;
    // The saved flag is read by show and not by the constructor, so the mode is still 0 here.
    EXPECT_EQ(reopened.TransparencyMode(), 0);
    reopened.show();
    EXPECT_EQ(reopened.TransparencyMode(), 1);
    EXPECT_TRUE(reopened.BOpaque->isChecked());
}

// Translucent while another window is active and the mouse is elsewhere.
TEST(TFrmDesigner, TranslucencyFollowsActivationAndTheMouse)
{
    PrepareWidgetTests();
    TTestContext t;
    TTestTool<TFrmDesigner> tool;
    tool.show();
    // The steps build on each other, because the window remembers whether it is active. Leave
    // therefore gives translucency in the third step but full opacity in the fifth, after the
    // activation.
    struct {
        const char* name;
        QEvent::Type event;
        double opacity;
    } steps[] = {
        {"deactivated", QEvent::WindowDeactivate, Translucent},
        {"mouse enters", QEvent::Enter, 1.0},
        {"mouse leaves", QEvent::Leave, Translucent},
        {"activated", QEvent::WindowActivate, 1.0},
        {"mouse passes while active", QEvent::Leave, 1.0},
        {"deactivated again", QEvent::WindowDeactivate, Translucent},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Send(tool, s.event);
        EXPECT_DOUBLE_EQ(tool.windowOpacity(), s.opacity);
    }
    tool.SetOpaque(true);
    EXPECT_DOUBLE_EQ(tool.windowOpacity(), 1.0);
    Send(tool, QEvent::WindowDeactivate);
    EXPECT_DOUBLE_EQ(tool.windowOpacity(), 1.0);
    // Mode -1 keeps the window translucent even while it is active and under the mouse, the two
    // conditions that made it opaque above.
    tool.SetTransparencyMode(-1);
    Send(tool, QEvent::WindowActivate);
    Send(tool, QEvent::Enter);
    EXPECT_DOUBLE_EQ(tool.windowOpacity(), Translucent);
}

// Width and height come first, so the place is kept inside with the
// restored size.
TEST(TFrmSizeableDesigner, SizeRestoredBeforeThePlace)
{
    PrepareWidgetTests();
    TTestContext t;
    Settings().WriteInteger(Section, "Left", 5000);
    Settings().WriteInteger(Section, "Width", 320);
    Settings().WriteInteger(Section, "Height", 180);
    TTestTool<TFrmSizeableDesigner> tool;
    tool.show();
    EXPECT_EQ(tool.size(), QSize(320, 180));
    // Were the place settled first, with a width of 200, growing to 320 would push the right edge
    // 120 pixels off the screen.
    EXPECT_EQ(tool.frameGeometry().right() + 1, ScreenSize().width());
    tool.resize(250, 140);
    tool.hide();
    EXPECT_EQ(Settings().ReadInteger(Section, "Width", 0), 250);
    EXPECT_EQ(Settings().ReadInteger(Section, "Height", 0), 140);
}

TEST(TFrmDesigner, DockedPlaceIsKeptInsideTheHost)
{
    PrepareWidgetTests();
    TTestContext t;
    Settings().WriteInteger(Section, "Left", 5000);
    Settings().WriteInteger(Section, "Top", 5000);
    QWidget host;
    host.resize(600, 400);
    host.show();
    TTestTool<TFrmDesigner> tool;
    // The Qt::Widget flag makes the tool a child inside the host instead of a window of its own,
    // so its position counts from the host's corner.
    tool.setParent(&host, Qt::Widget);
    tool.resize(200, 150);
    EXPECT_TRUE(tool.Parented());
    tool.show();
    // The limits come from the host's size less the tool's: 600 - 200 = 400 and 400 - 150 = 250.
    EXPECT_EQ(tool.geometry(), QRect(400, 250, 200, 150));
    tool.hide();
    tool.setParent(nullptr);
}
