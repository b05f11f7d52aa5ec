#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/NavigationTestSupport.h"

#include "core/TQRXMainBasic.h"
#include "core/format/TParaVorl.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/text/part/TDCFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/ruler/TLineal.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Keeps what the ruler sends through the main window.
class TRulerMain : public TQRXMainBasic {
public:
    void SetStatusLine(const QString&) override {}
    QObject* KeyboardPopupMenu() override { return nullptr; }
    bool TryPassMenuClick(int32_t cmMsg) override
    {
        Menus.push_back(cmMsg);
        return true;
    }
    void CharMapDialog(QObject*, char32_t, bool, bool) override {}
    void KeyboardGetResult(char32_t, char32_t, QString&, bool&) override {}
    void MenuKeyboardDo(QObject*) override {}
    void RepeatMsgDo(uint32_t, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData) override
    {
        ASSERT_EQ(aWParam, 120u);
        ASSERT_EQ(aTyp, rm_Absatz);
        Sent.push_back(*static_cast<const TAbsatz*>(aData));
    }
    std::vector<TAbsatz> Sent;
    std::vector<int32_t> Menus;
};

constexpr int32_t Half = TLinMark::MarkWidth / 2;

class RulerTest : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        D = fx.MakeDocument("one two three\r\nfour\r\n", QSize(700, 300));
        W = &TDChildFixture::Window(*D);
        W->SetCaretMark(At(W->Part(), "two"), -1);
        Part.Left = 0;
        Part.Right = 1200;
        Part.Breite = 1600;
        Part.Einzug = 50;
        Part.VonRand = 0;
        ruler.resize(900, 26);
        ruler.show();
        ruler.SetChild(W);
        ruler.SetAbsatz(&Part);
    }
    void TearDown() override
    {
        ruler.SetChild(nullptr);
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
    }
    // Drags the marker with the mouse so that its place reads as position p.
    void Drag(TLinMark& mark, int32_t p, bool noRtl = true)
    {
        QTest::mousePress(&mark, Qt::LeftButton, {}, QPoint(Half, 3));
        const int32_t x = ruler.XPos2Pixel(p, noRtl) + Half;
        QTest::mouseMove(&mark, QPoint(x - mark.x(), 3));
        QTest::mouseRelease(&mark, Qt::LeftButton, {}, QPoint(x - mark.x(), 3));
    }
    int32_t ClientLeft() { return ruler.mapFromGlobal(W->Client()->mapToGlobal(QPoint(0, 0))).x(); }

    TDChildFixture fx;
    TDatei* D = nullptr;
    TDChild* W = nullptr;
    TAbsatzTeil Part;
    TLineal ruler;
};

}  // namespace

// At zoom 400 the ruler's scale is the square root of the window's and its
// centimetres fall on the text's; in view mode 0 its zero is the client's
// left edge whatever the paragraph's own offset.
TEST_F(RulerTest, ScaleFollowsTheWindowsZoomAndClient)
{
    W->SetZoom(400);
    ASSERT_DOUBLE_EQ(W->Zoomfactor(), 0.5);
    Part.VonRand = 300;
    ruler.SetAbsatz(&Part);
    ruler.UpdateChild();
    EXPECT_DOUBLE_EQ(ruler.Zoomfactor(), std::sqrt(0.5));
    EXPECT_NEAR(ruler.XPos2Pixel(0), ClientLeft(), 1);
    // The scale's pixels per unit come from a whole number of pixels per
    // 10 cm, so far out they may drift by a thousandth.
    for (const int32_t p : {1000, 2500, 4000}) {
        const int32_t text = W->Tmm2PixelX(p) - W->Tmm2PixelX(0);
        EXPECT_NEAR(ruler.XPos2Pixel(p) - ruler.XPos2Pixel(0), text, 1 + text / 1000) << p;
    }

    // The painted number of a centimetre stands on its place.
    TRecordingTarget target(ruler.logicalDpiX(), ruler.logicalDpiY());
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    ruler.PaintScale(dc, ruler.height());
    bool found = false;
    for (const auto& item : target.Items()) {
        const auto* run = std::get_if<TTextRun>(&item);
        if (run == nullptr || run->Text != "4")
            continue;
        found = true;
        EXPECT_NEAR(run->DeviceCell.center().x(), ruler.XPos2Pixel(400), 2);
    }
    EXPECT_TRUE(found);
}

