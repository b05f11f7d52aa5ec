/*
 * Draws sigla from a document format on a recording target and checks the text, font height,
 * position and ink of the runs, as well as the width returned. The fixture holds the format, the
 * target and a palette whose colours differ for each kind of ink. DrawSiglum counts sigla from 1,
 * while DrawSiglumItem takes a list row counted from 0 and gets the text height from the list's
 * font. Either returns 0 when there is nothing to draw.
 */
#include "dialogs/formatdescription/SiglumDrawing.h"

#include "core/format/TSchrift.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "document/format/TDateiFormat.h"
#include "layout/fonts/TSystemPalette.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

constexpr TColorRef InkColour = 0x302010, GreyColour = 0x808080, HighlightInk = 0xF0F0F0;

// Sigla drawn on the recording device in pixels, with system colours that
// tell the three inks apart.
struct TSiglumFixture {
    TSiglumFixture()
    {
        qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
        // The palette is supplied by a function. The lambda captures nothing, so it does not
        // depend on the lifetime of this fixture.
        SystemColors().Palette = [] {
            QPalette p;
            p.setColor(QPalette::Active, QPalette::WindowText, ToQColor(InkColour));
            p.setColor(QPalette::Disabled, QPalette::Text, ToQColor(GreyColour));
            p.setColor(QPalette::HighlightedText, ToQColor(HighlightInk));
            return p;
        };
    }
    // The siglum gets one witness, because without any it would be drawn grey. The reference leads
    // into format.Sigla, so a test finishes its changes through it before adding another.
    TSiglum& Add(const QString& text)
    {
        TSiglum sig;
        sig.Txt = text;
        sig.Position = 0;
        sig.Size = 100;
        sig.Mss.push_back(TMs{1, 0});
        format.Sigla.push_back(sig);
        return format.Sigla.back();
    }
    std::vector<TTextRun> Runs() const { return TextRuns(target); }

    TTestContext context;
    TDateiFormat format{nullptr, false};
    TRecordingTarget target{96, 96};
    // Declared last because it is built from target and context, which must exist before it and
    // outlive it.
    TDeviceContext dc{target, context.Context().Global<TFontStore>()};
};

}  // namespace

// The text is split at the blank, which belongs to neither run. Only the part after it takes the
// superscript.
TEST(SiglumDrawing, SuperscriptRestIsSmallerAndRaised)
{
    TSiglumFixture f;
    f.Add("A 1").Flags = TSchrift::fsSuperscript & 0x55555555u;
    const QRect rect(0, 0, 200, 40);
    const int32_t drawn = DrawSiglum(f.format, 1, f.dc, rect, 40, -1, true, 0);
    const auto runs = f.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text, "A");
    EXPECT_EQ(runs[0].Font.Height, 40);
    EXPECT_EQ(runs[0].Origin, QPoint(3, 30));  // 3 in, at 3/4 of the height
    EXPECT_EQ(runs[1].Text, "1");
    // 40 * 67 / 100 is 26 in whole numbers. The rest is raised by 40 * 30 / 100 = 12, from a
    // baseline of 30 to 18.
    EXPECT_EQ(runs[1].Font.Height, 40 * 67 / 100);
    EXPECT_EQ(runs[1].Origin.y(), 30 - 40 * 30 / 100);
    EXPECT_GT(runs[1].Origin.x(), runs[0].Origin.x());
    // Drawing begins 3 units in; measuring counts the text only.
    EXPECT_EQ(drawn, DrawSiglum(f.format, 1, f.dc, rect, 40, -1, false, 0) + 3);
    EXPECT_EQ(f.target.Items().size(), 2u);  // measuring drew nothing
}

TEST(SiglumDrawing, InkFollowsWitnessesRealmAndSelection)
{
    // Selection outranks everything, then grey for a siglum without witnesses or outside the
    // realm, then its own colour, and last the window text colour. A realm of -1 means no
    // restriction; with realm 5 a siglum listed for realm 4 turns grey although it has a colour.
    struct {
        const char* name;
        bool witnesses;
        std::vector<int32_t> realms;
        int32_t realm;
        int32_t colour;
        uint32_t state;
        TColorRef want;
    } cases[] = {
        {"plain", true, {}, -1, FormatAlgebra::NotSetInt, 0, InkColour},
        {"own colour", true, {}, -1, 0x0000FF, 0, 0x0000FF},
        {"in the realm", true, {4}, 4, 0x0000FF, 0, 0x0000FF},
        {"outside the realm", true, {4}, 5, 0x0000FF, 0, GreyColour},
        {"without witnesses", false, {}, -1, 0x0000FF, 0, GreyColour},
        {"selected without witnesses", false, {}, -1, 0x0000FF, ItemState::Selected, HighlightInk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglumFixture f;
        TSiglum& sig = f.Add("B");
        if (!c.witnesses)
            sig.Mss.clear();
        sig.Realms = c.realms;
        sig.Color = c.colour;
        DrawSiglum(f.format, 1, f.dc, QRect(0, 0, 100, 20), 20, c.realm, true, c.state);
        const auto runs = f.Runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Color, c.want);
    }
}

TEST(SiglumDrawing, EmptyTextDrawsXAndUnknownNumbersNothing)
{
    TSiglumFixture f;
    f.Add("");
    // The 3 units of indent are part of the result, so only a larger value shows that text was
    // drawn.
    EXPECT_GT(DrawSiglum(f.format, 1, f.dc, QRect(0, 0, 100, 20), 20, -1, true, 0), 3);
    // With one siglum in the format, 2 lies past the end and 0 before the start. Both calls share
    // the target with the first, so the single run found below proves that they drew nothing.
    EXPECT_EQ(DrawSiglum(f.format, 2, f.dc, QRect(0, 0, 100, 20), 20, -1, true, 0), 0);
    EXPECT_EQ(DrawSiglum(f.format, 0, f.dc, QRect(0, 0, 100, 20), 20, -1, true, 0), 0);
    const auto runs = f.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text, "X");
}

TEST(SiglumDrawing, ItemsOfListsOnly)
{
    // The list and the label are widgets and need the application first.
    EnsureApplication();
    TSiglumFixture f;
    f.Add("C");
    QListWidget list;
    QFont font = list.font();
    font.setPointSize(12);
    list.setFont(font);
    QLabel label;
    const QRect rect(0, 20, 100, 20);
    // A label is not a list, so nothing is drawn even though row 0 has a siglum.
    EXPECT_EQ(DrawSiglumItem(f.format, label, f.dc, 0, rect, -1, 0), 0);
    EXPECT_EQ(DrawSiglumItem(f.format, list, f.dc, -1, rect, -1, 0), 0);
    EXPECT_GT(DrawSiglumItem(f.format, list, f.dc, 0, rect, -1, ItemState::Selected), 3);
    const auto runs = f.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Font.Height, 12);  // the point size as a cell height
    // The baseline lies at 3/4 of the item's height: 20 + 20 * 3 / 4 = 35.
    EXPECT_EQ(runs[0].Origin, QPoint(3, 35));
    EXPECT_EQ(runs[0].Color, HighlightInk);
}
