// Right-to-left paragraphs of a TEI file come in with the paragraph's
// right-to-left direction, by their language or their first strong letter,
// and such a document is shaped without asking.
#include "TeiImportSupport.h"

#include "convert/tei/TDateiToTEI.h"
#include "core/format/TAbsatz.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <gtest/gtest.h>

namespace {

// Whether the paragraph holding the first occurrence of word reads right
// to left.
bool TeiRightToLeftAt(TDatei& D, const QString& word)
{
    TTxtFile& text = *D.Format->TxtFile;
    const QByteArray content = TeiPartText(D, QStringLiteral("Text"));
    const qsizetype at = content.indexOf(word.toUtf8());
    EXPECT_GE(at, 0) << word.toStdString();
    TAbsatz A;
    text.Pos2AbsatzFormat(int32_t(QString::fromUtf8(content.left(at)).size()) + 1, A);
    return A.A[0].Schrift.SchriftIsRTL();
}

}  // namespace

TEST(TeiParagraphDirection, ParagraphsComeInByLanguageOrFirstStrongLetter)
{
    struct {
        const char* name;
        QByteArray body;
        const char* word;
        bool rightToLeft;
    } cases[] = {
        {"Arabic by xml:lang", "<p xml:lang=\"ar\">qala al-shaykh</p>", "qala", true},
        {"Syriac verse by xml:lang", "<lg><l xml:lang=\"syr\">ܒܪܫܝܬ ܐܝܬܘܗܝ</l></lg>", "ܒܪܫܝܬ", true},
        {"Hebrew inherited from the division", "<div xml:lang=\"he\"><p>בְּרֵאשִׁית בָּרָא</p></div>", "בָּרָא", true},
        {"Persian with a region", "<p xml:lang=\"fa-IR\">ketab</p>", "ketab", true},
        {"script subtag wins over the language", "<p xml:lang=\"ar-Latn\">kitab</p>", "kitab", false},
        {"Yiddish in Hebrew script", "<p xml:lang=\"yi-Hebr\">ייִדיש</p>", "ייִדיש", true},
        {"no language, Arabic first letter", "<p>  «قال» Galen</p>", "Galen", true},
        {"no language, Latin first letter", "<p>Galen «قال»</p>", "Galen", false},
        {"note letters do not count", "<p><note>قال</note>Gallia est</p>", "Gallia", false},
        {"a stated direction wins", "<p xml:lang=\"ar\" rend=\"direction:ltr\">qala</p>", "qala", false},
        {"Greek", "<p xml:lang=\"grc\">Τέλος ἔλαβε</p>", "Τέλος", false},
        // three-letter codes of ISO 639-2 and 639-3
        {"ara", "<p xml:lang=\"ara\">qala</p>", "qala", true},
        {"heb", "<p xml:lang=\"heb\">bereshit</p>", "bereshit", true},
        {"per", "<p xml:lang=\"per\">ketab</p>", "ketab", true},
        {"urd", "<p xml:lang=\"urd\">kitab</p>", "kitab", true},
        {"yid", "<p xml:lang=\"yid\">yidish</p>", "yidish", true},
        {"syr", "<p xml:lang=\"syr\">shlama</p>", "shlama", true},
        {"lat", "<p xml:lang=\"lat\">Gallia قال</p>", "Gallia", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QString file = t.Write(QStringLiteral("direction.xml"), TeiImportFile("<p>Prima</p>" + c.body));
        TDatei* D = ImportTeiFile(file);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(TeiRightToLeftAt(*D, QString::fromUtf8(c.word)), c.rightToLeft);
        EXPECT_FALSE(TeiRightToLeftAt(*D, QStringLiteral("Prima")));
        // Complex rendering is on for right-to-left text without a
        // question; left-to-right text with such letters is still asked
        // about (and a test answers No).
        if (c.rightToLeft) {
            EXPECT_GE(D->Format->Rendering, 1);
            EXPECT_EQ(t.Boxes(), QString());
        }
    }
}

// An element's language holds inside it only: the paragraph after an
// Arabic one is in the language of its ancestors again, in the document
// and in its TEI export.
TEST(TeiParagraphDirection, LanguageHoldsInsideItsElementOnly)
{
    struct {
        const char* name;
        QByteArray body;
        const char* word;
        const char* language;  // the start of its exported xml:lang ("" none)
    } cases[] = {
        {"after an Arabic paragraph", "<p xml:lang=\"ar\">قال</p><p>Gallia est</p>", "Gallia", ""},
        {"after an Arabic verse, in a Latin division",
         "<div xml:lang=\"la\"><lg><l xml:lang=\"ar\">قال</l><l>Gallia est</l></lg></div>", "Gallia", "la"},
        {"after a Hebrew word", "<p xml:lang=\"la\"><foreign xml:lang=\"he\">ברא</foreign> Gallia est</p>", "Gallia",
         "la"},
        {"the Arabic itself", "<p>Gallia</p><p xml:lang=\"ar\">قال</p>", "قال", "ar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("language.xml"), TeiImportFile(c.body)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        const QString out = t.Write(QStringLiteral("out.xml"), "");
        ASSERT_TRUE(ExportTEIFile(*D, out, 1));
        const QString language = XmlLanguageAt(out, QString::fromUtf8(c.word));
        if (*c.language == 0)
            EXPECT_FALSE(language.startsWith(QLatin1String("ar"))) << language.toStdString();
        else
            EXPECT_TRUE(language.startsWith(QLatin1String(c.language))) << language.toStdString();
    }
}

// Notes come in by the rule of paragraphs, but a language they do not state
// themselves does not outweigh their letters: a Hebrew note reads right to
// left (its short lines end at the right), an English note in a Hebrew text
// left to right, a note without letters as the text around it.
TEST(TeiParagraphDirection, NotesTakeTheRuleOfParagraphs)
{
    struct {
        const char* name;
        QByteArray body;
        const char* word;  // in the note
        bool rightToLeft;
    } cases[] = {
        {"Hebrew note in a Latin text", "<p xml:lang=\"la\">Gallia est<note>ראה רות 1:1</note> omnis</p>", "רות", true},
        {"Latin note in a Hebrew text", "<p xml:lang=\"he\">בראשית<note xml:lang=\"la\">vide Gen. 1:1</note> ברא</p>",
         "vide", false},
        {"English note, no language of its own, in a Hebrew text",
         "<div xml:lang=\"he\"><p>בראשית<note>see Gen 1:1</note> ברא</p></div>", "see", false},
        {"note in Arabic by its own language", "<p>Gallia<note xml:lang=\"ar\">1:1 Galen</note> est</p>", "Galen", true},
        {"note without letters in an Arabic text", "<p xml:lang=\"ar\">قال<note>1948, 12</note> أبقراط</p>", "1948",
         true},
        {"Latin note", "<p>Gallia est<note>vide 1:1</note> omnis</p>", "vide", false},
        {"note of paragraphs", "<p>Gallia est<note><p>ראה רות</p></note> omnis</p>", "רות", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("notes.xml"), TeiImportFile(c.body)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        TAppNotFile* notes = D->Format->AppNotFromNr('N', 1, false);
        ASSERT_NE(notes, nullptr);
        const int32_t at = notes->Search(0, c.word);
        ASSERT_GE(at, 0) << PartContent(*notes).constData();
        TAbsatz A;
        notes->Pos2AbsatzFormat(at, A);
        EXPECT_EQ(A.A[0].Schrift.SchriftIsRTL(), c.rightToLeft) << PartContent(*notes).constData();
        if (c.rightToLeft)
            EXPECT_TRUE(A.A[0].Align == 'R' || A.A[0].Align == 'S') << A.A[0].Align;
    }
}