TEST_F(RulerTest, MadeUpViewScrollsTheScaleWithTheWindow)
{
    W->SetAnsichtModus(1);
    W->Part().HScroll = 0;
    ruler.UpdateChild();
    const int32_t before = ruler.XPos2Pixel(1000);
    W->Part().HScroll = 1;
    ruler.UpdateChild();
    EXPECT_NEAR(before - ruler.XPos2Pixel(1000), ruler.tmm2PixelX(10), 1);
}

// The left marker moves the margin and keeps the first line where it was;
// the document's paragraph takes it as one step.
TEST_F(RulerTest, DraggingTheLeftMarkerSendsLeftAndIndent)
{
    ruler.UpdateChild();
    Drag(ruler.ILeft(), 95);  // snaps to 100
    TAbsatz now;
    TParaVorl vorlage;
    W->Part().Pos2AbsatzFormat(At(W->Part(), "two"), now, &vorlage);
    EXPECT_EQ(now.A[0].Left, 100);
    EXPECT_EQ(now.A[0].Einzug, -50);
    EXPECT_EQ(D->GetUndoID(0), 1113);
    EXPECT_TRUE(fx.Host().Log.contains("status 1.00 cm")) << fx.Host().Log.join('|').toStdString();
}

TEST(RulerSnap, StepsOfTwoAndAHalfMillimetresOrTenthsWithAlt)
{
    struct {
        int32_t position;
        bool alt;
        int32_t want;
    } rows[] = {{1, false, 25}, {26, false, 50}, {0, false, 0}, {-1, false, 0}, {12, false, 25},
                {37, false, 50}, {26, true, 26}, {1, true, 1}, {-7, true, -7}};
    for (const auto& row : rows)
        EXPECT_EQ(TLineal::Snapped(row.position, row.alt), row.want) << row.position << " alt " << row.alt;
}

TEST_F(RulerTest, LimitsOfEveryMarkerInBothDirections)
{
    struct {
        TLinMarkArt art;
        bool rtl;
        int32_t einzug;
        int32_t min, max;
    } rows[] = {
        {TLinMarkArt::lmAll, false, 50, 0, 1125},       {TLinMarkArt::lmAll, false, -50, 50, 1175},
        {TLinMarkArt::lmLeft, false, 50, 0, 1125},      {TLinMarkArt::lmIndent, false, 50, 0, 1175},
        {TLinMarkArt::lmRight, false, 50, 75, 1600},    {TLinMarkArt::lmTab, false, 50, 0, 1600},
        {TLinMarkArt::lmAll, true, 50, 75, 1600},       {TLinMarkArt::lmAll, true, -50, 25, 1550},
        {TLinMarkArt::lmLeft, true, 50, 0, 1175},       {TLinMarkArt::lmIndent, true, 50, 25, 1600},
        {TLinMarkArt::lmRight, true, 50, 75, 1600},     {TLinMarkArt::lmTab, true, 50, 0, 1600},
        // An undefined indent counts as 0.
        {TLinMarkArt::lmAll, false, FormatAlgebra::NotSetInt, 0, 1175},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.art) << " rtl " << row.rtl << " indent " << row.einzug);
        Part.Einzug = row.einzug;
        Part.Schrift.SetFontStyle(TSchrift::fsRTL, row.rtl);
        ruler.SetAbsatz(&Part);
        int32_t min = 0, max = 0;
        ruler.Limits(row.art, min, max);
        EXPECT_EQ(min, row.min);
        EXPECT_EQ(max, row.max);
    }
    Part.Einzug = FormatAlgebra::NotSetInt;
    Part.Schrift.SetFontStyle(TSchrift::fsRTL, false);
    ruler.SetAbsatz(&Part);
    EXPECT_EQ(ruler.IIndent().Pos(), ruler.ILeft().Pos());
}

