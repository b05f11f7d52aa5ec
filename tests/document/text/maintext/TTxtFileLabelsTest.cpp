/*
 * Checks the labels that name a place in the text by chapter caption and line number, and the way
 * back from such a caption and line to a position. The tests lay out small texts with a fake
 * measure, find their places by searching for a word, and compare label, number offset and line
 * with literals. The last test turns to line heights and to the command that serves as a column
 * header.
 */
#include "tests/document/text/MainTextLinesSupport.h"
#include "core/numbers/Units.h"

namespace {

using TTxtFileLabels = TMainTextLinesTest;

// Every paragraph is one line with the fake (width 20).
const QByteArray Fixture = "before\r\n"
                           "{C\\3\\C}one\r\ntwo\r\nthree\r\nfour\r\n"
                           "{CL-1\\3a\\C}five\r\n"
                           "{C\\a@b\\C}six\r\n"
                           "{C\\x\x1dy\\C}seven\r\n"
                           "mid {C\\9\\C}line\r\n"
                           "{CN2\\r\\C}roman one\r\nroman two";

// Gives the position one byte past the start of the word's first occurrence, so a look-up lands
// inside the word. Subtract 1 to get the start itself, as FindLocation's test does. A word that is
// missing yields 0.
int32_t At(TTxtFile& part, const char* word)
{
    return int32_t(part.GetAnsiString(0, part.PosLast() - 1).indexOf(word)) + 1;
}

TEST_F(TTxtFileLabels, ChapterAndLineLabels)
{
    TTxtFile& part = Make(Fixture);
    // posNummer is the offset in the label where the number part begins: 2 in "3,4" and 3 in
    // "3a,5". With byte 29 in the caption it points at the second such byte, not at the digit
    // behind it. That literal is split because the digit would otherwise join the hex escape.
    struct {
        const char* name;
        const char* word;
        QByteArray label;
        int32_t posNummer, zeile;
    } cases[] = {
        {"before the first chapter tag: no caption part", "efore", "1", 0, 1},
        {"chapter 3, line 4", "four", "3,4", 2, 4},
        {"negative line number continues the count", "five", "3a,5", 3, 5},
        {"@ removed from the caption", "six", "ab,1", 3, 1},
        {"byte 29 inside the caption goes before the number", "seven", "x\x1dy,\x1d" "1", 4, 1},
        {"before a tag inside a line: the line of the chapter before", "mid", "x\x1dy,\x1d" "2", 4, 2},
        {"after that tag: the new chapter's line", "line", "9,1", 2, 1},
        {"the chapter's numbering style", "man two", "r,ii", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray label;
        // Start values that no case expects, so an output left unwritten fails.
        int32_t posNummer = -1, zeile = -2;
        part.Pos2ChapterZeilenNr(At(part, c.word), label, 0, true, &posNummer, &zeile);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(posNummer, c.posNummer);
        EXPECT_EQ(zeile, c.zeile);
    }
    QByteArray caption;
    part.Pos2ChapterZeilenNr(At(part, "four"), caption, 0, false);
    EXPECT_EQ(caption, "3") << "without Nummer only the caption";
}

// A label cut to a caller's limit used to split a UTF-8 sequence, and the
// broken byte reached the stored reference texts.
TEST_F(TTxtFileLabels, LimitCutsOnACharacterBoundary)
{
    TTxtFile& part = Make("{C\\\xce\xb1\xce\xb2\\C}text\r\nmore");
    QByteArray label;
    part.Pos2ChapterZeilenNr(At(part, "more"), label, 0, true);
    EXPECT_EQ(label, "\xce\xb1\xce\xb2,2");
    // The full label has six bytes, two for each Greek letter plus ",2". A limit of 3 falls inside
    // the second letter, so at most the first may remain, and a limit of 1 leaves nothing. The
    // limit 0 above means no limit.
    for (int32_t limit = 1; limit <= 5; ++limit) {
        SCOPED_TRACE(limit);
        part.Pos2ChapterZeilenNr(At(part, "more"), label, limit, true);
        EXPECT_LE(label.size(), limit);
        // fromUtf8 turns a broken sequence into a replacement character, so a label cut inside one
        // would not survive the round trip.
        EXPECT_TRUE(QString::fromUtf8(label).toUtf8() == label) << label.toHex().constData();
        EXPECT_TRUE(QByteArray("\xce\xb1\xce\xb2,2").startsWith(label));
    }
}

TEST_F(TTxtFileLabels, PageLabelsWithoutAPageBreakState)
{
    TTxtFile& part = Make(Fixture);
    QByteArray label;
    int32_t posNummer = 0, zeile = 0, seite = 0;
    // The outputs start at 0 so that the -1 for line and page must have been written by the call.
    part.Pos2PageZeilenNr(At(part, "four"), label, 0, true, &posNummer, &zeile, &seite);
    EXPECT_EQ(label, "##,##");
    EXPECT_EQ(zeile, -1);
    EXPECT_EQ(seite, -1);
    part.Pos2PageZeilenNr(At(part, "four"), label, 0, false);
    EXPECT_EQ(label, "##");
}

TEST_F(TTxtFileLabels, FindLocation)
{
    TTxtFile& part = Make("{C\\3.11\\C}one\r\ntwo\r\n{C\\3.12\\C}three\r\nfour\r\n"
                          "{C\\4a\\C}five\r\n{C\\4@b\\C}six\r\n{C\\4\tb\\C}again\r\nseven");
    const int32_t tag312 = At(part, "{C\\3.12") - 1;
    const int32_t tag4b = At(part, "{C\\4@b") - 1;
    const int32_t tag4tab = At(part, "{C\\4\tb") - 1;
    // The star stands for what the caption at N shares with the wanted one: from 3.11, "*12" means
    // 3.12, and from 4a, "*b" means 4b. Z = -1 asks for the tag alone. A line past the chapter's
    // end yields the byte just before the next tag, here an LF.
    struct {
        const char* name;
        int32_t N;
        const char* cap;
        int32_t Z, want;
    } cases[] = {
        {"relative digits", At(part, "two"), "*12", -1, tag312},
        {"relative letter, caption compared without @", At(part, "five"), "*b", -1, tag4b},
        {"absolute caption, line 2", 1, "3.12", 2, At(part, "four") - 1},
        {"line 1 starts at the tag", 1, "3.12", 1, tag312},
        {"beyond the chapter's last line", 1, "3.12", 9, At(part, "{C\\4a") - 2},
        {"white space compares as a space", 1, "4 b", -1, tag4tab},
        {"unknown caption", 1, "7", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.FindLocation(c.N, QString::fromUtf8(c.cap), c.Z), c.want);
    }
}

TEST_F(TTxtFileLabels, PrintAsZeileAndColumnHeader)
{
    TTxtFile& part = Make("aaa {Q\\bm:Head\\Q}bbb\r\nccc");
    part.Ab.A[0].AbstVor = 10;  // tenths of a point
    part.Ab.A[0].AbstNach = 20;
    const TLineHeight h = part.PrintAsZeile(1, 3, 0);
    EXPECT_EQ(h.H, 100 + DeciPtToFine(10) + DeciPtToFine(20));
    EXPECT_EQ(h.Descent, 20);
    // A negative start and a range that ends before it starts both have no height.
    EXPECT_EQ(part.PrintAsZeile(-1, 3, 0).H, 0);
    EXPECT_EQ(part.PrintAsZeile(5, 4, 0).H, 0);
    TCommandStr comm;
    int32_t H = 0;
    ASSERT_TRUE(part.GetColumnHeader(At(part, "ccc"), comm, H));
    EXPECT_EQ(comm.Command, "bm");
    EXPECT_EQ(H, 100 + DeciPtToFine(10) + DeciPtToFine(20));
    // Position 3 lies before the command, so no header is in force there yet.
    EXPECT_FALSE(part.GetColumnHeader(3, comm, H));
}

}  // namespace
