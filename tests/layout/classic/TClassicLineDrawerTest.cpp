/*
 * Lays out short marked-up texts, lets the line drawer draw them into a recording target and
 * compares the recorded text runs, lines, fills and clip changes with the laid-out line. A test
 * builds a TDrawFixture, changes the paragraph or the preferences, and then asks for the layout
 * and the drawing; both requests need the same TDumpSettings, or their positions do not belong
 * together. View 0 is the edit view, 1 the made-up view, 2 the printer and 4 the preview. Layout
 * positions are in fine units (10000 to the millimetre), drawn ones in logical units (100 to the
 * millimetre), so expected values go through FineToLu.
 */
#include "tests/layout/LineDump.h"

#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TextColors.h"
#include "platform/TAppContext.h"
#include "platform/draw/TGlobalDrawObjects.h"
#include "platform/draw/TPainterTarget.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <climits>
#include <numeric>
#include <optional>
#include <set>

namespace {

constexpr int32_t ClassicLineDrawerTestAdvance = 21175;  // Liberation Mono, 10 pt, fine units

// The position flag is or-ed in for every view, so callers pass only what they need on top of it.
// The width of 2000000 fine units is 200 mm, twice the right edge of 100 mm that the fixture gives
// its paragraph.
TDumpSettings View(int32_t modus, uint32_t flags = 0)
{
    TDumpSettings s;
    s.Modus = modus;
    s.Width = 2000000;
    s.Flags = PrintFlags::Position | flags;
    return s;
}

// Starts with a fixed-pitch font of 10 pt (100 tenths) and a right edge of 1000 tenths of a
// millimetre. Tests override either one after construction and before the first request for lines
// or drawings.
struct TDrawFixture : TLayoutFixture {
    explicit TDrawFixture(const QByteArray& content) : TLayoutFixture(content)
    {
        UseFont("Liberation Mono", 100);
        Para().Right = 1000;
    }
    // The characters drawn: "text@x" each.
    QStringList Runs(const TDumpSettings& s)
    {
        QStringList out;
        for (const TTextRun& run : DrawnCharacters(s))
            out << QStringLiteral("%1@%2").arg(run.Text).arg(run.Origin.x());
        return out;
    }
};

// Wraps the text in a font area, so that the format ends with it. The text goes in unescaped and
// may itself hold codes such as "^!"; a stray backslash or brace in it would change the markup.
QByteArray Area(const TSchrift& s, const QByteArray& text)
{
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// Begins with a format that defines nothing and switches on just the given style bits, so size,
// typeface and colour still come from the surrounding text.
TSchrift Style(uint32_t fs)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(fs, true);
    return s;
}

// The x of the first run of each text, in drawing order.
std::vector<int32_t> XOf(const std::vector<TTextRun>& runs, const QString& text)
{
    // The whole run text is compared: the run "ab" yields nothing for "a", which is why callers
    // pass runs split into characters. A character that is set twice on screen gives two entries,
    // the first drawing in front.
    std::vector<int32_t> out;
    for (const TTextRun& run : runs)
        if (run.Text == text)
            out.push_back(run.Origin.x());
    return out;
}

// On screen a gap before italic text is set with spaces on its background.
std::vector<TTextRun> WithoutGapSpaces(const std::vector<TTextRun>& runs)
{
    // Only runs made up entirely of white space are dropped. Trimming serves the test alone, so a
    // run such as "ab " is kept with its trailing space.
    std::vector<TTextRun> out;
    for (const TTextRun& run : runs)
        if (!run.Text.trimmed().isEmpty())
            out.push_back(run);
    return out;
}

}  // namespace

