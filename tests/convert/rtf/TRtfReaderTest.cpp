/*
 * Imports short RTF texts as files and compares the main text that comes out. Tables of fragments
 * go through ExpectRtfFragments and are compared as exact markup, while the code page rows and the
 * rows from other writers are whole documents compared as plain text. Each row gets a
 * TDocumentTest of its own, so fonts and settings of one row do not reach the next. The code page
 * test takes its wanted text from iconv at run time and is skipped where that program is missing.
 */
#include "convert/rtf/TRtfReader.h"

#include "convert/TProgramImportConverters.h"
#include "core/TPreferences.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/transfer/TImportConverters.h"
#include "editor/fields/TEditorFieldServices.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TRtfFragmentCase {
    const char* name;
    // Goes inside "{\rtf1\ansi ...}", so it holds no header of its own. In the source each RTF
    // backslash is doubled.
    QByteArray fragment;
    // The exact markup in UTF-8, with caret codes and not the plain characters they stand for.
    QByteArray want;
};

void ExpectRtfFragments(const std::vector<TRtfFragmentCase>& cases)
{
    for (const TRtfFragmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        // A mismatch does not end the loop, so one run reports every failing row; the trace gives
        // the row's name.
        EXPECT_EQ(FragmentMarkup(t, c.fragment), c.want);
    }
}

}  // namespace

TEST(TRtfReader, SpecialCharacters)
{
    // Characters with a meaning in the markup arrive as caret codes. The hyphens are easy to mix
    // up: a plain RTF hyphen becomes "^+", while the non-breaking "\_" becomes the bare "-".
    // "\bin3" skips exactly three raw bytes after its space, so "xyzb" leaves "b". In the last row
    // the brace closes the outermost group early, and the text behind it is still read.
    ExpectRtfFragments({
        {"hyphen between letters", "a-b", "a^+b"},
        {"non-breaking hyphen", "a\\_b", "a-b"},
        {"non-breaking space", "a\\~b", "a^.b"},
        {"escaped braces", "\\{x\\}", "^[x^]"},
        {"soft hyphen", "a\\-b", "a^-b"},
        {"escaped backslash", "a\\\\b", "a^/b"},
        {"caret", "a^b", "a^\"b"},
        {"quotes and dashes", "\\bullet\\emdash\\endash\\ldblquote\\lquote\\rdblquote\\rquote",
         "\u2022\u2014\u2013\u201C\u2018\u201D\u2019"},
        {"zero-width non-joiner", "a\\zwnj b", "a\u200Cb"},
        {"zero-width joiner", "a\\zwj b", "a\u200Db"},
        {"line break", "a\\line b", "a\rb"},
        {"tab", "a\\tab b", "a\tb"},
        {"line ends of the file carry nothing", "a\r\nb", "ab"},
        {"unknown control word and its number", "a\\qrxunknown12 b", "ab"},
        {"bin skips its bytes", "a\\bin3 xyzb", "ab"},
        {"text after the outermost group", "a}b", "ab"},
    });
}

TEST(TRtfReader, UnicodeCharacters)
{
    ExpectRtfFragments({
        {"one fallback dropped", "\\u8212?x", "\u2014x"},
        {"two fallbacks after uc2", "\\uc2\\u8212??x", "\u2014x"},
        {"no fallback after uc0", "\\uc0\\u8212 x", "\u2014x"},
        {"hex fallback dropped", "\\u8212\\'97x", "\u2014x"},
        {"negative number", "\\u-3913?", "\uF0B7"},
        {"surrogate pair", "\\u-10179?\\u-8704?", "\U0001F600"},
        {"zero-width space is the word separator", "a\\u8203?b", "a\x1D" "b"},
        {"break permitted", "a\\u130?b", "a^!b"},
        {"lone high surrogate", "\\u-10179?x", "\uFFFDx"},
        {"lone low surrogate", "\\u-8704?x", "\uFFFDx"},
        {"high surrogate at the end", "x\\u-10179?", "x\uFFFD"},
        {"control character dropped", "a\\u1?b", "ab"},
        {"escapes in a character", "\\u92?\\u123?", "^/^["},
    });
}

