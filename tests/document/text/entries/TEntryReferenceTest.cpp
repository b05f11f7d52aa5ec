/*
 * Checks the reference text an entry shows for the main-text words it points to: lemma, index
 * number, line-number part and formats. A test builds a TReferenceDoc from markup for main text,
 * notes and apparatus, sets options on the part, refreshes through UpdateReference,
 * UpdateReferences or UpdReferences, and compares the stored text with the expected markup.
 * Options have to be set before the refresh, because it computes the text from them. Some tests
 * also read back the entry's offsets or flag, and others check restraint: entries already up to
 * date are not written again, and entries before a given start word are left as they were.
 */
#include "tests/document/ReferenceFixture.h"

#include "core/text/PlainText.h"
#include "core/markup/MarkupConversion.h"
#include "core/witnesses/TSiglum.h"
#include "document/TDCFileNotifyProc.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/find/TTextSearchServices.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Words: 0 alpha, 1 beta, 2 gamma, 3 alpha, 4 delta, 5 alpha, 6 epsilon,
// 7 zeta, 8 second, 9 line, 10 here.
const QByteArray Words = "alpha beta gamma alpha delta alpha epsilon zeta\r\nsecond line here\r\n";
// The reference text the cases expect for an entry whose lemma stays hidden.
const QByteArray Placeholder = "{Fv+\\#\\F}";

// Builds one entry paragraph: tag, flag, word number or range, optional parameters, then "#" as
// the reference text and " x" as the entry's own text. The "#" marks an entry not refreshed yet,
// so a test that finds it afterwards knows the entry was skipped.
QByteArray EntryReferenceTestEntry(uint16_t flag, const QByteArray& words, const QByteArray& params = {})
{
    return "{W" + TDCFile::FlagToStr(flag) + words + params + "\\#\\W} x\r\n";
}

// Expected markup of index number n in this part. The FIndices font is written relative to the
// part's default font; if nothing differs, the bare number is expected, otherwise a span with \x1D
// before the number. It reads the part's fonts, so call it after the case's set-up.
QByteArray IndexText(TDCFile& part, int32_t n)
{
    QByteArray font;
    part.FIndices.ToString(part.GetDateiFormat(), &part.Ab.A[0].Schrift, 0, font);
    return font.isEmpty() ? QByteArray::number(n) : "{F" + font + "\\\x1D" + QByteArray::number(n) + "\\F}";
}

// Refreshes the part's first entry and returns its new reference text. The part needs at least one
// entry, since at(0) throws on an empty list.
QByteArray RefreshedFirst(TDCFile& part)
{
    part.UpdateReference(EntryTags(part).at(0));
    return ReferenceText(part, EntryTags(part).at(0));
}

}  // namespace

