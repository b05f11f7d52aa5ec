// Rebuilding a witness's text from the readings it attests: the keywords'
// cases on a three-word main text, through the string sink as the witness
// export and the matrix export drive it, and through the export's own walk.
#include "RebuilderFixture.h"

#include "core/text/LegacyCodePage.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/entries/TVariantManager.h"
#include "support/LemmaMarkCases.h"
#include "support/TestSupport.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <random>

#include <gtest/gtest.h>

TEST(TVMRebuilder, KeywordCases)
{
    struct {
        const char* name;
        QByteArray text;
        QByteArray words;
        QByteArray reading;
        QByteArray want;
        QByteArray file = {};  // the exported file, where it differs: a paragraph a line
    } cases[] = {
        {"a plain reading replaces the lemma", "a b c\r\n", "1", "x", "a x c"},
        {"an omission leaves one space", "a b c\r\n", "1", "om.", "a c"},
        {"a repetition writes the lemma twice", "a b c\r\n", "1", "iter.", "a b b c"},
        {"two words change places", "a b c d\r\n", "1-2", "tr.", "a c b d"},
        {"an addition follows the lemma", "a b c\r\n", "1", "add. y", "a b y c"},
        {"an added hyphen joins", "a b c\r\n", "1", "add. -y", "a b\x1Dy c"},
        {"a prefix goes before the lemma", "a b c\r\n", "1", "praem. y", "a y b c"},
        {"a prefix's hyphen joins", "a b c\r\n", "1", "praem. y-", "a y\x1D" "b c"},
        {"a correction goes into a note", "a b c\r\n", "1", "x ac.", "a{ b [x ac.]}c"},
        {"two keywords cut out, the note keeps them", "a b c\r\n", "1", "add. x pc.", "a{ b [add. x pc.]}c"},
        {"longer words", "a b c\r\n", "1", "praem. yz", "a yz b c"},
        {"longer added words", "a b c\r\n", "1", "add. yz", "a b yz c"},
        {"a reading at the first word", "a b c\r\n", "0", "x", "x b c"},
        {"a reading at the last word", "a b c\r\n", "2", "x", "a b x"},
        {"an omission across paragraphs", "a b\r\nc d\r\n", "1-2", "om.", "a d"},
        // Punctuation stays where it stood: between transposed words, and
        // after an omitted word, whose separator before it goes unless it
        // ends a paragraph (a blank in the string). Between two marks an
        // omitted word's own mark goes unless it is the stronger one.
        {"punctuation between transposed words", "a b, c d\r\n", "1-2", "tr.", "a c, b d"},
        {"punctuation around transposed words", "a b, c; d\r\n", "1-2", "tr.", "a c, b; d"},
        {"an omission between commas", "a, b, c\r\n", "1", "om.", "a, c"},
        {"an omission after a full stop", "a. b, c\r\n", "1", "om.", "a. c"},
        {"an omission before a full stop", "a, b. c\r\n", "1", "om.", "a,. c"},
        {"an omitted first word", "a, b c\r\n", "0", "om.", ", b c"},
        {"an omission keeps the paragraph end before it", "a\r\nb, c\r\n", "1", "om.", "a , c", "a\r\n, c"},
        {"an omission keeps the paragraph end after it", "a b.\r\nc\r\n", "1", "om.", "a. c", "a.\r\nc"},
        {"a prefix keeps the lemma whole", "a b, c\r\n", "1", "praem. y", "a y b, c"},
        {"a note keeps the lemma whole", "a b, c\r\n", "1", "x ac.", "a{ b, [x ac.]}c"},
        // A keyword is a word of its own; a reading's own marks stand for
        // the lemma's at that end; a numeral is no mark; a digit written as
        // a siglum without identifier is text of the reading.
        {"a word ending like a keyword", "a b c\r\n", "1", "x lac.", "a x lac. c"},
        {"a word ending like a repetition", "a b c\r\n", "1", "aliter.", "a aliter. c"},
        {"a reading's own closing mark", "a b, c\r\n", "1", "x;", "a x; c"},
        {"a reading that is a number", "a 10 c\r\n", "1", "{V\\5\\V}", "a 5 c"},
        // A reading that says it has none of the lemma's marks (as the TEI
        // import writes it) gets none.
        {"a reading without the lemma's closing mark", "a b, c\r\n", "1", "x^!", "a x c"},
        {"a reading without the lemma's opening mark", "a (b c\r\n", "1", "^!x", "a x c"},
        {"a reading without the marks around the lemma", "a (b), c\r\n", "1", "^!x^!", "a x c"},
        {"an omission without the lemma's marks", "a b, c\r\n", "1", "om.^!", "a c"},
        {"an omission of a clause without its full stop", "a, b c. D\r\n", "1-2", "om.^!", "a, D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRebuildEdition edition(c.text, Entry(c.words, c.reading + " 1"));
        bool taken = false;
        EXPECT_EQ(edition.Rebuilt(0, &taken), c.want);
        EXPECT_TRUE(taken);
        // The export's walk over the whole text, into an 8-bit file.
        EXPECT_EQ(edition.Exported(), c.file.isEmpty() ? c.want : c.file);
    }
}

// A numeral (Ethiopic here, which an 8-bit file cannot hold) is a word of
// the lemma: only the word separator after it stays.
TEST(TVMRebuilder, NumeralsAreNoMarks)
{
    TRebuildEdition edition("a \xE1\x8D\xBB\xE1\x8D\xA1 c\r\n", Entry("1", "x 1"));
    bool taken = false;
    EXPECT_EQ(edition.Rebuilt(0, &taken), "a x\xE1\x8D\xA1 c");
    EXPECT_TRUE(taken);
}

// What follows a lemma's last word up to the next word (punctuation, a
// closing quotation mark) is no part of the lemma: it reaches the text once,
// after the reading, whatever the reading does with the lemma's words; with
// the lemma inside the text and at its end.
TEST(TVMRebuilder, PunctuationAfterTheLemmaStays)
{
    struct {
        const char* name;
        QByteArray words;
        QByteArray reading;
        QByteArray want;  // %1 stands for the punctuation
    } kinds[] = {
        {"a plain reading", "2", "x", "a b x%1"},
        {"an omission", "2", "om.", "a b%1"},
        {"an addition", "2", "add. y", "a b c y%1"},
        {"a transposition", "1-2", "tr.", "a c b%1"},
        {"a repetition", "2", "iter.", "a b c c%1"},
    };
    const QByteArray marks[] = {",", ".", ";", "\xE2\x80\x9D", ""};
    for (const auto& k : kinds) {
        for (const QByteArray& mark : marks) {
            for (const QByteArray after : {" d", ""}) {
                SCOPED_TRACE((QByteArray(k.name) + " before \"" + mark + after + "\"").constData());
                TRebuildEdition edition("a b c" + mark + after + "\r\n", Entry(k.words, k.reading + " 1"));
                const QByteArray want = QByteArray(k.want).replace("%1", mark) + after;
                bool taken = false;
                EXPECT_EQ(edition.Rebuilt(0, &taken), want);
                EXPECT_TRUE(taken);
                // The 8-bit file holds the quotation mark in the legacy code page.
                EXPECT_EQ(FromLegacyCodePage(edition.Exported()), QString::fromUtf8(want));
            }
        }
    }
}

// The marks around a lemma (quotation marks and brackets before and after
// it, a full stop after it) stay where they stand whatever the reading does
// with the lemma's words, inside the text and at its end (before the
// section's tag that closes the last paragraph); an omission takes the
// marks that enclose the lemma alone along with it.
TEST(TVMRebuilder, MarksAroundTheLemmaStay)
{
    for (const TLemmaMarkKind& k : LemmaMarkKinds) {
        for (const auto& [open, close] : LemmaMarks) {
            const QByteArray lemma = LemmaBetween(k, open, close);
            const QByteArray reading = WitnessBetween(k, open, close);
            for (const bool atEnd : {false, true}) {
                SCOPED_TRACE((QByteArray(k.name) + " of " + lemma + (atEnd ? " at the end" : " inside")).constData());
                // A full stop that closes the lemma is the text's last mark.
                const QByteArray end = atEnd ? (close == "." ? "" : ".") : " z.";
                const QByteArray text = "a " + lemma + end + (atEnd ? "{S\\\\S}\r\n" : "\r\n");
                QByteArray want = "a " + reading + end;
                if (k.witness == "%3")
                    want.remove(1, 1);  // no mark before it: the blank before the lemma goes with it
                TRebuildEdition edition(text, Entry(k.words, k.reading + " 1"));
                EXPECT_EQ(edition.Rebuilt(0), want);
                EXPECT_EQ(FromLegacyCodePage(edition.Exported()), QString::fromUtf8(want));
            }
        }
    }
}

// The witness export of the road-map edition: every witness keeps the main
// text's punctuation where its reading replaced, omitted or moved words.
TEST(TVMRebuilder, RoadmapWitnessesKeepThePunctuation)
{
    TDocumentTest test;
    TDatei* D = TDatei::Open(test.Write("Roadmap.qrx", ReadAll(TestData("witnesses/roadmap/Roadmap.qrx"))), nullptr,
                             false);
    ASSERT_NE(D, nullptr);
    TVariantManager::Install(RebuilderMakers());
    const QByteArray tail = "Gallos ab Aquitanis Garumna ";
    const QByteArray want[] = {
        "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani, tertiam qui ipsorum "
        "lingua Galli, nostra Galli appellantur. Hi omnes lingua, institutis, legibus inter differunt se. " + tail +
            "flumen, a Belgis Matrona et Sequana dividit.",
        "Gallia est omnis divisa in tres partes, quarum unam incolunt Belgae, aliam Aquitani, tertiam qui ipsorum "
        "lingua Celtae, nostra Galli appellantur. Hi omnes lingua, legibus inter se differunt. " + tail +
            "fluuius, a Belgis Matrona et Sequana dividit.",
        "Gallia est omnis diuisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani, tertiam qui ipsorum "
        "lingua Galli, appellantur. Hi omnes lingua, institutis, legibus inter se differunt. " + tail +
            "fluuius, a Belgis Matrona et Sequana dividit.",
        "Gallia est omnis diuisa in partes tres, quarum unam incolunt Belge, aliam Aquitani, tertiam qui ipsorum "
        "lingua Celtae, nostra Galli appellantur. Hi omnes lingua, institutis, legibus inter differunt se. " + tail +
            "flumen, a Belgis Matrona et Sequana dividit.",
    };
    for (uint32_t ms = 1; ms <= 4; ++ms) {
        SCOPED_TRACE(ms);
        const QString file = test.Docs() + QStringLiteral("/witness%1.txt").arg(ms);
        ASSERT_TRUE(D->ExportMss(3, file, Witness(ms)));
        EXPECT_EQ(ReadAll(file), want[ms - 1]);
    }
}

// Both keywords are found and cut: the reading counts as an addition, and
// what is left of its own text is x alone.
TEST(TVMRebuilder, FlagsDescribeTheLastReading)
{
    TRebuildEdition edition("a b c\r\n", Entry("1", "add. x pc. 1: y 2"));
    QByteArray out;
    auto sink = TVariantManager::CreateString(edition.D(), out);
    const TVariant first = edition.Reading(0), second = edition.Reading(1);
    int32_t next = 1;
    EXPECT_TRUE(sink->GetVariant(edition.App(), 1, next, edition.Tag(), first.T1, first.T2 - 1, -1, -1, false));
    EXPECT_TRUE(sink->CommAdd());
    next = 1;
    EXPECT_TRUE(sink->GetVariant(edition.App(), 1, next, edition.Tag(), second.T1, second.T2 - 1, -1, -1, true));
    EXPECT_FALSE(sink->CommAdd());
}

TEST(TVMRebuilder, EmptyFirstReadingIsRefused)
{
    TRebuildEdition edition("a b c\r\n", Entry("1", "x 2: 1"));
    QByteArray out;
    auto sink = TVariantManager::CreateString(edition.D(), out);
    TVariant empty = edition.Reading(0);
    empty.T2 = empty.T1;  // nothing of the reading's text
    int32_t next = 0;
    EXPECT_FALSE(sink->GetVariant(edition.App(), 1, next, edition.Tag(), empty.T1, empty.T2 - 1, -1, -1, false));
    EXPECT_EQ(out, "");
    EXPECT_EQ(next, 0);
}

// A note's place or correction is no text of the witness to switch to.
TEST(TVMRebuilder, MarkupSinkRefusesPlacesAndCorrections)
{
    for (const QByteArray reading : {"x sl.", "x mg.", "x ac.", "x pc."}) {
        SCOPED_TRACE(reading.constData());
        TRebuildEdition edition("a b c\r\n", Entry("1", reading + " 1"));
        auto sink = TVariantManager::CreateMarkup(edition.D(), *edition.D().Format->TxtFile);
        const TVariant v = edition.Reading(0);
        int32_t next = 1;
        EXPECT_FALSE(sink->GetVariant(edition.App(), 1, next, edition.Tag(), v.T1, v.T2 - 1, -1, -1, false));
        EXPECT_EQ(sink->Txt(), "");
    }
    TRebuildEdition plain("a b c\r\n", Entry("1", "x 1"));
    auto sink = TVariantManager::CreateMarkup(plain.D(), *plain.D().Format->TxtFile);
    const TVariant v = plain.Reading(0);
    int32_t next = 1;
    EXPECT_TRUE(sink->GetVariant(plain.App(), 1, next, plain.Tag(), v.T1, v.T2 - 1, -1, -1, false));
    EXPECT_EQ(sink->Txt().trimmed(), "x");
}

// The witness's annotation follows the reading in the note.
TEST(TVMRebuilder, AnnotationGoesIntoTheNote)
{
    TRebuildEdition edition("a b c\r\n", Entry("1", "x 1 (cor)"));
    QByteArray out;
    auto sink = TVariantManager::CreateString(edition.D(), out);
    const TVariant v = edition.Reading(0);
    const int32_t k1 = edition.App().Search(v.T1, "cor"), k2 = k1 + 2;
    int32_t next = 0;
    EXPECT_TRUE(sink->GetVariant(edition.App(), 1, next, edition.Tag(), v.T1, v.T2 - 1, k1, k2, false));
    sink->TakeText(next, 2, false);
    EXPECT_EQ(out, "a{ b [x cor]}c");
}

namespace {

QByteArray Letters(int32_t n)
{
    QByteArray s = QByteArray::number(n);
    for (char& c : s)
        c = char('a' + (c - '0'));
    return s;
}

}  // namespace

// Synthetic witnesses: a main text and an apparatus made from random
// omissions, substitutions, additions, prefixes, repetitions and
// transpositions of one witness; its export gives back its word sequence.
TEST(TVMRebuilder, SyntheticWitnessesComeBack)
{
    constexpr int32_t Words = 300;
    QByteArray text;
    for (int32_t i = 0; i < Words; ++i)
        text += "w" + QByteArray::number(i) + (i % 40 == 39 ? "\r\n" : " ");
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QByteArray apparatus;
        QList<QByteArray> witness;
        for (int32_t i = 0; i < Words; ++i) {
            // Readings spell their numbers in letters: digits would read as witnesses.
            const QByteArray w = "w" + QByteArray::number(i), n = QByteArray::number(i), l = Letters(i);
            const int32_t op = int32_t(rng() % 14);
            if (op == 0) {
                apparatus += Entry(n, "x" + l + " 1");
                witness << "x" + l;
            } else if (op == 1) {
                apparatus += Entry(n, "om. 1");
            } else if (op == 2) {
                apparatus += Entry(n, "add. y" + l + " 1");
                witness << w << "y" + l;
            } else if (op == 3) {
                apparatus += Entry(n, "praem. p" + l + " 1");
                witness << "p" + l << w;
            } else if (op == 4) {
                apparatus += Entry(n, "iter. 1");
                witness << w << w;
            } else if (op == 5 && i + 1 < Words) {
                apparatus += Entry(n + "-" + QByteArray::number(i + 1), "tr. 1");
                witness << "w" + QByteArray::number(i + 1) << w;
                ++i;
            } else {
                witness << w;
            }
        }
        TRebuildEdition edition(text, apparatus.isEmpty() ? QByteArray("\r\n") : apparatus);
        const QList<QByteArray> got = edition.Exported().simplified().split(' ');
        ASSERT_EQ(got, witness);
    }
}
