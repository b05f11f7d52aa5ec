// A TEI edition of one paragraph in each of seven scripts, imported, laid
// out and written to PDF with the fonts of the project's font set: the
// document's font (a Windows family drawn in its metric twin) lacks most of
// these letters, so they are drawn from faces that have them, and pdftotext
// must read every letter back, joining forms and conjuncts included.
#include "PdfHarness.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

struct TPdfScriptParagraph {
    const char* name;
    const char* lang;
    QString text;
};

const std::vector<TPdfScriptParagraph>& PdfScriptParagraphs()
{
    static const std::vector<TPdfScriptParagraph> paragraphs{
        {"polytonic Greek", "grc", QStringLiteral(u"Τέλος ἔλαβε βιηθείᾳ τὸ τεῖχος ϡ")},
        {"Arabic", "ar", QStringLiteral(u"قال الشيخ الرئيس في كتاب الشفاء")},
        {"pointed Hebrew", "he", QStringLiteral(u"בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם")},
        {"Syriac", "syr", QStringLiteral(u"ܒܪܫܝܬ ܐܝܬܘܗܝ ܗܘܐ ܡܠܬܐ")},
        {"Devanagari", "sa", QStringLiteral(u"धर्मक्षेत्रे कुरुक्षेत्रे समवेता युयुत्सवः")},
        {"Ethiopic", "gez", QStringLiteral(u"ወበእንተዝ ይቤ እግዚአብሔር")},
        {"Chinese", "zh", QStringLiteral(u"道可道非常道")},
        {"Latin with restored letters", "la", QStringLiteral(u"Gallia est omnis divisa in partes ⟨tres⟩")},
    };
    return paragraphs;
}

QByteArray PdfScriptsTei(const QString& extra = QString())
{
    QByteArray body;
    for (const TPdfScriptParagraph& p : PdfScriptParagraphs())
        body += "<p xml:lang=\"" + QByteArray(p.lang) + "\">" + p.text.toUtf8() + "</p>\n";
    if (!extra.isEmpty())
        body += "<p>" + extra.toUtf8() + "</p>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
           "<teiHeader><fileDesc><titleStmt><title>Scripts</title></titleStmt></fileDesc></teiHeader>\n"
           "<text><body>\n" + body + "</body></text></TEI>\n";
}

// Letters as counts of code points, compatibility forms (Arabic
// presentation forms) taken apart, white space left out.
std::map<char32_t, int> PdfLetterCounts(const QString& text)
{
    std::map<char32_t, int> counts;
    for (const char32_t c : text.normalized(QString::NormalizationForm_KD).toUcs4())
        if (!QChar::isSpace(c))
            ++counts[c];
    return counts;
}

QString PdfMissingLetters(const std::map<char32_t, int>& want, const std::map<char32_t, int>& got)
{
    QString missing;
    for (const auto& [c, n] : want) {
        const auto found = got.find(c);
        if (found == got.end() || found->second < n)
            missing += QStringLiteral(" U+%1").arg(uint32_t(c), 4, 16, QLatin1Char('0'));
    }
    return missing;
}

}  // namespace

TEST(PdfScripts, EveryParagraphsLettersReadBack)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    TPdfEdition E(TPdfEdition::TImport{QStringLiteral("Scripts.xml"), PdfScriptsTei()});
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target)) << E.T.Boxes().toStdString();
    const QString text = RunTool("pdftotext", {E.Target, "-"}).Out;
    const std::map<char32_t, int> got = PdfLetterCounts(text);
    for (const TPdfScriptParagraph& p : PdfScriptParagraphs()) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(PdfMissingLetters(PdfLetterCounts(p.text), got), QString()) << text.toStdString();
    }
    // Every letter had a font: nothing to tell.
    EXPECT_EQ(E.T.Boxes(), QString());
}

// A character no installed font has is told by name, once, when the pages
// are made; making them again tells nothing new.
TEST(PdfScripts, ACharacterNoFontHasIsToldOnceByName)
{
    TPdfEdition E(TPdfEdition::TImport{QStringLiteral("Toto.xml"), PdfScriptsTei(QStringLiteral(u"\U0001E290 \U0001E291"))});
    E.Make();
    const QString told = E.T.Boxes();
    EXPECT_NE(told.indexOf(QStringLiteral("U+1E290 TOTO LETTER PA")), -1) << told.toStdString();
    EXPECT_NE(told.indexOf(QStringLiteral("U+1E291 TOTO LETTER BA")), -1) << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("U+1E291")), 1);
    E.Shell->Answer = E.T.Docs() + QStringLiteral("/Again.pdf");
    E.Make();
    EXPECT_EQ(E.T.Boxes().count(QStringLiteral("U+1E291")), 1);
}

