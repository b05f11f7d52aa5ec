// The RTF writer: characters, colours, columns, margin texts, fields,
// entries as footnotes, names in the tables, and well-formed output over
// random documents.
#include "convert/rtfwriter/RtfFormatWords.h"
#include "convert/rtfwriter/TRtfOutput.h"
#include "convert/rtfwriter/TRtfWriter.h"

#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/markup/MarkupEscapes.h"
#include "core/numbers/Units.h"
#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/references/TRtfFieldText.h"
#include "support/TestSupport.h"
#include "tests/convert/rtfwriter/RtfWriterTestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The main text's RTF for a one-paragraph text.
QByteArray RtfOfText(const QByteArray& text)
{
    // Export returns the bytes by value, so they outlive the edition, which closes its document
    // when this function returns.
    TRtfEdition edition(TeiParts(text));
    return edition.Export();
}

// The entries of the colour table by index (index 0 is the automatic colour).
QList<QByteArray> RtfColourEntries(const QByteArray& rtf)
{
    const qsizetype start = rtf.indexOf("{\\colortbl;");
    // Without a colour table start is -1 and this result means nothing, so the test below looks at
    // both positions.
    const qsizetype end = rtf.indexOf('}', start);
    if (start < 0 || end < 0)
        return {};
    // The offset 10 ends at the semicolon after "{\colortbl", not behind it. The split therefore
    // gives an empty element first, for the automatic colour, and a position in the list equals
    // the number in \cf.
    return rtf.mid(start + 10, end - start - 10).split(';');
}

}  // namespace

TEST(TRtfWriter, CharactersAndEscapes)
{
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
    } cases[] = {
        {"hyphen is non-breaking", "a-b", "a\\_b"},
        {"soft hyphen", "a^-b", "a\\-b"},
        {"no-break space", "a^.b", "a\\~b"},
        {"em dash", "a\xE2\x80\x94" "b", "a\\emdash b"},
        {"e acute in the code page", "caf\xC3\xA9", "caf\\'e9"},
        {"CJK", "\xE4\xB8\x80", "\\u19968?"},
        {"above U+7FFF is signed", "\xEF\xBC\x81", "\\u-255?"},
        {"beyond the BMP as two surrogates", "\xF0\x9D\x84\x9E", "\\u-10188?\\u-8930?"},
        {"escaped braces and backslash", "a^[b^]c^/d", "a\\{b\\}c\\\\d"},
        {"tab and line", "a\tb\rc", "a\\tab b\\line c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = RtfOfText(c.text);
        EXPECT_TRUE(rtf.contains(c.want)) << rtf.constData();
    }
}

// Fields build their RTF from the shared words by number.
TEST(TRtfWriter, ControlWordByNumber)
{
    // Without a second argument the word carries no number; with one, the number follows the word
    // directly, sign included. The blank that ends the word is part of the result in both cases.
    EXPECT_EQ(RtfControlWordText(99), "\\field ");
    EXPECT_EQ(RtfControlWordText(142), "\\fldinst ");
    EXPECT_EQ(RtfControlWordText(143, -5), "\\fldrslt-5 ");
    EXPECT_EQ(RtfControlWordText(rw_qrxwflg, 37), "\\qrxwflg37 ");
}