TEST(TClassicLineDrawer, EachCharacterAtItsPlacedX)
{
    struct { const char* name; char align; int32_t modus; } cases[] = {
        {"left, printer", 'L', 2},
        {"justified, printer", 'A', 2},
        {"justified, made-up view", 'A', 1},
        {"right, preview", 'R', 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The letters of this text are all different, so a lookup by letter can only find the
        // element it was made for. A repeated letter would be compared with the x of its first
        // occurrence.
        TDrawFixture f("ab cd ef gh");
        f.Para().Align = c.align;
        // Layout and drawing share one settings object, because the view decides the positions
        // that are compared below.
        const TDumpSettings s = View(c.modus);
        const TLaidOutLine line = f.Lines(s).at(0);
        const std::vector<TTextRun> runs = f.DrawnCharacters(s);
        for (const TPrintChar& e : line.Elements) {
            // Spaces and the codes below them are passed over, since what stands for them in the
            // drawing depends on the view.
            if (e.Ch <= ' ')
                continue;
            const std::vector<int32_t> xs = XOf(runs, QString(QChar(e.Ch)));
            // This has to stop the test before front() is called on an empty vector.
            ASSERT_FALSE(xs.empty()) << char(e.Ch);
            EXPECT_EQ(xs.front(), FineToLu(e.X)) << char(e.Ch);
        }
    }
}

TEST(TClassicLineDrawer, JustifiedWordsMoveByTheRoomPerSpace)
{
    // Builds a new fixture for each alignment, so that the two results differ by nothing but the
    // alignment. at(0) throws if a word's first letter was not drawn.
    const auto words = [&](char align) {
        TDrawFixture f("ab cd ef gh");
        // The eleven characters of 21175 fine units take 232925 of the 260000 available. The
        // remaining 27075 are shared by three spaces, about 90 logical units each, well above the
        // 50 asked for below.
        f.Para().Right = 260;  // about 3 mm more than the line takes
        f.Para().Align = align;
        std::vector<int32_t> xs;
        const std::vector<TTextRun> runs = f.DrawnCharacters(View(2));
        for (const char* w : {"a", "c", "e", "g"})
            xs.push_back(XOf(runs, w).at(0));
        return xs;
    };
    const std::vector<int32_t> left = words('L'), justified = words('A');
    // One space precedes the second word, so its shift is the share of a single space. The third
    // and fourth words have two and three spaces before them and must move by twice and three
    // times as much.
    const int32_t perSpace = justified[1] - left[1];
    EXPECT_GT(perSpace, 50);
    EXPECT_EQ(justified[0], left[0]);
    // One logical unit of tolerance allows for rounding, as the share per space need not be a
    // whole number of units.
    for (int k = 2; k < 4; ++k)
        EXPECT_NEAR(justified[size_t(k)] - left[size_t(k)], k * perSpace, 1) << "word " << k;
}

TEST(TClassicLineDrawer, WhatStandsForSpaces)
{
    // Each row gives the text to look for among the drawn characters and whether it must be there.
    // 0xB7 is the middle dot.
    struct { const char* name; QByteArray text; int32_t modus; uint32_t flags; QString want; bool present; } cases[] = {
        {"printed line draws no trailing spaces", "ab   ", 2, 0, " ", false},
        {"non-breaking space draws a space", "a^.b", 2, 0, " ", true},
        {"edit view with control characters draws a dot", "a b", 0, PrintFlags::ShowControls,
         QString(QChar(0xB7)), true},
        {"edit view without them draws the space", "a b", 0, 0, " ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawFixture f(c.text);
        // Both sides are truth values, so one comparison serves the rows that expect the character
        // and the row that forbids it.
        EXPECT_EQ(!XOf(f.DrawnCharacters(View(c.modus, c.flags)), c.want).empty(), c.present)
            << f.Runs(View(c.modus, c.flags)).join(' ').toStdString();
    }
}

// Separators of printed entries hold word joiners; a font has no glyph
// for them, so drawing one would print the missing-glyph box.
TEST(TClassicLineDrawer, ZeroWidthSpacesAndWordJoinersDrawNothing)
{
    // The bytes are the UTF-8 forms of U+2060 and U+200B. The literals are split before "b"
    // because a hexadecimal escape takes in every following hex digit, and "b" is one.
    struct { const char* name; QByteArray text; QChar invisible; } cases[] = {
        {"word joiner", "a\xE2\x81\xA0" "b", QChar(0x2060)},
        {"zero-width space", "a\xE2\x80\x8B" "b", QChar(0x200B)},
    };
    for (const auto& c : cases) {
        for (int32_t modus : {0, 2, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", view " + std::to_string(modus));
            TDrawFixture f(c.text);
            const QStringList runs = f.Runs(View(modus));
            EXPECT_FALSE(runs.join(' ').contains(c.invisible)) << runs.join(' ').toStdString();
            // The neighbours must still be drawn; without these two checks an empty drawing would
            // pass.
            EXPECT_FALSE(XOf(f.DrawnCharacters(View(modus)), "a").empty());
            EXPECT_FALSE(XOf(f.DrawnCharacters(View(modus)), "b").empty());
        }
    }
}

TEST(TClassicLineDrawer, HiddenTextAndItsControlGlyphsHaveTheirColours)
{
    // The hidden area holds a letter and a control code. With control characters shown the code is
    // drawn as "|", so the glyph and the letter beside it can be told apart by their text.
    TDrawFixture f("a" + Area(Style(TSchrift::fsHidden), "b^!c") + "d");
    const TColorRef hidden = f.Prefs().HiddenText;
    EXPECT_EQ(hidden, 0xB38692u);
    const TColorRef windowText = TAppContext::Current().Global<TGlobalDrawObjects>().WindowText;
    std::map<QString, TColorRef> colours;
    // emplace keeps the first colour recorded for a text, so a later redrawing of the same
    // character does not replace it.
    for (const TTextRun& run : f.DrawnCharacters(View(0, PrintFlags::ShowControls)))
        colours.emplace(run.Text, run.Color);
    EXPECT_EQ(colours["a"], windowText);
    EXPECT_EQ(colours["b"], hidden);
    // The control glyph takes neither plain colour: its colour is computed from the window text
    // colour and the hidden text colour together.
    EXPECT_EQ(colours["|"], HiddenCommandColor(windowText, hidden));
    EXPECT_EQ(colours["d"], windowText);
}

TEST(TClassicLineDrawer, OverlapRedrawOnScreenOnly)
{
    // On screen each character is set again, transparently, after the next
    // one, so that its overhang survives the next one's background.
    TDrawFixture f(Area(Style(TSchrift::fsItalic), "f") + "x");
    const std::vector<TTextRun> screen = f.DrawnText(View(1));
    // The order is "f", "x" and "f" again. Nothing follows the "x", so it needs no second drawing.
    ASSERT_EQ(screen.size(), 3u);
    EXPECT_EQ(screen[0].Text, "f");
    EXPECT_TRUE(screen[0].Opaque);
    EXPECT_EQ(screen[1].Text, "x");
    EXPECT_EQ(screen[2].Text, "f");
    // The repetition has to be transparent, or its own background would cover part of the "x" that
    // was just drawn.
    EXPECT_FALSE(screen[2].Opaque);
    EXPECT_TRUE(screen[2].Font.Italic);
    EXPECT_EQ(screen[2].Origin, screen[0].Origin);
    EXPECT_EQ(screen[2].Color, screen[0].Color);

    const std::vector<TTextRun> printed = f.DrawnText(View(2));
    // Printed text is set without a background, so nothing cuts the overhang and each character is
    // drawn once.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_FALSE(printed[0].Opaque);
}

TEST(TClassicLineDrawer, CharacterAfterCombiningMarkerIsSetOverBackgroundSpaces)
{
    TDrawFixture f("e\xCC\x81");  // e and a combining acute
    const std::vector<TTextRun> runs = f.DrawnText(View(1));
    auto mark = std::find_if(runs.begin(), runs.end(), [](const TTextRun& r) { return r.Text == "\u0301"; });
    ASSERT_NE(mark, runs.end());
    // The run before the mark is read next, so the mark must not be the first run; the check above
    // makes sure that it was found at all.
    ASSERT_NE(mark, runs.begin());
    EXPECT_EQ((mark - 1)->Text, "  ");
    EXPECT_TRUE((mark - 1)->Opaque);
    EXPECT_FALSE(mark->Opaque);
}

// Characters of one font, colour and baseline go to the device together;
// what changes one of them starts the next run, and the room that
// justification puts between words stays inside the run.
TEST(TClassicLineDrawer, CharactersOfOneFontColourAndBaselineGoAsOneRun)
{
    // Only the colour is defined here, so the split into runs in the coloured row can come from
    // nothing else.
    TSchrift red = TSchrift::UndefinedInstance();
    red.Color = 0x0000FF;
    // A space belongs to the run whose format it has: "ab " keeps its trailing space and " ef" its
    // leading one, even though the word between them is set differently.
    struct { const char* name; QByteArray content; char align; QStringList want; } cases[] = {
        {"one font", "ab cd ef", 'L', {"ab cd ef"}},
        {"justified", "ab cd ef", 'A', {"ab cd ef"}},
        {"an italic word", "ab " + Area(Style(TSchrift::fsItalic), "cd") + " ef", 'L', {"ab ", "cd", " ef"}},
        {"a coloured word", "ab " + Area(red, "cd") + " ef", 'L', {"ab ", "cd", " ef"}},
        {"a superscript", "ab" + Area(Style(TSchrift::fsSuperscript), "c") + "d", 'L', {"ab", "c", "d"}},
    };
    for (const auto& c : cases) {
        for (const int32_t modus : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", view " + std::to_string(modus));
            TDrawFixture f(c.content);
            // The line is 40 mm wide while eight characters of the fixture's font take about 17
            // mm, so the justified row has plenty of room to spread over its two spaces.
            f.Para().Right = 400;
            f.Para().Align = c.align;
            QStringList runs;
            // Two kinds of extra runs are left out on screen: the spaces that fill gaps and the
            // transparent redrawings. Printed runs are all transparent, so the opacity test must
            // not be applied to them.
            for (const TTextRun& run : WithoutGapSpaces(f.DrawnText(View(modus))))
                if (modus == 2 || run.Opaque)  // on screen the redrawn characters are transparent
                    runs << run.Text;
            EXPECT_EQ(runs, c.want);
        }
    }
}

// On screen the last character of a run is set again, transparently, after
// the next run, whose background would cut its overhang; inside a run no
// background comes after a glyph.
TEST(TClassicLineDrawer, OnScreenTheLastCharacterOfARunIsSetAgainAfterTheNext)
{
    TDrawFixture f("ab" + Area(Style(TSchrift::fsItalic), "cd") + "ef");
    const std::vector<TTextRun> runs = WithoutGapSpaces(f.DrawnText(View(1)));
    QStringList got;
    for (const TTextRun& run : runs)
        got << run.Text + (run.Opaque ? "" : " (again)");
    // "b" returns once "cd" is down, and "d" once "ef" is down. "ef" ends the line and is not set
    // again.
    EXPECT_EQ(got, QStringList({"ab", "cd", "b (again)", "ef", "d (again)"}));
    ASSERT_EQ(runs.size(), 5u);
    // The first two runs split into a, b, c and d, so index 1 is the "b" and index 3 the "d" that
    // are drawn again.
    const std::vector<TTextRun> characters = SplitIntoCharacters({runs[0], runs[1]});
    EXPECT_EQ(runs[2].Origin, characters[1].Origin);
    EXPECT_EQ(runs[2].Positions, characters[1].Positions);
    EXPECT_EQ(runs[4].Origin, characters[3].Origin);
    EXPECT_TRUE(runs[4].Font.Italic);
}

TEST(TClassicLineDrawer, KernedCharacterReachingBackIsSetOverBackgroundSpaces)
{
    // "V" kerned under "A" starts well left of where "A" ends.
    TDrawFixture f("AV");
    // Replaces the fixed-pitch font of the fixture by a proportional one at 20 pt, in which the
    // pair is kerned.
    f.UseFont("Liberation Serif", 200);
    const std::vector<TTextRun> runs = f.DrawnText(View(1));
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0].Text, "A");
    EXPECT_EQ(runs[1].Text, "  ");
    EXPECT_TRUE(runs[1].Opaque);
    EXPECT_EQ(runs[2].Text, "V");
    EXPECT_FALSE(runs[2].Opaque);
    // The x of the "A" plus its advances is where the "A" ends. The "V" has to begin at least 15
    // logical units, 0.15 mm, to the left of that.
    EXPECT_LE(runs[2].Origin.x(), runs[0].Origin.x() + std::accumulate(runs[0].Advances.begin(),
                                                                       runs[0].Advances.end(), 0) - 15);
    EXPECT_EQ(runs[3].Text, "A") << "redrawn over the V's background";
}

