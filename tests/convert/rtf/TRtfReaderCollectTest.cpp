// Font and colour tables, fields, annotations and index entries.
#include "convert/rtf/TRtfFontTable.h"

#include "core/TPreferences.h"
#include "core/format/TFontList.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "editor/fields/TEditorFieldServices.h"
#include "editor/fields/TFieldKind.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

// The last two rows guard the other direction: a name whose last word is no charset name must come
// back whole.
TEST(TRtfFontTable, CharsetVariantsBecomeTheirFamily)
{
    struct {
        const char* name;
        const char* want;
    } cases[] = {
        {"Times New Roman Greek", "Times New Roman"},
        {"Arial CE", "Arial"},
        {"Courier New Cyr", "Courier New"},
        {"Arial (Hebrew)", "Arial"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Garamond Premier", "Garamond Premier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TRtfFontTable::FamilyOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.want));
    }
}

TEST(TRtfFontTable, FontsOfTheTableReachTheText)
{
    TDocumentTest t;
    // Font 1 has a nested "\falt" group inside its entry; its "X" must not get into the name, or
    // the lookup of "Arial" below would not match. Font 9 is missing from the table on purpose.
    TDatei* D = ImportRtfFile(
        t, "{\\rtf1{\\fonttbl{\\f1\\fcharset238 Arial CE{\\*\\falt X};}{\\f2 DejaVu Sans;}}\\f1 a\\f9 b\\f2 c}");
    const QByteArray text = PartContent(*D->Format->TxtFile);
    // The number after "Fg" is the document's own ID for the font, so the wanted tag is built from
    // a lookup and not written out.
    const QByteArray arial = "{Fg" + QByteArray::number(D->Format->FontToID(QStringLiteral("Arial")));
    const QByteArray dejavu = "{Fg" + QByteArray::number(D->Format->FontToID(QStringLiteral("DejaVu Sans")));
    // An unknown font number leaves the font as it was: "b" stays in the span of "a".
    EXPECT_TRUE(text.startsWith(arial)) << text.constData();
    // One closing tag after "ab" and the next opening tag right behind it show that "\f9" neither
    // ended the span nor opened one.
    EXPECT_TRUE(text.contains("\\ab\\F}" + dejavu + "\\c\\F}")) << text.constData();
    EXPECT_TRUE(text.contains(dejavu)) << text.constData();
}

TEST(TRtfColorTable, ColourConvention)
{
    // The empty entry before the first semicolon is colour 0, so "\cf1" is pure red. A colour's
    // number is red + 256 * green + 65536 * blue: 255 for the first, 255 * 256 = 65280 for the
    // second and 255 + 65536 = 65791 for the third.
    const QByteArray fragment = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green0\\blue1;}"
                                "{\\cf1 chap}{\\cf2 cmd}{\\cf3 red}";
    TDocumentTest t;
    // With the convention on, pure red marks a chapter and pure green a command, so text that is
    // really red has to come as the near-red 65791, which is read back as 255. With it off, all
    // three numbers reach the markup unchanged. The switch is set before each import because the
    // same fragment is read both ways.
    Preferences().RTFUseColors = true;
    EXPECT_EQ(FragmentMarkup(t, fragment), "{C\\chap\\C}{Q\\cmd\\Q}{Fq255\\red\\F}");
    Preferences().RTFUseColors = false;
    EXPECT_EQ(FragmentMarkup(t, fragment), "{Fq255\\chap\\F}{Fq65280\\cmd\\F}{Fq65791\\red\\F}");
}

TEST(TRtfFields, SymbolDateAndOtherFields)
{
    TDocumentTest t;
    // The doubled backslash is an escaped one in RTF, so the field instruction itself reads "\f"
    // and "\s". Code 97 in the Symbol font is alpha, and size 12 is written in tenths of a point
    // as s120.
    const QByteArray symbol = FragmentMarkup(t, "{\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\" \\\\s 12}{\\fldrslt x}}");
    EXPECT_TRUE(symbol.endsWith("\\\u03B1\\F}")) << symbol.constData();
    EXPECT_TRUE(symbol.contains("|s120")) << symbol.constData();
    EXPECT_TRUE(symbol.startsWith("{Fg")) << symbol.constData();
    // The code may also be hexadecimal and lie in the private use area: 0xF0B7 stands for Symbol
    // code B7, the bullet.
    const QByteArray hex = FragmentMarkup(t, "{\\field{\\*\\fldinst SYMBOL 0xF0B7 \\\\f \"Symbol\"}{\\fldrslt x}}");
    EXPECT_TRUE(hex.endsWith("\\\u2022\\F}")) << hex.constData();
    // Without a readable number the field leaves U+FFFC and its result "x" is dropped. PAGEREF
    // below leaves U+FFFC too but keeps its result, PAGE leaves nothing in the main text, and an
    // empty instruction leaves just the result.
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst SYMBOL abc}{\\fldrslt x}}y"), "\uFFFCy");
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst SYMBOL 20}{\\fldrslt x}}"), "!");
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst PAGEREF _Ref1 \\\\h}{\\fldrslt 3}}"), "\uFFFC3");
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}y"), "y");
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst }{\\fldrslt 3}}"), "3");
}

