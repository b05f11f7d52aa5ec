/*
 * Checks FootnoteToEntry, which turns a footnote entry into an entry on the words it is about and
 * takes its marks out of the main text. Those words come from the range between two marks, or from
 * the words that the note quotes. A mark splits the word it follows into three, so taking one out
 * lowers the later word numbers by two; the tests therefore compare main text and entry words
 * together. Tags are read from the part before the call and again after it, as the order of the
 * entries can change.
 */
#include "tests/document/FootnoteFixture.h"
#include "tests/document/ReferenceFixture.h"

#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Takes one word or a range such as "2-6". The note has to bring its own leading blank, and "\\#"
// is the reference that reads as "#" until it is computed.
QByteArray Entry(const QByteArray& words, const QByteArray& note)
{
    return "{W\xC2\x81" + words + "\\#\\W}" + note + "\r\n";
}

// The main text without its framing.
QByteArray MainText(TTxtFile& text)
{
    return PartContent(text);
}

// Points into the format's own list, so look the style up after the conversion and don't keep the
// pointer across changes to the list.
const TFontVorl* OldEntries(TDatei& D)
{
    for (const TFontVorl& v : D.Format->FontVorl)
        if (v.Name == QStringLiteral("Old Entries"))
            return &v;
    return nullptr;
}

}  // namespace

// Words: w0 0, "w1{" 1, mark 2, "}" 3, w2 4, "w3{" 5, mark 6, "}" 7, w4 8.
TEST(TAppNotFileFootnoteToEntry, ARangeBetweenTwoMarksLosesBoth)
{
    // The first entry reaches from the mark on word 2 to the one on word 6; the second stands on
    // the third mark, word 10.
    TFootnoteDoc doc("w0 w1" + AppMark(1) + " w2 w3" + AppMark(2) + " w4 w5" + AppMark(3) + "\r\n",
                     Entry("2-6", " the range") + Entry("10", " later"));
    // As the import converts: the part shows text references already, so the
    // new lemma entry is not marked as needing an update.
    doc.App().FootnoteStyle = 0;
    const int32_t tag = EntryTags(doc.App())[0];
    EXPECT_TRUE(doc.App().FootnoteToEntry(tag, false));
    EXPECT_EQ(MainText(doc.Text()), "w0 w1 w2 w3 w4 w5" + AppMark(1) + "\r\n");
    // Two marks gone take four words away: 10 becomes 6, and the range now covers w1 to w3. The
    // remaining mark is renumbered from 3 to 1.
    EXPECT_EQ(EntryWords(doc.App()), "1-3 6");
    EXPECT_EQ(doc.App().ReadEintragFlag(EntryTags(doc.App())[0]) & 0x7F, 5);
    EXPECT_NE(ReferenceText(doc.App(), EntryTags(doc.App())[0]), "#");
}

// Words: alpha 0, beta 1, "gamma{" 2, mark 3, "}" 4, delta 5.
TEST(TAppNotFileFootnoteToEntry, TheNoteQuotesTheWordsBeforeTheMark)
{
    TFootnoteDoc doc("alpha beta gamma" + AppMark(1) + " delta\r\n",
                     Entry("2", " an earlier entry") + Entry("3", " beta gamma] the note"));
    doc.App().FootnoteStyle = 0;
    const int32_t tag = EntryTags(doc.App())[1];
    EXPECT_TRUE(doc.App().FootnoteToEntry(tag, true));
    EXPECT_EQ(MainText(doc.Text()), "alpha beta gamma delta\r\n");
    // Now words 1-2, before the entry for word 2.
    EXPECT_EQ(EntryWords(doc.App()), "1-2 2");
    // The converted entry was second; it now starts at word 1 and so comes before the entry on
    // word 2.
    const int32_t converted = EntryTags(doc.App())[0];
    EXPECT_EQ(doc.App().ReadEintragFlag(converted) & 0x7F, 5);
    const TFontVorl* old = OldEntries(doc.D());
    ASSERT_NE(old, nullptr);
    TSchrift want = TSchrift::UndefinedInstance();
    want.Flags = 0x400;
    EXPECT_TRUE(old->S.IsEqual(want));
    // Splitting at the line feed leaves the carriage return, hence the "\r" in the expected
    // ending.
    const QByteArray entry = PartContent(doc.App()).split('\n')[0];
    EXPECT_TRUE(entry.endsWith("\\W}{FP" + QByteArray::number(old->ID) + "\\ beta gamma] \\F}the note\r"))
        << entry.constData();
    EXPECT_EQ(ReferenceText(doc.App(), converted), "beta gamma] ");
}