TEST(TClassicLineDrawer, ObjectFrameOnScreenOnly)
{
    // A frame is recorded as a closed outline of five points, four corners and the first one
    // again. Points 0 and 2 are therefore opposite corners, and their difference is the size.
    const auto frames = [](TDrawFixture& f, const TDumpSettings& s) {
        std::vector<TLines> out;
        for (const auto& item : f.Drawn(s))
            if (const auto* lines = std::get_if<TLines>(&item))
                if (lines->Logical.size() == 5)
                    out.push_back(*lines);
        return out;
    };
    // The object is 50000 by 80000 fine units, which gives 500 by 800 logical units.
    const QByteArray text = "a{L3|X50000|Y80000\\x\\L}b";
    {
        SCOPED_TRACE("made-up view: the object's box in the window-text colour");
        TDrawFixture f(text);
        const std::vector<TLines> found = frames(f, View(1));
        ASSERT_EQ(found.size(), 1u);
        const QPoint size = found[0].Logical[2] - found[0].Logical[0];
        EXPECT_EQ(size, QPoint(500, 800));
        EXPECT_EQ(found[0].Pen.Color, TAppContext::Current().Global<TGlobalDrawObjects>().WindowText);
    }
    {
        SCOPED_TRACE("printer output: nothing");
        TDrawFixture f(text);
        EXPECT_TRUE(frames(f, View(2)).empty());
    }
    {
        SCOPED_TRACE("edit view, objects not drawn: a square of the line spacing on the baseline");
        TDrawFixture f(text);
        // With objects switched off the size in the command no longer counts, and the frame takes
        // both its sides from the line spacing.
        f.Prefs().DrawObjects = false;
        const std::vector<TLines> found = frames(f, View(0));
        ASSERT_EQ(found.size(), 1u);
        const QPoint size = found[0].Logical[2] - found[0].Logical[0];
        // A spacing of 12 pt is 42333 fine units, or about 423 logical units.
        const int32_t zeile = FineToLu(DeciPtToFine(120));
        EXPECT_EQ(size, QPoint(zeile, zeile));
    }
}

