#include "tests/editor/DChildTestSupport.h"
#include "layout/GoldenImages.h"

#include "core/format/TFontList.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

// The window's screen image against stored images, and selections on a
// line that mixes Latin and a right-to-left Hebrew run.

namespace {

// "Latin words ", a Hebrew run of two words in DejaVu Sans, " and more
// Latin": the Hebrew letters take two bytes each.
QByteArray HebrewLatinLine()
{
    TSchrift rtl = TSchrift::UndefinedInstance();
    rtl.SetFontStyle(TSchrift::fsRTL, true);
    rtl.NID = int16_t(FontList().GetID("DejaVu Sans"));
    return "Latin words {F" + rtl.ToAnsiString(nullptr, nullptr, 0) +
           "\\\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D\\F} and more Latin\r\n";
}

// The screen image without the caret.
QImage Shown(TDChild& w)
{
    w.GetCaret().SetVisible(false);
    const QImage image = w.Screen().copy();
    w.GetCaret().Refresh();
    return image;
}

void Select(TDChild& w, int32_t mark, int32_t caret)
{
    w.SetPosAtMark(mark);
    w.SetPosAtCaret(caret);
    w.SetMarkToActPos();
    w.SetCaretToActPos(false, false);
    w.GetCaret().Refresh();
}

// The pixel columns of the characters between two positions of line 1,
// from the caret stops the line renderer reported.
std::vector<bool> ColumnsBetween(TDChild& w, int32_t from, int32_t to, int width)
{
    TCaretZeile line;
    w.RepaintZeile(1, &line, nullptr);
    std::vector<bool> columns(size_t(width), false);
    for (int32_t i = 1; i <= line.N; ++i)
        if (line.A(i) >= std::min(from, to) && line.A(i) < std::max(from, to))
            for (int x = std::min(line.X1(i), line.X2(i)); x < std::max(line.X1(i), line.X2(i)); ++x)
                columns[size_t(x)] = true;
    return columns;
}

}  // namespace

TEST(TDChildGolden, ZoomedFixtureParts)
{
    for (int32_t zoom : {100, 400}) {
        SCOPED_TRACE(zoom);
        TDChildFixture fx;
        TDatei* D = fx.MakeDocument(HebrewLatinLine() + NumberedParagraphs(12), QSize(420, 240));
        TDChild& w = TDChildFixture::Window(*D);
        w.SetZoom(zoom);
        w.PaintPending();
        CompareWithGolden(Shown(w), QStringLiteral("zoom-%1").arg(zoom), QStringLiteral("editor/golden"));
    }
}

TEST(TDChildGolden, SelectionAcrossAHebrewLatinLine)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(HebrewLatinLine() + "Second line\r\n", QSize(420, 80));
    TDChild& w = TDChildFixture::Window(*D);
    fx.Host().ShowInactive = true;
    w.GetCaret().SetVisible(false);
    Select(w, 8, 40);
    ASSERT_EQ(w.GetCaret().State(), TCaretState::csRegion);  // no blinking: the image holds still
    CompareWithGolden(w.Screen(), QStringLiteral("selection-hebrew-latin"), QStringLiteral("editor/golden"));
}

// A selection within one mixed line inverts exactly the characters between
// its ends, wherever the bidirectional order put them.
TEST(TDChildGolden, SelectionInAMixedLineCoversTheRunsBetweenItsEnds)
{
    struct {
        const char* name;
        int32_t mark, caret;
    } cases[] = {
        {"Latin into the Hebrew run", 8, 40},
        {"the same backwards", 40, 8},
        {"inside the Hebrew run", 35, 46},
        {"Hebrew run into Latin", 37, 56},
    };
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(HebrewLatinLine() + "Second line\r\n", QSize(420, 80));
    TDChild& w = TDChildFixture::Window(*D);
    const QImage plain = Shown(w);
    const int row = LuToPixelY(w.Mapping(), FineToLu(w.Zeilen()[2].YZeile)) / 2;  // the middle of line 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(w, c.mark, c.caret);
        ASSERT_EQ(w.GetCaret().State(), TCaretState::csRegion);
        const std::vector<bool> want = ColumnsBetween(w, c.mark, c.caret, plain.width());
        const QImage selected = w.Screen().copy();
        for (int x = 0; x < plain.width(); ++x)
            EXPECT_EQ(selected.pixel(x, row) != plain.pixel(x, row), bool(want[size_t(x)])) << "column " << x;
        w.SetPosAtMark(-1);
        w.GetCaret().EndMark();
        EXPECT_EQ(Shown(w), plain);
    }
}
