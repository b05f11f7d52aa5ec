// The HTML import: small inputs against the main text's markup after the
// conversion, the clipboard header, character sets and the insertion point.
#include "HtmlImportSupport.h"

#include "convert/htmlimport/TDMHTML.h"
#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

struct THtmlCase {
    const char* name;
    QByteArray html;
    QByteArray want;  // the main text after the import before "two"
};

void ExpectImports(const std::vector<THtmlCase>& cases)
{
    for (const THtmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlImportDocument doc;
        EXPECT_TRUE(doc.Import(c.html));
        EXPECT_EQ(doc.Body(), c.want);
        EXPECT_EQ(NestedFontSpans(doc.Body()), "");
    }
}

// The paragraphs of a paste between the lines "first" and "last", as text.
QStringList HtmlPastedParagraphs(const QByteArray& html)
{
    THtmlImportDocument doc("first\r\nlast\r\n");
    if (!doc.Import(html, "last"))
        return {QStringLiteral("(refused)")};
    EXPECT_EQ(NestedFontSpans(doc.Body()), "");
    QString text = QString::fromUtf8(MarkupToPlain(doc.Body(), mpKeepCodes));
    EXPECT_TRUE(text.startsWith(QLatin1String("first\r\n")) && text.endsWith(QLatin1String("last\r\n"))) << text.toStdString();
    text = text.mid(7, text.size() - 7 - 6);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// pandoc's reading of the HTML, one paragraph a line; empty without pandoc.
QStringList PandocParagraphs(const QByteArray& html)
{
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-t"),
                                            QStringLiteral("plain"), QStringLiteral("--wrap=none")});
    if (!pandoc.waitForStarted(10000))
        return {};
    pandoc.write(html);
    pandoc.closeWriteChannel();
    if (!pandoc.waitForFinished(120000))
        return {};
    return QString::fromUtf8(pandoc.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QByteArray HtmlNested(const char* element, int depth, const QByteArray& inside)
{
    const QByteArray name(element);
    return QByteArray("<" + name + ">").repeated(depth) + inside + QByteArray("</" + name + ">").repeated(depth);
}

}  // namespace

// A block that opens inside an inline element begins a paragraph of its
// own, and a paragraph or list item opened inside a paragraph ends it: the
// words stay apart where a browser shows them apart. However deep the
// elements nest, their text is kept. pandoc reads each page as the judge.
TEST(TDMHTML, BlocksBreakLinesAsABrowserShowsThem)
{
    struct {
        const char* name;
        QByteArray html;
        QStringList paragraphs;
    } cases[] = {
        {"paragraph inside a span", "<p>alpha <span>beta<p>gamma</span> delta</p>", {"alpha beta", "gamma delta"}},
        {"paragraph inside a bold span", "<span style=\"font-weight:bold\">bold span<p>next para</span>",
         {"bold span", "next para"}},
        {"list item inside an inline element", "<p>one <b>two<li>three</b> four</p>", {"one two", "three four"}},
        {"block inside a block", "<div>a<div>b</div>c</div>", {"a", "b", "c"}},
        {"block after a line break", "<div>a<br><div>b</div></div>", {"a", "b"}},
        {"300 nested blocks", "<p>before</p>" + HtmlNested("div", 300, "deep") + "<p>after</p>",
         {"before", "deep", "after"}},
        {"20,000 nested blocks", "<p>before</p>" + HtmlNested("div", 20000, "deep") + "<p>after</p>",
         {"before", "deep", "after"}},
        {"20,000 nested inline elements", "<p>before</p><p>" + HtmlNested("b", 20000, "deep") + " end</p><p>after</p>",
         {"before", "deep end", "after"}},
        {"paragraphs deep inside", HtmlNested("div", 500, "<p>one</p>two<div>three</div>") + "<p>after</p>",
         {"one", "two", "three", "after"}},
    };
    const bool pandoc = !QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlPastedParagraphs(c.html), c.paragraphs);
        if (pandoc)
            EXPECT_EQ(PandocParagraphs(c.html), c.paragraphs);
    }
}

