/*
 * Checks the repair that turns loose HTML into text an XML parser accepts. One test fixes the
 * exact output for small snippets, one lets xmllint judge longer ones, and one feeds in very deep
 * nesting and fragments of markup. The repair changes its argument in place, so the tests go
 * through Repaired(), which works on a copy and leaves the input for comparison and messages.
 */
#include "core/files/HtmlRepair.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QByteArray Repaired(QByteArray html)
{
    HtmlToWellFormedXml(html);
    return html;
}

}  // namespace

TEST(HtmlRepair, Repairs)
{
    // An element left open is closed by making its own start tag an empty tag, once the end tag of
    // an element around it arrives. In "<div><p>a<img src=i.png><br></div>" the </div> turns p,
    // img and br into empty tags, and the "a" then stands beside the p and not in it. Without such
    // an end tag the element stays open, as "<p class=x>" shows, where only the quotes are added.
    struct { const char* name; QByteArray html, want; } cases[] = {
        {"unquoted value", "<td width=5>x</td>", "<td width=\"5\">x</td>"},
        {"unquoted values before blanks", "<td width=5 align=left>x</td>",
         "<td width=\"5\" align=\"left\">x</td>"},
        {"blank after the equals sign", "<td width= 5>x</td>", "<td width= \"5\">x</td>"},
        {"quoted values stay", "<a href='x y' title=\"a>b\">t</a>", "<a href='x y' title=\"a>b\">t</a>"},
        {"br closed when p ends", "<p>a<br>b</p>", "<p>a<br />b</p>"},
        {"several closed, innermost first", "<div><p>a<img src=i.png><br></div>",
         "<div><p />a<img src=\"i.png\" /><br /></div>"},
        {"end tag case ignored", "<P>a<BR></p>", "<P>a<BR /></p>"},
        {"empty element stays", "<p>a<br/>b</p>", "<p>a<br/>b</p>"},
        {"section removed", "<p><![if !supportLists]>1.<![endif]>x</p>", "<p>1.x</p>"},
        {"end of a comment stays", "<!--[if gte mso 9]><xml></xml><![endif]--><p>x</p>",
         "<!--[if gte mso 9]><xml></xml><![endif]--><p>x</p>"},
        {"apostrophe in text", "<p>don't<br></p><b class=x>y</b>", "<p>don't<br /></p><b class=\"x\">y</b>"},
        {"last character closes the quote", "<p class=x>", "<p class=\"x\">"},
        {"quote pending at the end", "<a href=x", "<a href=\"x\""},
        {"unterminated section kept", "<p><![if x", "<p><![if x"},
        {"lone less-than", "a < b", "a < b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Repaired(c.html), c.want);
    }
}

// Broken HTML of the kinds the clipboard and HTML files bring; after the
// repair an XML parser must accept every one.
TEST(HtmlRepair, OutputIsWellFormedForXmllint)
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // Each snippet is one outer element with its end tag in place, because that end tag is what
    // gets the open elements inside it closed.
    const QByteArray corpus[] = {
        "<html><body><p>One<br>Two</p></body></html>",
        "<div><p align=center>centred<p>second</div>",
        "<table border=1 cellpadding=2><tr><td width=50%>a<td>b</tr></table>",
        "<ul><li>one<li>two<li>three</ul>",
        "<p><img src=pic.png width=20 height=10><hr></p>",
        "<html><body><!--StartFragment--><p class=MsoNormal><![if !supportLists]>1.<![endif]>Item"
        "<o:p></o:p></p><!--EndFragment--></body></html>",
        "<div><span style='color:red'>x<span>y</div>",
        "<body><p>it's <b>bold<i>both</b> and plain</p></body>",
        "<dl><dt>term<dd>definition<br clear=all></dl>",
        "<p><font face=Arial size=2 color=#FF0000>red</font></p>",
        "<ROOT><Item Id=7>x<BR></ROOT>",
        "<div><input type=checkbox checked=checked><label for=a>a</label></div>",
    };
    TTestContext test;
    int32_t index = 0;
    for (const QByteArray& html : corpus) {
        SCOPED_TRACE(html.toStdString());
        const QByteArray xml = Repaired(html);
        // Each snippet gets a file of its own, numbered from 1.
        const QString path = QDir(test.TempFolder()).filePath(QStringLiteral("snippet%1.xml").arg(++index));
        WriteAll(path, xml);
        QProcess lint;
        // With --noout xmllint only parses and prints no document, and --nonet keeps it from
        // fetching anything over the network.
        lint.start(xmllint, {"--noout", "--nonet", path});
        // The exit code means something only after the process has ended, so a tool that hangs or
        // does not start ends the test here.
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << xml.toStdString() << "\n" << lint.readAllStandardError().toStdString();
    }
}

// Hostile nesting and stray markup: no crash, and the text only grows by
// the repair marks.
TEST(HtmlRepair, SurvivesHostileInput)
{
    // Ten thousand elements are left open at once, and the </html> that follows matches none of
    // them. A repair that called itself for each level could run out of stack here.
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<b x=1>";
    deep += "</html>";
    const QByteArray repaired = Repaired(deep);
    // The quotes around the 10,000 values alone add 20,000 bytes.
    EXPECT_GT(repaired.size(), deep.size());
    // Markup that breaks off inside a tag, a section or a quoted value, and end tags without a
    // start. The result is not compared; the repair only has to come back without reading past the
    // end.
    for (const QByteArray& junk : {QByteArray("<"), QByteArray("</"), QByteArray("<!"), QByteArray("<![>"),
                                   QByteArray("<a ='"), QByteArray("<a b=\"\xC3\xA0>"), QByteArray("</x></y>")})
        Repaired(junk);
}
