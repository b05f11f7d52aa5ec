// The witness-grouping popup's drawing and the sigla row of the message
// boxes, on the recording device.
#include "dialogs/sigla/SiglaRowDrawing.h"
#include "dialogs/sigla/WitnessGroupsDrawing.h"

#include "core/numbers/IndexColors.h"
#include "dialogs/DialogTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives a test an empty format, to which it adds sigla, and a device context that records what is
// drawn instead of painting it. The tests then look up text runs and fills among the recorded
// items.
struct TGroupsFixture {
    TGroupsFixture() { qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf"))); }
    TSiglum& Add(const QString& text, std::initializer_list<uint32_t> mss, uint8_t want = 100)
    {
        // The new siglum takes the next number and is then reached as the last entry, so it has to
        // be filled before another one is added.
        format.NeuesSiglum(format.nSigla() + 1);
        TSiglum& sig = format.Sigla.back();
        sig.Txt = text;
        sig.Factor = want;
        for (const uint32_t ms : mss)
            sig.Mss.push_back({ms, 1});
        return sig;
    }
    std::vector<TTextRun> Runs() const { return TextRuns(target); }
    // Finds the first recorded run with exactly this text, or returns null when nothing of the
    // kind was drawn. The pointer refers to the recorded item, so it is of use only until the
    // target is cleared.
    const TTextRun* Run(const QString& text) const
    {
        for (const auto& item : target.Items())
            if (const auto* run = std::get_if<TTextRun>(&item); run != nullptr && run->Text == text)
                return run;
        return nullptr;
    }
    std::vector<TFill> Fills() const
    {
        std::vector<TFill> fills;
        for (const auto& item : target.Items())
            if (const auto* fill = std::get_if<TFill>(&item))
                fills.push_back(*fill);
        return fills;
    }

    TTestContext context;
    TDateiFormat format{nullptr, false};
    TRecordingTarget target{96, 96};
    // The context refers to the target and to the font store from the test context, so it is
    // declared after both: members are initialised in the order of their declaration and destroyed
    // in reverse.
    TDeviceContext dc{target, context.Context().Global<TFontStore>()};
};

// Builds the witness list of a block. The second value of each entry is 1, the same as in
// TGroupsFixture::Add, so that the block's witnesses match those of the sigla.
std::vector<TBlockMs> GroupsBlock(std::initializer_list<uint32_t> mss)
{
    std::vector<TBlockMs> block;
    for (const uint32_t ms : mss)
        block.push_back({ms, 1});
    return block;
}

// Keeps the order of the runs, so comparing the list checks the drawing order as well as the
// texts.
QStringList RunTexts(const std::vector<TTextRun>& runs)
{
    QStringList texts;
    for (const TTextRun& run : runs)
        texts << run.Text;
    return texts;
}

}  // namespace

TEST(WitnessGroupsDrawing, WitnessesNoSiglumCoversAreNumbers)
{
    TGroupsFixture f;
    // The siglum's only witness, 7, is not in the block, so A must not appear.
    f.Add("A", {7});
    DrawWitnessGroups(f.format, f.dc, GroupsBlock({1, 2, 3}), 0, {}, true);
    EXPECT_EQ(RunTexts(f.Runs()), QStringList({"1", "2", "3"}));
}

TEST(WitnessGroupsDrawing, GroupsStandOverTheirMembersOneLevelUp)
{
    TGroupsFixture f;
    // G spans three witnesses of the block. 1 and 2 have sigla of their own and appear as A and B;
    // 3 has none and stays a number under G; 4 belongs to no group and comes last.
    f.Add("G", {1, 2, 3});
    f.Add("A", {1});
    f.Add("B", {2});
    const QSize size = DrawWitnessGroups(f.format, f.dc, GroupsBlock({1, 2, 3, 4}), 0, {}, true);
    const TTextRun* g = f.Run("G");
    const TTextRun* a = f.Run("A");
    const TTextRun* b = f.Run("B");
    const TTextRun* three = f.Run("3");
    const TTextRun* four = f.Run("4");
    // The runs are dereferenced below, so the test stops here if one was not drawn.
    ASSERT_TRUE(g && a && b && three && four);
    EXPECT_EQ(a->Origin.y(), b->Origin.y());
    EXPECT_EQ(a->Origin.y() - g->Origin.y(), 20);  // the members one level lower
    EXPECT_LT(a->Origin.x(), g->Origin.x());      // the label centred over them
    EXPECT_GT(three->Origin.x(), g->Origin.x());
    EXPECT_GT(four->Origin.x(), three->Origin.x());
    // A level is 20 high, as the distance between G and A shows, so the two levels alone take 40.
    EXPECT_GT(size.height(), 2 * 20);
}