TEST(TClassicLineDrawer, DropCapitalAtItsOffsetAndSize)
{
    TDrawFixture f("Abc def ghi jkl mno pqr stu vwx yz abc def ghi jkl\r\n");
    f.Para().DropCap.Lines = 2;
    const TDumpSettings s = View(2);
    const TLaidOutLine line = f.Lines(s).at(0);
    // A percentage above 100 shows that the capital is really enlarged; otherwise the size check
    // at the end would prove little.
    ASSERT_GT(line.DropCap.Proz, 100);
    const std::vector<TTextRun> runs = f.DrawnText(s);
    ASSERT_FALSE(runs.empty());
    // The drop capital is expected as the first run of the line, ahead of the ordinary text.
    const TTextRun& drop = runs.front();
    EXPECT_EQ(drop.Text, "A");
    const auto element = std::find_if(line.Elements.begin(), line.Elements.end(),
                                       [](const TPrintChar& e) { return e.Ch == ElementCode::DropCapital; });
    ASSERT_NE(element, line.Elements.end());
    // The baseline lies 80 per cent of the line spacing below the line's top: 42333 * 80 / 100 is
    // 33866 fine units, about 338 logical units.
    const int32_t baseline = FineToLu(DeciPtToFine(120) * 80 / 100);
    // Element position and offset are converted separately and then added. Converting their sum
    // could round differently and miss the drawn x by a unit.
    EXPECT_EQ(drop.Origin, QPoint(FineToLu(element->X) + FineToLu(line.DropCap.OffsX) - 1,
                                  baseline + FineToLu(line.DropCap.OffsY)));
    const int32_t em = FineToLu(DeciPtToFine(100));
    // The negative sign marks a height that measures the em and not the cell, as in a Windows font
    // description. An em of 352 at 250 per cent would give -880.
    EXPECT_EQ(drop.Font.Height, -(em * line.DropCap.Proz / 100));
}

