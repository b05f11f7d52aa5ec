/*
 * Tests what is drawn in the margin beside the main text: line numbers at an interval, margin
 * notes, and how the two give way to each other. TMarginFixture sets up a 50 mm wide text with a
 * number column from 120 to 130 mm and lays it out as printer output. Beside() then reduces the
 * drawn text runs to a map from line number to margin text, which most expectations compare. The
 * MarginLines suite repeats the counting and drawing checks on the three engine settings.
 */
#include "LineDump.h"

#include "core/format/TMargin.h"
#include "core/numbers/Units.h"
#include "document/text/maintext/THdlFile.h"
#include "layout/PrintLine.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The number column of the outer margin: 120 to 130 mm.
constexpr int32_t ColumnVonRand = 1200, ColumnBreite = 100;

// Distances are tenths of a millimetre. VonRand places the column, while Left and Right count from
// the column's own edge, so Right equals the width. The fixed 12 pt line height matches the main
// text.
TAbsatzTeil Column(int32_t vonRand, int32_t breite)
{
    TAbsatzTeil a;
    a.VonRand = vonRand;
    a.Breite = breite;
    a.Left = 0;
    a.Right = breite;
    a.Align = 'L';
    a.Zeile = -120;
    a.AbstVor = 0;
    a.Schrift = DefaultSchrift;
    return a;
}

// Wraps the text in an O area whose parameters are the margin format written out as a string.
QByteArray Note(const QByteArray& text, const TMargin& m)
{
    QByteArray params;
    m.ToString(nullptr, nullptr, 0, params);
    return "{O" + params + "\\" + text + "\\O}";
}

// Starts with everything undefined, so the note's tag carries the hierarchy alone, or not even
// that when the default is passed.
TMargin NoteFormat(int32_t hierarchy = FormatAlgebra::NotSetInt)
{
    TMargin m;
    m.Undefine();
    m.Hierarchy = hierarchy;
    return m;
}

// Paragraphs of one line each; the notes given stand in the line numbered
// by the key.
QByteArray Text(int32_t lines, const std::map<int32_t, QByteArray>& notes = {})
{
    QByteArray text;
    for (int32_t n = 1; n <= lines; ++n) {
        text += "line";
        if (auto found = notes.find(n); found != notes.end())
            text += found->second;
        text += "\r\n";
    }
    return text;
}

// The interval is text because its leading zeros matter: "005" pads numbers to three places, "5"
// does not pad. The shift is how many lines a number may move down to avoid a note.
struct TMarginFixture : TLayoutFixture {
    explicit TMarginFixture(const QByteArray& content, const QByteArray& interval = "5", int32_t shift = 2)
        : TLayoutFixture(content)
    {
        UseFont("Liberation Mono", 100);
        Para().Right = 500;
        Margin(2) = Column(ColumnVonRand, ColumnBreite);
        TLineNumbers& numbers = DocumentFormat().LineNumbers.Outer;
        numbers.Art = TLineNumbers::lnPage;
        numbers.WieOft = interval;
        numbers.Shift = shift;
    }
    // The numbers are set in the free-standing document format, so WithDocumentFormat is needed
    // for them to take effect, and CountLines advances the line counters before each line. Mode 2
    // is printer output, which adds no paragraph spacing that would upset the line pitch Beside()
    // relies on.
    TDumpSettings Printed() const
    {
        TDumpSettings s;
        s.Modus = 2;
        s.Flags = PrintFlags::Position;
        s.WithDocumentFormat = true;
        s.CountLines = true;
        return s;
    }
    // What the margin columns hold, by line (1-based): the text drawn right
    // of the main text, left to right.
    std::map<int32_t, QString> Beside(int32_t columnLeftLu = 10000)
    {
        const TDumpSettings s = Printed();
        std::map<int32_t, std::vector<std::pair<int32_t, QString>>> byLine;
        for (const TTextRun& run : DrawnText(s)) {
            // The limit of 10000 logical units is 100 mm, between the main text ending at 50 mm
            // and the leftmost margin column used here at 110 mm.
            if (run.Origin.x() < columnLeftLu)
                continue;
            const int32_t line = run.Origin.y() / FineToLu(DeciPtToFine(120)) + 1;
            byLine[line].emplace_back(run.Origin.x(), run.Text);
        }
        std::map<int32_t, QString> out;
        for (auto& [line, runs] : byLine) {
            std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            // Appending creates the map entry whatever the run's text is, so a line with a run in
            // the margin shows up even if that run carries no characters.
            for (const auto& r : runs)
                out[line] += r.second;
        }
        return out;
    }
};

// Figure spaces are laid out as fixed spaces of a digit's width and drawn
// as spaces.
QString Figure(int n)
{
    return QString(n, QChar(' '));
}

}  // namespace

TEST(PrintMarginColumn, NumbersEveryIntervalPadded)
{
    TMarginFixture f(Text(16), "005");
    const std::map<int32_t, QString> want = {{5, Figure(2) + "5"}, {10, Figure(1) + "10"}, {15, Figure(1) + "15"}};
    EXPECT_EQ(f.Beside(), want);
}