TEST(TDMHTML, FormatsOfElements)
{
    ExpectImports({
        {"no header: the whole body", "<b>B</b>after", "one {Fb+\\B\\F}aftertwo\r\n"},
        {"only the fragment, formats around it still apply",
         CfHtml("<html><body><b>before", "<!--StartFragment-->frag<i>x</i><!--EndFragment-->", "after</b></body></html>"),
         "one {Fb+\\frag\\F}{Fb+|i+\\x\\F}two\r\n"},
        {"small on 2.5 pt", "<p style=\"font-size:2.5pt\"><small>s</small></p>", "one {Fs23\\s\\F}{P\\Fs25||\\P}\r\ntwo\r\n"},
        {"small stays at 3 tenths", "<p style=\"font-size:0.3pt\"><small>s</small></p>",
         "one {F\\s\\F}{P\\Fs3||\\P}\r\ntwo\r\n"},
        {"big on 10 pt", "<p style=\"font-size:10pt\"><big>s</big></p>", "one {Fs110\\s\\F}{P\\Fs100||\\P}\r\ntwo\r\n"},
        {"underline is the single line", "<u>u</u>", "one {Fu0\\u\\F}two\r\n"},
        {"strike, sup, sub", "<s>a</s><sup>b</sup><sub>c</sub>", "one {Fx+\\a\\F}{F>+\\b\\F}{F<+\\c\\F}two\r\n"},
        {"a span's class is its font template", "<span class=\"Greek_text\">g</span>", "one {FP1\\g\\F}two\r\n"},
        {"a blank between two inline elements stays", "<p><b>a</b> <i>b</i></p>",
         "one {Fb+\\a\\F} {Fi+\\b\\F}\r\ntwo\r\n"},
        {"white space between blocks in body is dropped", "<p>a</p>\n  <p>b</p>\n", "one a\r\nb\r\ntwo\r\n"},
        {"runs of white space are one blank", "<p>  a \n\t b  </p>", "one a b\r\ntwo\r\n"},
        {"table cells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         "one a\tb\r\nc\r\ntwo\r\n"},
        {"definition list", "<dl><dt>t</dt><dd>d</dd></dl>", "one t\td\r\ntwo\r\n"},
        {"line break and break chance", "a<br>b<wbr>c", "one a\rb^!ctwo\r\n"},
        {"special spaces", "a&nbsp;b&shy;c&zwnj;d", "one a^.b^-c\x1D" "dtwo\r\n"},
        {"nested blocks make one paragraph", "<div><div><p>a</p></div></div><div></div>", "one a\r\n\r\ntwo\r\n"},
        {"centred", "<center><p>c</p></center>", "one c{P\\AC\\P}\r\ntwo\r\n"},
        {"a language", "<p lang=\"de\">x</p><p lang=\"qq-unknown\">y</p>", "one {Fn7\\x\\F}{P\\Fn7||\\P}\r\ny\r\ntwo\r\n"},
        {"program text, rules and other pages are dropped",
         "<script>evil()</script><style>p{color:red}</style><template>t</template>ok<iframe>if</iframe>"
         "<object>ob</object><embed>em</embed>",
         "one oktwo\r\n"},
    });
}

// A template named by a class is created once and used by every paragraph
// of the class; a heading without class uses "heading" + its level.
TEST(TDMHTML, ParagraphTemplatesFromClasses)
{
    THtmlImportDocument doc;
    ASSERT_EQ(doc.D->Format->ParaVorlageToID(QStringLiteral("Block quote")), -2);
    ASSERT_TRUE(doc.Import("<p class=\"Block_quote\">q</p><p class=\"Block_quote\">r</p><h2>H</h2>"));
    const int32_t quote = doc.D->Format->ParaVorlageToID(QStringLiteral("Block quote"));
    const int32_t heading = doc.D->Format->ParaVorlageToID(QStringLiteral("heading2"));
    ASSERT_GT(quote, 0);
    ASSERT_GT(heading, 0);
    const QByteArray q = "{P\\P" + QByteArray::number(quote) + "\\P}\r\n";
    EXPECT_EQ(doc.Body(), "one q" + q + "r" + q + "H{P\\P" + QByteArray::number(heading) + "\\P}\r\ntwo\r\n");
    EXPECT_EQ(doc.D->Format->nParaVorl(), 2);
}

// A paragraph opened inside a paragraph, behind an inline element, ends
// the first; the first's text after it runs on in the second paragraph,
// which keeps its own template, as a browser shows it.
TEST(TDMHTML, AParagraphInsideAParagraphTakesTheRestOfTheLine)
{
    THtmlImportDocument doc;
    ASSERT_TRUE(doc.Import("<p class=\"First\">alpha <span>beta<p class=\"Second\">gamma</span> delta</p>"));
    const QByteArray first = QByteArray::number(doc.D->Format->ParaVorlageToID(QStringLiteral("First")));
    const QByteArray second = QByteArray::number(doc.D->Format->ParaVorlageToID(QStringLiteral("Second")));
    EXPECT_EQ(doc.Body(), "one alpha beta{P\\P" + first + "\\P}\r\ngamma delta{P\\P" + second + "\\P}\r\ntwo\r\n");
}

// Pasted into italic text: the italic span is closed for the pasted
// format and opened again after it; pasted plain text takes the italic.
TEST(TDMHTML, InsertionPointSpanIsOpenedAgain)
{
    struct {
        const char* name;
        QByteArray html;
        QByteArray want;
    } cases[] = {
        {"bold", "<b>X</b>", "one {Fi+\\ab \\F}{Fb+|i+\\X\\F}{Fi+\\two cd\\F}\r\n"},
        {"plain", "X", "one {Fi+\\ab Xtwo cd\\F}\r\n"},
        {"paragraphs", "<p><b>X</b></p><p>Y</p>", "one {Fi+\\ab \\F}{Fb+|i+\\X\\F}\r\n{Fi+\\Y\\F}\r\n{Fi+\\two cd\\F}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlImportDocument doc("one {Fi+\\ab two cd\\F}\r\n");
        ASSERT_TRUE(doc.Import(c.html));
        EXPECT_EQ(doc.Body(), c.want);
        EXPECT_EQ(NestedFontSpans(doc.Body()), "");
    }
}

TEST(TDMHTML, DigitsInAnApparatusAreSigla)
{
    THtmlImportDocument doc;
    ASSERT_TRUE(doc.Import("<b>a12</b> 3", "x", &doc.Apparatus()));
    EXPECT_EQ(doc.Body(&doc.Apparatus()),
              "{W\xC2\x80" "1-1\\one\\W} {Fb+\\a{V\\1\\V}{V\\2\\V}\\F} {V\\3\\V}x\r\n");
}

// The bytes as other programs put them on the clipboard: the same text
// from every character set.
TEST(TDMHTML, CharacterSetsGiveTheSameText)
{
    const QString page = QStringLiteral("<p>\u0394\u03B9</p>");
    QStringEncoder le(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder be(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QStringEncoder bare(QStringEncoder::Utf16LE);
    struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"UTF-8", page.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + page.toUtf8()},
        {"UTF-8 declared", "<html><head><meta charset=\"utf-8\"></head><body>" + page.toUtf8() + "</body></html>"},
        {"UTF-16LE with its mark", le(page)},
        {"UTF-16BE with its mark", be(page)},
        {"UTF-16 without a mark", bare(page)},
        {"ISO 8859-7 declared",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-7\"></head>"
         "<body><p>\xC4\xE9</p></body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlImportDocument doc;
        ASSERT_TRUE(doc.Import(c.data));
        EXPECT_EQ(doc.Body(), "one \xCE\x94\xCE\xB9\r\ntwo\r\n");
    }
}

// Offsets that do not describe a range inside the data are never used to
// cut it: the header is ignored and the whole page read.
TEST(TDMHTML, DamagedClipboardHeaders)
{
    const QByteArray page = "<html><body><b>x</b>y</body></html>";
    const auto header = [&](const char* offsets) { return QByteArray(offsets) + "\r\n" + page; };
    struct {
        const char* name;
        QByteArray data;
        QByteArray want;
    } cases[] = {
        {"offsets beyond the data", header("StartHTML:90000 EndHTML:99999 StartFragment:90010 EndFragment:99990"),
         "one {Fb+\\x\\F}ytwo\r\n"},
        {"StartHTML after EndHTML", header("StartHTML:50 EndHTML:10 StartFragment:20 EndFragment:30"),
         "one {Fb+\\x\\F}ytwo\r\n"},
        {"a reversed fragment", header("StartHTML:0 EndHTML:40 StartFragment:30 EndFragment:20"),
         "one {Fb+\\x\\F}ytwo\r\n"},
        {"a negative fragment", header("StartHTML:0 EndHTML:40 StartFragment:-5 EndFragment:-1"),
         "one {Fb+\\x\\F}ytwo\r\n"},
        {"numbers without digits", header("StartHTML:x EndHTML: StartFragment:- EndFragment:"),
         "one {Fb+\\x\\F}ytwo\r\n"},
        {"only a header", "StartHTML:100 EndHTML:200 StartFragment:110 EndFragment:190", "one two\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlImportDocument doc;
        doc.Import(c.data);
        EXPECT_EQ(doc.Body(), c.want);
    }
}

TEST(TDMHTML, NothingToConvert)
{
    THtmlImportDocument doc;
    EXPECT_FALSE(doc.Import(""));
    EXPECT_FALSE(doc.Import(" \r\n "));
    EXPECT_EQ(doc.Body(), "one two\r\n");
}