TEST(TClassicLineDrawer, CaretEntriesDoNotDependOnTheTarget)
{
    // Combines a right-to-left area, a Hebrew letter with a combining point, Latin letters inside
    // that area and a second paragraph, so that reordered and zero-advance characters take part in
    // the caret entries.
    TDrawFixture f("ab " + Area(Style(TSchrift::fsRTL), "\xD7\xA9\xD7\x81 cd") + " ef\r\ngh");
    TDumpSettings recording = View(1);
    recording.WithCaret = true;
    TDumpSettings discarding = recording;
    discarding.Discard = true;
    EXPECT_EQ(f.Dump(recording), f.Dump(discarding));
    // Shows that the discarding run recorded nothing, so the two equal dumps really come from
    // different targets.
    EXPECT_TRUE(f.Drawn(discarding).empty());
}

TEST(TClassicLineDrawer, SameLogicalPositionsOnEveryResolution)
{
    // Justification and a right-to-left area both compute positions, so rounding to device pixels
    // at 96 dpi would show up against 600 dpi.
    TDrawFixture f("ab cd " + Area(Style(TSchrift::fsRTL), "ef") + " gh");
    f.Para().Align = 'A';
    TDumpSettings low = View(2);
    low.Dpi = 96;
    TDumpSettings high = View(2);
    high.Dpi = 600;
    EXPECT_EQ(f.Runs(low), f.Runs(high));
}

