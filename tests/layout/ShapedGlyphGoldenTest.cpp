/*
 * Lays out a table of texts in many scripts and formats and compares the result, down to each
 * glyph's x, with stored text files; a second test paints one text to a PDF and reads its words
 * back. Each table entry names its file, font, direction and view. A fixture built from the entry
 * yields the line dump and then the drawn runs, which GlyphGoldenPositions turns into lines of
 * glyph numbers and positions. Both tests draw on the same table, and both run at levels 1 and 2.
 */
#include "LineDump.h"

#include "core/format/TSchrift.h"
#include "layout/PrintLine.h"
#include "platform/draw/TPainterTarget.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

// Every glyph the shaping engine places, with every line break, height and
// caret entry, for texts of each script it handles and for spans in formats
// that change the shaping (features, language, small capitals, letter
// spacing, super- and subscripts), on both rendering levels and in the
// printed and edit views. Stored under tests/data/layout/shaped-glyphs; the
// layout's caches must never change a position. Each text is laid out twice
// in one context, so the second layout answers from what the first kept.
// LECTIORA_UPDATE_GOLDENS set writes the files instead.

namespace {

// Wraps text in a format span of the part's markup: "{F", the format's string form, a backslash,
// the text and "\F}". The format starts from the undefined instance, and set changes just the
// property under test. Spans are built by concatenation, so a text with markup of its own goes in
// unescaped.
template <class Set>
QByteArray GlyphGoldenSpan(const QByteArray& text, Set set)
{
    TSchrift s = TSchrift::UndefinedInstance();
    set(s);
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// Repeats the same three words in ten differently formatted spans with plain copies around them,
// so that a difference between two copies comes from format or place, not from the letters. The
// words hold "ffi", "ffl" and "fi", which fonts often join into ligatures. The second paragraph
// lays them out once more without a span.
QByteArray GlyphGoldenFormats()
{
    const QByteArray words = "office affluent fiord";
    return "Plain " + words + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsItalic, true); }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsSmallCaps, true); }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsSuperscript, true); }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsSubscript, true); }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.Wide = 20; }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.Size = 180; }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.OTFlags.SetOTFlag(2, 2); }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.Lang = 0x041F; }) + ", " +
           GlyphGoldenSpan(words, [](TSchrift& s) { s.OTFlags.SetOTFlag(5, 1); }) + " and " + words +
           " once more, then " + words + ".\r\nA second paragraph: " + words + " " + words + ".";
}

// One text with the settings it is laid out in. Name becomes the stem of the stored file, so it
// has to be unique in the table; two equal names would share, and in update mode overwrite, one
// file.
struct TGlyphGoldenCase {
    const char* Name;
    const char* Font;
    bool RTL;
    int32_t Modus;
    QByteArray Text;
};

// One paragraph with two "{W1" spans, closed by its own line break, so that copies can be joined
// directly: the "apparatus" case puts two together and gets two paragraphs with four spans. It
// stands before the table because objects of one source file are initialised in the order they are
// declared, and the table copies it.
const QByteArray GlyphGoldenApparatus =
    "Gallia est omnis divisa in partes tres, quarum unam {W1\\incolunt\\W} Belgae, aliam Aquitani, tertiam qui "
    "ipsorum lingua Celtae, nostra Galli appellantur. Gallia est omnis divisa in partes tres, quarum unam "
    "{W1\\incolunt\\W} Belgae, aliam Aquitani.\r\n";

