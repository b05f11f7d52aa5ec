/*
 * Checks the small builders for XML tags and attributes, the lookup and replacement of an
 * attribute inside a tag's text, and three kinds of escaping. Tags are handled as plain strings
 * without a parser.
 */
#include "core/files/XmlText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// An attribute brings its own leading space, so it can be appended directly to a tag name.
// XmlAttrA gives nothing when name or value is empty, while XmlAttr still writes an empty value.
TEST(XmlText, TagsAndAttributes)
{
    EXPECT_EQ(XmlOpenTag("p"), "<p>");
    EXPECT_EQ(XmlCloseTag("p"), "</p>");
    EXPECT_EQ(XmlEmptyTag("br"), "<br />");
    EXPECT_EQ(XmlEmptyTagA("br"), "<br />");
    EXPECT_EQ(XmlAttr("a", ""), " a=\"\"");
    EXPECT_EQ(XmlAttrA("a", "1"), " a=\"1\"");
    EXPECT_EQ(XmlAttrA("a", ""), "");
    EXPECT_EQ(XmlAttrA("", "1"), "");
}

TEST(XmlText, GetXmlAttr)
{
    // An absent attribute gives an empty string, just as an empty value would. Without a closing
    // quote the value runs to the end of the text.
    struct { const char* name; QString tag, attr, want; } cases[] = {
        {"present", "<x a=\"xy\" b=\"z\">", "a", "xy"},
        {"second", "<x a=\"xy\" b=\"z\">", "b", "z"},
        {"no closing quote", "<x a=\"xy>", "a", "xy>"},
        {"absent", "<x a=\"xy\">", "c", ""},
        {"exact case", "<x A=\"xy\">", "a", ""},
        {"suffix of another name", "<x ba=\"1\" a=\"2\">", "a", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetXmlAttr(c.tag, c.attr), c.want);
    }
}

TEST(XmlText, SetXmlAttrMovesTheAttributeToTheEnd)
{
    // The tag is still open, without its bracket, because a changed or new attribute is appended
    // at the very end.
    QString tag = "<img src=\"a.png\" width=\"5\"";
    SetXmlAttr(tag, "src", "b.png");
    EXPECT_EQ(tag, "<img width=\"5\" src=\"b.png\"");
    SetXmlAttr(tag, "alt", "x");
    EXPECT_EQ(tag, "<img width=\"5\" src=\"b.png\" alt=\"x\"");
    EXPECT_EQ(GetXmlAttr(tag, "src"), "b.png");
}

TEST(XmlText, XmlEscape)
{
    EXPECT_EQ(XmlEscape("a<b>&\"'"), "a&lt;b&gt;&amp;\"'");
    EXPECT_EQ(XmlEscape(QString::fromUtf16(u"\t\n\f\r|\v\x01\x1F\x7F\x85\x9F\xA0")),
              QString::fromUtf16(u"\t\n\f\r|\xA0"));
}

// The writer's forms keep every character, as U+FFFD where XML cannot hold
// it; XmlEscape drops controls and leaves what is no concern of its rules.
TEST(XmlText, WellFormedEscapesAgainstXmlEscape)
{
    const QString input = QString::fromUtf16(u"a<&>\"'\t\n\f\v\r\x7F\x85") + QChar(0xD800) +
                          QString::fromUtf16(u"\U0001F600\xFFFE");
    const QString pair = QString::fromUtf16(u"\U0001F600");
    const QString bad(QChar(0xFFFD));
    EXPECT_EQ(XmlEscape(input),
              QString::fromUtf16(u"a&lt;&amp;&gt;\"'\t\n\f\r") + QChar(0xD800) + pair + QChar(0xFFFE));
    EXPECT_EQ(XmlEscapeText(input), "a&lt;&amp;&gt;\"'\t\n" + bad + bad + QString::fromUtf16(u"\r\x7F\x85") +
                                        bad + pair + bad);
    // Tab, line feed and carriage return become character references here, because an XML parser
    // turns them into spaces when they stand raw in an attribute value. In element text they stay
    // as they are.
    EXPECT_EQ(XmlEscapeAttribute(input), "a&lt;&amp;&gt;&quot;'&#9;&#10;" + bad + bad +
                                             QString::fromUtf16(u"&#13;\x7F\x85") + bad + pair + bad);
}