// Inside the column a double click adds a left tab in the first free
// marker; with all in use it beeps; outside it opens the document format.
TEST_F(RulerTest, DoubleClicksOnTheRuler)
{
    TRulerMain main;
    fx.Host().Main = &main;
    ruler.DoubleClickAt(ruler.XPos2Pixel(500));
    ASSERT_EQ(main.Sent.size(), 1u);
    EXPECT_EQ(main.Sent[0].A[0].Tabs[0].T, 'L');
    EXPECT_NEAR(main.Sent[0].A[0].Tabs[0].X, 500, 3);
    EXPECT_EQ(ruler.ITab(1).Typ, 'L');

    ruler.DoubleClickAt(ruler.XPos2Pixel(1700));
    EXPECT_EQ(main.Menus, std::vector<int32_t>{41048});

    for (int32_t i = 0; i < TLineal::TabMarkers; ++i)
        Part.Tabs[i] = TTab{40 * (i + 1), 'L', 0};
    ruler.SetAbsatz(&Part);
    ruler.DoubleClickAt(ruler.XPos2Pixel(1100));
    EXPECT_EQ(fx.Context().UI().FBeeps, 1);
    EXPECT_EQ(main.Sent.size(), 1u);
    fx.Host().Main = nullptr;
}

TEST_F(RulerTest, TabMarkersDeleteAndCycle)
{
    TRulerMain main;
    fx.Host().Main = &main;
    Part.Tabs[0] = TTab{400, 'C', 0};
    ruler.SetAbsatz(&Part);
    TLinTab& tab = ruler.ITab(1);
    for (const char want : {'L', 'R', 'C'}) {
        QTest::mouseDClick(&tab, Qt::LeftButton, {}, QPoint(Half, 3));
        EXPECT_EQ(tab.Typ, want);
        ASSERT_FALSE(main.Sent.empty());
        const TAbsatzTeil& sent = main.Sent.back().A[0];
        const bool found = (sent.Tabs[0].T == want && sent.Tabs[0].X == 400) ||
                           (sent.Tabs[0].T == 'X' && sent.Tabs[1].T == want && sent.Tabs[1].X == 400);
        EXPECT_TRUE(found) << sent.Tabs[0].T << sent.Tabs[1].T;
    }

    // Dragged out of the ruler and released there: the tab at the old place goes.
    main.Sent.clear();
    QTest::mousePress(&tab, Qt::LeftButton, {}, QPoint(Half, 3));
    QTest::mouseMove(&tab, QPoint(Half, -60));
    QTest::mouseRelease(&tab, Qt::LeftButton, {}, QPoint(Half, -60));
    ASSERT_EQ(main.Sent.size(), 1u);
    EXPECT_EQ(main.Sent[0].A[0].Tabs[0].T, 'X');
    EXPECT_EQ(main.Sent[0].A[0].Tabs[0].X, 400);
    EXPECT_FALSE(main.Sent[0].A[0].Tabs[1].IsUsed());
    fx.Host().Main = nullptr;
}

// Right to left, positions count from the right edge of the column; the
// margin markers stay where their left-based values put them.
TEST_F(RulerTest, RightToLeftMirrorsPositions)
{
    Part.Schrift.SetFontStyle(TSchrift::fsRTL, true);
    Part.Tabs[0] = TTab{400, 'L', 0};
    ruler.SetAbsatz(&Part);
    EXPECT_GT(ruler.XPos2Pixel(0), ruler.XPos2Pixel(400));
    EXPECT_EQ(ruler.XPos2Pixel(400), ruler.XPos2Pixel(1600 - 400, true));
    EXPECT_EQ(ruler.ITab(1).x() + Half, ruler.XPos2Pixel(400));
    EXPECT_EQ(ruler.IRight().x() + Half, ruler.XPos2Pixel(1200, true));
    EXPECT_EQ(ruler.IAll().Pos(), ruler.IRight().Pos());
    EXPECT_EQ(ruler.IIndent().Pos(), 1200 - 50);
}
