// An RTF paragraph marked right to left keeps the paragraph's right-to-left
// direction, and a document of such paragraphs is shaped without asking.
#include "RtfTestSupport.h"

#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Imports small RTF documents and checks the direction, alignment and language that right-to-left
// keywords leave behind. Each test wraps its paragraphs or runs in a minimal document, imports the
// bytes, finds a marker word and reads the formats at its position. Direction is read from the
// font of the paragraph format, the side of short lines from its Align, and the language from the
// font of the run, so the three can differ from one another. The last test puts the same questions
// to a notes part instead of the main text.
bool RtfRightToLeftAt(TDatei& D, const QString& word)
{
    const QString plain = MainPlainText(D);
    const qsizetype at = plain.indexOf(word);
    EXPECT_GE(at, 0) << word.toStdString();
    TAbsatz A;
    D.Format->TxtFile->Pos2AbsatzFormat(int32_t(at) + 1, A);
    return A.A[0].Schrift.SchriftIsRTL();
}

}  // namespace

TEST(RtfParagraphDirection, RtlparParagraphsReadRightToLeft)
{
    // The keyword written last decides: "\ltrpar\rtlpar" gives a right-to-left paragraph.
    struct {
        const char* name;
        QByteArray body;
        bool rightToLeft;
    } cases[] = {
        {"rtlpar", "\\pard\\rtlpar {\\rtlch \\u1602?\\u1575?\\u1604?} Arabic\\par ", true},
        {"rtlpar after ltrpar", "\\pard\\ltrpar\\rtlpar Hebrew\\par ", true},
        {"ltrpar", "\\pard\\ltrpar Arabic\\par ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        UseProgramConverters();
        TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Prima\\par " + c.body + "}");
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        // The marker word comes from the body itself: one case writes "Hebrew", the others
        // "Arabic".
        const QString word = QString::fromLatin1(c.body.contains("Hebrew") ? "Hebrew" : "Arabic");
        EXPECT_EQ(RtfRightToLeftAt(*D, word), c.rightToLeft);
        // The paragraph before must stay left to right, so the direction may not spread backwards.
        EXPECT_FALSE(RtfRightToLeftAt(*D, QStringLiteral("Prima")));
        // One right-to-left paragraph is enough to raise Rendering to 1 or more. "ltrpar" does not
        // contain "rtlpar", so the search in the body tells the cases apart.
        EXPECT_EQ(D->Format->Rendering >= 1, c.body.contains("rtlpar"));
    }
}

// Alignments name the page's sides: a right-to-left paragraph that names
// none ends its short last lines at the right, whatever its style says;
// one it names stays.
TEST(RtfParagraphDirection, ParagraphsWithoutAnAlignmentEndTheirLinesAtTheRight)
{
    // One style for each alignment, so that a case can take its alignment from a style and not
    // from the paragraph.
    const QByteArray styles = "{\\stylesheet{\\s0\\ql Normal;}{\\s1\\qj Body;}{\\s2\\qc Centre;}}";
    // The same left alignment ends in two ways. Coming from style 0 it gives 'R' under "\rtlpar",
    // but written as "\ql" in the paragraph it stays 'L'. Justified text becomes 'S' wherever it
    // was set and on either side of "\rtlpar", and centred text stays 'C'.
    struct {
        const char* name;
        QByteArray body;
        char align;
    } cases[] = {
        {"left style", "\\pard\\plain\\s0\\rtlpar Arabic\\par ", 'R'},
        {"justified style", "\\pard\\plain\\s1\\rtlpar Arabic\\par ", 'S'},
        {"centred style", "\\pard\\plain\\s2\\rtlpar Arabic\\par ", 'C'},
        {"no style named: Normal's left", "\\pard\\rtlpar Arabic\\par ", 'R'},
        {"justified before rtlpar", "\\pard\\qj\\rtlpar Arabic\\par ", 'S'},
        {"justified after rtlpar", "\\pard\\rtlpar\\qj Arabic\\par ", 'S'},
        {"named right", "\\pard\\rtlpar\\qr Arabic\\par ", 'R'},
        {"named left stays left", "\\pard\\rtlpar\\ql Arabic\\par ", 'L'},
        {"left to right keeps its style", "\\pard\\plain\\s0 Arabic\\par ", 'L'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        UseProgramConverters();
        TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + styles +
                                         "\\pard Prima\\par " + c.body + "}");
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        TTxtFile& text = *D->Format->TxtFile;
        TAbsatz A;
        text.Pos2AbsatzFormat(text.Search(0, "Arabic"), A);
        EXPECT_EQ(A.A[0].Align, c.align);
    }
}

