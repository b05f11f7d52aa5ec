/*
 * Checks that MakeXMLName turns arbitrary text into a usable element name, first against fixed
 * results and then by letting xmllint parse random ones. XmlOutputPreference is shared state,
 * assigned through the reference it returns, and has to be set before each call. With 0 the name
 * keeps non-ASCII letters as UTF-8; with 1252 they become underscores.
 */
#include "core/files/XmlNames.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

TEST(XmlNames, MakeXMLName)
{
    TTestContext test;
    // One underscore replaces one character, not one byte or UTF-16 unit: U+1D49C is a surrogate
    // pair and four UTF-8 bytes, yet gives a single underscore. A character allowed only later in
    // a name, such as the digit in "1st", is replaced at the start.
    struct { const char* name; QString text; QByteArray utf8, ascii; } cases[] = {
        {"first digit and space", "1st name", "_st_name", "_st_name"},
        {"allowed punctuation", "a-b.c:d_e\u00B7f", "a-b.c:d_e\xC2\xB7" "f", "a-b.c:d_e_f"},
        {"start characters", ":x", ":x", ":x"},
        {"underscore start", "_1", "_1", "_1"},
        {"dash not first", "-a", "_a", "_a"},
        {"Greek letters", "\u03B1\u03B2", "\xCE\xB1\xCE\xB2", "__"},
        {"Arabic-Indic digit later", "a\u0661", "a\xD9\xA1", "a_"},
        {"letter XML rejects first", "\u00AAb", "_b", "_b"},
        {"letter outside the BMP", "\U0001D49C", "\xF0\x9D\x92\x9C", "_"},
        {"symbols", "a&b<c>\"'", "a_b_c___", "a_b_c___"},
        {"lone surrogate", QString(QChar(0xD800)) + u"a"_qs, "_a", "_a"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the one before leaves 1252 behind.
        XmlOutputPreference() = 0;
        EXPECT_EQ(MakeXMLName(c.text), c.utf8);
        XmlOutputPreference() = 1252;
        EXPECT_EQ(MakeXMLName(c.text), c.ascii);
    }
}

// Names made from random text, with both preferences, must pass as element
// names with xmllint.
TEST(XmlNames, RandomNamesPassXmllint)
{
    TTestContext test;
    if (QStandardPaths::findExecutable(u"xmllint"_qs).isEmpty())
        GTEST_SKIP() << "xmllint is not available";
    // The fixed seed gives the same names on every run.
    std::mt19937 rng(11);
    const char32_t pool[] = {U'a', U'Z', U'0', U'9', U' ', U'-', U'.', U':', U'_', U'<', U'&', U'\u00B7',
                             U'\u00AA', U'\u00B5', U'\u00BA', U'\u00D7', U'\u02B0', U'\u0300', U'\u0374',
                             U'\u037E', U'\u03B1', U'\u0660', U'\u2070', U'\u203F', U'\u3005', U'\u3000',
                             U'\uFF10', U'\U00010400', U'\U0001D7CE'};
    QByteArray xml = "<r>\n";
    for (int i = 0; i < 400; ++i) {
        QString text;
        // At least one character, since empty text gives an empty name and "</>" is not XML.
        const int length = 1 + int(rng() % 6);
        for (int k = 0; k < length; ++k)
            text += QString::fromUcs4(&pool[rng() % std::size(pool)], 1);
        // Even rounds keep Unicode letters, odd rounds make ASCII names.
        XmlOutputPreference() = i % 2 == 0 ? 0 : 1252;
        const QByteArray name = MakeXMLName(text);
        xml += "<" + name + "/>\n";
    }
    xml += "</r>\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"names.xml"_qs);
    WriteAll(path, xml);
    QProcess xmllint;
    xmllint.start(u"xmllint"_qs, {u"--noout"_qs, path});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}
