// Putting a variant into the text with the real rebuilder, as the
// program's command does it: afterwards every witness reads as it did
// before (the entry names each one with its text, in the form the entry
// had), the marks around the lemma stay in the main text, and one undo
// gives every part back byte for byte.
#include "tests/document/UndoTestSupport.h"

#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TExportMssChoice.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/store/TUndoSteps.h"
#include "support/LemmaMarkCases.h"
#include "support/TestSupport.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <QString>

#include <gtest/gtest.h>

namespace put_variant_test {

// A shown document with an undo store: witnesses A (1) and B (2) unless
// told, the main text given as its only paragraph and one critical
// apparatus part.
class TSwitchEdition {
public:
    TSwitchEdition(const QByteArray& text, const QByteArray& apparatus,
                   const QByteArray& sigla = "N|I1|TA|M1|N|I2|TB|M2")
        : FScene({
              {"Fonts", "|1|Gentium|"},
              {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
              {"Sigla", sigla},
              {"Text", text},
              {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
              {"Notes1", "\r\n"},
              {"Apparatus1", apparatus},
          })
    {
        TFormatAppComm& keywords = D().Format->AppComm;
        keywords.om = QStringLiteral("om.");
        keywords.add = QStringLiteral("add.");
        keywords.tr = QStringLiteral("tr.");
        App().SetCriticus(1);
        TVariantManager::Install(RebuilderMakers());
    }
    TDatei& D() { return FScene.Doc(); }
    TAppFile& App() { return *D().Format->AppFile(1); }
    QByteArray Text() { return MainText(D()); }
    QByteArray Apparatus() { return PartContent(App()); }
    QString Boxes() { return FScene.Test().Boxes(); }

    // What the witness export writes for witness ms.
    QString Witness(uint32_t ms)
    {
        TBlockMs m;
        m.Ms = ms;
        m.Attr = 1;
        const QString file = FScene.Test().Docs() + QStringLiteral("/witness%1.txt").arg(ms);
        EXPECT_TRUE(D().ExportMss(TExportMssChoice::UnicodeText, file, m));
        const QByteArray bytes = ReadAll(file);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }

    // Put variant in text at the reading that begins with At, closed as
    // the command closes it.
    bool Switch(const QByteArray& At)
    {
        const int32_t p = App().Search(App().Search(0, "\\W}"), At.constData());
        const bool changed = App().ChangeReading(p);
        D().SetUndo(TUndoSteps::Edit, false);
        return changed;
    }

    // Every entry: "W1-W2: reading [witnesses] reading [witnesses] ...", "|" between.
    QByteArray Entries()
    {
        QByteArray all;
        for (int32_t p = App().Search(0, "{W"); p >= 0; p = App().Search(p + 2, "{W")) {
            TAppEintrag e;
            App().ReadEintrag(p, e, nullptr);
            QByteArray dump = QByteArray::number(e.W1) + "-" + QByteArray::number(e.W2) + ":";
            TVariants readings;
            App().GetVariants(p, readings, true);
            for (const TVariant& v : readings) {
                std::vector<TBlockMs> mss;
                int32_t b1 = 0, b2 = 0, n = 0;
                App().GetMssBlock(v.M1, b1, b2, mss, n);
                mss.resize(size_t(std::max(n, 0)));
                const QByteArray reading = v.T2 > v.T1 ? App().GetPlainString(v.T1, v.T2 - 1, 0x40).trimmed() : "";
                dump += " " + reading + " [" + BlockMsArrayToText(mss).toUtf8() + "]";
            }
            all += (all.isEmpty() ? "" : "|") + dump;
        }
        return all;
    }

private:
    TUndoScene FScene;
};

QByteArray EntryOn(const QByteArray& words, const QByteArray& body)
{
    return "{W\xC2\x81" + words + "\\#\\W} " + body + "\r\n";
}

}  // namespace put_variant_test

// The switches of the critical edition's kinds, each in the positive form
// (the first reading is the lemma's, with its witnesses) and the negative
// one (only the variant is named).
TEST(PutVariantInText, EveryWitnessKeepsItsReading)
{
    using namespace put_variant_test;
    const QByteArray text = "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n";
    struct {
        const char* name;
        QByteArray words;
        QByteArray readings;
        QByteArray at;
        QByteArray after;    // the main text's sentence after the switch
        QByteArray entries;  // the entries after it
    } cases[] = {
        {"positive reading", "3", "divisa 1; diuisa 2", "diuisa", "omnis diuisa in", "3-3: diuisa [2] divisa [1]"},
        {"negative reading", "3", "diuisa 2", "diuisa", "omnis diuisa in", "3-3: divisa [1]"},
        {"positive, the lemma's witnesses alone", "3", "1; diuisa 2", "diuisa", "omnis diuisa in",
         "3-3:  [2] divisa [1]"},
        {"positive omission", "5", "partes 1; om. 2", "om.", "in tres.", "4-4: in [2] partes add. [1]"},
        {"negative omission", "5", "om. 2", "om.", "in tres.", "4-4: partes add. [1]"},
        {"positive addition", "4", "in 1; add. illas 2", "add.", "in illas partes", "5-5: illas [2] om. [1]"},
        {"negative addition", "4", "add. illas 2", "add.", "in illas partes", "5-5: om. [1]"},
        {"positive two words", "5-6", "partes tres 1; tres partes 2", "tres partes", "in tres partes.",
         "5-6: tres partes [2] partes tres [1]"},
        {"negative two words", "5-6", "tres partes 2", "tres partes", "in tres partes.", "5-6: partes tres [1]"},
        {"positive transposition", "5-6", "partes tres 1; tr. 2", "tr.", "in tres partes.",
         "5-6: tres partes [2] partes tres [1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSwitchEdition edition(text, EntryOn(c.words, c.readings));
        const QByteArray before = edition.Text(), apparatus = edition.Apparatus();
        const QString a = edition.Witness(1), b = edition.Witness(2);
        ASSERT_TRUE(edition.Switch(c.at));
        EXPECT_TRUE(edition.Text().contains(c.after)) << edition.Text().constData();
        EXPECT_EQ(edition.Entries(), c.entries);
        EXPECT_FALSE(edition.Apparatus().contains("!!!")) << edition.Apparatus().constData();
        EXPECT_EQ(edition.Witness(1), a);
        EXPECT_EQ(edition.Witness(2), b);
        edition.D().Undo(false);
        EXPECT_EQ(edition.Text(), before);
        EXPECT_EQ(edition.Apparatus(), apparatus);
    }
}

// After an addition the lemma stays: its reading names the witnesses of
// the addition too, and the entry stays for the variant beside it.
TEST(PutVariantInText, AnAdditionBesideAVariantKeepsTheEntry)
{
    using namespace put_variant_test;
    TSwitchEdition edition("Gallia est omnis divisa in partes tres.{S\\\\S}\r\n",
                           EntryOn("4", "in 1; add. illas 2; ad 3"), "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3");
    const QString a = edition.Witness(1), b = edition.Witness(2), c = edition.Witness(3);
    ASSERT_TRUE(edition.Switch("add."));
    EXPECT_EQ(edition.Entries(), "4-4: in [1, 2] ad [3]|5-5: illas [2] om. [1, 3]");
    EXPECT_EQ(edition.Witness(1), a);
    EXPECT_EQ(edition.Witness(2), b);
    EXPECT_EQ(edition.Witness(3), c);
}

// Switching to the lemma's own reading changes nothing: the text reads it.
TEST(PutVariantInText, TheLemmasOwnReadingChangesNothing)
{
    using namespace put_variant_test;
    TSwitchEdition edition("Gallia est omnis divisa in partes tres.{S\\\\S}\r\n", EntryOn("3", "divisa 1; diuisa 2"));
    const QByteArray text = edition.Text(), apparatus = edition.Apparatus();
    EXPECT_FALSE(edition.Switch("divisa"));
    EXPECT_EQ(edition.Text(), text);
    EXPECT_EQ(edition.Apparatus(), apparatus);
}

// The marks around the lemma (quotation marks and brackets before and
// after it, a full stop after it) stay in the main text, which then reads
// as witness A, inside the text and at its end; an omission takes the
// marks that enclose the lemma alone along with it.
TEST(PutVariantInText, MarksAroundTheLemmaStayInTheText)
{
    using namespace put_variant_test;
    for (const TLemmaMarkKind& k : LemmaMarkKinds) {
        for (const auto& [open, close] : LemmaMarks) {
            const QByteArray lemma = LemmaBetween(k, open, close);
            for (const bool atEnd : {false, true}) {
                SCOPED_TRACE((QByteArray(k.name) + " of " + lemma + (atEnd ? " at the end" : " inside")).constData());
                const QByteArray end = atEnd ? (close == "." ? "" : ".") : " z.";
                const QByteArray tail = atEnd ? "{S\\\\S}\r\n" : "\r\n";
                TSwitchEdition edition("a " + lemma + end + tail, EntryOn(k.words, k.reading + " 1"));
                const QByteArray before = edition.Text(), apparatus = edition.Apparatus();
                const QString a = edition.Witness(1), b = edition.Witness(2);
                ASSERT_TRUE(edition.Switch(k.reading.left(1)));
                QByteArray want = "a " + WitnessBetween(k, open, close) + end;
                if (k.witness == "%3")
                    want.remove(1, 1);  // no mark before it: the blank before the lemma goes with it
                EXPECT_TRUE(edition.Text().startsWith(want + tail)) << edition.Text().constData();
                EXPECT_EQ(edition.Witness(1), a);
                EXPECT_EQ(edition.Witness(2), b);
                edition.D().Undo(false);
                EXPECT_EQ(edition.Text(), before);
                EXPECT_EQ(edition.Apparatus(), apparatus);
            }
        }
    }
}

// Two entries over the same words, the one holding the other: a
// transposition over a replacement, and a replacement inside a wider one,
// in the negative and the positive form, each entry switched, with two
// witnesses and with a third that no entry names. Afterwards every
// witness's rebuilt text is what it was, no entry is marked as changed
// under its words, no witness list is empty, and one undo gives every part
// back byte for byte.
TEST(PutVariantInText, OverlappingEntriesKeepEveryWitnessText)
{
    using namespace put_variant_test;
    const QByteArray text = "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n";
    const QByteArray two = "N|I1|TA|M1|N|I2|TB|M2", three = two + "|N|I3|TC|M3";
    struct {
        const char* name;
        QByteArray apparatus;
        QByteArray at;
        QByteArray after;  // the main text's sentence after the switch
    } cases[] = {
        {"transposition over a replacement, the replacement switched",
         EntryOn("5-6", "tr. 2") + EntryOn("6", "tris 1"), "tris", "in partes tris."},
        {"transposition over a replacement, the transposition switched",
         EntryOn("5-6", "tr. 2") + EntryOn("6", "tris 1"), "tr.", "in tres partes."},
        {"positive transposition over a replacement, the replacement switched",
         EntryOn("5-6", "partes tres 1; tr. 2") + EntryOn("6", "tres 2; tris 1"), "tris", "in partes tris."},
        {"positive transposition over a replacement, the transposition switched",
         EntryOn("5-6", "partes tres 1; tr. 2") + EntryOn("6", "tres 2; tris 1"), "tr.", "in tres partes."},
        {"replacement inside a wider one, the inner one switched",
         EntryOn("5-6", "tres partes 2") + EntryOn("5", "portes 1"), "portes", "in portes tres."},
        {"replacement inside a wider one, the wider one switched",
         EntryOn("5-6", "tres partes 2") + EntryOn("5", "portes 1"), "tres partes", "in tres partes."},
        {"positive replacement inside a wider one, the inner one switched",
         EntryOn("5-6", "partes tres 1; tres partes 2") + EntryOn("5", "partes 2; portes 1"), "portes",
         "in portes tres."},
        {"positive replacement inside a wider one, the wider one switched",
         EntryOn("5-6", "partes tres 1; tres partes 2") + EntryOn("5", "partes 2; portes 1"), "tres partes",
         "in tres partes."},
        {"replacement before a wider one at its word, the replacement switched",
         EntryOn("5", "portes 1") + EntryOn("5-6", "tres partes 2"), "portes", "in portes tres."},
        {"replacement before a wider one at its word, the wider one switched",
         EntryOn("5", "portes 1") + EntryOn("5-6", "tres partes 2"), "tres partes", "in tres partes."},
    };
    for (const auto& c : cases) {
        for (const QByteArray& sigla : {two, three}) {
            const uint32_t witnesses = sigla == two ? 2 : 3;
            SCOPED_TRACE(testing::Message() << c.name << ", " << witnesses << " witnesses");
            TSwitchEdition edition(text, c.apparatus, sigla);
            const QByteArray before = edition.Text(), apparatus = edition.Apparatus();
            std::vector<QString> texts;
            for (uint32_t ms = 1; ms <= witnesses; ++ms)
                texts.push_back(edition.Witness(ms));
            ASSERT_TRUE(edition.Switch(c.at)) << edition.Boxes().toStdString();
            EXPECT_TRUE(edition.Text().contains(c.after)) << edition.Text().constData();
            for (uint32_t ms = 1; ms <= witnesses; ++ms)
                EXPECT_EQ(edition.Witness(ms), texts[ms - 1]) << "witness " << ms << "; " << edition.Apparatus().constData();
            EXPECT_FALSE(edition.Apparatus().contains("!!!")) << edition.Apparatus().constData();
            EXPECT_FALSE(edition.Apparatus().contains("\xE2\x80\xA1")) << edition.Apparatus().constData();
            EXPECT_FALSE(edition.Entries().contains("[]")) << edition.Entries().constData();
            edition.D().Undo(false);
            EXPECT_EQ(edition.Text(), before);
            EXPECT_EQ(edition.Apparatus(), apparatus);
        }
    }
}

// A switch that cannot keep a witness's text is taken back whole and says
// which witness it would change: here an entry inside the switched one
// stands first at their common word, so that its witness would lose it.
TEST(PutVariantInText, ASwitchThatWouldChangeAWitnessIsRefused)
{
    using namespace put_variant_test;
    TSwitchEdition edition("Gallia est omnis divisa in partes tres.{S\\\\S}\r\n",
                           EntryOn("5", "portes 1") + EntryOn("5-6", "tres partes 1, 2"));
    const QByteArray text = edition.Text(), apparatus = edition.Apparatus();
    EXPECT_FALSE(edition.Switch("tres partes"));
    EXPECT_TRUE(edition.Boxes().contains("would change the text of A")) << edition.Boxes().toStdString();
    EXPECT_EQ(edition.Text(), text);
    EXPECT_EQ(edition.Apparatus(), apparatus);
}

// An entry that does not name a witness takes no words from it: the wider
// entry at word 5 names only B, so A's reading of word 5 in the narrower
// entry after it stands in A's text.
TEST(TWitnessWalk, AnEntryThatDoesNotNameAWitnessTakesNoWordsFromIt)
{
    using namespace put_variant_test;
    TSwitchEdition edition("Gallia est omnis divisa in partes tres.{S\\\\S}\r\n",
                           EntryOn("5-6", "tres partes 2") + EntryOn("5", "portes 1"));
    EXPECT_EQ(edition.Witness(1), "Gallia est omnis divisa in portes tres.");
    EXPECT_EQ(edition.Witness(2), "Gallia est omnis divisa in tres partes.");
}

// A positive entry's reading of the lemma names witnesses that read the
// main text there: a narrower entry inside it still gives them its reading.
TEST(TWitnessWalk, ThePositiveLemmaReadingLeavesTheWitnessToNarrowerEntries)
{
    using namespace put_variant_test;
    TSwitchEdition edition("Gallia est omnis divisa in partes tres.{S\\\\S}\r\n",
                           EntryOn("5-6", "partes tres 1; tr. 2") + EntryOn("6", "tres 2; tris 1"));
    EXPECT_EQ(edition.Witness(1), "Gallia est omnis divisa in partes tris.");
    EXPECT_EQ(edition.Witness(2), "Gallia est omnis divisa in tres partes.");
}

// Regression: where one witness has readings in two nested entries (a
// transposition over the words and a replacement of one of them), the
// rebuilt text shows only one of them. Putting either into the text
// rewrote the other entry as the rebuilt text read it and dropped the
// witness's other reading without a word. Such a switch is refused with
// the witness and the reason; every part and every witness's text stay.
TEST(PutVariantInText, AWitnessWithReadingsInNestedEntriesIsRefused)
{
    using namespace put_variant_test;
    const QByteArray text = "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n";
    const QByteArray three = "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3";
    struct {
        const char* name;
        QByteArray apparatus;
        QByteArray at;
    } cases[] = {
        {"the issue's entries, the replacement switched",
         EntryOn("4-6", "om. 2") + EntryOn("5-6", "tr. 1") + EntryOn("6", "tris 1"), "tris"},
        {"the issue's entries, the transposition switched",
         EntryOn("4-6", "om. 2") + EntryOn("5-6", "tr. 1") + EntryOn("6", "tris 1"), "tr."},
        {"a wider replacement, the inner one switched",
         EntryOn("5-6", "tres partes 1") + EntryOn("5", "portes 1, 3"), "portes"},
        {"two entries over the same word", EntryOn("6", "tris 1") + EntryOn("6", "tros 1, 2"), "tros"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSwitchEdition edition(text, c.apparatus, three);
        const QByteArray before = edition.Text(), apparatus = edition.Apparatus();
        std::vector<QString> texts;
        for (uint32_t ms = 1; ms <= 3; ++ms)
            texts.push_back(edition.Witness(ms));
        EXPECT_FALSE(edition.Switch(c.at)) << edition.Apparatus().constData();
        EXPECT_TRUE(edition.Boxes().contains("A has readings in more than one")) << edition.Boxes().toStdString();
        EXPECT_EQ(edition.Text(), before);
        EXPECT_EQ(edition.Apparatus(), apparatus);
        for (uint32_t ms = 1; ms <= 3; ++ms)
            EXPECT_EQ(edition.Witness(ms), texts[ms - 1]) << "witness " << ms;
    }
}
