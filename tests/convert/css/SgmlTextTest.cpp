// Characters and marked-up text as XML character data: the table of the
// writers' cases, each output also read back by xmllint, which must find
// well-formed XML (or HTML, for named entities) holding the characters meant.
#include "convert/css/SgmlText.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

enum class TFn { Char, Wide, Ansi, Markup, Path };

// A row is used twice: "want" is compared byte for byte, and "text" with what xmllint makes of the
// same output.
struct TRow {
    const char* name;
    TFn fn;
    QByteArray input;   // UTF-8 text, or the bytes of AnsiToSgml; unused for Char
    char32_t code;      // CharToSgml only
    bool named;
    // 0 writes the character itself, 1 a decimal and 2 a hexadecimal reference. The no-break space
    // is a reference even with 0.
    uint8_t utf8Mode;   // "XMLUTF8"
    bool noNamed;       // "HTMLNoNamedEntities"
    QByteArray want;
    QString text;       // the characters the output stands for
};

// Only the Char rows use the code, the others the input. Markup and Ansi take the bytes as they
// are, Wide and Path decode them from UTF-8 first.
QByteArray Written(const TRow& r)
{
    TSgmlPrefs prefs;
    prefs.XMLUTF8 = r.utf8Mode;
    prefs.HTMLNoNamedEntities = r.noNamed;
    switch (r.fn) {
    case TFn::Char: return CharToSgml(r.code, r.named, prefs);
    case TFn::Wide: return WideToSgml(QString::fromUtf8(r.input), r.named, prefs);
    case TFn::Ansi: return AnsiToSgml(r.input, r.named, prefs);
    case TFn::Markup: return MarkupToSgml(r.input, r.named, prefs);
    case TFn::Path: return PathToSgml(QString::fromUtf8(r.input), prefs);
    }
    return {};
}

// Built from whole code points, so that one beyond 16 bits, such as 0x10330, becomes a proper
// surrogate pair.
QString Ucs4(std::initializer_list<char32_t> codes)
{
    QString s;
    for (const char32_t c : codes)
        s += QString::fromUcs4(&c, 1);
    return s;
}

// The 29 bytes below 32 that XML 1.0 does not allow, zero included. Tab, line feed and carriage
// return are left out because they are legal and must be kept.
QByteArray ControlBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 32; ++b)
        if (b != 9 && b != 10 && b != 13)
            bytes += char(b);
    return bytes;
}

// The text content of the output as xmllint reads it (HTML for named
// entities, which XML does not know); fails the test when it is malformed.
QString Judge(const QByteArray& output, bool html)
{
    QProcess lint;
    const QStringList args = html ? QStringList{"--html", "--xpath", "string(//p)", "-"}
                                  : QStringList{"--xpath", "string(/r)", "-"};
    lint.start(QStringLiteral("xmllint"), args);
    // Without xmllint the result is a text that no row expects, so the tests fail instead of
    // passing unchecked.
    if (!lint.waitForStarted())
        return QStringLiteral("<xmllint missing>");
    lint.write((html ? "<p>" : "<r>") + output + (html ? "</p>" : "</r>"));
    // xmllint reads standard input to its end, so the channel must be closed before waiting or it
    // would not finish.
    lint.closeWriteChannel();
    lint.waitForFinished();
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
    QByteArray text = lint.readAllStandardOutput();
    // Only the one line end that xmllint adds is removed. Those belonging to the text stay, as the
    // row of control bytes needs.
    if (text.endsWith('\n'))
        text.chop(1);
    return QString::fromUtf8(text);
}