// The outside judge for every code page: iconv over the same bytes.
TEST(TRtfReader, CodePagesAgreeWithIconv)
{
    if (!HasTool(QStringLiteral("iconv")))
        GTEST_SKIP() << "iconv is not installed";
    struct {
        const char* name;
        int32_t charset;
        // Written as RTF escapes and used twice: put into the document as it stands, and decoded
        // to raw bytes for iconv.
        QByteArray hex;
        const char* iconvName;
    } cases[] = {
        {"Cyrillic", 204, "\\'e1\\'e2", "CP1251"},
        {"Greek", 161, "\\'e1\\'e2", "CP1253"},
        {"Central European", 238, "\\'b9\\'e8", "CP1250"},
        {"Hebrew", 177, "\\'e0\\'e1", "CP1255"},
        {"Thai", 222, "\\'a1\\'a2", "CP874"},
        {"Japanese", 128, "\\'82\\'a0\\'8a\\'bf", "CP932"},
        {"Simplified Chinese", 134, "\\'c4\\'e3\\'ba\\'c3", "CP936"},
        {"Korean", 129, "\\'b0\\'a1\\'b3\\'aa", "CP949"},
        {"Traditional Chinese", 136, "\\'a4\\'a4\\'a4\\'e5", "CP950"},
        {"Johab", 130, "\\'88\\'61\\'88\\'81", "JOHAB"},
        {"Mac Roman", 77, "\\'8e\\'a5", "MACINTOSH"},
        {"OEM 850", 255, "\\'82\\'e1", "CP850"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        // An escape is four characters long, with its two digits at offset 2. "\'e1\'e2" has eight
        // characters, so i takes 0 and 4 and gives the bytes E1 and E2.
        for (qsizetype i = 0; i + 3 < c.hex.size(); i += 4)
            bytes += char(c.hex.mid(i + 2, 2).toInt(nullptr, 16));
        const QByteArray want = RunTool(QStringLiteral("iconv"), {"-f", c.iconvName, "-t", "UTF-8"}, bytes);
        // An empty result means that iconv failed, perhaps because it does not know the page.
        // There is nothing to compare then, and the test ends without the remaining rows.
        ASSERT_FALSE(want.isEmpty());
        TDocumentTest t;
        // The header says only "\ansi", so the code page has to come from the charset of font 1.
        TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset" + QByteArray::number(c.charset) +
                                         " Test Font;}}\\f1\\dbch " + c.hex + "}");
        // Trimming takes off white space at the ends of the imported text, which the text from
        // iconv does not have.
        EXPECT_EQ(MainPlainText(*D).trimmed(), QString::fromUtf8(want));
    }
}

TEST(TRtfReader, AnsiCodePage)
{
    // Without "\ansicpg" the byte E9 is read as in the Western code page. An escape without hex
    // digits loses only its backslash and quote, so "zz" stays as text.
    ExpectRtfFragments({
        {"legacy code page without ansicpg", "\\'e9", "\u00E9"},
        {"ansicpg", "\\ansicpg1251\\'e1", "\u0431"},
        {"broken hex escape is skipped", "a\\'zzb", "azzb"},
        {"bytes of the file itself as Latin-1", "\xE9", "\u00E9"},
    });
}

TEST(TRtfReader, CharacterFormats)
{
    ExpectRtfFragments({
        {"up without a number", "\\up x", "{Fh-30\\x\\F}"},
        {"dn without a number", "\\dn x", "{Fh30\\x\\F}"},
        {"expnd", "\\expnd3 x", "{Fw7\\x\\F}"},
        {"expndtw toward zero", "\\expndtw-3 x", "{Fw-1\\x\\F}"},
        {"ul", "\\ul x", "{Fu0\\x\\F}"},
        {"uldb", "\\uldb x", "{Fu1\\x\\F}"},
        {"uld", "\\uld x", "{Fu2\\x\\F}"},
        {"ulth", "\\ulth x", "{Fu3\\x\\F}"},
        {"ulthd", "\\ulthd x", "{Fu4\\x\\F}"},
        {"uldash", "\\uldash x", "{Fu5\\x\\F}"},
        {"ulthdash", "\\ulthdash x", "{Fu6\\x\\F}"},
        {"ulldash", "\\ulldash x", "{Fu7\\x\\F}"},
        {"ulthldash", "\\ulthldash x", "{Fu8\\x\\F}"},
        {"uldashd", "\\uldashd x", "{Fu9\\x\\F}"},
        {"ulthdashd", "\\ulthdashd x", "{Fu10\\x\\F}"},
        {"uldashdd", "\\uldashdd x", "{Fu11\\x\\F}"},
        {"ulthdashdd", "\\ulthdashdd x", "{Fu12\\x\\F}"},
        {"ulwave", "\\ulwave x", "{Fu13\\x\\F}"},
        {"ulhwave", "\\ulhwave x", "{Fu14\\x\\F}"},
        {"ululdbwave", "\\ululdbwave x", "{Fu15\\x\\F}"},
        {"underline word off", "\\ulwave0 x", "x"},
        {"group ends the format", "{\\up x}y", "{Fh-30\\x\\F}y"},
    });
}