// Runs of characters, each at its own x: a PDF reader still has to find
// the words of the line in order.
TEST(TClassicLineDrawer, PdfHoldsTheLineTextInOrder)
{
    // Qt needs a GUI application before text can be painted, so this comes ahead of the writer.
    StartGui();
    TDrawFixture f("Gallia est omnis divisa in partes tres");
    QTemporaryDir folder;
    const QString path = folder.filePath("line.pdf");
    {
        // The block ends the life of the target first and of the writer after it. The PDF is
        // complete only then, and the external program below reads it from disk.
        QPdfWriter writer(path);
        writer.setResolution(600);
        TPainterTarget target(writer);
        TDumpSettings s = View(2);
        // The settings have to name the same resolution as the writer they draw to.
        s.Dpi = 600;
        s.Target = &target;
        f.Dump(s);
    }
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    if (!pdftotext.waitForStarted())
        GTEST_SKIP() << "pdftotext not installed";
    pdftotext.waitForFinished(60000);
    // The layout option pads the text with blanks; simplified() reduces each stretch of white
    // space to one space before the comparison.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Gallia est omnis divisa in partes tres"))) << text.toStdString();
}

// A run is one text object of the PDF: qpdf's uncompressed content shows
// one "BT" for each run of the line.
TEST(TClassicLineDrawer, PdfHasOneTextObjectPerRun)
{
    StartGui();
    TDrawFixture f("Gallia est " + Area(Style(TSchrift::fsItalic), "omnis") + " divisa in partes tres");
    QTemporaryDir folder;
    const QString path = folder.filePath("line.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        TPainterTarget target(writer);
        TDumpSettings s = View(2);
        s.Dpi = 600;
        s.Target = &target;
        f.Dump(s);
    }
    const QString plain = folder.filePath("plain.pdf");
    QProcess qpdf;
    // Page content is normally compressed, so it is expanded first to make the operators countable
    // as plain bytes.
    qpdf.start("qpdf", {"--qdf", "--object-streams=disable", path, plain});
    if (!qpdf.waitForStarted())
        GTEST_SKIP() << "qpdf not installed";
    ASSERT_TRUE(qpdf.waitForFinished(60000));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The line breaks on both sides restrict the count to operators on a line of their own; the
    // letters "BT" inside other content do not match.
    const qsizetype textObjects = content.count("\nBT\n");
    EXPECT_EQ(textObjects, 3) << "Gallia est | omnis | divisa in partes tres";
    EXPECT_EQ(qsizetype(f.DrawnText(View(2)).size()), textObjects);
}

TEST(TClassicLineDrawer, CapitalsAndSpacingMarksOnlyWhereAsked)
{
    TSchrift caps = Style(TSchrift::fsCaps);
    TSchrift spaced = TSchrift::UndefinedInstance();
    spaced.Wide = 10;
    const QByteArray text = "a" + Area(caps, "bc") + "d" + Area(spaced, "ef") + "g";
    // A set of pen colours is enough here: how many marks are drawn does not matter, only which
    // kinds. Each call has its own fixture, so the preferences of one row do not reach the next.
    const auto colours = [&](int32_t modus, bool capsOn, bool spacingOn) {
        TDrawFixture f(text);
        f.Prefs().UnderlineCapitals = capsOn;
        f.Prefs().UnderlineSpacing = spacingOn;
        std::set<TColorRef> out;
        for (const auto& item : f.Drawn(View(modus)))
            if (const auto* lines = std::get_if<TLines>(&item))
                out.insert(lines->Pen.Color);
        return out;
    };
    // Red marks the capitals and green the changed spacing.
    const TColorRef red = MakeColorRef(255, 0, 0), green = MakeColorRef(0, 255, 0);
    struct { const char* name; int32_t modus; bool caps, spacing; std::set<TColorRef> want; } cases[] = {
        {"edit view, both on", 0, true, true, {red, green}},
        {"edit view, both off", 0, false, false, {}},
        {"made-up view: spacing only", 1, true, true, {green}},
        {"printer: neither", 2, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colours(c.modus, c.caps, c.spacing), c.want);
    }
}