// The cases tell the flag's bits apart. 0x81 shows the lemma and 0x80 hides it, yet a hidden lemma
// still appears when its word needs an index, unless 0x20 is set too. 0x02 shows every word of a
// range instead of first and last, 0x04 adds the bracket, 0x100 keeps the joiner of a compound,
// and 0x400 puts a marker span in front.
TEST(TEntryReference, LemmaTexts)
{
    struct TCase {
        const char* name;
        QByteArray text;
        QByteArray entry;
        std::function<void(TAppFile&)> setUp;
        // A function rather than a fixed string, because the index markup depends on the fonts of
        // a part that exists only once the case's document is built.
        std::function<QByteArray(TAppFile&)> want;
    };
    const auto none = [](TAppFile&) {};
    // "alpha" is word 0, 3 and 5 of the first line, so these entries expect index 1, 3 and 2 for
    // words 0, 5 and 3, while "beta" occurs once and gets none. The H parameter counts bytes: H3
    // splits "epsilon" into "eps^-ilon", but H1 would fall inside the two-byte first character of
    // the last case, so no mark is set there.
    const TCase cases[] = {
        {"once", Words, EntryReferenceTestEntry(0x81, "1"), none, [](TAppFile&) { return QByteArray("beta "); }},
        {"first of several", Words, EntryReferenceTestEntry(0x81, "0"), none,
         [](TAppFile& a) { return "alpha" + IndexText(a, 1) + " "; }},
        {"third of three", Words, EntryReferenceTestEntry(0x81, "5"), none,
         [](TAppFile& a) { return "alpha" + IndexText(a, 3) + " "; }},
        {"hidden, but an index is needed", Words, EntryReferenceTestEntry(0x80, "3"), none,
         [](TAppFile& a) { return "alpha" + IndexText(a, 2) + " "; }},
        {"hidden, index needed, flag 0x20", Words, EntryReferenceTestEntry(0xA0, "3"), none,
         [](TAppFile&) { return Placeholder; }},
        {"hidden, no index", Words, EntryReferenceTestEntry(0x80, "1"), none, [](TAppFile&) { return Placeholder; }},
        {"abridged range", Words, EntryReferenceTestEntry(0x81, "1-4"), [](TAppFile& a) { a.AppVerbindungsZeichen = " - "; },
         [](TAppFile&) { return QByteArray("beta - delta "); }},
        {"show all within the span", Words, EntryReferenceTestEntry(0x83, "1-4"), none,
         [](TAppFile&) { return QByteArray("beta gamma alpha delta "); }},
        {"print entry off", Words, EntryReferenceTestEntry(0x481, "1"), none,
         [](TAppFile&) { return QByteArray("{Fv+\\\xC3\x97\xE2\x80\x86\\F}beta "); }},
        {"bracket", Words, EntryReferenceTestEntry(0x85, "1"), [](TAppFile& a) { a.CharKlammer = "]"; },
         [](TAppFile&) { return QByteArray("beta] "); }},
        {"right-to-left, lemma not embedded", Words, EntryReferenceTestEntry(0x81, "1"),
         [](TAppFile& a) {
             // With these two settings the expected text has U+200F, the right-to-left mark,
             // between the word and its closing space.
             a.SetDontEmbedLemma(1);
             a.Ab.A[0].Schrift.SetFontStyle(TSchrift::fsRTL, true);
         },
         [](TAppFile&) { return QByteArray("beta\xE2\x80\x8F "); }},
        {"smart compound joined after", "fore\x1Dword rest\r\n", EntryReferenceTestEntry(0x181, "0"), none,
         [](TAppFile&) { return QByteArray("fore- "); }},
        {"smart compound joined before", "fore\x1Dword rest\r\n", EntryReferenceTestEntry(0x181, "1"), none,
         [](TAppFile&) { return QByteArray("-word "); }},
        {"longer than 511 bytes", QByteArray(600, 'a') + " b\r\n", EntryReferenceTestEntry(0x81, "0"), none,
         [](TAppFile&) { return LoadStr(62).toUtf8(); }},
        {"hyphenation mark after the third byte", Words, EntryReferenceTestEntry(0x81, "6", "|H3"), none,
         [](TAppFile&) { return QByteArray("eps^-ilon "); }},
        {"hyphenation mark inside a character", "\xC3\xA4\xC3\xB6 b\r\n", EntryReferenceTestEntry(0x81, "0", "|H1"), none,
         [](TAppFile&) { return QByteArray("\xC3\xA4\xC3\xB6 "); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps one case's options from reaching the next.
        TReferenceDoc doc(c.text, "", c.entry, 80);
        c.setUp(doc.App());
        // The two arguments may be evaluated in either order, so want must not rely on the refresh
        // having run.
        EXPECT_EQ(RefreshedFirst(doc.App()), c.want(doc.App()));
    }
}

// The lemma is the words as the main text writes them: an apostrophe
// inside a word stays, marks at its edges go.
TEST(TEntryReference, LemmaKeepsApostrophesInsideWords)
{
    struct {
        const char* name;
        const char* text;
        const char* words;
        const char* want;
    } cases[] = {
        {"English", "One woman\u2019s life was here\r\n", "1", "woman\u2019s "},
        {"a range", "One woman\u2019s life was here\r\n", "1-2", "woman\u2019s life "},
        {"French", "Il vient aujourd\u2019hui.\r\n", "2", "aujourd\u2019hui "},
        {"typewriter apostrophe", "at o'clock\r\n", "1", "o'clock "},
        {"typeset apostrophe", "at o\u2019clock\r\n", "1", "o\u2019clock "},
        {"Greek, mark at the word's end", "\u03BA\u03B1\u03C4\u2019 \u03B1\u1F50\u03C4\u03CC\u03BD\r\n", "0",
         "\u03BA\u03B1\u03C4 "},
        {"Greek, modifier letter at the word's end", "\u03BA\u03B1\u03C4\u02BC \u03B1\u1F50\u03C4\u03CC\u03BD\r\n",
         "0", "\u03BA\u03B1\u03C4\u02BC "},
        {"quoted word", "he said \u2018their\u2019s\u2019, not ours\r\n", "2", "their\u2019s "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(c.text, "", EntryReferenceTestEntry(0x81, c.words), 80);
        EXPECT_EQ(QString::fromUtf8(RefreshedFirst(doc.App())), QString::fromUtf8(c.want));
        // With the main text's own formats the same words.
        TReferenceDoc formatted(c.text, "", EntryReferenceTestEntry(0x281, c.words), 80);
        // Flag 0x281 can leave format spans in the lemma, so the markup is reduced to plain text
        // before the words are compared.
        EXPECT_EQ(QString::fromUtf8(MarkupToPlain(RefreshedFirst(formatted.App()), 0)), QString::fromUtf8(c.want));
    }
}

// Offset2 counts bytes from the start of the reference text to the last word of an abridged range.
// In "beta - delta " the first word takes 4 bytes and the connector 3, so "delta" starts at 7.
TEST(TEntryReference, AbridgedRangeRecordsWhereItsLastWordStarts)
{
    TReferenceDoc doc(Words, "", EntryReferenceTestEntry(0x81, "1-4"));
    doc.App().AppVerbindungsZeichen = " - ";
    // Run for its effect only: it writes the abridged text and the offset that is read back below.
    RefreshedFirst(doc.App());
    const int32_t A = EntryTags(doc.App()).at(0);
    TAppEintrag e;
    // The fields of e mean something only if the read succeeds, hence the assertion before they
    // are used.
    ASSERT_TRUE(doc.App().ReadEintrag(A, e, nullptr));
    EXPECT_EQ(e.Offset2, 7);
    EXPECT_EQ(ReferenceText(doc.App(), A).mid(e.Offset2, 5), "delta");
}

namespace {

// Words: 0 "one{", 1 the first mark's content, 2 "}", 3 "two{", 4 the
// second mark's content, 5 "}", 6 "three".
const QByteArray MarkedWords = "one{ N1|I1|Z1\\{F\\1\\F}\\ } two{ N1|I2|Z1\\{F\\2\\F}\\ } three\r\n";

// Gives the font as markup relative to the part's default font. Unlike IndexText it does not drop
// the span when the result is empty; callers put it inside {F...} in any case.
QByteArray FootnoteFont(TDCFile& part, const TSchrift& font)
{
    QByteArray text;
    font.ToString(part.GetDateiFormat(), &part.Ab.A[0].Schrift, 0, text);
    return text;
}

}  // namespace

// An entry on a mark's content shows the mark's number instead of a word. In the range 1-4, words
// 1 and 4 are the contents of the two marks, and the words between them do not appear although the
// flag asks to show all.
TEST(TEntryReference, FootnoteEntriesShowTheMarksNumbers)
{
    struct TCase {
        const char* name;
        QByteArray entry;
        uint8_t style;
        std::function<QByteArray(TNotFile&)> want;
    };
    const TCase cases[] = {
        {"entry on a mark", EntryReferenceTestEntry(0x81, "1"), 1,
         [](TNotFile& n) { return "{F" + FootnoteFont(n, n.FFootnotes) + "\\1\\F}"; }},
        {"show all up to a second mark, style 1-1", EntryReferenceTestEntry(0x83, "1-4"), 2,
         [](TNotFile& n) {
             // The second number's format is FFootnotes modified by FFootnotesRef. BisZeichen
             // stands inside that second span, before the 2, and so takes the same format.
             TSchrift second = n.FFootnotes;
             second.Modify(n.FFootnotesRef);
             return "{F" + FootnoteFont(n, n.FFootnotes) + "\\1\\F}{F" + FootnoteFont(n, second) + "\\" +
                    StrToMarkup(n.BisZeichen, false) + "2\\F}";
         }},
        {"hidden", EntryReferenceTestEntry(0x80, "1"), 1, [](TNotFile&) { return Placeholder; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(MarkedWords, c.entry, "");
        // The expected numbers depend on this style, so it is set before the refresh.
        doc.Notes().FootnoteStyle = c.style;
        EXPECT_EQ(RefreshedFirst(doc.Notes()), c.want(doc.Notes()));
    }
}

// Word 6 is the plain word "three", not a mark. In a footnote part with this style the lemma is
// still written, but followed by the dirty sign, and bit 0x08 is set in the entry's flag.
TEST(TEntryReference, LemmaEntryInAFootnotePartIsMarkedDirty)
{
    TReferenceDoc doc(MarkedWords, EntryReferenceTestEntry(0x81, "6"), "");
    TNotFile& notes = doc.Notes();
    notes.FootnoteStyle = 1;
    EXPECT_EQ(RefreshedFirst(notes), "three" + notes.MyDirtyReference() + " ");
    EXPECT_NE(notes.ReadEintragFlag(EntryTags(notes).at(0)) & 0x08, 0);
}

// Recomputing what is already computed changes nothing: no byte, no undo
// record.
TEST(TEntryReference, RecomputingAnUpToDateEntryWritesNothing)
{
    // Four kinds of result are covered: a lemma with an index, an abridged range, a hidden lemma
    // shown for its index, and an entry with the print-off marker.
    TReferenceDoc doc(Words, "", EntryReferenceTestEntry(0x81, "0") + EntryReferenceTestEntry(0x81, "1-4") + EntryReferenceTestEntry(0x80, "3") + EntryReferenceTestEntry(0x481, "6"));
    TAppFile& app = doc.App();
    // The tags are fetched again on each turn, because a refreshed text may differ in length from
    // the old one and so move the entries behind it.
    for (size_t k = 0; k < EntryTags(app).size(); ++k)
        app.UpdateReference(EntryTags(app)[k]);
    // Both snapshots are taken after the first pass, which has to replace the "#" texts and so
    // does write.
    const QByteArray before = PartContent(app);
    const int32_t undoSteps = doc.D().GetUndoID(0);
    ::TLocation changed;
    for (size_t k = 0; k < EntryTags(app).size(); ++k)
        app.UpdateReference(EntryTags(app)[k], &changed, 0);
    EXPECT_EQ(PartContent(app), before);
    EXPECT_EQ(changed.F, nullptr);
    EXPECT_EQ(doc.D().GetUndoID(0), undoSteps);
}

// The last argument of UpdateReference is the first main-text word that counts. With 5, the entry
// on word 1 keeps its "#" and the entry on word 6 is refreshed.
TEST(TEntryReference, EntriesBelowFromWordAreLeftAlone)
{
    TReferenceDoc doc(Words, "", EntryReferenceTestEntry(0x81, "1") + EntryReferenceTestEntry(0x81, "6"));
    TAppFile& app = doc.App();
    for (size_t k = 0; k < EntryTags(app).size(); ++k)
        app.UpdateReference(EntryTags(app)[k], nullptr, 5);
    EXPECT_EQ(ReferenceText(app, EntryTags(app)[0]), "#");
    EXPECT_EQ(ReferenceText(app, EntryTags(app)[1]), "epsilon ");
}

// For random entries over a random main text the lemma, reduced to plain
// text, is the main text's words (first, connector, last when abridged),
// index numbers aside.
TEST(TEntryReference, LemmaIsTheReferencedWords)
{
    const QList<QByteArray> vocabulary{"arma", "virum", "cano", "troiae", "qui", "primus", "ab", "oris"};
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // The standard fixes the sequence of std::mt19937 for a given seed, and plain remainders
        // avoid library distributions, whose results may differ. A failing seed can therefore be
        // replayed anywhere.
        std::mt19937 rng(seed);
        QByteArray text;
        // Every ninth word ends a paragraph. The last word, k = 59, is not one of them (59 % 9 is
        // 5), so the final paragraph is closed after the loop.
        for (int32_t k = 0; k < 60; ++k)
            text += vocabulary[rng() % vocabulary.size()] + (k % 9 == 8 ? "\r\n" : " ");
        text += "\r\n";
        QByteArray entries;
        std::vector<std::pair<int32_t, int32_t>> ranges;
        for (int32_t k = 0; k < 12; ++k) {
            // The first word is at most 54 and the last at most 57, so a range never runs past the
            // 60 words.
            const int32_t w1 = int32_t(rng() % 55);
            const int32_t w2 = w1 + int32_t(rng() % 4);
            ranges.push_back({w1, w2});
        }
        // Puts the entries in the order of their words in the main text; entry k of the part then
        // belongs to ranges[k].
        std::sort(ranges.begin(), ranges.end());
        for (const auto& [w1, w2] : ranges)
            entries += EntryReferenceTestEntry(0x81, QByteArray::number(w1) + (w2 > w1 ? "-" + QByteArray::number(w2) : ""));
        TReferenceDoc doc(text, "", entries, 60);
        TAppFile& app = doc.App();
        // The connector occurs in no vocabulary word, so an abridged lemma cannot be mistaken for
        // a whole one. The settings after it are emptied or zeroed because the comparison takes
        // the whole reference text to be the lemma.
        app.AppVerbindungsZeichen = "~";
        app.NachQuerverweis.clear();
        app.ChapterAndLine = 0;
        app.NumberNextLine = 0;
        TTxtFile& main = doc.Text();
        for (size_t k = 0; k < ranges.size(); ++k) {
            const int32_t A = EntryTags(app)[k];
            app.UpdateReference(A);
            QByteArray got = ReferenceText(app, A);
            // Cuts out whole spans, which here hold the index numbers; the 3 is the length of the
            // closing "\F}". This relies on each span being closed and none being nested.
            while (got.contains("{F")) {
                const qsizetype a = got.indexOf("{F");
                got.remove(a, got.indexOf("\\F}", a) + 3 - a);
            }
            got = got.trimmed();
            const auto [w1, w2] = ranges[k];
            auto word = [&](int32_t w) { return main.GetWort(w).trimmed(); };
            QByteArray whole;
            for (int32_t w = w1; w <= w2; ++w)
                whole += (w > w1 ? " " : "") + word(w);
            const QByteArray abridged = word(w1) + "~" + word(w2);
            // The abridged form is accepted only if it leaves out at least one word. A range such
            // as 3-4 must appear in full, while 3-6 may read as its first word, "~" and its last
            // word.
            EXPECT_TRUE(got == whole || (w2 - w1 > 1 && got == abridged))
                << got.constData() << " / " << whole.constData();
        }
    }
}

namespace {

// Chapters whose captions have three parts, the first shared; params go
// into the first chapter's tag.
QByteArray NestedChapters(const QByteArray& params)
{
    // The literals are split after \x1D because a hex escape takes in all hex digits that follow,
    // and B, C, 3 and 4 would otherwise become part of it.
    return "{C" + params + "\\A\x1D" "B\x1D" "3\\C}one two\r\n{C\\A\x1D" "C\x1D" "4\\C}three\r\n";
}

}  // namespace

// Checks the part in front of the lemma, and that Offset1 records its length. In the single-part
// chapters the caption is not counted as a word: in "{C\\5\\C}one two three" word 1 is "two".
TEST(TEntryReference, LineNumberParts)
{
    struct TCase {
        const char* name;
        QByteArray text;
        QByteArray entry;
        std::function<void(TAppFile&)> setUp;
        // Only the beginning of the reference text, since the lemma may follow.
        QByteArray want;
        // Expected Offset1, in bytes and with the closing space: "12-14 " is 6. In the last case
        // the prefix includes the lemma, but only "5,1 " counts, which is 4.
        int32_t lineLength;
    };
    // Common ground for all cases: default fonts, so that the numbers can be compared without
    // format spans, and fixed connectors. Sequens is emptied so that a range is written with
    // BisZeichen unless a case sets its own sequence text.
    const auto plainFonts = [](TAppFile& a) {
        a.FLineNrs = TSchrift();
        a.FEndLine = TSchrift();
        a.SetUsePageLines(false);
        a.BisZeichen = "-";
        a.EintragNachZeilenNr = " ";
        a.Sequens.clear();
        a.AppVerbindungsZeichen = "~";
        a.NachQuerverweis.clear();
    };
    // The value 3 makes the part cut the first chapter down to its last caption part, while 4
    // keeps what the two chapters do not share.
    const auto rangesPreceding = [&](TAppFile& a, uint8_t initialChapter) {
        plainFonts(a);
        a.ChapterAndLine = 4;
        a.PageInitialChapter = initialChapter;
    };
    // Both nested captions start with A, which is dropped. With the part's value 3 the range is 3
    // to C, 4; with 4 it is B, 3 to C, 4. P3 in the chapter's own tag overrides the part's 4 and
    // gives the short form again, while a tag without it leaves the part's value in force.
    const TCase cases[] = {
        {"ranges preceding, chapters 12 to 14",
         "{C\\12\\C}one two\r\n{C\\13\\C}three\r\n{C\\14\\C}four five\r\n", EntryReferenceTestEntry(0x81, "1-3"),
         [&](TAppFile& a) {
             plainFonts(a);
             a.ChapterAndLine = 4;
         },
         "12-14 ", 6},
        {"ranges preceding, 3 and 4 with a sequence text", "{C\\3\\C}one two\r\n{C\\4\\C}three\r\n",
         EntryReferenceTestEntry(0x81, "1-2"),
         [&](TAppFile& a) {
             plainFonts(a);
             a.ChapterAndLine = 4;
             a.Sequens = " sq.";
         },
         "3 sq. ", 6},
        {"ranges preceding, the part's rule: only the last part", NestedChapters(""), EntryReferenceTestEntry(0x81, "3-6"),
         [&](TAppFile& a) { rangesPreceding(a, 3); }, "3-C\x1D" "4 ", 6},
        {"ranges preceding, the chapter's own rule: only the last part", NestedChapters("P3"), EntryReferenceTestEntry(0x81, "3-6"),
         [&](TAppFile& a) { rangesPreceding(a, 4); }, "3-C\x1D" "4 ", 6},
        {"ranges preceding, the chapter leaves the rule to the part", NestedChapters(""), EntryReferenceTestEntry(0x81, "3-6"),
         [&](TAppFile& a) { rangesPreceding(a, 4); }, "B\x1D" "3-C\x1D" "4 ", 8},
        {"printed at the section end, chapter and line", "{C\\5\\C}one two three\r\n", EntryReferenceTestEntry(0x81, "1"),
         [&](TAppFile& a) {
             plainFonts(a);
             a.ChapterAndLine = 2;
             a.PrintAs = 8;
             a.SetProcessParagraphs(0);
         },
         "5,1 two ", 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(c.text, "", c.entry);
        c.setUp(doc.App());
        // Has to come before the entry is read below, because the refresh writes Offset1.
        const QByteArray got = RefreshedFirst(doc.App());
        EXPECT_TRUE(got.startsWith(c.want)) << got.constData();
        TAppEintrag e;
        doc.App().ReadEintrag(EntryTags(doc.App())[0], e, nullptr);
        EXPECT_EQ(e.Offset1, c.lineLength) << "the line-number part's length";
    }
}

// After a full refresh a second one finds nothing to do: no byte, no
// change notification, no place reported.
TEST(TEntryReference, RefreshOfAnUpToDateDocumentIsQuiet)
{
    const QByteArray text = "{C\\1\\C}alpha beta{ N1|I1|Z1\\{F\\1\\F}\\ } gamma alpha fore\x1Dword\r\n"
                            "delta {R\xC2\xA0" "3\\*\\R} alpha epsilon {V1\\x\\V}\r\n";
    const QByteArray notes = "{W\xC2\x81" "2\\#\\W} note\r\n";
    const QByteArray apparatus = "{W\xC2\x81" "0\\#\\W} a\r\n{W\xC2\x81" "4-6\\#\\W} b\r\n{W\xC2\x80" "5\\#\\W} c\r\n"
                                 "{W\xC2\x81" "8\\#\\W} d\r\n";
    TReferenceDoc doc(text, notes, apparatus);
    // The format gets a single siglum, filled in by a lambda that is called on the spot.
    doc.D().Format->Sigla = {[] {
        TSiglum s;
        s.ID = 1;
        s.Txt = "A";
        return s;
    }()};
    // Set before both runs, so the second one starts under the same condition as the first.
    doc.D().TextChanged = 1;
    ASSERT_TRUE(doc.D().UpdReferences(nullptr, 0));
    const QByteArray before = AllParts(doc.D());
    struct TCounter {
        void OnChange(TDCFile&, int32_t, int32_t, int32_t) { ++FChanges; }
        int32_t FChanges = 0;
    } counter;
    // Registered only after the first refresh, whose changes are legitimate and must not be
    // counted.
    doc.D().RegisterDCFileChange(true, true, TDCFileNotifyProc::Of<&TCounter::OnChange>(counter));
    ::TLocation changed;
    doc.D().TextChanged = 1;
    ASSERT_TRUE(doc.D().UpdReferences(&changed, 0));
    EXPECT_EQ(AllParts(doc.D()), before);
    EXPECT_EQ(counter.FChanges, 0);
    EXPECT_EQ(changed.F, nullptr);

    // An edit before the third entry's words changes its index first.
    doc.Text().Ins(doc.Text().Wort2Pos(4) - 1, doc.Text().Wort2Pos(4), "alpha ");
    ::TLocation after;
    ASSERT_TRUE(doc.D().UpdReferences(&after, 0));
    EXPECT_EQ(after.F, &doc.App());
}

// The start-word rule again, this time through the refresh of the whole document: 5 lies after the
// first entry's word 1 and before the second's word 6.
TEST(TEntryReference, RefreshFromAWordLeavesEarlierEntries)
{
    TReferenceDoc doc(Words, "", EntryReferenceTestEntry(0x81, "1") + EntryReferenceTestEntry(0x81, "6"));
    ASSERT_TRUE(doc.D().UpdReferences(nullptr, 5));
    EXPECT_EQ(ReferenceText(doc.App(), EntryTags(doc.App())[0]), "#");
    EXPECT_EQ(ReferenceText(doc.App(), EntryTags(doc.App())[1]), "epsilon ");
}

namespace {

// Makes the shared search services return these rows for any table name. The rows are copied into
// the function, so the caller's list may go away, but the function stays installed until replaced;
// a test therefore sets its own rows before it refreshes.
void EntryReferenceTestUseTable(const std::vector<std::pair<QString, QString>>& rows)
{
    TextSearchServices().LoadTransliterationFn = [rows](const QString&) { return TTranslitTable{rows}; };
}

// The format of the first span of a reference text, read onto the part's
// default format.
TSchrift FirstSpanFormat(TDCFile& part, const QByteArray& reference)
{
    // Without a span this default is returned unchanged.
    TSchrift font = part.Ab.A[0].Schrift;
    const qsizetype opening = reference.indexOf("{F");
    if (opening >= 0) {
        const qsizetype end = reference.indexOf('\\', opening);
        // The format runs from behind "{F" to the next backslash. For "{Fs200\\beta\\F}" the
        // opening is at 0 and the backslash at 6, which leaves the 4 characters "s200".
        font.FromString(QByteArrayView(reference).sliced(opening + 2, end - opening - 2), part.GetDateiFormat(),
                        nullptr, false);
    }
    return font;
}

}  // namespace

// The lemma keeps the main text's formats, their sizes (and the offsets
// that go with them) taken from the main text's 12 points to the part's 10.
TEST(TEntryReference, FormatReferencingScalesToThePartsSize)
{
    struct TCase {
        const char* name;
        QByteArray word;
        int32_t size, pos, wide;
    };
    // Each value is multiplied by 100/120: 240 becomes 200, h30 becomes 25 and w12 becomes 10. The
    // italic word names no size, so it has the text's 120 and ends at 100.
    const TCase cases[] = {
        {"twice the text's size", "{Fs240\\beta\\F}", 200, 0, 0},
        {"raised and spaced with it", "{Fs240|h30|w12\\beta\\F}", 200, 25, 10},
        {"the text's own size", "{Fi+\\beta\\F}", 100, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc("alpha " + c.word + " gamma\r\n", "", EntryReferenceTestEntry(0x281, "1"), 80);
        // These two sizes give the scale, so both are set before the refresh.
        doc.Text().Ab.A[0].Schrift.Size = 120;
        doc.App().Ab.A[0].Schrift.Size = 100;
        const QByteArray got = RefreshedFirst(doc.App());
        // The closing space stands outside the span and so carries none of the word's format.
        EXPECT_TRUE(got.startsWith("{F") && got.endsWith("\\beta\\F} ")) << got.constData();
        const TSchrift font = FirstSpanFormat(doc.App(), got);
        EXPECT_EQ(font.Size, c.size) << got.constData();
        EXPECT_EQ(font.Pos, c.pos) << got.constData();
        EXPECT_EQ(font.Wide, c.wide) << got.constData();
    }
}

TEST(TEntryReference, LemmaIsTransliterated)
{
    using TRows = std::vector<std::pair<QString, QString>>;
    const TRows greek{{"a", u"\u03B1"_qs}, {"ph", u"\u03C6"_qs}, {"s", "z"}};
    struct TCase {
        const char* name;
        QByteArray text;
        QByteArray entry;
        TRows rows;
        std::function<QByteArray(TAppFile&)> want;
    };
    // In the second case the line "ph f" turns into "f f", so word 1 is the second occurrence and
    // gets index 2, although the untransliterated line has only one "f". Empty rows leave the word
    // unchanged even with a table name set.
    const TCase cases[] = {
        {"a word and its index", Words, EntryReferenceTestEntry(0x81, "0"), greek,
         [](TAppFile& a) { return "\xCE\xB1l\xCF\x86\xCE\xB1" + IndexText(a, 1) + " "; }},
        {"occurrences counted in the transliterated line", "ph f\r\n", EntryReferenceTestEntry(0x81, "1"), {{"ph", "f"}},
         [](TAppFile& a) { return "f" + IndexText(a, 2) + " "; }},
        {"no table", Words, EntryReferenceTestEntry(0x81, "1"), {}, [](TAppFile&) { return QByteArray("beta "); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(c.text, "", c.entry, 80);
        // The loader ignores the name, so "table" below only has to be a name that triggers
        // loading.
        EntryReferenceTestUseTable(c.rows);
        doc.App().TransLitFile = "table";
        EXPECT_EQ(RefreshedFirst(doc.App()), c.want(doc.App()));
    }
    SCOPED_TRACE("formats kept, only their text transliterated");
    TReferenceDoc doc("x {Fs240\\sea\\F} y\r\n", "", EntryReferenceTestEntry(0x281, "1"), 80);
    EntryReferenceTestUseTable(greek);
    doc.App().TransLitFile = "table";
    doc.Text().Ab.A[0].Schrift.Size = 120;
    doc.App().Ab.A[0].Schrift.Size = 100;
    const QByteArray got = RefreshedFirst(doc.App());
    EXPECT_TRUE(got.startsWith("{F") && got.endsWith("\\ze\xCE\xB1\\F} ")) << got.constData();
    EXPECT_EQ(FirstSpanFormat(doc.App(), got).Size, 200) << got.constData();
}

// With lines counted per page the line-number part is the line on its
// page, without the page label's separator.
TEST(TEntryReference, LineNumberPartCountsLinesPerPage)
{
    TReferenceDoc doc("one two\r\nthree four\r\nfive six\r\n", "", EntryReferenceTestEntry(0x81, "3"), 40);
    const std::vector<int32_t> lines = LineStarts(doc.Text());
    // The first page holds lines one and two, the second page line three. Word 3, "four", is on
    // the second line of the first page, hence the 2 expected below.
    doc.SetPages({{lines.at(0), lines.at(1)}, {lines.at(2)}}).SetNeed(0x100);
    TAppFile& app = doc.App();
    app.FLineNrs = TSchrift();
    app.SetUsePageLines(true);
    app.ChapterAndLine = 3;
    app.EintragNachZeilenNr = " ";
    EXPECT_EQ(RefreshedFirst(app), "2 four ");
}

// A paragraph that is one line of some kilobytes, its words in several
// shapes and scripts: each entry's index counts the occurrences of its
// lemma before it on the line, in whatever shape (or is 1 when one comes
// after it), the same near the line's start as far into it.
TEST(TEntryReference, LemmaIndicesAlongALongLine)
{
    // One way of writing a word or compound, together with the lemma each of its words counts for.
    // An empty lemma marks words that must never be counted.
    struct TShape {
        QByteArray text;
        QList<QByteArray> lemmas;  // per word: the word it is an occurrence of
    };
    const QByteArray logos = "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", salam = "\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D";
    // "alphabet" guards against matching only the start of a word. The compound supplies two
    // words, each with its joiner, and "filler" is listed twice to be drawn more often.
    const std::vector<TShape> shapes{
        {"alpha", {"alpha"}},
        {"{Fv+\\alpha\\F}", {"alpha"}},
        {"al{Fv+\\ph\\F}a", {"alpha"}},
        {"al^-pha", {"alpha"}},
        {"alpha,", {"alpha"}},
        {"alphabet", {""}},
        {"beta", {"beta"}},
        {"(beta)", {"beta"}},
        {logos, {logos}},
        {"{Fv+\\" + logos + "\\F}", {logos}},
        {salam, {salam}},
        {"fore\x1Dword", {"fore-", "-word"}},
        {"fore", {"fore"}},
        {"filler", {""}},
        {"filler", {""}},
    };
    const QList<QByteArray> lemmas{"alpha", "beta", logos, salam, "fore"};
    std::mt19937 rng(7);
    QByteArray text;
    std::vector<QByteArray> wordLemma;  // per word number
    std::vector<int32_t> plainWords;    // words that are a lemma as they stand
    std::vector<bool> plainNext;        // per word: the next is "beta" as it stands
    // Builds the text and, alongside it, the model used to work out the expected indices. A word's
    // number is the size of wordLemma before its lemmas are added, so for a compound plainWords
    // holds the number of its first half.
    while (text.size() < 9000) {
        const TShape& shape = shapes[rng() % shapes.size()];
        text += shape.text + ' ';
        if (lemmas.contains(shape.text) || shape.text.startsWith("fore\x1D"))
            plainWords.push_back(int32_t(wordLemma.size()));
        for (const QByteArray& lemma : shape.lemmas) {
            wordLemma.push_back(lemma);
            plainNext.push_back(shape.text == "beta");
        }
    }
    // Until here the entry at i describes word i itself. Dropping the first one shifts the list,
    // so that it describes word i + 1; it is now one shorter than the word list, hence the size
    // checks where it is used.
    plainNext.erase(plainNext.begin());
    // The number of the word "unique", which is appended next and occurs once, so no index is
    // expected for it.
    const int32_t unique = int32_t(wordLemma.size());
    text += "unique\r\nalpha beta alpha\r\n";
    // The next line's words count on their own line only.
    wordLemma.insert(wordLemma.end(), {"unique", "alpha, next line", "beta, next line", "alpha, next line"});
    QByteArray entries;
    std::vector<int32_t> entryWords;
    // Every ninth candidate spreads the entries along the whole line; the last candidate is added
    // so that its far end is covered too.
    for (size_t k = 0; k < plainWords.size(); k += 9)
        entryWords.push_back(plainWords[k]);
    entryWords.push_back(plainWords.back());
    entryWords.push_back(unique);
    entryWords.push_back(unique + 1);  // "alpha" on the next line, counted there
    // Joined words are lemmas with their joiner; a pair, one lemma of two words.
    for (const int32_t w : entryWords)
        entries += wordLemma[size_t(w)] == "fore-" ? EntryReferenceTestEntry(0x181, QByteArray::number(w))
                   : wordLemma[size_t(w)] == "alpha" && size_t(w) < plainNext.size() && plainNext[size_t(w)]
                       ? EntryReferenceTestEntry(0x83, QByteArray::number(w) + "-" + QByteArray::number(w + 1))
                       : EntryReferenceTestEntry(0x81, QByteArray::number(w));
    TReferenceDoc doc(text, "", entries, 100000);
    TAppFile& app = doc.App();
    // Refreshes all entries in one call, so that counting for one entry could affect the next,
    // unlike the tests that go entry by entry.
    app.UpdateReferences(0, 1, nullptr, {}, 0, 0);
    const std::vector<int32_t> tags = EntryTags(app);
    // The loop below indexes tags by k, so a differing count has to stop the test here.
    ASSERT_EQ(tags.size(), entryWords.size());
    for (size_t k = 0; k < entryWords.size(); ++k) {
        const int32_t w = entryWords[k];
        SCOPED_TRACE(w);
        // The same condition that chose flag 0x83 above: "alpha" directly followed by a plain
        // "beta" was entered as a range of two words.
        const bool pair = wordLemma[size_t(w)] == "alpha" && size_t(w) < plainNext.size() && plainNext[size_t(w)];
        // A lemma without a joiner is also found where the word is joined.
        auto same = [&](int32_t v) {
            // The match works one way only. An entry on "fore" also counts "fore-", because the
            // hyphen is chopped off first, but an entry on "fore-" does not count a plain "fore".
            // For a pair, the following word has to be a "beta" as well, in any shape.
            const QByteArray& word = wordLemma[size_t(v)];
            const bool found = word == wordLemma[size_t(w)] || (word.chopped(word.endsWith('-') ? 1 : 0) == wordLemma[size_t(w)]);
            return found && (!pair || (size_t(v) + 1 < wordLemma.size() && wordLemma[size_t(v) + 1] == "beta"));
        };
        int32_t before = 0, after = 0;
        // The second line is "alpha beta alpha": its first word has one occurrence after it and
        // none before, whatever the long line holds.
        if (w == unique + 1) {
            after = 1;
        } else {
            for (int32_t v = 0; v < int32_t(wordLemma.size()); ++v)
                if (v != w && same(v))
                    ++(v < w ? before : after);
        }
        // Two occurrences before the word give 3; none before but some after give 1; a word
        // standing alone gets 0, which means no index is written.
        const int32_t index = before > 0 ? before + 1 : after > 0 ? 1 : 0;
        const QByteArray lemma = w == unique + 1 ? QByteArray("alpha") : pair ? QByteArray("alpha beta") : wordLemma[size_t(w)];
        EXPECT_EQ(ReferenceText(app, tags[k]), lemma + (index > 0 ? IndexText(app, index) : QByteArray()) + " ");
    }
}
