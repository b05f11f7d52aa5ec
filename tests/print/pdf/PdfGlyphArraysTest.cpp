// Glyphs the painter placed one by one, shown as arrays by the last pass:
// pdftotext finds every word where it was, and the content holds one
// array where it held a move and a show per glyph.
#include "print/pdf/PdfOutline.h"

#include "PdfHarness.h"
#include "platform/TAppContext.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"
#include "platform_draw/DrawTestSupport.h"
#include "support/TTestContext.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int32_t GlyphArraysResolution = 1200;

// Lines of text in several fonts and sizes, each character at an x of its
// own: at its advance, spread as justification spreads it, and drawn
// alone; then the pages' raw PDF.
QByteArray GlyphArraysPainted(TFontStore& Fonts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(GlyphArraysResolution);
    {
        TPainterTarget target(writer);
        TDeviceContext dc(target, Fonts);
        SetUpHundredthsOfMm(dc);
        dc.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignBaseline);
        dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
        struct { const char* face; int32_t height, weight; int32_t spread; } lines[] = {
            {"Liberation Serif", -423, 400, 0},
            {"Liberation Serif", -423, 700, 37},
            {"Liberation Sans", -300, 400, 113},
            {"DejaVu Sans", -700, 400, 5},
        };
        const QString words = QStringLiteral("Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae");
        int32_t y = 1000;
        for (const auto& line : lines) {
            dc.SelectFont(Font(line.face, line.height, line.weight));
            TTextRun run;
            std::vector<int32_t> xs;
            int32_t pen = 1000;
            for (qsizetype k = 0; k < words.size(); ++k) {
                const int32_t advance = dc.AppendText(run, words.mid(k, 1));
                xs.push_back(pen);
                pen += advance + (words[k] == u' ' ? line.spread : 0);
            }
            dc.TextOutPlaced(y, run, xs);
            dc.TextOut(1000, y + 800, QStringLiteral("alone"));
            y += 2000;
        }
    }
    buffer.close();
    return bytes;
}

// pdftotext's words with their boxes: "word x0 y0 x1 y1" each.
struct TBoxedWord {
    QString Word;
    double Box[4];
};

std::vector<TBoxedWord> GlyphArraysWords(const QByteArray& Pdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("words.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(Pdf);
    file.close();
    const QString html = RunTool("pdftotext", {"-bbox", path, "-"}).Out;
    std::vector<TBoxedWord> words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (const auto& m : word.globalMatch(html))
        words.push_back({m.captured(5), {m.captured(1).toDouble(), m.captured(2).toDouble(),
                                         m.captured(3).toDouble(), m.captured(4).toDouble()}});
    return words;
}

QByteArray GlyphArraysContent(const QByteArray& Pdf)
{
    QTemporaryDir folder;
    QFile in(folder.filePath("in.pdf"));
    if (!in.open(QIODevice::WriteOnly))
        return {};
    in.write(Pdf);
    in.close();
    const QString out = folder.filePath("out.pdf");
    RunTool("qpdf", {"--qdf", "--object-streams=disable", in.fileName(), out});
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(PdfGlyphArrays, WordsStayWhereTheGlyphsWerePlaced)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0 || RunTool("qpdf", {"--version"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext and qpdf";
    PrepareDrawTests();
    TTestContext test;
    const QByteArray painted = GlyphArraysPainted(test.Context().Global<TFontStore>());
    const QByteArray completed = CompletePdf(painted, QSizeF(595.276, 841.89), {});

    const std::vector<TBoxedWord> before = GlyphArraysWords(painted);
    const std::vector<TBoxedWord> after = GlyphArraysWords(completed);
    ASSERT_GT(before.size(), 40u);  // eleven words and "alone" a line, some past the page's edge
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].Word.toStdString());
        EXPECT_EQ(after[i].Word, before[i].Word);
        for (int k = 0; k < 4; ++k)  // points; a thousandth of 24 pt is 0.024
            EXPECT_NEAR(after[i].Box[k], before[i].Box[k], 0.015) << "edge " << k;
    }

    const QByteArray content = GlyphArraysContent(completed);
    ASSERT_FALSE(content.isEmpty());
    EXPECT_EQ(content.count(" Tj\n"), 0) << "no glyph shown by itself";
    EXPECT_EQ(content.count("] TJ\n"), GlyphArraysContent(painted).count("\nBT\n"))
        << "one array for each text object";
    EXPECT_LT(completed.size(), painted.size());
}