// The texts are UTF-8, written as hex escapes outside ASCII. A hex escape swallows every hex digit
// that follows it, so a letter from a to f or a digit right after one needs a new string literal.
// The first entry must stay the Latin text, as the PDF test takes it by index. A new entry needs
// two stored files, one for each level. The format texts are built while the program starts,
// before any test runs.
const TGlyphGoldenCase GlyphGoldenCases[] = {
    {"latin", "Liberation Serif", false, Ansicht::Printer,
     "Arma virumque cano, Troiae qui primus ab oris Italiam, fato profugus, Laviniaque venit litora, multum "
     "ille et terris iactatus et alto vi superum saevae memorem Iunonis ob iram;\r\nmulta quoque et bello "
     "passus, dum conderet urbem."},
    {"noto-latin", "Noto Serif", false, Ansicht::Printer,
     "The first office of the affluent fisher is to find the flow of fine words. AVAVA Wolf Tobacco 1234.56; "
     "The first office of the affluent fisher is to find the flow of fine words."},
    {"greek", "DejaVu Serif", false, Ansicht::Printer,
     "\xE1\xBC\x88\xCE\xBD\xCE\xB4\xCF\x81\xCE\xB1 \xCE\xBC\xCE\xBF\xCE\xB9 \xE1\xBC\x94\xCE\xBD\xCE\xBD\xCE\xB5"
     "\xCF\x80\xCE\xB5, \xCE\xBC\xCE\xBF\xE1\xBF\xA6\xCF\x83\xCE\xB1, \xCF\x80\xCE\xBF\xCE\xBB\xCF\x8D\xCF\x84"
     "\xCF\x81\xCE\xBF\xCF\x80\xCE\xBF\xCE\xBD, \xE1\xBD\x83\xCF\x82 \xCE\xBC\xCE\xAC\xCE\xBB\xCE\xB1 "
     "\xCF\x80\xCE\xBF\xCE\xBB\xCE\xBB\xE1\xBD\xB0 \xCF\x80\xCE\xBB\xE1\xBD\xB0\xCE\xB3\xCF\x87\xCE\xB8\xCE\xB7"
     ", \xE1\xBC\x90\xCF\x80\xCE\xB5\xE1\xBD\xB6 \xCE\xA4\xCF\x81\xCE\xBF\xCE\xAF\xCE\xB7\xCF\x82 "
     "\xE1\xBC\xB1\xCE\xB5\xCF\x81\xE1\xBD\xB8\xCE\xBD \xCF\x80\xCF\x84\xCE\xBF\xCE\xBB\xCE\xAF\xCE\xB5\xCE\xB8"
     "\xCF\x81\xCE\xBF\xCE\xBD \xE1\xBC\x94\xCF\x80\xCE\xB5\xCF\x81\xCF\x83\xCE\xB5\xCE\xBD."},
    {"hebrew", "DejaVu Sans", true, Ansicht::Printer,
     "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA "
     "\xD7\x91\xD6\xBC\xD6\xB8\xD7\xA8\xD6\xB8\xD7\x90 \xD7\x90\xD6\xB1\xD7\x9C\xD6\xB9\xD7\x94\xD6\xB4\xD7\x99"
     "\xD7\x9D \xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB7\xD7\xA9\xD6\xBC\xD7\x81\xD6\xB8\xD7\x9E\xD6\xB7\xD7\x99"
     "\xD6\xB4\xD7\x9D \xD7\x95\xD6\xB0\xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6"
     "\xD7\xA5 (1:1) \xD7\x95\xD6\xB0\xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6\xD7\xA5 \xD7\x94\xD6\xB8"
     "\xD7\x99\xD6\xB0\xD7\xAA\xD6\xB8\xD7\x94 \xD7\xAA\xD6\xB9\xD7\x94\xD7\x95\xD6\xBC \xD7\x95\xD6\xB8\xD7\x91"
     "\xD6\xB9\xD7\x94\xD7\x95\xD6\xBC."},
    {"ezra-hebrew", "Ezra SIL", true, Ansicht::Printer,
     "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA "
     "\xD7\x91\xD6\xB8\xD6\xBC\xD7\xA8\xD6\xB8\xD7\x90 \xD7\x90\xD6\xB1\xD7\x9C\xD6\xB9\xD7\x94\xD6\xB4\xD7\x99"
     "\xD7\x9D \xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB7\xD7\xA9\xD6\xB8\xD6\xBC\xD7\x81\xD7\x9E\xD6\xB7\xD7\x99"
     "\xD6\xB4\xD7\x9D \xD7\x95\xD6\xB0\xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6"
     "\xD7\xA5."},
    {"arabic", "Amiri", true, Ansicht::Printer,
     "\xD8\xA8\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 "
     "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85\xD8\x8C \xD8\xA7\xD9\x84\xD8\xAD\xD9\x85\xD8\xAF \xD9\x84"
     "\xD9\x84\xD9\x87 \xD8\xB1\xD8\xA8 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85\xD9\x8A\xD9\x86\xD8\x8C "
     "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85\xD8\x8C "
     "\xD9\x85\xD8\xA7\xD9\x84\xD9\x83 \xD9\x8A\xD9\x88\xD9\x85 \xD8\xA7\xD9\x84\xD8\xAF\xD9\x8A\xD9\x86."},
    {"noto-arabic", "Noto Sans Arabic", true, Ansicht::Printer,
     "\xD8\xA8\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 "
     "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85 \xD8\xA7\xD9\x84\xD8\xAD\xD9\x85\xD8\xAF \xD9\x84\xD9\x84"
     "\xD9\x87 \xD8\xB1\xD8\xA8 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85\xD9\x8A\xD9\x86 123 456."},
    {"devanagari", "Noto Sans Devanagari", false, Ansicht::Printer,
     "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF "
     "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 \xE0\xA4\xB8\xE0\xA4\x82\xE0\xA4"
     "\xB8\xE0\xA5\x8D\xE0\xA4\x95\xE0\xA5\x83\xE0\xA4\xA4 \xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE "
     "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF "
     "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80."},
    {"ethiopic", "Noto Sans Ethiopic", false, Ansicht::Printer,
     "\xE1\x89\xA0\xE1\x88\xB5\xE1\x88\x9D \xE1\x8A\xA0\xE1\x89\xA5 \xE1\x8B\x88\xE1\x8B\x88\xE1\x88\x8D"
     "\xE1\x8B\xB5 \xE1\x8B\x88\xE1\x88\x98\xE1\x8A\x95\xE1\x8D\x88\xE1\x88\xB5 \xE1\x89\x85\xE1\x8B\xB1"
     "\xE1\x88\xB5\xE1\x8D\xA2 \xE1\x8A\xA0\xE1\x88\x88\xE1\x88\x9D \xE1\x8B\x88\xE1\x8B\xB0\xE1\x8A\x93 "
     "\xE1\x88\x8B\xE1\x8B\xAD \xE1\x8B\xA8\xE1\x8C\x88\xE1\x8B\x9B \xE1\x89\xA0\xE1\x88\xB5\xE1\x88\x9D "
     "\xE1\x8A\xA0\xE1\x89\xA5 \xE1\x8B\x88\xE1\x8B\x88\xE1\x88\x8D\xE1\x8B\xB5\xE1\x8D\xA2"},
    {"mixed", "DejaVu Sans", false, Ansicht::Printer,
     "Ut enim ad minim \xD7\x90\xD7\x91 \xD7\x92\xD7\x93 123 veniam, (quis) nostrud \xD8\xA8\xD8\xB3\xD9\x85 "
     "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87 exercitation 4.5, ullamco \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 789 laboris."},
    {"mixed-rtl", "DejaVu Sans", true, Ansicht::Printer,
     "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D abc def 123 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
     "(1:2) \xD7\x90\xD7\x91 minim veniam \xD7\x92\xD7\x93 4.5 \xD7\x94\xD7\x95."},
    {"apparatus", "Liberation Serif", false, Ansicht::Printer, GlyphGoldenApparatus + GlyphGoldenApparatus},
    {"formats", "Noto Serif", false, Ansicht::Printer, GlyphGoldenFormats()},
    {"formats-liberation", "Liberation Serif", false, Ansicht::Printer, GlyphGoldenFormats()},
    {"edit-view", "Noto Serif", false, Ansicht::Edit, GlyphGoldenFormats() + "\r\n" + GlyphGoldenApparatus},
    {"tabs", "Liberation Serif", false, Ansicht::Printer,
     "Liber primus\tcaput\ttertium, ubi Caesar exercitum ducit.\r\nAVAVA\t12.5\toffice affluent\tend."},
};

