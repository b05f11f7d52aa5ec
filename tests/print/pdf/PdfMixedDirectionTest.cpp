// Numbers, signs and Latin words inside right-to-left paragraphs of an
// imported TEI edition, read back from the PDF: the characters of each line
// as mutool finds them, left to right by their positions on the page, and
// the text pdftotext reads.
#include "PdfHarness.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>

namespace {

struct TPdfChar {
    double X = 0, Y = 0;
    QString C;
};

// A character as the structured text writes it: itself, an entity or a
// character reference.
QString XmlCharacter(const QString& written)
{
    static const std::map<QString, QString> entities{
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    if (const auto found = entities.find(written); found != entities.end())
        return found->second;
    if (written.startsWith(QLatin1String("&#x")) && written.endsWith(u';')) {
        const char32_t c = written.mid(3, written.size() - 4).toUInt(nullptr, 16);
        return QString::fromUcs4(&c, 1);
    }
    return written;
}

// Every character mutool's structured text holds, with its origin.
std::vector<TPdfChar> PdfChars(const QString& stext)
{
    std::vector<TPdfChar> chars;
    static const QRegularExpression tag(QStringLiteral("<char [^>]*>"));
    static const QRegularExpression x(QStringLiteral("\\bx=\"([-0-9.]+)\""));
    static const QRegularExpression y(QStringLiteral("\\by=\"([-0-9.]+)\""));
    static const QRegularExpression c(QStringLiteral("\\bc=\"([^\"]*)\""));
    for (auto it = tag.globalMatch(stext); it.hasNext();) {
        const QString element = it.next().captured(0);
        const auto mx = x.match(element), my = y.match(element), mc = c.match(element);
        if (mx.hasMatch() && my.hasMatch() && mc.hasMatch())
            chars.push_back({mx.captured(1).toDouble(), my.captured(1).toDouble(), XmlCharacter(mc.captured(1))});
    }
    return chars;
}

// The characters of one script's kind on each baseline, left to right by
// position: what a reader sees there, whatever order they were written in.
// Brackets count alike, as a mirrored bracket may be told by either name.
QStringList ShownLines(const std::vector<TPdfChar>& chars, const std::function<bool(QChar)>& kept)
{
    std::map<int, std::vector<TPdfChar>> lines;
    for (const TPdfChar& ch : chars)
        lines[int(std::lround(ch.Y))].push_back(ch);
    QStringList shown;
    for (auto& [y, line] : lines) {
        std::sort(line.begin(), line.end(), [](const TPdfChar& a, const TPdfChar& b) { return a.X < b.X; });
        QString text;
        for (const TPdfChar& ch : line)
            for (QChar q : ch.C)
                if (kept(q))
                    text += q == u'(' || q == u')' ? QChar(u'|') : q;
        if (!text.isEmpty())
            shown << text;
    }
    return shown;
}

QByteArray MixedTei(const std::vector<std::pair<const char*, QString>>& paragraphs)
{
    QByteArray body;
    for (const auto& [lang, text] : paragraphs)
        body += "<p xml:lang=\"" + QByteArray(lang) + "\">" + text.toUtf8() + "</p>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
           "<teiHeader><fileDesc><titleStmt><title>Mixed</title></titleStmt></fileDesc></teiHeader>\n"
           "<text><body>\n" + body + "</body></text></TEI>\n";
}

}  // namespace

// What a reader of each line sees of its digits, signs and Latin letters,
// left to right: the order the bidi algorithm gives (and a word processor
// prints) the same paragraphs.
TEST(PdfMixedDirection, NumbersAndLatinInRightToLeftLinesStandInReadingOrder)
{
    if (RunTool("mutool", {"-v"}).Code < 0 || RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs mutool and pdftotext";
    struct { const char* name; const char* lang; QString text; QString shown; QString read; QString word; } cases[] = {
        {"Arabic percentage and verse", "ar", u"في الرسالة 3.5% والآية 2:255"_qs, u"2:255%3.5"_qs, u"2:255"_qs, u"الرسالة"_qs},
        {"pointed Hebrew with a Latin reference", "he", u"וַיְהִי בִּימֵי (Ruth 1:1) שְׁפֹט"_qs, u"|Ruth1:1|"_qs,
         u"Ruth 1:1"_qs, u""_qs},
        {"Hebrew decimal", "he", u"ויהי 12.3 שפט"_qs, u"12.3"_qs, u"12.3"_qs, u"שפט"_qs},
        {"Syriac folio", "syr", u"ܒܪܫܝܬ fol. 12r ܐܝܬܘܗܝ"_qs, u"fol.12r"_qs, u"fol. 12r"_qs, u"ܐܝܬܘܗܝ"_qs},
        {"Arabic range and signs", "ar", u"صفحة 12-15 و +5 و 7$"_qs, u"$75+15-12"_qs, u"15-12"_qs, u"صفحة"_qs},
        {"Hebrew word and number in a Latin paragraph", "la", u"vide שלום 789 et cetera"_qs, u"vide789etcetera"_qs,
         u"et cetera"_qs, u"שלום"_qs},
    };
    std::vector<std::pair<const char*, QString>> paragraphs;
    for (const auto& c : cases)
        paragraphs.push_back({c.lang, c.text});
    // At the basic level such paragraphs are laid out by the shaping engine
    // too, so that both levels show one order.
    std::vector<QStringList> shownAt;
    for (const uint8_t level : {uint8_t(0), uint8_t(2)}) {
        SCOPED_TRACE("rendering level " + std::to_string(level));
        TPdfEdition E(TPdfEdition::TImport{QStringLiteral("Mixed.xml"), MixedTei(paragraphs)});
        E.D->Format->Rendering = level;
        E.Make();
        ASSERT_TRUE(QFileInfo::exists(E.Target));
        const QString stext = RunTool("mutool", {"draw", "-F", "stext", "-o", "-", E.Target}).Out;
        const QStringList shown =
            ShownLines(PdfChars(stext), [](QChar q) { return q.unicode() < 0x80 && !q.isSpace(); });
        const QString read = RunTool("pdftotext", {E.Target, "-"}).Out;
        ASSERT_EQ(shown.size(), qsizetype(std::size(cases))) << shown.join('\n').toStdString();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            // Margin numbers may stand on a line's baseline too.
            EXPECT_TRUE(shown[qsizetype(i)].contains(cases[i].shown)) << shown[qsizetype(i)].toStdString();
            EXPECT_TRUE(read.contains(cases[i].read)) << read.toStdString();
            // The right-to-left words read back in the order they were written.
            EXPECT_TRUE(read.contains(cases[i].word)) << read.toStdString();
        }
        shownAt.push_back(shown);
    }
    EXPECT_EQ(shownAt.front(), shownAt.back()) << "both levels show one order";
}