// What other writers put into RTF comes in as they meant it; each row
// once came in changed.
TEST(TRtfReader, OtherWritersTextComesInUnchanged)
{
    struct {
        const char* name;
        // A whole document and no fragment, since the rows need their own header with code page
        // and font table. In the Symbol font 61614 is U+F0AE, and its low byte AE is the arrow,
        // the same code as "\'ae"; outside that font such a number stays a private use character.
        QByteArray rtf;
        const char* want;  // the main text as plain text
    } cases[] = {
        {"en dash with a hyphen as fallback", "{\\rtf1\\ansi XI\\u8211-XII}", "XI\u2013XII"},
        {"em dash with a hyphen as fallback", "{\\rtf1\\ansi a \\u8212- b}", "a \u2014 b"},
        {"two fallbacks, a hyphen and a caret", "{\\rtf1\\ansi\\uc2 a\\u8212-^b}", "a\u2014b"},
        {"a control symbol as fallback", "{\\rtf1\\ansi a\\u8209\\_b}", "a\u2011b"},
        {"Greek font without a charset", "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0 Arial;}}\\f0 \\'c1\\'e8\\'de\\'ed\\'e1}",
         "\u0391\u03B8\u03AE\u03BD\u03B1"},
        {"Cyrillic font without a charset", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 \\'cc\\'ee\\'f1\\'ea\\'e2\\'e0}",
         "\u041C\u043E\u0441\u043A\u0432\u0430"},
        {"a charset still wins", "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'e1}", "\u0431"},
        {"UTF-8 as escapes", "{\\rtf1\\ansi\\ansicpg65001{\\fonttbl{\\f0 Arial;}}\\f0 \\'ce\\'b1\\'e2\\'80\\'93\\'f0\\'9f\\'98\\'80}",
         "\u03B1\u2013\U0001F600"},
        {"UTF-8 as bytes", "{\\rtf1\\ansi\\ansicpg65001 \xCE\xB1\xCE\xB2 \xD7\xA9}", "\u03B1\u03B2 \u05E9"},
        {"unfinished UTF-8", "{\\rtf1\\ansi\\ansicpg65001 a\\'ce b}", "a\uFFFD b"},
        {"nested table cells", "{\\rtf1\\ansi \\trowd\\cellx2000\\cellx4000 Outer\\par\\pard\\intbl\\itap2 Nested\\nestcell "
                               "Table\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\cellx1800\\nestrow}{\\nonesttables\\par}"
                               "\\cell Right\\cell\\row}", "Outer Nested Table Right"},
        {"Symbol font codes", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}\\f1 abgd\\'ae\\f0  x}",
         "\u03B1\u03B2\u03B3\u03B4\u2192 x"},
        {"Symbol font as private use", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1 \\u61614\\'3f}}", "\u2192"},
        {"LibreOffice's list bullet", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\listtext\\pard\\plain \\f1 "
                                      "\\u61623\\'b7\\tab}first}", "\u2022 first"},
        {"SYMBOL field in the Symbol font", "{\\rtf1\\ansi {\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\"}{\\fldrslt a}}}",
         "\u03B1"},
        {"private use outside the Symbol font stays", "{\\rtf1\\ansi \\u61623?}", "\uF0B7"},
        {"upr takes its Unicode form", "{\\rtf1\\ansi {\\upr{ANSI text}{\\*\\ud{Unicode \\u945?}}} end}", "Unicode \u03B1 end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportRtfFile(t, c.rtf);
        // The document is dereferenced in the next line, so a failed import has to stop the test
        // here.
        ASSERT_NE(D, nullptr);
        // Simplifying turns each run of tabs, line ends and spaces into one space. The rows with
        // table cells and the list bullet therefore check the words and their order, not which
        // separator stands between them.
        EXPECT_EQ(MainPlainText(*D).simplified(), QString::fromUtf8(c.want));
        D->CloseWithoutSaving();
    }
}