TEST(TClassicLineDrawer, BarTabsAndBreakMarksBesideTheLine)
{
    // Each recorded line becomes "pen kind:x of its first point", in drawing order.
    const auto lines = [](TDrawFixture& f, const TDumpSettings& s) {
        QStringList out;
        for (const auto& item : f.Drawn(s))
            if (const auto* l = std::get_if<TLines>(&item))
                out << QStringLiteral("%1:%2").arg(int(l->Pen.Kind)).arg(l->Logical.front().x());
        return out;
    };
    TDrawFixture f("ab\r\n");
    TTab bar;
    bar.X = 300;
    bar.T = 'V';
    f.Para().AddTab(bar);
    f.Para().Seitenumbruch = 1;
    // The tab at 300 tenths of a millimetre is 3000 logical units from the margin; the page break
    // line starts at the margin itself.
    const QString vertical = QStringLiteral("%1:%2").arg(int(TPenKind::Solid)).arg(3000);
    const QString pageBreak = QStringLiteral("%1:%2").arg(int(TPenKind::DashDotDot)).arg(0);
    // The first line's marks (the empty paragraph after it draws its own).
    EXPECT_EQ(lines(f, View(1)).mid(0, 2), QStringList({vertical, pageBreak}));
    const QStringList printed = lines(f, View(2));
    // value(0) yields an empty string when nothing was drawn, so the check fails without an
    // invalid access.
    EXPECT_EQ(printed.value(0), vertical);
    EXPECT_FALSE(printed.contains(pageBreak)) << "no break marks in printer output";
}

TEST(TClassicLineDrawer, UnderlineOfALineWithoutSpacingTakesTheLineHeight)
{
    // Line spacing 0 lets the fonts decide the height; a pattern scaled by 0
    // would never advance.
    TSchrift dotted = TSchrift::UndefinedInstance();
    dotted.Underline = 3;
    TDrawFixture f("a" + Area(dotted, "bcdef") + "g");
    f.Para().Zeile = 0;
    const TDumpSettings s = View(2);
    // The first line starts at 0, so the y reached after it is its height.
    const int32_t height = f.States(s).at(0).YZeile;  // the first line's, from 0
    std::vector<TLines> lines;
    for (const auto& item : f.Drawn(s))
        if (const auto* l = std::get_if<TLines>(&item))
            lines.push_back(*l);
    ASSERT_GT(lines.size(), 2u);
    // The pattern scales with the real height: a line of 400 logical units would get a pen 20 wide
    // and a dot 50 long.
    EXPECT_EQ(lines.front().Pen.Width, FineToLu(height) * 5 / 100);
    EXPECT_EQ(lines[1].Logical.back().x() - lines[1].Logical.front().x(), FineToLu(height) / 8);
}

