/*
 * A table of tag texts, written without their angle brackets, goes through ParseTeiRawTag, which
 * must accept or refuse each as its row says and give back the expected element text.
 */
#include "convert/tei/TeiRawTag.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TeiRawTag, OnlyWellFormedTagsPass)
{
    struct TCase {
        QByteArray text;
        bool ok;
        QByteArray element;  // what the writer gets
    };
    // References in accepted values are resolved, and values are put in double quotes unless they
    // hold one: say "hi" keeps its single quotes. A value with both kinds, as in the row with
    // &apos;, fits neither and is refused.
    const std::vector<TCase> cases{
        {"hi", true, "hi"},
        {"  persName ref=\"#a\"  type='x' ", true, "persName ref=\"#a\" type=\"x\""},
        {"seg n=\"a &amp; b &lt;c&gt; &#233; &#x41;\"", true, "seg n=\"a & b <c> \xC3\xA9 A\""},
        {"seg n='say \"hi\"'", true, "seg n='say \"hi\"'"},
        {"seg xml:id=\"s1\" xml:lang=\"la\"", true, "seg xml:id=\"s1\" xml:lang=\"la\""},
        {"", false, ""},
        {"1hi", false, ""},
        {"tei:hi", false, ""},
        {"hi rend", false, ""},
        {"hi rend=", false, ""},
        {"hi rend=x", false, ""},
        {"hi rend=\"x", false, ""},
        {"hi rend=\"a\"n=\"b\"", false, ""},
        {"hi rend=\"a\" rend=\"b\"", false, ""},
        {"hi rend=\"a & b\"", false, ""},
        {"hi rend=\"a &nbsp; b\"", false, ""},
        {"hi rend=\"a < b\"", false, ""},
        {"hi rend=\"&#1;\"", false, ""},
        {"hi xmlns=\"x\"", false, ""},
        {"hi a:b=\"x\"", false, ""},
        {"hi n='&apos;\"'", false, ""},
        {"h<i", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text.constData());
        QByteArray element, name;
        EXPECT_EQ(ParseTeiRawTag(c.text, element, name), c.ok);
        // For a refused text the result alone counts; the empty element in those rows is not
        // compared.
        if (c.ok)
            EXPECT_EQ(element, c.element);
    }
}