TEST(TRtfFields, DateAndPageInAHeader)
{
    TDocumentTest t;
    TDatei* D = ImportRtfFile(t, "{\\rtf1{\\header {\\field{\\*\\fldinst DATE}{\\fldrslt 1.1.}}"
                                 "{\\field{\\*\\fldinst  PAGE }{\\fldrslt 1}}}x}");
    const QByteArray hdl = PartContent(*D->Format->HdlFile());
    // "\header" names no side, so its content is expected twice, on the left and on the right
    // header line. Here DATE and PAGE become the tags N8 and N5, their stored results are dropped,
    // and the spaces around PAGE do not matter.
    EXPECT_TRUE(hdl.startsWith("{N8\\ \\N}{N5\\ \\N}\r\n{N8\\ \\N}{N5\\ \\N}\r\n")) << hdl.constData();
}

TEST(TRtfFields, HyperlinkBecomesALinkField)
{
    TDocumentTest t;
    TFieldServices::Install(std::make_unique<TEditorFieldServices>());
    const QByteArray text =
        FragmentMarkup(t, "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\" \\\\o \"tip\"}{\\fldrslt link}}");
    // The tags are taken from the registered field kind, so the test holds no copy of their text;
    // only the kind's number 6 is fixed here.
    const TFieldKind& kind = *FieldRegistry::KindOf(6);
    EXPECT_TRUE(text.startsWith(kind.OpeningTag() + "6|")) << text.constData();
    // Inside the tag the letter L leads the target and D the text of the "\o" switch.
    EXPECT_TRUE(text.contains("Lhttps://example.org/a")) << text.constData();
    EXPECT_TRUE(text.contains("Dtip")) << text.constData();
    EXPECT_TRUE(text.endsWith("\\link" + kind.ClosingTag())) << text.constData();
    // A target the link field does not take: the result as plain text.
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt here}}"), "here");
    // A link with only a "\l" mark and no address loses its result as well, unlike the refused
    // target above.
    EXPECT_EQ(FragmentMarkup(t, "{\\field{\\*\\fldinst HYPERLINK \\\\l \"mark\"}{\\fldrslt here}}y"), "y");
}

TEST(TRtfAnnotations, ProgramAreasComeBack)
{
    TDocumentTest t;
    const QByteArray chapter = FragmentMarkup(t, "{\\*\\atnid CH}{\\*\\annotation Caput}x");
    // The chapter text arrives in a font span whose attributes are left open here; only the
    // nesting, span inside chapter area, is checked.
    EXPECT_TRUE(chapter.startsWith("{C\\{F")) << chapter.constData();
    EXPECT_TRUE(chapter.endsWith("\\Caput\\F}\\C}x")) << chapter.constData();
    EXPECT_EQ(FragmentMarkup(t, "{\\*\\atnid IM}{\\*\\annotation inner}x"), "{I\\inner\\I}x");
    EXPECT_EQ(FragmentMarkup(t, "{\\*\\atnid OM}{\\*\\annotation outer}x"), "{O\\outer\\O}x");
    // An annotation with an unknown identifier is dropped whole, and its text must not slip into
    // the main text.
    EXPECT_EQ(FragmentMarkup(t, "{\\*\\atnid XY}{\\*\\annotation other}x"), "x");
    EXPECT_EQ(FragmentMarkup(t, "{\\xe Homer\\txe see Plato}"), "{Q\\i:Homer;see Plato\\Q}");
}

// The program's own conventions, written by hand: colours 17 and 18 as the
// chapter and command markers, annotations for chapters and margins,
// fallbacks after "\uc2", double-byte pairs, Johab and "\bin".
TEST(TRtfAnnotations, ConventionsFixture)
{
    TDocumentTest t;
    Preferences().RTFUseColors = true;
    TDatei* D = ImportRtfFile(t, ReadAll(TestData(QStringLiteral("rtf/conventions.rtf"))));
    const QByteArray text = PartContent(*D->Format->TxtFile);
    // Each piece is searched for by itself, so neither the order of the pieces nor the text
    // between them is tested.
    for (const QByteArray& want :
         {QByteArray("Liber primus\\F}\\C}"), QByteArray("{C\\Caput I\\C}"), QByteArray("{Q\\cmd\\Q}"),
          QByteArray("{Fq255\\rubrum\\F}"), QByteArray(" Arma{I\\1\\I}{O\\v. 1\\O} virumque\u2014 cano"),
          QByteArray("\u3042\u6F22"), QByteArray("\uAC00")})
        EXPECT_TRUE(text.contains(want)) << want.constData() << " in " << text.constData();
    EXPECT_FALSE(text.contains("xyz")) << text.constData();
}