TEST(WitnessGroupsDrawing, OneReadingFillsTheLabel)
{
    TGroupsFixture f;
    f.Add("G", {1, 2});
    f.Add("H", {3, 4});
    // Each entry pairs a witness with its reading. G's witnesses 1 and 2 both have reading 2, so G
    // is filled with that reading's colour. H's witnesses 3 and 4 have readings 1 and 2, so H gets
    // no fill.
    const std::vector<TWitnessReading> readings = {{{1, 1}, 2}, {{2, 1}, 2}, {{3, 1}, 1}, {{4, 1}, 2}};
    DrawWitnessGroups(f.format, f.dc, GroupsBlock({1, 2, 3, 4}), 0, readings, true);
    const std::vector<TFill> fills = f.Fills();
    ASSERT_EQ(fills.size(), 1u);  // H's witnesses support two readings
    EXPECT_EQ(fills[0].Color, TColorRef(IndexColor(2)));
}

// A rule nested far beyond the evaluator's bound reads as not applying, at
// once.
TEST(WitnessGroupsDrawing, DeeplyNestedRulesDoNotHang)
{
    TGroupsFixture f;
    TSiglum& deep = f.Add("D", {1, 2});
    // The brackets surround a plain "1,2". Since the rule counts as not applying, D is not drawn
    // and both witnesses appear as numbers, as if they had no siglum.
    deep.Rules = QByteArray(100000, '(') + "1,2" + QByteArray(100000, ')');
    DrawWitnessGroups(f.format, f.dc, GroupsBlock({1, 2}), 0, {}, true);
    EXPECT_EQ(RunTexts(f.Runs()), QStringList({"1", "2"}));
}

TEST(SiglaRowDrawing, SingleWitnessSiglaStandForTheirWitness)
{
    TGroupsFixture f;
    // A and B each hold witness 1 alone, so both stand for it, in the order they were added. G
    // holds two witnesses and is not used in the row, which leaves witness 2 as a number.
    f.Add("A", {1});
    f.Add("B", {1});
    f.Add("G", {1, 2});
    const std::vector<TMs> mss = {{1, 0}, {2, 0}};
    DrawSiglaRow(f.format, f.dc, mss, 240, 16, "DejaVu Sans", true);
    EXPECT_EQ(RunTexts(f.Runs()), QStringList({"A", "B", "2"}));
}

TEST(SiglaRowDrawing, ItemsThatDoNotFitWrap)
{
    TGroupsFixture f;
    std::vector<TMs> mss;
    // Thirty three-digit numbers, 100 to 129, are too many for one line of width 120.
    for (uint32_t i = 100; i < 130; ++i)
        mss.push_back({i, 0});
    const int32_t height = DrawSiglaRow(f.format, f.dc, mss, 120, 16, "DejaVu Sans", true);
    EXPECT_GT(height, 16);
    // Lines are counted by changes of the vertical position. Starting from -1 makes the first run
    // count as a new line too.
    int32_t lines = 0, lastY = -1;
    for (const TTextRun& run : f.Runs()) {
        EXPECT_LE(run.Origin.x() + 1, 120) << run.Text.toStdString();
        if (run.Origin.y() != lastY) {
            ++lines;
            lastY = run.Origin.y();
            EXPECT_EQ(run.Origin.x(), 0);  // a line starts at the left
        }
    }
    // The returned height has to be a whole number of lines of 16, with no line reserved but left
    // empty.
    EXPECT_EQ(lines * 16, height);
    // Measuring gives the same height and draws nothing.
    f.target.Clear();
    EXPECT_EQ(DrawSiglaRow(f.format, f.dc, mss, 120, 16, "DejaVu Sans", false), height);
    EXPECT_TRUE(f.Runs().empty());
}