TEST(TRtfWriter, DocumentFrameAndEmptyRange)
{
    TRtfEdition edition(TeiParts("alpha"));
    bool ok = false;
    const QByteArray rtf = edition.Export(&ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi{\\fonttbl")) << rtf.constData();
    EXPECT_TRUE(RtfBracesBalance(rtf)) << rtf.constData();
    // This is the character style that the footnote marks refer to by \cs10000, so the stylesheet
    // has to define it even for a text without notes.
    EXPECT_TRUE(rtf.contains("{\\*\\cs10000\\super \\additive footnote reference;}"));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TTxtFile& text = *edition.D().Format->TxtFile;
    // An empty range reports failure and writes nothing at all, not even the RTF header, so the
    // buffer must stay empty.
    EXPECT_FALSE(ExportRTF(text, 3, 3, false, out));
    EXPECT_TRUE(out.data().isEmpty());
}

TEST(TRtfWriter, ColoursKeepRedAndGreenForChaptersAndCommands)
{
    // The number after "Fq" is the colour with red in the low byte, so 255 is plain red. Text in
    // that colour goes to entry 5, whose blue of 1 keeps it apart from entry 17, the pure red of
    // chapters. Commands get the pure green of entry 18, and a colour the table does not hold yet
    // is added behind them as 19.
    const QByteArray rtf = RtfOfText("{C\\Head\\C}{Fq255\\red\\F} {Fq5649426\\odd\\F} {Q\\cmd\\Q}");
    const QList<QByteArray> colours = RtfColourEntries(rtf);
    // Entries up to 19 are read below, so a shorter table has to end the test here.
    ASSERT_GE(colours.size(), 20) << rtf.constData();
    EXPECT_EQ(colours[5], "\\red255\\green0\\blue1");
    EXPECT_EQ(colours[17], "\\red255\\green0\\blue0");
    EXPECT_EQ(colours[18], "\\red0\\green255\\blue0");
    EXPECT_EQ(colours[19], "\\red18\\green52\\blue86");  // 5649426 = 0x563412, red in the low byte
    EXPECT_TRUE(rtf.contains("\\cf17 Head")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\cf5 red")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\cf19 odd")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\cf18 cmd")) << rtf.constData();
}

TEST(TRtfWriter, TwoColumnSectionGetsEqualColumns)
{
    TAbschnitt section;
    section.Undefine();
    section.nSpalten = 2;
    section.Zwischenraum = 50;
    section.Breite = 1000;
    TRtfOutput out;
    RtfFormatWords::Section(out, section, nullptr);
    // Two columns have one gap between them: 1000 - 50 leaves 950, which is converted to twips and
    // then halved. Rounding comes last, as in ColumnWidthTwips, so both give the same number.
    const QByteArray width = "\\colw" + QByteArray::number(std::lround(TmmToTwips(950) / 2.0));
    EXPECT_EQ(out.Bytes().count("\\colno"), 2) << out.Bytes().constData();
    EXPECT_EQ(out.Bytes().count(width), 2) << out.Bytes().constData();
    // The space to the right belongs to the first column alone, since the last one has no
    // neighbour.
    EXPECT_EQ(out.Bytes().count("\\colsr"), 1) << out.Bytes().constData();
    EXPECT_EQ(RtfFormatWords::ColumnWidthTwips(1000, 50, 2), std::lround(TmmToTwips(950) / 2.0));
}

TEST(TRtfWriter, MarginTextIsAnAnnotation)
{
    const QByteArray rtf = RtfOfText("alpha {I\\inner note\\I} beta");
    const qsizetype at = rtf.indexOf("{\\*\\atnid IM}{\\annotation{{");
    ASSERT_GE(at, 0) << rtf.constData();
    // Searching from the annotation's start shows that the note stands behind its opening. A
    // missing note gives -1 and fails the same comparison.
    EXPECT_GT(rtf.indexOf("inner note", at), at);
    EXPECT_TRUE(RtfBracesBalance(rtf));
}

TEST(TRtfWriter, HyperlinkFieldWritesItsOwnRtf)
{
    TRtfEdition edition(TeiParts("see LINK here"));
    TTxtFile& text = *edition.D().Format->TxtFile;
    QByteArray opening, closing;
    ASSERT_TRUE(TFieldServices::Current().NewFieldMarkup(text, 6, {QStringLiteral("https://example.org/")}, opening,
                                                          closing));
    const int32_t at = text.Search(0, "LINK");
    // The bounds are the positions on either side of the four letters of LINK, at - 1 and at + 4,
    // and the field's markup around "site" takes their place.
    text.Insert(at - 1, at + 4, (opening + "site" + closing).constData());
    // The field is found again by the first two bytes of its opening markup, because GetField
    // wants the position where the field begins.
    const int32_t fieldAt = text.Search(0, opening.left(2).constData());
    std::unique_ptr<TTextFieldObject> object = TFieldServices::Current().GetField(text, fieldAt);
    const auto* field = dynamic_cast<const TRtfFieldText*>(object.get());
    // The cast gives null both when no field was found and when the field has no RTF of its own,
    // so either ends the test here.
    ASSERT_NE(field, nullptr);
    const QByteArray rtf = edition.Export();
    // The field's two halves must enclose its text without a gap, which shows that the writer took
    // them over unchanged.
    EXPECT_TRUE(rtf.contains(field->ToRTF1() + "site" + field->ToRTF2())) << rtf.constData();
    EXPECT_TRUE(rtf.contains("HYPERLINK \"https://example.org/\""));
}

// Apparatus entry on words 3 to 5, notes entry on word 1.
TEST(TRtfWriter, EntriesBecomeFootnotesAndEndnotes)
{
    // Words count from 0, so "zero" is word 0, and 3-5 covers "three four five".
    const auto parts = TeiParts("zero one two three four five six", TeiEntry("3-5", "three four five", "app text"),
                                TeiEntry("1", "one", "note text"));
    {
        TRtfEdition edition(parts);
        const QByteArray rtf = edition.Export();
        // The mark follows the entry's last word, here word 5. The notes entry below differs by
        // \ftnalt, which makes a footnote an endnote.
        const qsizetype app = rtf.indexOf("five{\\cs10000\\super \\chftn{\\footnote{");
        ASSERT_GE(app, 0) << rtf.constData();
        EXPECT_GT(rtf.indexOf("app text", app), app);
        const qsizetype note = rtf.indexOf("one{\\cs10000\\super \\chftn{\\footnote\\ftnalt{");
        ASSERT_GE(note, 0) << rtf.constData();
        EXPECT_GT(rtf.indexOf("note text", note), note);
        EXPECT_TRUE(RtfBracesBalance(rtf));
    }
    {
        TRtfEdition edition(parts);
        Preferences().RTFReadMVZ = true;
        const QByteArray rtf = edition.Export();
        // Notes parts are scanned first: the endnote takes counter 1.
        EXPECT_TRUE(rtf.contains("{\\cs10000\\super \\v a2}three")) << rtf.constData();
        // The hidden mark "a2" stands once before word 3 and once after word 5. The second time
        // the footnote sits inside it, between the "a" and the "2", so the closing "}}2}" is
        // checked on its own below.
        EXPECT_TRUE(rtf.contains("five{\\cs10000\\super \\v a{\\footnote{\\cs10000\\super \\v a2}")) << rtf.constData();
        EXPECT_TRUE(rtf.contains("}}2}")) << rtf.constData();
        EXPECT_TRUE(RtfBracesBalance(rtf));
    }
}

// Names go through the character routine: a backslash or brace in a font
// or template name broke the file, and Greek came out as "?".
TEST(TRtfWriter, NamesInTablesAreEscaped)
{
    TRtfEdition edition(TeiParts("alpha"));
    TDateiFormat& format = *edition.D().Format;
    // The list alternates number and name between bars, so these names must come out under \f1 and
    // \f2. The Greek letters U+0391, U+03B2 and U+03B3 are 913, 946 and 947 in decimal.
    format.SetFonts(QStringLiteral("|1|Odd\\{Font}|2|\u0391\u03B2\u03B3|"));
    TAbsatz abs;
    abs.Undefine();
    ASSERT_GT(format.NeueParaVorlage(QStringLiteral("Q{u}ote\\\u03A9"), 0, 0, abs, false), 0);
    const QByteArray rtf = edition.Export();
    EXPECT_TRUE(rtf.contains("{\\f1 Odd\\\\\\{Font\\};}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\f2 \\u913?\\u946?\\u947?;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains(" Q\\{u\\}ote\\\\\\u937?;}")) << rtf.constData();
    EXPECT_TRUE(RtfBracesBalance(rtf));
}

TEST(TRtfWriter, RandomDocumentsGiveWellFormedRtf)
{
    const QList<char32_t> alphabet = {U'a', U'Z', U' ', U'\\', U'{', U'}', U'^', U'-', U'\u03B1', U'\u03A9',
                                      U'\u00E9', U'\u4E00', U'\uFF01', U'\U0001D11E', U'\t', U'.'};
    // One document serves all seeds. Each round sets the fonts and the text anew, but a failing
    // seed still runs on a document that the earlier rounds have used.
    TRtfEdition edition(TeiParts("seed"));
    TDateiFormat& format = *edition.D().Format;
    TTxtFile& text = *edition.D().Format->TxtFile;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // The generator is seeded with the number shown in the trace, so a failing round draws the
        // same numbers again when it is repeated.
        std::mt19937 rng(seed);
        const auto randomString = [&](int32_t length) {
            QString s;
            for (int32_t i = 0; i < length; ++i) {
                const char32_t c = alphabet[qsizetype(rng() % alphabet.size())];
                // U+1D11E becomes two UTF-16 units here, so the string can be longer than the
                // length asked for.
                s += QString::fromUcs4(&c, 1);
            }
            return s;
        };
        // The name has 1 to 12 characters. A bar is taken out because it would end the name within
        // the font list.
        format.SetFonts("|1|" + randomString(int32_t(rng() % 12) + 1).remove(u'|') + "|");
        QByteArray paragraphs;
        const int32_t count = int32_t(rng() % 4) + 1;
        for (int32_t p = 0; p < count; ++p)
            paragraphs += EscapeMarkupA(randomString(int32_t(rng() % 40)).toUtf8(), false) + "\r\n";
        // The new paragraphs replace the main text of the round before. Their characters were
        // escaped above, so a random brace or backslash counts as text and does not open or close
        // markup of the document.
        text.Insert(0, text.PosLast() - 3, (paragraphs + "{S\\\\S}\r\n").constData());
        bool ok = false;
        const QByteArray rtf = edition.Export(&ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
        ASSERT_TRUE(RtfBracesBalance(rtf)) << rtf.constData();
    }
}
