// Justified paragraphs whose letters the document's font lacks (a Windows
// family drawn in its metric twin, without Georgian, Armenian, Arabic or
// Syriac letters) are set in stand-in faces: their full lines, read back
// from the PDF by mutool, fill the same measure as the Latin lines.
#include "PdfHarness.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

// The left and right ink edges of each baseline, from the characters'
// quads, in points.
std::map<int, std::pair<double, double>> LineEdges(const QString& stext)
{
    std::map<int, std::pair<double, double>> edges;
    static const QRegularExpression tag(QStringLiteral("<char quad=\"([^\"]*)\" x=\"[^\"]*\" y=\"([-0-9.]+)\"[^>]*c=\"([^\"]*)\""));
    for (auto it = tag.globalMatch(stext); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Blanks have no ink; margin line numbers stand apart.
        if (m.captured(3) == QLatin1String(" ") || (m.captured(3).size() == 1 && m.captured(3)[0].isDigit()))
            continue;
        const QStringList q = m.captured(1).split(u' ');
        if (q.size() < 8)
            continue;
        const double left = std::min(q[0].toDouble(), q[4].toDouble());
        const double right = std::max(q[2].toDouble(), q[6].toDouble());
        const int y = int(std::lround(m.captured(2).toDouble()));
        auto [at, fresh] = edges.try_emplace(y, left, right);
        if (!fresh)
            at->second = {std::min(at->second.first, left), std::max(at->second.second, right)};
    }
    return edges;
}

QByteArray JustifiedTei(const std::vector<std::pair<const char*, QString>>& paragraphs)
{
    QByteArray body;
    for (const auto& [lang, text] : paragraphs)
        body += "<p xml:lang=\"" + QByteArray(lang) + "\" rend=\"text-align:justify\">" + text.toUtf8() + "</p>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
           "<teiHeader><fileDesc><titleStmt><title>Measure</title></titleStmt></fileDesc></teiHeader>\n"
           "<text><body>\n" + body + "</body></text></TEI>\n";
}

}  // namespace

TEST(PdfStandInWidth, JustifiedLinesInStandInFacesKeepTheMeasure)
{
    if (RunTool("mutool", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs mutool";
    const QString georgian =
        u"რომელმან შექმნა სამყარო ძალითა მით ძლიერითა, ზეგარდმო არსნი სულითა ყვნა ზეცით მონაბერითა, "_qs;
    const QString armenian = u"Ճանաչել զիմաստութիւն եւ զխրատ, իմանալ զբանս հանճարոյ, ընդունել զդարձուածս բանից "_qs;
    const QString arabic = u"قال الشيخ الرئيس في كتاب الشفاء إن العلم بالأمور الطبيعية يبتدئ من المبادئ "_qs;
    const QString syriac = u"ܒܪܫܝܬ ܐܝܬܘܗܝ ܗܘܐ ܡܠܬܐ ܘܗܘ ܡܠܬܐ ܐܝܬܘܗܝ ܗܘܐ ܠܘܬ ܐܠܗܐ ܘܐܠܗܐ ܐܝܬܘܗܝ ܗܘܐ "_qs;
    const QString latin = u"Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani, "_qs;
    struct { const char* name; const char* lang; QString text; } cases[] = {
        {"Latin", "la", latin.repeated(3)},       {"Georgian", "ka", georgian.repeated(3)},
        {"Armenian", "hy", armenian.repeated(3)}, {"Arabic", "ar", arabic.repeated(3)},
        {"Syriac", "syr", syriac.repeated(3)},
    };
    std::vector<std::pair<const char*, QString>> paragraphs;
    for (const auto& c : cases)
        paragraphs.push_back({c.lang, c.text});
    TPdfEdition E(TPdfEdition::TImport{QStringLiteral("Measure.xml"), JustifiedTei(paragraphs)});
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target));
    const auto edges = LineEdges(RunTool("mutool", {"draw", "-F", "stext", "-o", "-", E.Target}).Out);
    ASSERT_GE(edges.size(), std::size(cases) * 2);
    // The measure: the Latin paragraph's second line (its first is indented).
    const double left = std::next(edges.begin())->second.first;
    const double right = std::next(edges.begin())->second.second;
    int full = 0;
    for (const auto& [y, edge] : edges) {
        SCOPED_TRACE(y);
        // No line reaches out of the measure by more than a letter's side bearing.
        EXPECT_GE(edge.first, left - 1.5);
        EXPECT_LE(edge.second, right + 1.5);
        full += edge.first < left + 1.5 && edge.second > right - 1.5 ? 1 : 0;
    }
    // Full lines of every script fill it.
    EXPECT_GE(full, int(std::size(cases)));
}