// Words: alpha 0, "beta{" 1, mark 2, "}" 3, gamma 4, delta 5, epsilon 6.
TEST(TAppNotFileFootnoteToEntry, NotesAfterTheFirstWordQuoteForwards)
{
    TFootnoteDoc doc("alpha beta" + AppMark(1) + " gamma delta epsilon\r\n",
                     Entry("2", " beta gamma delta: the note"));
    // With this preference the mark follows the first quoted word, so the quotation is matched
    // onwards from beta, not back from the mark.
    Preferences().RTFFootnoteAtStart = true;
    EXPECT_TRUE(doc.App().FootnoteToEntry(EntryTags(doc.App())[0], true));
    EXPECT_EQ(MainText(doc.Text()), "alpha beta gamma delta epsilon\r\n");
    EXPECT_EQ(EntryWords(doc.App()), "1-3");
}

TEST(TAppNotFileFootnoteToEntry, ToleranceLevels)
{
    struct {
        const char* name;
        QByteArray before;  // the main text's words before "gamma" and the mark
        QByteArray note;
        QByteArray want;  // entry words afterwards
    } cases[] = {
        {"exact", "alpha beta", " beta gamma] n", "1-2"},
        {"soft hyphen in the main text", "alpha be^-ta", " beta gamma] n", "1-2"},
        {"similar word, level 1", "alpha betas", " betta gamma] n", "1-2"},
        {"combining mark, level 1", "alpha b\xC4\x93ta", " beta gamma] n", "1-2"},
        {"an ellipsis leaves words out", "alpha beta x y", " alpha ... gamma] n", "0-4"},
        {"no quoted word matches", "alpha beta", " quite another gamma] n", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each blank adds a word: "alpha beta" has one, so gamma is word 2 and its mark word 3.
        const int32_t mark = int32_t(c.before.count(' ')) + 2;
        TFootnoteDoc doc(c.before + " gamma" + AppMark(1) + " delta\r\n", Entry(QByteArray::number(mark), c.note));
        // A want equal to the mark stands for a refused conversion: the call returns false and the
        // entry stays where it was.
        EXPECT_EQ(doc.App().FootnoteToEntry(EntryTags(doc.App())[0], true), c.want != QByteArray::number(mark));
        EXPECT_EQ(EntryWords(doc.App()), c.want);
    }
}

// In the second case the note does quote word 1, but the mark is on word 3; a matching quotation
// is not enough without a mark under the entry.
TEST(TAppNotFileFootnoteToEntry, WhatCannotBeConvertedStaysAsItIs)
{
    struct {
        const char* name;
        QByteArray text;
        QByteArray entry;
    } cases[] = {
        {"the note quotes nothing of the text", "alpha beta gamma" + AppMark(1) + " delta\r\n",
         Entry("3", " see elsewhere")},
        {"the entry is not on a mark", "alpha beta gamma" + AppMark(1) + " delta\r\n", Entry("1", " beta] n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFootnoteDoc doc(c.text, c.entry);
        const QByteArray before = AllParts(doc.D());
        EXPECT_FALSE(doc.App().FootnoteToEntry(EntryTags(doc.App())[0], true));
        EXPECT_EQ(AllParts(doc.D()), before);
    }
}