// Each glyph as "glyph@x" on lines that each hold one baseline and font;
// x and y are logical units, the glyph's own x from the run's origin and
// the advances before it, so that the grouping of glyphs into runs plays
// no part.
QStringList GlyphGoldenPositions(const std::vector<TTextRun>& runs)
{
    // Runs that carry a string are written at once, while a glyph line is held back until its font
    // or baseline changes. A "text" entry can therefore stand before the glyph line that was begun
    // ahead of it.
    QStringList out;
    QString line, font;
    // No line is open yet. The first glyph opens one in any case, since the font key contains
    // slashes and never equals the empty font.
    int32_t y = INT_MIN;
    for (const TTextRun& run : runs) {
        // The key joins face, height and weight with slashes and adds "i" for italic, as in "Noto
        // Serif/120/700i". Two runs count as the same font when these four agree; other
        // differences between them don't start a new line.
        const QString f = QStringLiteral("%1/%2/%3%4")
                              .arg(run.Font.FaceName)
                              .arg(run.Font.Height)
                              .arg(run.Font.Weight)
                              .arg(run.Font.Italic ? "i" : "");
        if (!run.Text.isEmpty())
            out << QStringLiteral("text %1 \"%2\" @%3,%4").arg(f, run.Text).arg(run.Origin.x()).arg(run.Origin.y());
        // Glyphs 7 and 8 with advances 50 and 60 from origin 100 give "7@100 8@150". Split into
        // two runs with origins 100 and 150 they give the same text, which keeps the stored files
        // independent of how runs are cut.
        int32_t x = run.Origin.x();
        for (size_t g = 0; g < run.Glyphs.size(); ++g) {
            // Only the previous glyph's font and baseline are compared, so drawing order is kept:
            // a return to an earlier baseline opens a new line instead of adding to the old one.
            if (f != font || run.Origin.y() != y) {
                if (!line.isEmpty())
                    out << line;
                font = f;
                y = run.Origin.y();
                line = QStringLiteral("[%1 y=%2]").arg(f).arg(y);
            }
            line += QStringLiteral(" %1@%2").arg(run.Glyphs[g]).arg(x);
            // A run may have fewer advances than glyphs; a glyph without one adds nothing, and the
            // next glyph gets the same x.
            x += g < run.Advances.size() ? run.Advances[g] : 0;
        }
    }
    // The last line has no successor to push it out. It is empty when no run had glyphs.
    if (!line.isEmpty())
        out << line;
    return out;
}

}  // namespace

