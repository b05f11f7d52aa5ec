/*
 * Lays out random and damaged markup with each line engine and checks that layout always advances
 * and reaches the end of the text. Each test builds a TLayoutFixture, picks the engine from the
 * test parameter, sets the paragraph up and then walks the line states in order. The position in
 * each state must lie beyond the one before it, since a line that consumed nothing would be laid
 * out again and again.
 */
#include "tests/layout/LineDump.h"

#include "core/format/TTab.h"
#include "layout/PrintLine.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Both line engines, the shaping one at both rendering levels.
class RandomLines : public ::testing::TestWithParam<int32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, RandomLines, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == 0 ? std::string("Classic") : "Shaping" + std::to_string(info.param);
                         });

// Random markup, well-formed or not, in every view: each line moves on and
// the lines together hold the whole text.
TEST_P(RandomLines, RandomMarkupAlwaysMovesOn)
{
    // Areas are opened and closed by separate pieces, so they often end up unbalanced or wrongly
    // nested. The byte pieces include a cut-off sequence, a lone continuation byte and a lead byte
    // that UTF-8 does not allow.
    const char* pieces[] = {
        "a", "bb ", " ", "  ", "\t", "\r\n", "\r", "^-", "^.", "^_", "^@", "^!", "^#", "^*", "^+", "^q", "^",
        "{Fb+\\", "\\F}", "{Fr+\\", "{Fv+\\", "{Fk+\\", "{Fc+\\", "{Fd+\\", "{I\\", "\\I}", "{O\\", "\\O}",
        "{Q\\cl+3\\Q}", "{Q\\drop\\Q}", "{Q\\h", "\\Q}", "{C\\", "\\C}", "{W1\\", "\\W}", "{S\\\\S}",
        "{P\\AB\\P}", "{P\\MR10\\P}", "{L1\\x\\L}", "{Zq\\", "{", "\\", "}", "\xC3\xA9", "e\xCC\x81",
        "\xF0\x9D\x84\x9E", "\xE2\x80\x83", "\xC2\x85", "\xC2\x93", "\xE2\x82", "\x80", "\xF8\x88\x80",
        "\"", "\xE1\xBC\x88", "\xE2\x81\xA0", "\xC3\x9F", "AV",
    };
    // The fixed seed repeats the same texts on each run with the same library; the trace below
    // prints the text of a failing round.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 60; ++round) {
        QByteArray text;
        const int count = 5 + int(random() % 60);
        for (int i = 0; i < count; ++i)
            text += pieces[pick(random)];
        SCOPED_TRACE(text.toStdString());
        TLayoutFixture f(text);
        f.UseEngine(GetParam());
        f.UseFont("Liberation Serif", 100);
        f.Para().Right = 150;
        // The remainders combine the settings differently from round to round. Round 9, for
        // example, gives alignment C, Greek poetry on, no drop capital and an R tab with fill 1.
        f.Para().Align = "LRCBADS"[round % 7];
        f.Para().GreekPoetry = round % 2;
        f.Para().DropCap.Lines = round % 3;
        f.Para().AddTab(TTab{40, "LRCV"[round % 4], char16_t(round % 3 == 0 ? 1 : 0)});
        for (int32_t modus : {0, 1, 2, 6}) {
            const uint32_t flags = uint32_t(round % 16);
            TDumpSettings s{modus, 150000, flags | PrintFlags::Position};
            const std::vector<TTextStatus> states = f.States(s);
            ASSERT_FALSE(states.empty());
            int32_t last = 1;
            for (const TTextStatus& state : states) {
                EXPECT_GT(state.ActPos, last) << modus;
                last = state.ActPos;
            }
            // Together the two bounds allow just two end positions, PosLast() - 4 and PosLast() -
            // 3.
            EXPECT_GT(last, f.Part().PosLast() - 5) << modus;
            EXPECT_LE(last, f.Part().PosLast() - 3) << modus;
        }
    }
}

// Stray bytes after a lead byte are read as characters of their own; a
// line cut among them, behind a drop capital wider than the measure, still
// moves on.
TEST_P(RandomLines, LineCutAmongStrayBytesMovesOn)
{
    TLayoutFixture f("\xF8\x88\x80\x80");
    f.UseEngine(GetParam());
    f.UseFont("Liberation Serif", 100);
    f.Para().Right = 150;
    f.Para().DropCap.Lines = 2;
    const std::vector<TTextStatus> states = f.States(TDumpSettings{1, 150000, PrintFlags::Position});
    ASSERT_FALSE(states.empty());
    int32_t last = 1;
    for (const TTextStatus& state : states) {
        EXPECT_GT(state.ActPos, last);
        last = state.ActPos;
    }
    EXPECT_GT(last, f.Part().PosLast() - 5);
}
