/*
 * Feeds small marked-up texts to WriteHtmlPart and compares what it writes with expected HTML.
 * Most tests go through HtmlOfText, which exports the main text into a byte array under the given
 * preferences. The soft hyphen test calls the writer itself, because it needs a range that stops
 * inside the text. Colour marking is off wherever its font tags would disturb a comparison.
 */
#include "convert/html/WriteHtmlPart.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The HTML of the whole main text of a small edition.
QByteArray HtmlOfText(const QByteArray& text, const THtmlWriterPrefs& prefs = THtmlWriterPrefs())
{
    TTeiEdition edition(TeiParts(text));
    TTxtFile& txt = *edition.D().Format->TxtFile;
    QByteArray html;
    QBuffer out(&html);
    out.open(QIODevice::WriteOnly);
    // The page name reaches the output: footnote links derive from it, so "page.htm" yields
    // "page_n1.htm" in the last test.
    WriteHtmlPart(txt, 1, txt.PosLast() - 5, false, QStringLiteral("page.htm"), &txt, out, prefs);
    return html;
}

// Turns off only the automatic colours. A colour set in the text still writes its font tag, as the
// row with Fq255 and Fq65280 shows.
THtmlWriterPrefs HtmlPrefsWithoutColours()
{
    THtmlWriterPrefs prefs;
    prefs.ChaptersColored = prefs.SiglaColored = prefs.ReferencesColored = false;
    return prefs;
}

}  // namespace

TEST(WriteHtmlPart, MarkupBecomesHtml)
{
    // Each want is a fragment, so a row may stop before the closing tags, as the green one does.
    // Colour numbers hold red in the low byte: 255 gives #ff0000 and 65280, which is 255 * 256,
    // gives #00ff00.
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;  // found in the output
    } cases[] = {
        {"italic", "a {Fi+\\b\\F} c", "a <i>b</i> c"},
        {"bold", "a {Fb+\\b\\F} c", "a <b>b</b> c"},
        {"struck", "a {Fx+\\b\\F} c", "a <s>b</s> c"},
        {"superscript", "a {F>+\\b\\F} c", "a <sup>b</sup> c"},
        {"subscript", "a {F<+\\b\\F} c", "a <sub>b</sub> c"},
        {"colours differing only close and reopen font",
         "{Fq255\\red\\F}{Fq65280\\green\\F}",
         "<font color=\"#ff0000\">red</font><font color=\"#00ff00\">green"},
        {"larger by two steps of 2 pt", "a {Fs160\\b\\F} c", "a <font size=\"+2\">b</font> c"},
        {"larger by one point", "a {Fs130\\b\\F} c", "a <font size=\"+1\">b</font> c"},
        {"right to left", "a {Fr+\\b\\F} c", "a <span dir=\"rtl\">b</span> c"},
        {"hidden text writes nothing, tags included", "a{Fv+i+\\secret\\F}b", "ab<p>"},
        {"soft hyphen inside writes nothing", "ab^-cd", "abcd"},
        {"raw command", "a{Q\\H:hr\\Q}b", "a<hr>b"},
        {"paragraph", "a\r\nb", "a<p>\r\nb"},
        {"a format ending inside another closes what opened after it",
         "{Fb+\\x\\F}{Fb+|s160\\ab\\F}{Fs160\\c\\F}",
         "<b>x<font size=\"+2\">ab</font></b><font size=\"+2\">c</font>"},
        {"a paragraph mark stands outside the formats", "{Fb+\\a\r\nb\\F}", "<b>a</b><p>\r\n<b>b</b>"},
        {"markup characters escaped", "a < b & c", "a &lt; b &amp; c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray html = HtmlOfText(c.text, HtmlPrefsWithoutColours());
        EXPECT_TRUE(html.contains(c.want)) << html.constData();
    }
}

// A range that ends at a soft hyphen (a line broken there) ends with "-".
TEST(WriteHtmlPart, RangeEndingAtASoftHyphenWritesAHyphen)
{
    // Inside a range the same text gives "abcd", as the table above shows; the hyphen appears only
    // because the range stops at the mark.
    TTeiEdition edition(TeiParts("ab^-cd"));
    TTxtFile& txt = *edition.D().Format->TxtFile;
    QByteArray html;
    QBuffer out(&html);
    out.open(QIODevice::WriteOnly);
    const int32_t hyphen = txt.Search(0, "^-");
    ASSERT_GT(hyphen, 0);
    WriteHtmlPart(txt, 1, hyphen + 1, false, QStringLiteral("page.htm"), &txt, out, HtmlPrefsWithoutColours());
    // Compares the complete output, so it also proves that "cd" stays out and that the line ends
    // in a break, not a paragraph.
    EXPECT_EQ(html, "ab-<br />\r\n");
}

// Searches the whole output, where the table row only proves that one clean fragment occurs.
TEST(WriteHtmlPart, HiddenTextLeavesNoTag)
{
    const QByteArray html = HtmlOfText("a{Fv+i+\\secret\\F}b", HtmlPrefsWithoutColours());
    EXPECT_FALSE(html.contains("secret"));
    EXPECT_FALSE(html.contains("<i>"));
}

// The first check relies on chapter colouring being on in default preferences; the second rejects
// a font tag of any kind.
TEST(WriteHtmlPart, ChaptersGetTheirColourWhenMarkingIsOn)
{
    const QByteArray chapter = "{C\\Intro\\C}text";
    THtmlWriterPrefs prefs;
    EXPECT_TRUE(HtmlOfText(chapter, prefs).contains("<font color=\"#fe6a07\">"));
    EXPECT_FALSE(HtmlOfText(chapter, HtmlPrefsWithoutColours()).contains("<font"));
}

// Footnote marks link into the part pages, named after the page they stand
// in, only when the text is not split.
TEST(WriteHtmlPart, FootnoteLinksOnlyWithoutSplitting)
{
    const QByteArray text = "a b{ N1|I3\\3\\ } c";
    THtmlWriterPrefs prefs = HtmlPrefsWithoutColours();
    EXPECT_TRUE(HtmlOfText(text, prefs).contains("href=\"page_n1.htm#")) << HtmlOfText(text, prefs).constData();
    prefs.SingleFiles = 1;
    EXPECT_FALSE(HtmlOfText(text, prefs).contains("<a"));
}