// Literals such as "a\x96" "b" are split because b is a hexadecimal digit and would otherwise
// become part of the escape.
const TRow Rows[] = {
    {"alpha decimal", TFn::Char, {}, 0x3B1, false, 1, true, "&#945;", Ucs4({0x3B1})},
    {"alpha hexadecimal", TFn::Char, {}, 0x3B1, false, 2, true, "&#x3B1;", Ucs4({0x3B1})},
    {"alpha raw", TFn::Char, {}, 0x3B1, false, 0, true, "\xCE\xB1", Ucs4({0x3B1})},
    {"no-break space as UTF-8", TFn::Char, {}, 0xA0, false, 0, true, "&#160;", Ucs4({0xA0})},
    {"no-break space decimal", TFn::Char, {}, 0xA0, false, 1, true, "&#160;", Ucs4({0xA0})},
    {"no-break space hexadecimal", TFn::Char, {}, 0xA0, false, 2, true, "&#xA0;", Ucs4({0xA0})},
    {"soft hyphen hexadecimal", TFn::Char, {}, 0xAD, false, 2, true, "&#xAD;", Ucs4({0xAD})},
    {"e acute named", TFn::Char, {}, 0xE9, true, 0, false, "&eacute;", Ucs4({0xE9})},
    {"e acute, named suppressed", TFn::Char, {}, 0xE9, true, 1, true, "&#233;", Ucs4({0xE9})},
    {"cedilla is no named entity", TFn::Char, {}, 0xB8, true, 1, false, "&#184;", Ucs4({0xB8})},
    {"em space named becomes a blank", TFn::Char, {}, 0x2003, true, 1, false, " ", " "},
    {"en dash named", TFn::Char, {}, 0x2013, true, 1, false, "&ndash;", Ucs4({0x2013})},
    {"euro named", TFn::Char, {}, 0x20AC, true, 1, false, "&euro;", Ucs4({0x20AC})},
    {"Gothic letter one reference", TFn::Wide, "\xF0\x90\x8C\xB0", 0, false, 1, true, "&#66352;", Ucs4({0x10330})},
    {"Gothic letter raw", TFn::Wide, "\xF0\x90\x8C\xB0", 0, false, 0, true, "\xF0\x90\x8C\xB0", Ucs4({0x10330})},
    {"markup characters", TFn::Wide, "a<b>&\"c", 0, false, 0, true, "a&lt;b&gt;&amp;&quot;c", "a<b>&\"c"},
    {"braces, backslash and caret", TFn::Wide, "{\\}^", 0, false, 0, true, "{\\}^", "{\\}^"},
    {"byte 150 is an en dash", TFn::Ansi, "a\x96" "b", 0, false, 1, true, "a&#8211;b", Ucs4({'a', 0x2013, 'b'})},
    {"byte 183 is a bullet operator", TFn::Ansi, "\xB7", 0, false, 1, true, "&#8729;", Ucs4({0x2219})},
    {"word separator dropped", TFn::Ansi, "a\x1D" "b", 0, false, 0, true, "ab", "ab"},
    {"control bytes give nothing", TFn::Ansi, ControlBytes() + "\t\n\r", 0, false, 0, true, "\t\n\r",
     "\t\n\n"},  // XML reads a lone CR as LF
    {"caret star before a stop", TFn::Markup, "a^*.", 0, false, 0, true, "a.", "a."},
    {"caret star before a letter", TFn::Markup, "^*a", 0, false, 0, true, ".a", ".a"},
    {"less-than", TFn::Markup, "<", 0, false, 0, true, "&lt;", "<"},
    {"caret codes", TFn::Markup, "^+^/^[^]^\"^!^#^@x\x1D", 0, false, 2, true, "-\\{}^x", "-\\{}^x"},
    {"caret spaces and soft hyphen", TFn::Markup, "a^.b^_c^-", 0, false, 2, true, "a&#xA0;b&#xA0;c&#xAD;",
     Ucs4({'a', 0xA0, 'b', 0xA0, 'c', 0xAD})},
    {"a caret at the end shows nothing", TFn::Markup, "a^", 0, false, 0, true, "a", "a"},
    {"path", TFn::Path, "C:\\a\\b c.png", 0, false, 0, true, "C:/a/b c.png", "C:/a/b c.png"},
};

}  // namespace

TEST(SgmlText, WritersTable)
{
    for (const TRow& r : Rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Written(r), r.want);
    }
}

TEST(SgmlText, XmllintReadsTheCharactersBack)
{
    for (const TRow& r : Rows) {
        SCOPED_TRACE(r.name);
        const QByteArray out = Written(r);
        // Named entities need the HTML parser, but output without any "&" is read as XML even when
        // names were allowed, as with the em space that became a blank.
        const bool html = out.contains('&') && r.named && !r.noNamed;
        EXPECT_EQ(Judge(out, html), r.text);
    }
}

// Every Latin-1 character with named entities is a name HTML knows; the
// cedilla alone goes by number.
TEST(SgmlText, Latin1NamedEntitiesAreHtmlNames)
{
    TSgmlPrefs prefs;
    prefs.HTMLNoNamedEntities = false;
    // Decimal references make the character without a name countable as "&#" below.
    prefs.XMLUTF8 = 1;
    QByteArray out;
    QString want;
    for (char32_t c = 160; c <= 255; ++c) {
        out += CharToSgml(c, true, prefs);
        want += QChar(char16_t(c));
    }
    // Exactly one of the 96 characters may be a number. A second would mean that a name is
    // missing, and none that the cedilla was given one.
    EXPECT_EQ(out.count("&#"), 1);
    EXPECT_EQ(Judge(out, true), want);
}