// "alang" is the language of right-to-left runs, "lang" that of the others;
// the one written last of "rtlch" and "ltrch" says which a run is.
TEST(RtfParagraphDirection, RightToLeftRunsAreInTheirOwnLanguage)
{
    // In the first case both languages are given and "\rtlch" comes last, so 1025 wins over 1033.
    // In the third "\plain" clears 1037, and the right-to-left run, now without an "\alang", falls
    // back to its "\lang" 1033.
    struct {
        const char* name;
        QByteArray run;
        int32_t lang;
    } cases[] = {
        {"right to left", "{\\ltrch\\lang1033 \\rtlch\\alang1025 Arabic}", 1025},
        {"left to right", "{\\rtlch\\alang1025 \\ltrch\\lang1031 Arabic}", 1031},
        {"plain forgets alang", "{\\rtlch\\alang1037 \\plain\\rtlch\\lang1033 Arabic}", 1033},
        {"Hebrew", "{\\rtlch\\alang1037 Arabic}", 1037},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        UseProgramConverters();
        // Every run stands in a right-to-left paragraph, so the second case also shows that the
        // run and not the paragraph chooses the language.
        TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\rtlpar " + c.run +
                                         "\\par }");
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        TTxtFile& text = *D->Format->TxtFile;
        TSchrift S;
        // One position past the start lies inside the word, where the run's own font holds.
        text.Pos2Schrift(text.Search(0, "Arabic") + 1, S);
        EXPECT_EQ(S.Lang, c.lang);
    }
}

// A footnote's paragraphs follow the rule of the text's: right to left with
// "rtlpar", its short lines at the right, its Hebrew in its language.
TEST(RtfParagraphDirection, FootnotesFollowTheRuleOfParagraphs)
{
    TDocumentTest t;
    UseProgramConverters();
    // Set before the import, because it sends the footnotes to notes part 1, where they are looked
    // for below.
    Preferences().RTFFootnotes = 1;
    // The format goes in behind "\pard\plain", so an empty one leaves a plain left-to-right note.
    // The return type is spelled out so that the parts are joined into a QByteArray before the
    // arguments go away, even where Qt's "+" builds strings lazily.
    const auto note = [](const QByteArray& format, const QByteArray& text) -> QByteArray {
        return "{\\cs10000\\super \\chftn{\\footnote\\pard\\plain" + format + "{\\cs10000\\super \\chftn} " + text + "}}";
    };
    // The paragraph that holds both marks is left to right, so the first note can only have its
    // direction from its own "\rtlpar".
    TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi{\\stylesheet{\\*\\cs10000\\super \\additive footnote reference;}}"
                                 "\\pard Gallia" +
                                     note("\\rtlpar", "{\\ltrch\\lang1033\\rtlch\\alang1037 Hebrew} 1:1") + " est" +
                                     note("", "Latin") + " omnis\\par }");
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    TAppNotFile* notes = D->Format->AppNotFromNr('N', 1, false);
    ASSERT_NE(notes, nullptr);
    const QByteArray content = PartContent(*notes);
    TAbsatz A;
    notes->Pos2AbsatzFormat(notes->Search(0, "Hebrew"), A);
    EXPECT_TRUE(A.A[0].Schrift.SchriftIsRTL()) << content.constData();
    // Either right-hand alignment will do; the test does not fix whether the note is justified.
    EXPECT_TRUE(A.A[0].Align == 'R' || A.A[0].Align == 'S') << A.A[0].Align;
    TSchrift S;
    notes->Pos2Schrift(notes->Search(0, "Hebrew") + 1, S);
    EXPECT_EQ(S.Lang, 1037);
    // The second note follows the right-to-left one in the same part and must not take over its
    // direction.
    notes->Pos2AbsatzFormat(notes->Search(0, "Latin"), A);
    EXPECT_FALSE(A.A[0].Schrift.SchriftIsRTL()) << content.constData();
}
