// The PDF file of an edition as outside tools read it: pages, sizes,
// metadata, fonts, text per page, and the outline of its headings.
#include "PdfHarness.h"

#include "document/TDatei.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <QSizeF>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSizeF>
#include <gtest/gtest.h>
#include <map>

namespace {

QString Info(const QString& File, const QString& Key)
{
    const QString out = RunTool("pdfinfo", {File}).Out;
    for (const QString& line : out.split('\n'))
        if (line.startsWith(Key + u':'))
            return line.mid(Key.size() + 1).trimmed();
    return QString();
}

// pdfinfo's page sizes, in points.
std::vector<QSizeF> PageSizes(const QString& File, int32_t Pages)
{
    std::vector<QSizeF> sizes;
    const QString out = RunTool("pdfinfo", {"-f", "1", "-l", QString::number(Pages), File}).Out;
    for (const auto& m : QRegularExpression("size: +([0-9.]+) x ([0-9.]+) pts").globalMatch(out))
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

QString PageText(const QString& File, int32_t Page)
{
    return RunTool("pdftotext", {"-f", QString::number(Page), "-l", QString::number(Page), File, "-"}).Out;
}

// The outline as qpdf reads it: "title@page" per entry, kids in brackets.
QString Outline(const QJsonArray& Entries)
{
    QStringList items;
    for (const QJsonValue& v : Entries) {
        const QJsonObject e = v.toObject();
        QString item = e["title"].toString() + u'@' + QString::number(e["destpageposfrom1"].toInt());
        if (!e["kids"].toArray().isEmpty())
            item += " [" + Outline(e["kids"].toArray()) + "]";
        items << item;
    }
    return items.join(", ");
}

QJsonArray Outlines(const QString& File)
{
    const QString out = RunTool("qpdf", {"--json", "--json-key=outlines", File}).Out;
    return QJsonDocument::fromJson(out.toUtf8()).object()["outlines"].toArray();
}

// The words of Pattern in a text.
QStringList Words(const QString& Text, const char* Pattern = "(?<![A-Za-z])w\\d+\\b")
{
    QStringList words;
    for (const auto& m : QRegularExpression(QString::fromLatin1(Pattern)).globalMatch(Text))
        words << m.captured();
    return words;
}

// The first main-text word of page k, and the reference words and
// readings of the apparatus entries that start on it.
struct TPageWords {
    QString First;
    QStringList Entries;
};

TPageWords WordsOfPage(TPdfEdition& E, int32_t Page)
{
    EXPECT_TRUE(E.Outs->GetPage(Page, false));
    TDateiPrint& p = E.Outs->PO(1);
    TPageWords w;
    const int32_t a = p.StAActPos();
    const QStringList first = Words(E.D->TxtFile()->GetPlainWideString(a, a + 40, 0));
    w.First = first.isEmpty() ? QString() : first.front();
    if (p.TlApp.empty() || !p.TlApp[0]->L0[0].ExistsOnPage())
        return w;
    const TTeil& T = *p.TlApp[0];
    const int32_t from = T.L0[0].StA.ActPos;
    const int32_t to = T.L0[0].StB.ActPos;
    const std::vector<TApparatusMap>& map = T.Fl->ApparatusMap;
    for (size_t k = 0; k < map.size(); ++k) {
        const TApparatusMap& e = map[k];
        const int32_t after = std::max(from, k > 0 ? map[k - 1].A2 + 1 : from);
        if (e.A1 < from || e.A1 >= to || e.A1 <= after)
            continue;
        w.Entries << Words(T.Fl->GetPlainWideString(after, e.A1 - 1, 0)).mid(0, 1)
                  << Words(T.Fl->GetPlainWideString(e.A1, e.A2, 0), "\\blectio\\d+\\b").mid(0, 1);
    }
    return w;
}

}  // namespace

TEST(PdfOutput, TheEditionAsOutsideToolsReadIt)
{
    TPdfEdition E;
    E.Make();
    const QString file = E.Target;
    ASSERT_TRUE(QFileInfo::exists(file)) << E.T.Boxes().toStdString();
    const int32_t pages = E.PageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(Info(file, "Pages"), QString::number(pages));
    EXPECT_EQ(Info(file, "Creator"), QStringLiteral("Lectiora"));
    EXPECT_EQ(Info(file, "Title"), QStringLiteral("Edition.qrx"));
    EXPECT_EQ(RunTool("qpdf", {"--check", file}).Code, 0);
    EXPECT_EQ(PageSizes(file, pages), std::vector<QSizeF>(size_t(pages), QSizeF(595.276, 841.89)));

    for (int32_t k = 1; k <= pages; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        const TPageWords want = WordsOfPage(E, k);
        const QStringList got = Words(PageText(file, k));
        EXPECT_TRUE(got.contains(want.First)) << want.First.toStdString() << " in " << got.join(" ").toStdString();
        const QStringList readings = Words(PageText(file, k), "\\blectio\\d+\\b");
        for (const QString& word : want.Entries)
            EXPECT_TRUE(got.contains(word) || readings.contains(word)) << word.toStdString();
    }
    ASSERT_FALSE(E.Shell->Status.isEmpty());
    EXPECT_EQ(E.Shell->Status.back(), QString()) << "the status line is cleared after success";
}

namespace {

// Each embedded font program's name and size, from qpdf's view of the
// file's objects.
std::map<QString, qint64> EmbeddedFontPrograms(const QString& File)
{
    const QJsonArray qpdf =
        QJsonDocument::fromJson(RunTool("qpdf", {"--json", "--json-key=qpdf", File}).Out.toUtf8())
            .object()["qpdf"]
            .toArray();
    std::map<QString, qint64> programs;
    const QJsonObject objects = qpdf.at(1).toObject();
    for (const QString& key : objects.keys()) {
        const QJsonObject value = objects[key].toObject()["value"].toObject();
        if (value["/Type"].toString() != "/FontDescriptor")
            continue;
        for (const char* slot : {"/FontFile", "/FontFile2", "/FontFile3"}) {
            const QString ref = value[slot].toString();
            if (ref.isEmpty())
                continue;
            const QString data = RunTool("qpdf", {"--show-object=" + ref.section(' ', 0, 1).replace(' ', ','),
                                                  "--filtered-stream-data", File})
                                     .Out;
            programs[value["/FontName"].toString()] = data.toLatin1().size();
        }
    }
    return programs;
}

// The smallest font file of the test fonts whose family, without blanks,
// begins the font's name.
qint64 SourceSize(const QString& FontName)
{
    const QString name = FontName.section(u'+', -1).remove(u'/').toLower();
    qint64 smallest = 0;
    const QString list = RunTool("fc-list", {"--format", "%{family[0]}|%{file}\n"}).Out;
    for (const QString& line : list.split('\n')) {
        const QString family = line.section(u'|', 0, 0).remove(u' ').toLower();
        if (family.isEmpty() || !name.startsWith(family))
            continue;
        const qint64 size = QFileInfo(line.section(u'|', 1)).size();
        if (size > 0 && (smallest == 0 || size < smallest))
            smallest = size;
    }
    return smallest;
}

}  // namespace

// Qt names no subset with the six-letter tag, so the program's size
// against its font file tells.
TEST(PdfOutput, FontsAreEmbeddedAsSubsets)
{
    TPdfEdition E;
    E.Make();
    const QString fonts = RunTool("pdffonts", {E.Target}).Out;
    const QStringList rows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.toStdString();
    for (const QString& row : rows) {
        const QStringList fields = row.split(u' ', Qt::SkipEmptyParts);  // ... emb sub uni object generation
        ASSERT_GE(fields.size(), 5);
        EXPECT_EQ(fields[fields.size() - 5], QStringLiteral("yes")) << "not embedded: " << row.toStdString();
    }
    const auto programs = EmbeddedFontPrograms(E.Target);
    ASSERT_FALSE(programs.empty());
    for (const auto& [name, size] : programs) {
        SCOPED_TRACE(name.toStdString());
        const qint64 source = SourceSize(name);
        ASSERT_GT(source, 0) << "no font file for it";
        EXPECT_GT(size, 0);
        EXPECT_LT(size * 2, source) << size << " of " << source << " bytes";
    }
}

TEST(PdfOutput, PagesHaveTheDocumentsPageSize)
{
    const struct {
        const char* name;
        QByteArray format;
        double widthMm, heightMm;
    } cases[] = {
        {"A4", "I9|O1", 210, 297},
        {"A4 landscape", "I9|O2", 297, 210},
        {"user-defined", "I-1|O1|W1234|H1876", 123.4, 187.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPdfEdition E("\\PageFormat=" + c.format, 16);
        E.Make();
        const int32_t pages = E.PageCount();
        const std::vector<QSizeF> sizes = PageSizes(E.Target, pages);
        ASSERT_EQ(int32_t(sizes.size()), pages);
        for (const QSizeF& size : sizes) {
            EXPECT_NEAR(size.width(), c.widthMm * 72 / 25.4, 0.01);
            EXPECT_NEAR(size.height(), c.heightMm * 72 / 25.4, 0.01);
        }
    }
}

namespace {

// The left edge of the first word pdftotext finds on page 1, in points.
double FirstWordLeft(const QString& File)
{
    const QString out = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", File, "-"}).Out;
    const QRegularExpressionMatch m = QRegularExpression("<word xMin=\"([0-9.]+)\"").match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

}  // namespace

// Printing sets the group's page width to the printer's paper; a PDF made
// afterwards must mirror its pages on the document's own width again.
TEST(PdfOutput, APrintersPaperLeftOnTheGroupDoesNotMoveMirroredPages)
{
    TPdfEdition plain("\\Mirror=3", 16);
    plain.Make();
    TPdfEdition afterPrinting("\\Mirror=3", 16);
    afterPrinting.Outs->SetSeitenBreite(2794);  // a US Letter sheet laid sideways
    afterPrinting.Make();
    const double left = FirstWordLeft(plain.Target);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(FirstWordLeft(afterPrinting.Target), left, 0.5);
}

// Levels 1 and 3 have templates: their headings nest, level 4 lies
// beyond the bookmark depth. Each entry leads to the page of its heading.
TEST(PdfOutput, BookmarksFollowTheHeadingLevels)
{
    TPdfEdition E("\\PDFBookmarks=3");
    E.Make();
    const QJsonArray outline = Outlines(E.Target);
    const auto page = [&E](const char* Heading) {
        return QString::number(E.Outs->PositionToPage(E.At(Heading), false));
    };
    const QString want = "Liber primus@" + page("Liber primus") + " [Caput alterum@" + page("Caput alterum") +
                         "], Liber secundus@" + page("Liber secundus") + " [Caput ultimum@" + page("Caput ultimum") +
                         "]";
    EXPECT_EQ(Outline(outline), want);
    EXPECT_NE(page("Liber primus"), page("Caput ultimum"));

    // The style the templates ask for: bold and red, italic alone.
    const auto style = [&E](const QJsonValue& Entry) {
        const QString ref = Entry.toObject()["object"].toString().section(' ', 0, 1).replace(' ', ',');
        const QString dict = RunTool("qpdf", {"--show-object=" + ref, E.Target}).Out;
        return QRegularExpression("/F (\\d)").match(dict).captured(1) + u'|' +
               QRegularExpression("/C \\[ ?([^\\]]*)\\]").match(dict).captured(1).simplified();
    };
    ASSERT_EQ(outline.size(), 2);
    EXPECT_EQ(style(outline[0]), QStringLiteral("2|1 0 0"));
    EXPECT_EQ(style(outline[0].toObject()["kids"].toArray()[0]), QStringLiteral("1|"));

    const QString mutool = RunTool("mutool", {"show", E.Target, "outline"}).Out;
    EXPECT_EQ(mutool.count(QStringLiteral("\"")), 8) << mutool.toStdString();
}

TEST(PdfOutput, NoBookmarkDepthNoOutline)
{
    TPdfEdition E("\\PDFBookmarks=0");
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target));
    EXPECT_TRUE(Outlines(E.Target).isEmpty());
    const QString catalog = RunTool("qpdf", {"--show-object=trailer", E.Target}).Out;
    const QString root = QRegularExpression("/Root (\\d+) (\\d+) R").match(catalog).captured(1);
    EXPECT_FALSE(RunTool("qpdf", {"--show-object=" + root, E.Target}).Out.contains("/Outlines"));
}

// Regression: the page text took each entry from behind its tag, so the
// printed apparatus showed line numbers and readings but no lemmata. The
// bundled sample prints each entry as "line lemma] reading sigla", the
// first entry of a line with its number.
TEST(PdfOutput, TheSamplesApparatusPrintsLineLemmaAndReadings)
{
    TPdfEdition E(QStringLiteral("Sample"),
                  ContainerParts(QStringLiteral(TEST_DATA_DIR "/../../samples/handwritten/Sample.qrx")));
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target)) << E.T.Boxes().toStdString();
    const QString page = PageText(E.Target, 1);
    const struct {
        const char* lemma;
        const char* reading;
    } entries[] = {
        {"Gallia", "Gaul beyond the Alps."}, {"Belgae", "The peoples of the north-east."},
        {"divisa", "diuisa B"},              {"Celtae", "Galli A"},
        {"institutis", "om. B"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.lemma);
        const QRegularExpression line(QStringLiteral("^(\\d+) %1\\] %2$")
                                          .arg(QLatin1String(e.lemma), QRegularExpression::escape(e.reading)),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(page).hasMatch()) << page.toStdString();
    }
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("^1 divisa\\] "), QRegularExpression::MultilineOption)));
}