// Glyphs that stand for several characters (a final kaf with its sheva, a
// lamed with holam, a shadda with its vowel), joining forms and a vowel
// drawn before its consonant came back from the PDF with letters lost,
// doubled or out of order, since the file told the text of each glyph by
// itself. Each letter and mark must come back exactly as often as the
// paragraph has it, and the words in their own order where pdftotext keeps
// words whole (it sets points placed under or over a letter apart).
TEST(PdfScripts, GlyphsStandingForSeveralLettersReadBackInTheTextsOrder)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    struct {
        const char* name;
        const char* lang;
        QString text;
        QStringList words;  // as pdftotext must find them
    } cases[] = {
        {"Ruth, pointed", "he", QStringLiteral(u"וַיֵּלֶךְ אִישׁ לֹא אֱלֹהִים אֲשֶׁר"), {}},
        {"Quran, vowelled", "ar", QStringLiteral(u"بِسۡمِ ٱللَّهِ إِيَّاكَ نَعۡبُدُ"), {}},
        {"Devanagari", "sa", QStringLiteral(u"किम कुर्वत धर्मक्षेत्रे"),
         {QStringLiteral(u"किम"), QStringLiteral(u"कुर्वत"), QStringLiteral(u"धर्मक्षेत्र")}},
    };
    QByteArray body;
    for (const auto& c : cases)
        body += "<p xml:lang=\"" + QByteArray(c.lang) + "\">" + c.text.toUtf8() + "</p>\n";
    const QByteArray tei = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
                           "<teiHeader><fileDesc><titleStmt><title>Clusters</title></titleStmt></fileDesc>"
                           "</teiHeader>\n<text><body>\n" + body + "</body></text></TEI>\n";
    TPdfEdition E(TPdfEdition::TImport{QStringLiteral("Clusters.xml"), tei});
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target)) << E.T.Boxes().toStdString();
    const QString text = RunTool("pdftotext", {E.Target, "-"}).Out;
    const std::map<char32_t, int> got = PdfLetterCounts(text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [ch, n] : PdfLetterCounts(c.text)) {
            const auto found = got.find(ch);
            EXPECT_EQ(found == got.end() ? 0 : found->second, n)
                << QStringLiteral("U+%1").arg(uint32_t(ch), 4, 16, QLatin1Char('0')).toStdString() << "\n"
                << text.toStdString();
        }
        for (const QString& word : c.words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    }
}

// A plain-text import asks whether to turn complex rendering on; answered
// No (as a batch run answers) the document stays at the basic level. A
// final kaf with its sheva was then composed into a private-use form that
// no font has and printed as a blank, and Devanagari was printed letter by
// letter, its vowel sign after the consonant it stands before. Now every
// letter prints, and a paragraph in a script that is only legible shaped
// is shaped.
TEST(PdfScripts, WithoutComplexRenderingEveryLetterPrintsAndDevanagariIsShaped)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    const QString hebrew = QStringLiteral(u"וַיֵּלֶךְ אִישׁ מִבֵּית לֶחֶם"), devanagari = QStringLiteral(u"किम कुर्वत धर्मक्षेत्रे");
    TPdfEdition E(TPdfEdition::TImport{QStringLiteral("Ruth.txt"), (hebrew + "\r\n" + devanagari + "\r\n").toUtf8()});
    E.D->Format->Rendering = 0;  // the question answered No
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target)) << E.T.Boxes().toStdString();
    const QString text = RunTool("pdftotext", {E.Target, "-"}).Out;
    const std::map<char32_t, int> got = PdfLetterCounts(text);
    for (const QString& paragraph : {hebrew, devanagari})
        for (const auto& [ch, n] : PdfLetterCounts(paragraph)) {
            const auto found = got.find(ch);
            EXPECT_EQ(found == got.end() ? 0 : found->second, n)
                << QStringLiteral("U+%1").arg(uint32_t(ch), 4, 16, QLatin1Char('0')).toStdString() << "\n"
                << text.toStdString();
        }
    for (const QString& word : {QStringLiteral(u"किम"), QStringLiteral(u"कुर्वत")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    // Drawn letter by letter, "कि" would read back the same; shaped, its
    // vowel sign stands before the consonant, and the file tells the
    // cluster's text as a whole.
    const QString expanded = E.Target + QStringLiteral(".qdf");
    if (RunTool("qpdf", {"--qdf", "--object-streams=disable", E.Target, expanded}).Code == 0) {
        QFile file(expanded);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().toUpper().contains("/ACTUALTEXT <FEFF0915093F>"));
    }
}