// Walks through every table entry at both levels. The level is part of the file name, as in
// "greek-2.txt", so each level has its own expected result.
TEST(ShapedGolden, GlyphPositionsOfEachText)
{
    for (const TGlyphGoldenCase& c : GlyphGoldenCases)
        for (const int32_t level : {1, 2}) {
            const QString name = QStringLiteral("%1-%2.txt").arg(c.Name).arg(level);
            SCOPED_TRACE(name.toStdString());
            // A new fixture for each entry and level, so no paragraph setting carries over to the
            // next case. Within one pass the same fixture serves both layouts below.
            TLayoutFixture f(c.Text);
            f.UseEngine(level);
            f.UseFont(c.Font, 120);
            f.Para().Right = 600;
            f.Para().VonRand = 0;
            f.Para().Breite = 600;
            f.Para().Zeile = 0;
            f.Para().Align = 'B';
            // Set for both directions, so that a left-to-right case states its direction too
            // instead of relying on the fixture's default.
            f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.RTL);
            TDumpSettings s{c.Modus, 6000000, PrintFlags::Position};
            s.WithCaret = true;
            s.WithElements = true;
            QStringList dump = f.Dump(s);
            // The second layout, with the same settings as the dump above. Its glyph lines follow
            // the dump in the same file, so one comparison covers both.
            dump << GlyphGoldenPositions(f.DrawnText(s));
            const QByteArray text = dump.join('\n').toUtf8() + '\n';
            const QString path = TestData("layout/shaped-glyphs/" + name);
            // Being set is enough, whatever the value, even an empty one. Nothing is compared in
            // this mode, so the new files have to be read through before they are kept.
            if (qEnvironmentVariableIsSet("LECTIORA_UPDATE_GOLDENS")) {
                QFile out(path);
                // QFile creates the file but not its folder. A failed assertion leaves the whole
                // test, so the remaining cases are not written.
                ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
                out.write(text);
                continue;
            }
            QFile in(path);
            // A case without a stored file ends the test here, and later cases go unchecked; a
            // mismatch below is only recorded and the loop goes on.
            ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
            // Compared as standard strings, for which the test library prints a line-by-line
            // difference. The file is opened without text translation, so its line ends must be
            // plain "\n".
            EXPECT_EQ(QString::fromUtf8(text).toStdString(), QString::fromUtf8(in.readAll()).toStdString());
        }
}

// Shaped lines go to a PDF as joined runs: a reader still finds every word
// of the text, in order, on both rendering levels.
TEST(ShapedGolden, PdfReadsTheWordsInOrder)
{
    // Qt needs its application object before text can be painted on the PDF writer.
    StartGui();
    const TGlyphGoldenCase& latin = GlyphGoldenCases[0];
    for (const int32_t level : {1, 2}) {
        SCOPED_TRACE(level);
        TLayoutFixture f(latin.Text);
        f.UseEngine(level);
        f.UseFont(latin.Font, 120);
        f.Para().Right = 600;
        f.Para().VonRand = 0;
        f.Para().Breite = 600;
        f.Para().Zeile = 0;
        QTemporaryDir folder;
        const QString path = folder.filePath("shaped.pdf");
        {
            // The block ends the painting: the target goes first, then the writer, and the PDF is
            // complete before another process opens it.
            QPdfWriter writer(path);
            writer.setResolution(600);
            TPainterTarget target(writer);
            TDumpSettings s{latin.Modus, 6000000, PrintFlags::Position};
            s.Target = &target;
            f.Dump(s);
        }
        QProcess pdftotext;
        pdftotext.start("pdftotext", {path, "-"});
        // Without the tool there is nothing to check. Skipping leaves the test at once, so the
        // second level is not tried either.
        if (!pdftotext.waitForStarted())
            GTEST_SKIP() << "pdftotext not installed";
        ASSERT_TRUE(pdftotext.waitForFinished(60000));
        // Line and page breaks in the extracted text and the paragraph break in the source all
        // shrink to single spaces, so where the lines break doesn't matter. A word divided by a
        // hyphen, or two words run together, would still differ.
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        EXPECT_EQ(text.toStdString(), QString::fromUtf8(latin.Text).simplified().toStdString());
    }
}
