/*
 * Checks the dialog that offers the alternate glyphs of a character. The fixture loads one
 * particular font, because the expected counts depend on its glyphs, and skips the tests where it
 * is missing. Expected counts come from the shaping code directly, and the drawn glyphs are read
 * back from a recording instead of a screen. The dialog reports the choice through the pointer to
 * Chosen, which keeps its old value when the user aborts.
 */
#include "dialogs/alternates/TAlternatesDlg.h"

#include "core/format/TFontList.h"
#include "core/format/TSchrift.h"
#include "dialogs/DialogTestSupport.h"
#include "editor/popups/TZKForm.h"
#include "layout/shaping/OpenTypeTags.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The value is 1024, so the cast to int16_t in AlternatesOf loses nothing.
constexpr int32_t AllAlternates = 1 << 10;  // kind 1: "aalt"

// GoogleTest makes a new fixture for each test, so Chosen starts at -1, which is no valid item.
class TAlternatesDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        TFontKey key;
        key.FaceName = QStringLiteral("Linux Libertine O");
        // The name of the resolved file is checked because a font lookup can answer with a
        // substitute, whose glyphs would make the counts below meaningless. A skip in SetUp also
        // keeps the test body from running.
        if (!Test.Context().Global<TFontStore>().Resolve(key).File.contains(QStringLiteral("Libertine")))
            GTEST_SKIP() << "Linux Libertine O is not installed";
        Libertine = DefaultSchrift;
        Libertine.NID = int16_t(FontList().GetID(QStringLiteral("Linux Libertine O")));
        Libertine.Size = 120;
    }
    // Asks the shaping code for the count without going through the dialog, which gives the tests
    // an independent number to compare with.
    int32_t AlternatesOf(const QString& s)
    {
        TFMUsp10OT fm;
        TSchrift format = Libertine;
        fm.SetSchrift(format, false, 0, true);
        return fm.GetNAlternates(s, AlternateFeatureTag(int16_t(AllAlternates)));
    }
    // The glyphs item i draws.
    std::vector<uint32_t> GlyphsOfItem(TAlternatesDlg& dlg, int32_t i)
    {
        TRecordingTarget target{96, 96};
        TDeviceContext dc{target, Test.Context().Global<TFontStore>()};
        // The rectangle has the width the dialog itself takes, two item heights.
        dlg.DrawItem(dc, i, QRect(0, 0, 2 * TAlternatesDlg::ItemHeight, TAlternatesDlg::ItemHeight), 0);
        std::vector<uint32_t> glyphs;
        for (const TTextRun& run : TextRuns(target))
            glyphs.insert(glyphs.end(), run.Glyphs.begin(), run.Glyphs.end());
        return glyphs;
    }

    TTestContext Test;
    TSchrift Libertine;
    int32_t Chosen = -1;
};

}  // namespace

// One item per alternate; item 0 shows the glyph without alternate, the
// others the glyph of their selection.
TEST_F(TAlternatesDlgTest, ListsOneItemPerAlternateDrawnWithItsSelection)
{
    TAlternatesDlg dlg(nullptr, QPoint(10, 10), Libertine, QStringLiteral("h"), AllAlternates, &Chosen);
    // Item 1 is drawn below, so fewer than two alternates must end the test here.
    ASSERT_GE(dlg.NAlt(), 2);
    EXPECT_EQ(dlg.NAlt(), AlternatesOf(QStringLiteral("h")));
    EXPECT_EQ(dlg.LBAlt->count(), dlg.NAlt());
    const std::vector<uint32_t> plain = GlyphsOfItem(dlg, 0);
    const std::vector<uint32_t> second = GlyphsOfItem(dlg, 1);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(plain, second) << "the alternate selection reaches the shaping";
    // Drawing item 0 once more after item 1 proves that the selection of one item does not linger
    // in the next.
    EXPECT_EQ(GlyphsOfItem(dlg, 0), plain);
    EXPECT_EQ(Test.UI().FBeeps, 0);
}

TEST_F(TAlternatesDlgTest, EnterChoosesTheItemAndEscAborts)
{
    TAlternatesDlg dlg(nullptr, QPoint(10, 10), Libertine, QStringLiteral("h"), AllAlternates, &Chosen);
    ASSERT_GE(dlg.NAlt(), 2);
    // The last row is at least 1 here, so the result can be confused neither with row 0 nor with
    // the initial -1.
    dlg.LBAlt->setCurrentRow(dlg.NAlt() - 1);
    QTest::keyClick(dlg.LBAlt, Qt::Key_Return);
    EXPECT_EQ(Chosen, dlg.NAlt() - 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // The first dialog has stored its choice, which must be cleared before Esc can be seen to
    // store nothing.
    Chosen = -1;
    TAlternatesDlg esc(nullptr, QPoint(10, 10), Libertine, QStringLiteral("h"), AllAlternates, &Chosen);
    QTest::keyClick(esc.LBAlt, Qt::Key_Escape);
    EXPECT_EQ(esc.result(), TAlternatesDlg::ModalAbort);
    EXPECT_EQ(Chosen, -1);
}

// Nothing to offer ends silently; only a character with too few
// alternates beeps.
TEST_F(TAlternatesDlgTest, NothingToChooseAbortsSilently)
{
    // "a" has one alternate ("a.sc"), the comma none.
    for (const char* few : {"a", ","})
        ASSERT_LE(AlternatesOf(QString::fromLatin1(few)), 1) << few;
    struct {
        const char* name;
        QString text;
        int beeps;
    } cases[] = {
        {"one alternate", QStringLiteral("a"), 1},
        {"no alternate", QStringLiteral(","), 1},
        {"no text", QString(), 0},
        {"a leading space", QStringLiteral(" a"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and would add up over the cases.
        Test.UI().FBeeps = 0;
        // The constructor itself throws, so no dialog comes into being and there is nothing to
        // close.
        EXPECT_THROW(TAlternatesDlg(nullptr, QPoint(10, 10), Libertine, c.text, AllAlternates, &Chosen), ESilentAbort);
        EXPECT_EQ(Test.UI().FBeeps, c.beeps);
    }
}

TEST_F(TAlternatesDlgTest, StaysOnTheScreen)
{
    const QSize screen = ScreenSize();
    // Opened 5 pixels from the right and bottom edges, the dialog must move back until its own
    // edges meet those of the screen.
    TAlternatesDlg dlg(nullptr, QPoint(screen.width() - 5, screen.height() - 5), Libertine, QStringLiteral("h"),
                       AllAlternates, &Chosen);
    EXPECT_EQ(dlg.width(), 2 * TAlternatesDlg::ItemHeight);
    // Five pixels are added to the items' height, and 100 pixels of the screen stay free: on a
    // screen 1080 high the dialog is at most 980.
    EXPECT_EQ(dlg.height(), std::min(screen.height() - 100, TAlternatesDlg::ItemHeight * dlg.NAlt() + 5));
    EXPECT_EQ(dlg.x(), screen.width() - dlg.width());
    EXPECT_EQ(dlg.y(), screen.height() - dlg.height());
    TAlternatesDlg near(nullptr, QPoint(20, 30), Libertine, QStringLiteral("h"), AllAlternates, &Chosen);
    EXPECT_EQ(near.pos(), QPoint(20, 30));
}
