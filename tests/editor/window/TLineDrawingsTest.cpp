#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "editor/window/TLineDrawings.h"
#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

// A window's paint of shaped lines draws unchanged lines again from what
// it kept; after any change that decides a line it must show what a window
// that keeps nothing shows.

namespace {

// Lines laid out to be drawn by a paint (the caret's own layouts aside).
int LineDrawingsRendererCalls = 0;

void LineDrawingsCountingRenderer(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format,
                                  const TAbsatz& DefAbsatz, TTextStatus& TS, int32_t Width, int32_t AnsichtModus,
                                  int32_t XOffset, TCaretZeile* CaretZeile, uint32_t Flags,
                                  THeaderRefs* HeaderRefs, TLineResult& Result, TLaidOutLine* Laid)
{
    if ((Flags & PrintFlags::Position) != 0 && CaretZeile == nullptr)
        ++LineDrawingsRendererCalls;
    PrintLine(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, Flags, HeaderRefs, Result,
              Laid);
}

QByteArray LineDrawingsText()
{
    return "A first paragraph with {Fb+\\bold words\\F} that wraps over more than one line here.\r\n"
           "Name\tValue\tMore\r\n"
           "A third paragraph, plain, long enough to wrap once in the window.\r\n"
           "Short.\r\n"
           "Another paragraph that wraps over a line or two in the narrow window.\r\n";
}

struct TLineDrawingsWindow {
    TLineDrawingsWindow(TDChildFixture& fx, bool keeps)
        : D(fx.MakeDocument(LineDrawingsText(), QSize(300, 200))), W(TDChildFixture::Window(*D)),
          F(*D->Format->TxtFile)
    {
        W.LineRenderer = &LineDrawingsCountingRenderer;
        W.LineDrawings().SetEnabled(keeps);
        D->Format->Rendering = 2;
        W.UpdateAll();
        W.PaintPending();
    }
    ~TLineDrawingsWindow() { D->IsDirty = false; }

    // A paint of the whole client area, as the screen shows it without the caret.
    QImage Paint()
    {
        W.PaintArea(W.Client()->rect());
        W.GetCaret().SetVisible(false);
        QImage image = W.Screen().copy();
        W.GetCaret().Refresh();
        return image;
    }

    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

struct TLineDrawingsChange {
    const char* Name;
    std::function<void(TLineDrawingsWindow&)> Apply;
    bool Shows = true;  // the fresh window's image changes
};

}  // namespace

// Each change is made in both windows without telling them (no update of
// the window): only what the kept lines are checked against can notice.
TEST(TLineDrawings, APaintAfterEachChangeEqualsAPaintFromNothing)
{
    const TLineDrawingsChange changes[] = {
        {"text typed in a line", [](TLineDrawingsWindow& t) { t.F.Insert(10, 11, "XYZ "); }},
        {"text of the same length", [](TLineDrawingsWindow& t) { t.F.Insert(3, 5, "W"); }},
        {"width", [](TLineDrawingsWindow& t) { TDChildFixture::SetClientSize(t.W, QSize(260, 200)); }},
        {"zoom", [](TLineDrawingsWindow& t) { t.W.SetZoom(141); }},
        {"rendering level 1", [](TLineDrawingsWindow& t) { t.D->Format->Rendering = 1; }},
        {"classic rendering", [](TLineDrawingsWindow& t) { t.D->Format->Rendering = 0; }},
        {"default paragraph format", [](TLineDrawingsWindow& t) { t.F.Ab.A[0].Schrift.Size = 200; }},
        {"paragraph marks", [](TLineDrawingsWindow& t) { t.W.SetShowAbsatzMarken(!t.W.GetShowAbsatzMarken()); }},
        {"tab distance preference", [](TLineDrawingsWindow&) {
             TLayoutPreferences& p = TAppContext::Current().Global<TLayoutPreferences>();
             p.TabStops = p.EffectiveTabStops() == 20 ? 400 : 20;
         },
         false},
    };
    for (const TLineDrawingsChange& change : changes) {
        SCOPED_TRACE(change.Name);
        TDChildFixture fx;  // a context of its own: the preference goes with it
        TLineDrawingsWindow keeping(fx, true);
        TLineDrawingsWindow fresh(fx, false);
        const QImage before = fresh.Paint();
        ASSERT_EQ(DifferentPixels(keeping.Paint(), before), 0);
        ASSERT_GT(keeping.W.LineDrawings().Size(), 2);

        // Unchanged, the lines are drawn again, not laid out.
        LineDrawingsRendererCalls = 0;
        EXPECT_EQ(DifferentPixels(keeping.Paint(), before), 0);
        EXPECT_EQ(LineDrawingsRendererCalls, 0);

        change.Apply(keeping);
        change.Apply(fresh);
        const QImage after = fresh.Paint();
        if (change.Shows)
            EXPECT_GT(DifferentPixels(after, before), 0) << "the change shows";
        EXPECT_EQ(DifferentPixels(keeping.Paint(), after), 0);
        EXPECT_EQ(DifferentPixels(keeping.Paint(), after), 0) << "drawn again after the change";
    }
}

// A line that shows a field's text (here the date) reads state from
// outside its text: it is laid out on every paint, the lines after it
// are drawn again.
TEST(TLineDrawings, LinesWithFieldsAreNotKept)
{
    TDChildFixture fx;
    TLineDrawingsWindow t(fx, true);
    t.F.Insert(2, 3, "{N8\\N}");
    t.W.UpdateAll();
    t.Paint();
    LineDrawingsRendererCalls = 0;
    t.Paint();
    EXPECT_EQ(LineDrawingsRendererCalls, 1);
}
