// HTML written by real programs: LibreOffice from an OpenDocument text,
// pandoc from Markdown. The same small document keeps its text, its bold
// and italic words and its headings.
#include "HtmlImportSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Marked-up text as a reader sees it: font spans and paragraph formats gone.
QByteArray HtmlProducedPlain(QByteArray markup)
{
    static const QRegularExpression tags(QStringLiteral(R"(\{F[^\\]*\\|\\F\}|\{P\\.*?\\P\})"));
    return QString::fromUtf8(markup).remove(tags).toUtf8();
}

// The parameters of the font span that holds exactly word.
QByteArray HtmlProducedSpanOf(const QByteArray& text, const QByteArray& word)
{
    const QRegularExpression span(QStringLiteral("\\{F([^\\\\{]*)\\\\") + QRegularExpression::escape(QString::fromUtf8(word)) +
                                  QStringLiteral("\\\\F\\}"));
    const QRegularExpressionMatch m = span.match(QString::fromUtf8(text));
    return m.hasMatch() ? m.captured(1).toUtf8() : QByteArray("(no span)");
}

// The template id of the paragraph that holds exactly text; 0 without one.
int32_t HtmlProducedTemplateOf(const QByteArray& body, const QByteArray& text)
{
    const QRegularExpression paragraph(QStringLiteral("(?:^|\\n)") + QRegularExpression::escape(QString::fromUtf8(text)) +
                                       QStringLiteral("\\{P\\\\P(\\d+)"));
    const QRegularExpressionMatch m = paragraph.match(QString::fromUtf8(body));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

TEST(HtmlProducers, PagesOfLibreOfficeAndPandoc)
{
    struct {
        const char* producer;
        QString program;
        QStringList heading;  // the templates of the two headings
    } producers[] = {
        {"LibreOffice", QStringLiteral("soffice"), {QStringLiteral("western"), QStringLiteral("western")}},
        {"pandoc", QStringLiteral("pandoc"), {QStringLiteral("heading1"), QStringLiteral("heading2")}},
    };
    for (const auto& p : producers)
        if (!HasTool(p.program))
            GTEST_SKIP() << p.producer << " is not installed";
    for (const auto& p : producers) {
        SCOPED_TRACE(p.producer);
        QByteArray html;
        if (p.program == u"pandoc") {
            html = RunTool(p.program, {"-t", "html", TestData(QStringLiteral("html/producers/headings.md"))});
        } else {
            QTemporaryDir out;
            const QString profile = QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString();
            RunTool(p.program, {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "html", "--outdir",
                                out.path(), TestData(QStringLiteral("html/producers/headings.fodt"))});
            html = ReadAll(out.filePath(QStringLiteral("headings.html")));
        }
        ASSERT_FALSE(html.isEmpty());
        THtmlImportDocument doc;
        ASSERT_TRUE(doc.Import(html));
        const QByteArray body = doc.Body();
        EXPECT_EQ(HtmlProducedPlain(body), "one Title\r\nSome bold and italic words.\r\nSecond\r\nPlain text.\r\ntwo\r\n")
            << body.constData();
        EXPECT_TRUE(HtmlProducedSpanOf(body, "bold").contains("b+")) << body.constData();
        EXPECT_TRUE(HtmlProducedSpanOf(body, "italic").contains("i+")) << body.constData();
        EXPECT_EQ(HtmlProducedTemplateOf(body, "one Title"), doc.D->Format->ParaVorlageToID(p.heading[0]));
        EXPECT_EQ(HtmlProducedTemplateOf(body, "Second"), doc.D->Format->ParaVorlageToID(p.heading[1]));
        EXPECT_EQ(NestedFontSpans(body), "");
    }
}