// Superscript and subscript stand the font's positions (30 and 16 per cent
// of the size) above and below the baseline, on top of the format's shift.
TEST(TClassicLineDrawer, SuperscriptAndSubscriptSitAtTheFontsPositions)
{
    // The position is a percentage of the size in tenths of a point, cut to a whole number: 16 per
    // cent of 110 is 17.6 and becomes 17. The format's own shift counts downwards, so a shift of
    // 20 and a superscript of 30 leave the character 10 above the baseline.
    struct {
        const char* name;
        uint32_t fs;
        int32_t size;  // tenths of a point
        int32_t pos;   // the format's shift, tenths of a point
        int32_t want;  // logical units below the line's baseline
    } cases[] = {
        {"superscript, 10 pt", TSchrift::fsSuperscript, 100, 0, -DeciPtToLu(30)},
        {"subscript, 10 pt", TSchrift::fsSubscript, 100, 0, DeciPtToLu(16)},
        {"superscript, 15 pt", TSchrift::fsSuperscript, 150, 0, -DeciPtToLu(45)},
        {"subscript, 15 pt", TSchrift::fsSubscript, 150, 0, DeciPtToLu(24)},
        {"subscript, 11 pt: the position is truncated", TSchrift::fsSubscript, 110, 0, DeciPtToLu(17)},
        {"superscript over a lowered format", TSchrift::fsSuperscript, 100, 20, DeciPtToLu(20) - DeciPtToLu(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift s = Style(c.fs);
        s.Pos = c.pos;
        TDrawFixture f("x" + Area(s, "y"));
        f.UseFont("Liberation Mono", c.size);
        const std::vector<TTextRun> runs = f.DrawnText(View(2));
        ASSERT_EQ(runs.size(), 2u);
        // The plain "x" gives the line's baseline, so the result does not depend on where the line
        // places it.
        EXPECT_EQ(runs[1].Origin.y() - runs[0].Origin.y(), c.want);
    }
}

// On screen the band above the lowest ascent of the line's fonts is
// cleared across the line (no cell covers it), and a cell reaching above
// the line (its ascent with the internal leading) is kept to the line's
// band, so that a tall capital does not paint over the line above; the
// cells of the smallest font stay whole.
TEST(TClassicLineDrawer, BandsOutsideTheFontsAreClearedAndTallCellsKeptToTheLine)
{
    TSchrift big = TSchrift::UndefinedInstance();
    big.Size = 240;
    const QByteArray tall = "Hx" + Area(big, "H") + "g";
    struct {
        const char* name;
        QByteArray content;
        int32_t modus;
        uint32_t flags;
        bool topBand, clip;
    } cases[] = {
        {"one font on screen: its cell reaches into the leading above", "Hxg", 1, 0, false, true},
        {"a tall capital on screen", tall, 1, 0, true, true},
        {"a tall capital printed", tall, 2, 0, false, false},
        {"a tall capital on screen, painted transparently", tall, 1, PrintFlags::Transparent, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawFixture f(c.content);
        f.Para().Zeile = 0;  // the fonts decide the height
        const TDumpSettings s = View(c.modus, c.flags);
        const TLineReach reach = f.Lines(s).at(0).Reach;
        ASSERT_TRUE(reach.IsSet());
        const std::vector<TRecordingTarget::TItem> items = f.Drawn(s);
        int32_t baseline = INT32_MIN;
        // The "x" has the paragraph's own font and shows the baseline. The runs are split first,
        // because "H" and "x" are drawn together.
        for (const TTextRun& run : SplitIntoCharacters(f.DrawnText(s)))
            if (run.Text == "x")
                baseline = run.Origin.y();
        ASSERT_NE(baseline, INT32_MIN);
        std::optional<QRect> topBand, clip;
        TClipOperation lastClip = TClipOperation::None;
        for (const auto& item : items) {
            // Only a fill that starts at the line's top and ends above the baseline counts as the
            // band; a background for the whole line reaches further down and is passed over.
            if (const auto* fill = std::get_if<TFill>(&item);
                fill != nullptr && fill->Logical.top() == 0 && fill->Logical.bottom() < baseline && !topBand)
                topBand = fill->Logical;
            if (const auto* change = std::get_if<TClipChange>(&item)) {
                lastClip = change->Operation;
                if (change->Operation == TClipOperation::Intersect && !clip)
                    clip = change->Logical;
            }
        }
        EXPECT_EQ(topBand.has_value(), c.topBand);
        if (topBand) {
            EXPECT_EQ(topBand->left(), 0);
            // QRect::right() is left plus width minus one, hence the added unit; the band must
            // span the full 100 mm of the paragraph.
            EXPECT_EQ(topBand->right() + 1, FineToLu(TmmToFine(1000)));
            EXPECT_NEAR(topBand->bottom() + 1, baseline - FineToLu(reach.MinAscent), 1);
        }
        EXPECT_EQ(clip.has_value(), c.clip);
        if (clip) {
            // The line's top, or the smallest cell's top when that is higher.
            EXPECT_NEAR(clip->top(), std::min(0, baseline - FineToLu(reach.MinAscentPlusLeading)), 1);
            EXPECT_GE(clip->bottom() + 1, baseline + FineToLu(reach.MinDescent));
            // A clip still in force after the line would cut whatever is drawn next.
            EXPECT_EQ(lastClip, TClipOperation::Restore) << "the line's clip ends with the line";
        }
    }
}
