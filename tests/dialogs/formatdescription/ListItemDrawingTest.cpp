/*
 * Draws the items of template and underline lists on a recording target and examines the recorded
 * text runs, lines and fills instead of pixels. The fixture supplies a combo box with three names,
 * the target and a device context on it. The last test paints into a real image, to check how an
 * item canvas maps coordinates inside a painter.
 */
#include "dialogs/formatdescription/ListItemDrawing.h"

#include "core/TPreferences.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Made before the fixture's widgets, which need the application.
struct TApplicationFirst {
    TApplicationFirst() { EnsureApplication(); }
};

// Recorded items pile up in the target, so a test makes a new fixture for each case it draws.
struct TItemFixture {
    TItemFixture()
    {
        // Points fontconfig at the test fonts, so the text does not depend on the fonts installed
        // on the machine.
        qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
        combo.addItems({"Standard", "Verse", "Margin"});
    }
    std::vector<TTextRun> Runs() const { return TextRuns(target); }
    // The lowest point the drawing reaches, lines and fills other than the
    // item's background.
    int32_t LowestMark(const QRect& background) const
    {
        // Stays at INT32_MIN when nothing but the background was recorded, which callers test
        // before comparing positions. Text runs are not considered.
        int32_t lowest = INT32_MIN;
        for (const auto& item : target.Items()) {
            if (const auto* lines = std::get_if<TLines>(&item)) {
                for (const QPoint& p : lines->Logical)
                    lowest = std::max(lowest, p.y());
            } else if (const auto* fill = std::get_if<TFill>(&item); fill && fill->Logical != background) {
                lowest = std::max(lowest, fill->Logical.bottom());
            }
        }
        return lowest;
    }

    // Members are built in the order of their declaration, so this one must stay above combo.
    // Likewise target and context must precede dc, which is made from them.
    TApplicationFirst application;
    TTestContext context;
    QComboBox combo;
    TRecordingTarget target{96, 96};
    TDeviceContext dc{target, context.Context().Global<TFontStore>()};
};

}  // namespace

TEST(ListItemDrawing, TemplateKindMarksInTheHiddenTextColour)
{
    // The hidden text colour is used only in the plain state; a selected or focused item draws its
    // mark in another ink. Kind 0 has no mark at all.
    struct {
        int32_t kind;
        uint32_t state;
        QString mark;
        bool hiddenColour;
    } cases[] = {
        {1, 0, QString::fromUtf16(u"\u00B6"), true},
        {2, 0, QString::fromUtf16(u"\u00AA"), true},
        {3, 0, "m", true},
        {3, ItemState::Selected, "m", false},
        {1, ItemState::Focused, QString::fromUtf16(u"\u00B6"), false},
        {0, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 100 + int(c.state));
        TItemFixture f;
        Preferences().HiddenText = 0x123456;
        DrawTemplateItem(f.combo, f.dc, 1, QRect(10, 40, 120, 20), c.state, c.kind);
        const auto runs = f.Runs();
        // Stops the case here if the count is wrong, since the runs are indexed below.
        ASSERT_EQ(runs.size(), c.mark.isEmpty() ? 1u : 2u);
        EXPECT_EQ(runs[0].Text, "Verse");
        EXPECT_EQ(runs[0].Origin.x(), 11);
        if (c.mark.isEmpty())
            continue;
        EXPECT_EQ(runs[1].Text, c.mark);
        // The mark starts 10 units before the right edge, at x = 120, while the name starts 1 unit
        // after the left edge, at x = 11.
        EXPECT_EQ(runs[1].Origin.x(), 10 + 120 - 10);
        EXPECT_EQ(runs[1].Color == 0x123456, c.hiddenColour);
    }
}

TEST(ListItemDrawing, FrameKindsSitAtTheBottomLinesAtTheTop)
{
    const QRect rect(0, 100, 200, 30);
    const int32_t lastText = 1;
    for (int32_t kind : {0, 1, 5, 13, 18, 19, 20, 21}) {
        SCOPED_TRACE(kind);
        TItemFixture f;
        // Items up to lastText are plain text and the kinds are counted from the item after it, so
        // kind 0 is item 2 and kind 21 is item 23. The combo box has no such entry, yet the line
        // is drawn.
        DrawUnderlineItem(f.combo, f.dc, lastText + 1 + kind, rect, 0, lastText);
        EXPECT_TRUE(f.Runs().empty());
        const int32_t lowest = f.LowestMark(rect);
        ASSERT_NE(lowest, INT32_MIN) << "nothing drawn";
        // The item spans y = 100 to 130, so its middle is 115. Kinds from 19 up must reach below
        // that and the others must stay above it.
        if (kind >= 19)
            EXPECT_GT(lowest, rect.top() + rect.height() / 2);
        else
            EXPECT_LT(lowest, rect.top() + rect.height() / 2);
    }
    TItemFixture f;
    DrawUnderlineItem(f.combo, f.dc, 1, rect, 0, lastText);
    ASSERT_EQ(f.Runs().size(), 1u);
    EXPECT_EQ(f.Runs()[0].Text, "Verse");
}

// Items drawn inside a painter Qt hands over land in the item's rectangle.
TEST(ListItemDrawing, CanvasPutsTheItemInPlace)
{
    TItemFixture f;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the canvas first and then the painter, so painting on the image is
        // finished before its pixels are read.
        QPainter painter(&image);
        TItemCanvas canvas(painter, QRect(50, 40, 100, 20));
        // The coordinates are those of the whole image, not relative to the item: the fill covers
        // exactly the rectangle given to the canvas.
        canvas.DC().FillRect(50, 40, 150, 60, TBrush{false, 0x0000FF});
    }
    EXPECT_EQ(image.pixelColor(60, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(40, 50), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(60, 65), QColor(255, 255, 255));
}
