/*
 * Checks the plain text drawn from RTF and HTML: what is dropped, what becomes a tab or CR LF, and
 * how character codes are resolved.
 */
#include "document/transfer/ClipboardText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(ClipboardText, RtfPlainContent)
{
    struct {
        const char* name;
        QByteArray rtf;
        QString want;
    } rows[] = {
        {"tables and hidden groups go", "{\\rtf1{\\fonttbl{\\f0 Times;}}{\\*\\generator W;}{\\info{\\title T}}a\\par}",
         u"a\r\n"_qs},
        {"tabs, escapes and symbols", "{\\rtf1 a\\tab b\\line \\{\\}\\\\\\~c}", u"a\tb\r\n{}\\\u00A0c"_qs},
        {"8-bit and Unicode forms, fallbacks skipped", "{\\rtf1\\uc1 \\'e9\\u8364?\\u-3913 xy}", u"\u00e9\u20ac\uF0B7y"_qs},
        {"fallback of two", "{\\rtf1\\uc2 \\u955\\'ce\\'bb!}", u"\u03bb!"_qs},
        {"unbalanced closings", "}}a}{b", u"ab"_qs},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RtfToPlainText(r.rtf), r.want);
    }
}

// Nesting deeper than any real document keeps its text out, and returns.
TEST(ClipboardText, DeepRtfNestingIsBounded)
{
    // Closings must be counted beyond the depth limit too, or the y would not be back at the top
    // level and would be lost with the x.
    const QByteArray deep = QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y";
    EXPECT_EQ(RtfToPlainText(deep), u"y"_qs);
}

TEST(ClipboardText, HtmlPlainContent)
{
    // Breaks and tabs stand between paragraphs and cells, not after the last one. An unknown
    // entity stays as written, and a no-break space is not collapsed.
    struct {
        const char* name;
        QByteArray html;
        QString want;
    } rows[] = {
        {"paragraphs and breaks", "<p>one</p><p>two<br>three</p>", u"one\r\ntwo\r\nthree"_qs},
        {"scripts, styles and comments go", "<style>p{}</style><script>x()</script><!-- c -->text", u"text"_qs},
        {"entities", "a &amp; b &lt;c&gt; &#233;&#x20AC;&nbsp;&bogus;", u"a & b <c> \u00e9\u20ac\u00a0&bogus;"_qs},
        {"white space collapses", "  a \n\t b  ", u"a b"_qs},
        {"cells", "<table><tr><td>a</td><td>b</td></tr></table>", u"a\tb"_qs},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(HtmlToPlainText(r.html), r.want);
    }
}