TEST(PrintMarginColumn, NumberMovesPastANoteWithinShift)
{
    const QByteArray note = Note("n", NoteFormat());
    struct { const char* name; std::map<int32_t, QByteArray> notes; std::map<int32_t, QString> numbers; } cases[] = {
        {"to the next line", {{10, note}}, {{5, "5"}, {11, "11"}, {15, "15"}}},
        {"two lines on", {{10, note}, {11, note}}, {{5, "5"}, {12, "12"}, {15, "15"}}},
        {"never later", {{10, note}, {11, note}, {12, note}}, {{5, "5"}, {15, "15"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMarginFixture f(Text(16, c.notes));
        std::map<int32_t, QString> numbers;
        // Lines holding just the note are left out. A number drawn beside a note would read as a
        // mixture and fail the comparison.
        for (const auto& [line, text] : f.Beside())
            if (text != "n")
                numbers[line] = text;
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST(PrintMarginColumn, HeaderLinesGetNoNumber)
{
    TMarginFixture f(Text(6));
    f.UsePart(THdlFile::CreateVirtual(nullptr, Text(6).constData()));
    EXPECT_TRUE(f.Beside().empty());
}

TEST(PrintMarginColumn, NotesOfOneColumnAreOneBlock)
{
    TMargin first = NoteFormat(2);
    first.SetSep(";");
    // The text order is b, a, c. Hierarchy 1 goes before 2, and a and c keep their order, which
    // gives a, c, b. The separator is set on b alone but joins all three.
    const QByteArray notes = Note("b", first) + Note("a", NoteFormat(1)) + Note("c", NoteFormat(1));
    TMarginFixture f(Text(3, {{2, notes}}));
    EXPECT_EQ(f.Beside()[2], "a;c;b");
}

TEST(PrintMarginColumn, NoteAwayFromTheNumberColumnDoesNotBlockIt)
{
    // A wide note column over the number column, its text at its left end,
    // 9 mm from the number column.
    for (const int32_t distance : {0, 100}) {
        SCOPED_TRACE(distance);
        TTestContext formats;  // the note's format is written with the fonts of a context
        TMargin m = NoteFormat();
        m.Absatz = Column(1100, 300);
        m.MinDistance = distance;
        TMarginFixture f(Text(6, {{5, Note("n", m)}}));
        const std::map<int32_t, QString> beside = f.Beside();
        const bool numbered = beside.count(5) && beside.at(5).contains("5");
        EXPECT_EQ(numbered, distance == 0);
    }
}

TEST(PrintMarginColumn, IntervalBelowOneGivesNoNumbers)
{
    // The interval is a string, so text that is no number has to be handled as well as zero.
    for (const QByteArray& interval : {QByteArray("0"), QByteArray(""), QByteArray("x")}) {
        SCOPED_TRACE(interval.toStdString());
        TMarginFixture f(Text(6), interval);
        EXPECT_TRUE(f.Beside().empty());
    }
}

TEST(PrintMarginColumn, RightToLeftNumberColumnKeepsDigitsInOrder)
{
    TMarginFixture f(Text(10));
    f.Margin(2).Schrift.SetFontStyle(TSchrift::fsRTL, true);
    // Beside() joins runs from left to right, so digits drawn in reversed order would read "01".
    EXPECT_EQ(f.Beside()[10], "10");
}

namespace {

// What every line engine does beside its lines.
class MarginLines : public ::testing::TestWithParam<int32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, MarginLines, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // Test names may hold only letters, digits and underscores; these
                             // become Classic, Shaping1 and Shaping2.
                             return info.param == 0 ? std::string("Classic") : "Shaping" + std::to_string(info.param);
                         });

TEST_P(MarginLines, LinesSettingsTakeLinesOutOfTheCounts)
{
    // With 0 every line counts everywhere. With 5 lines drop out of the chapter count alone, and
    // with 6 out of the page and section counts too. The state after the last line holds the
    // totals.
    for (const int32_t setting : {0, 5, 6}) {
        SCOPED_TRACE(setting);
        TMarginFixture f(Text(3));
        f.UseEngine(GetParam());
        f.Margin(1).MarginNr = 0;
        f.Margin(1).SetMarginNrLines(setting);
        const std::vector<TTextStatus> states = f.States(f.Printed());
        const int32_t n = int32_t(states.size());
        EXPECT_EQ(states.back().nKZeile, setting == 0 ? n : 0);
        EXPECT_EQ(states.back().nPZeile, setting == 6 ? 0 : n);
        EXPECT_EQ(states.back().nSZeile, setting == 6 ? 0 : n);
        // Margin text in the flow: every line counts.
        TDumpSettings flow = f.Printed();
        // With this flag the same settings must have no effect, so the counts equal the number of
        // lines even for 5 and 6.
        flow.Flags |= PrintFlags::MarginColumn;
        const std::vector<TTextStatus> inFlow = f.States(flow);
        EXPECT_EQ(inFlow.back().nKZeile, int32_t(inFlow.size()));
        EXPECT_EQ(inFlow.back().nPZeile, int32_t(inFlow.size()));
    }
}

TEST_P(MarginLines, NumbersAreDrawnWithPositionsAndWithoutFlag128)
{
    TMarginFixture f(Text(16), "005");
    f.UseEngine(GetParam());
    // The shaping engine draws the numbers as glyph runs: their lines show.
    const std::map<int32_t, QString> beside = f.Beside();
    std::vector<int32_t> lines;
    for (const auto& [line, text] : beside)
        lines.push_back(line);
    EXPECT_EQ(lines, std::vector<int32_t>({5, 10, 15}));
    if (GetParam() == 0)
        EXPECT_EQ(beside.at(10), Figure(1) + "10");
    TDumpSettings none = f.Printed();
    // The numbering stays switched on, so this flag alone must keep every run left of the 100 mm
    // limit.
    none.Flags |= PrintFlags::NoMarginTexts;
    for (const TTextRun& run : f.DrawnText(none))
        EXPECT_LT(run.Origin.x(), 10000);
}
