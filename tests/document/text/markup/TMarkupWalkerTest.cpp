// The walker's answers on small hand-made texts.
#include "tests/document/text/MarkupTextSupport.h"

#include "document/text/store/TFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A part holding content as its only paragraph.
class TPart {
public:
    // Content starts at position 1, after a framing byte, and is followed by CR LF and three more
    // framing bytes: for ab the CR is at 3 and Last() is 8. Members are built in the order of
    // their declaration, the text from FBytes and the walker from the text, so those three have to
    // keep that order.
    explicit TPart(const QByteArray& content)
        : FBytes("\x01" + content + "\r\n\x01\x01\x01"),
          FText(TFile::CreateVirtual(FBytes.constData(), int32_t(FBytes.size()))),
          FWalker(*FText)
    {
    }
    TMarkupWalker& W() { return FWalker; }
    TFile& Text() { return *FText; }
    // Position of the n-th occurrence (0-based) of needle.
    int32_t At(const QByteArray& needle, int n = 0) const
    {
        qsizetype at = -1;
        for (int i = 0; i <= n; ++i)
            at = FBytes.indexOf(needle, at + 1);
        // A missing needle fails the test but does not end it; the -1 still goes to the caller.
        EXPECT_GE(at, 0) << needle.constData();
        return int32_t(at);
    }
    int32_t Last() const { return int32_t(FBytes.size()); }

private:
    // Declared first, so the context exists before the text is made and is destroyed after it.
    TTestContext FTest;
    QByteArray FBytes;
    std::unique_ptr<TFile> FText;
    TMarkupWalker FWalker;
};

// Gives a braced list the type EXPECT_EQ cannot deduce, and the call's parentheses keep the commas
// from splitting the macro's arguments.
std::vector<int> Kinds(std::initializer_list<int> kinds)
{
    return kinds;
}

}  // namespace

TEST(TMarkupWalker, Pos2FlagCountsAnAreaFromAfterItsOpeningThroughItsClosingBrace)
{
    // The margin's { is at 3 and the entry's at 7. Position 7 has the margin alone, 8 has both, 15
    // (the } that closes the entry) still has both, and 16 has the margin alone again. The lists
    // run from the outer area to the inner.
    TPart part("ab{I\\x{W1\\yz\\W}w\\I}cd");
    struct {
        const char* name;
        int32_t at;
        std::vector<int> want;
    } cases[] = {
        {"at the outer {", part.At("{I"), {}},
        {"at the outer letter", part.At("{I") + 1, Kinds({TTextFlags::KindInnerMargin})},
        {"at the inner {", part.At("{W"), Kinds({TTextFlags::KindInnerMargin})},
        {"inside both", part.At("yz"), Kinds({TTextFlags::KindInnerMargin, TTextFlags::KindEntry})},
        {"at the inner closing's }", part.At("W}") + 1, Kinds({TTextFlags::KindInnerMargin, TTextFlags::KindEntry})},
        {"after the inner closing", part.At("W}") + 2, Kinds({TTextFlags::KindInnerMargin})},
        {"at the outer closing's }", part.At("I}") + 1, Kinds({TTextFlags::KindInnerMargin})},
        {"after both", part.At("cd"), {}},
        {"before the text", 0, {}},
        {"at the end", part.Last(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelsOf(part.W().Pos2Flag(c.at)), c.want);
    }
}

TEST(TMarkupWalker, RightPassesAtomicAreasWholeAndEntersSpans)
{
    // From the span's { at 17 a step passes the opening and y and lands on z at 23. From the
    // span's closing at 24 it passes that tag and then the whole object from 27 to 37, landing on
    // the two-byte letter at 38.
    TPart part("{W12\\lem^/ma\\W}x{Fb+\\yz\\F}{L7|X1\\x\\L}\xC3\xA9^.q{P\\Ab1\\P}");
    struct {
        const char* name;
        int32_t from, want;
    } cases[] = {
        {"an entry in one step", part.At("{W"), part.At("W}") + 2},
        {"into a span, over its first character", part.At("{F"), part.At("yz") + 1},
        {"out of a span, over the object after it", part.At("\\F}"), part.At("\xC3")},
        {"an object in one step", part.At("{L"), part.At("\xC3")},
        {"a UTF-8 sequence", part.At("\xC3"), part.At("^.")},
        {"a caret escape", part.At("^."), part.At("q")},
        {"over a paragraph format to the paragraph end", part.At("{P"), part.At("\r\n") + 2},
        {"at the end", part.Last(), part.Last()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.W().Right(c.from), c.want);
    }
    bool changed = false;
    part.W().Right(part.At("{F"), nullptr, &changed);
    EXPECT_TRUE(changed);
}

TEST(TMarkupWalker, LeftStopsBeforeTagsWithoutCrossingACharacter)
{
    // Left is no mirror of Right. From w at 10 it goes back only to the closing at 7, with no
    // character crossed, while from z at 6 it crosses y and the opening in front of it, to 2.
    TPart part("x{F\\yz\\F}w{W1\\e\\W}v^/");
    struct {
        const char* name;
        int32_t from, want;
    } cases[] = {
        {"just after a span's closing", part.At("F}") + 2, part.At("\\F}")},
        {"over a character and the opening before it", part.At("z"), part.At("{F")},
        {"an entry in one step", part.At("v"), part.At("{W")},
        {"an escape in one step", part.At("^/") + 2, part.At("^/")},
        {"from the first position", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.W().Left(c.from), c.want);
    }
}

TEST(TMarkupWalker, SkippingTagsToCharacters)
{
    // The closing at 15 to 17 and the paragraph area at 18 to 25 are both skipped, so 15 leads on
    // to the CR at 26 and the CR leads back to 15. The way back ends there because the object
    // closed at 14 is visible.
    TPart part("a\\x{F\\{L1\\x\\L}\\F}{P\\Ab\\P}");
    EXPECT_EQ(part.W().Pos2RightChar(part.At("{F")), part.At("{L")) << "objects are visible";
    EXPECT_EQ(part.W().Pos2RightChar(part.At("L}") + 2), part.At("\r\n")) << "closings and P are skipped";
    EXPECT_EQ(part.W().Pos2LeftPos(part.At("\r\n")), part.At("L}") + 2) << "an object's closing stops";
    EXPECT_EQ(part.W().Pos2LeftPos(part.At("{L")), part.At("{F")) << "openings lead back to their brace";
    EXPECT_EQ(part.W().Pos2LeftPos(1), 1);
}

// Typing at a paragraph's end went into a command that ended it: the place
// after "\Q}" counted as the one before it, so the moves to the end (and
// the section break supplied there) chose the inside of the command.
TEST(TMarkupWalker, ACommandsClosingSeparatesThePlaceInsideFromThePlaceAfter)
{
    TPart part("ab{Q\\xy\\Q}{S\\\\S}\r\n{F\\cd\\F}");
    // Here inside is 8, the backslash of the closing, and after is 11, the brace of the section
    // mark. That mark is empty and skipped, so the paragraph end at 17 leads back over it to 11,
    // but no further to 8.
    const int32_t inside = part.At("\\Q}"), after = part.At("Q}{S") + 2;
    enum TMove { ToLeftPos, StepLeft, StepRight };
    struct {
        const char* name;
        TMove move;
        int32_t from, want;
    } cases[] = {
        {"the paragraph's end leads back to after the command", ToLeftPos, part.At("\r\n"), after},
        {"left from the next paragraph stops after the command", StepLeft, part.At("{F\\cd"), after},
        {"left from after the command enters it", StepLeft, after, inside},
        {"left from inside crosses a character", StepLeft, inside, part.At("y")},
        {"right from inside stops after the command", StepRight, inside, after},
        {"right from after the command crosses the paragraph end", StepRight, after, part.At("{F\\cd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps change the stack they are given, so it has to start as the stack of the
        // starting place. Pos2LeftPos takes no stack, and the check below leaves that move out.
        TTextFlags flags = part.W().Pos2Flag(c.from);
        const int32_t to = c.move == ToLeftPos  ? part.W().Pos2LeftPos(c.from)
                           : c.move == StepLeft ? part.W().Left(c.from, &flags)
                                                : part.W().Right(c.from, &flags);
        EXPECT_EQ(to, c.want);
        if (c.move != ToLeftPos)
            EXPECT_EQ(LevelsOf(flags), LevelsOf(part.W().Pos2Flag(to))) << "the caret's areas follow the step";
    }
}

TEST(TMarkupWalker, CorrectCaretPositionFindsALegalPlace)
{
    // The tag decides which way the caret goes: from an opening's parameters back to the brace (5
    // to 2), from a closing's letter on past the brace (15 to 17). In the empty section it goes
    // from the first backslash at 19 to 20, the place inside the area.
    TPart part("a{Fb+|i+\\c\xE2\x82\xAC\\F}{S\\\\S}d");
    struct {
        const char* name;
        int32_t at, want;
    } cases[] = {
        {"inside span parameters", part.At("+|i"), part.At("{F")},
        {"at the opening brace", part.At("{F"), part.At("{F")},
        {"on a closing's letter", part.At("\\F}") + 1, part.At("\\F}") + 3},
        {"between two backslashes", part.At("\\\\S"), part.At("\\\\S") + 1},
        {"on a continuation byte", part.At("\xE2") + 2, part.At("\xE2")},
        {"on the LF of a paragraph end", part.At("\r\n") + 1, part.At("\r\n")},
        {"in plain text", part.At("d"), part.At("d")},
        {"beyond the end", part.Last() + 5, part.Last()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.W().CorrectCaretPosition(c.at), c.want);
    }
}

TEST(TMarkupWalker, CharacterBoundaries)
{
    TPart part("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80^/b");
    // CorrectCharEnd gives the last byte of a character, not the place after it: 2 gives 3, 4
    // gives 6, 7 gives 10, and the caret escape at 11 gives 12. A continuation byte is the
    // exception, since 5 gives 7, where the next character begins.
    const int32_t two = part.At("\xC3"), three = part.At("\xE2"), four = part.At("\xF0"), caret = part.At("^/");
    EXPECT_EQ(part.W().CorrectCharBegin(four + 3), four);
    EXPECT_EQ(part.W().CorrectCharBegin(two + 1), two);
    EXPECT_EQ(part.W().CorrectCharBegin(0), 0);
    EXPECT_EQ(part.W().CorrectCharEnd(two), two + 1);
    EXPECT_EQ(part.W().CorrectCharEnd(three), three + 2);
    EXPECT_EQ(part.W().CorrectCharEnd(four), four + 3);
    EXPECT_EQ(part.W().CorrectCharEnd(caret), caret + 1);
    EXPECT_EQ(part.W().CorrectCharEnd(three + 1), four) << "from a continuation byte to the next non-continuation";
    EXPECT_EQ(part.W().CorrectCharEnd(1), 1);
}

TEST(TMarkupWalker, WordBoundaries)
{
    // The literal is split because f is a hex digit and would be read as part of the escape. A
    // place lies before the byte it names, so ab ends at the blank, 3. The closing at 10 is a word
    // end because only that tag stands between e and the separator at 13.
    TPart part("ab cd{F\\e\\F}\x1D" "f");
    EXPECT_TRUE(part.W().IsWortBeginn(1));
    EXPECT_FALSE(part.W().IsWortBeginn(2));
    EXPECT_TRUE(part.W().IsWortBeginn(part.At("cd")));
    EXPECT_TRUE(part.W().IsWortEnde(part.At(" ")));
    EXPECT_FALSE(part.W().IsWortEnde(part.At("d")));
    EXPECT_TRUE(part.W().IsWortEnde(part.At("\\F}"))) << "the word separator ends a word";
    EXPECT_TRUE(part.W().IsWortBeginn(part.At("f")));
    EXPECT_TRUE(part.W().IsWortEnde(part.At("f") + 1));
}

TEST(TMarkupWalker, ParagraphsIgnoreLineEndsInsideNotesMarginsAndCommands)
{
    // Of the five line ends, 0 to 2 lie in the note, the margin and the command, 3 in the field,
    // and 4 is the one TPart adds. From a the search passes the first three and stops at the
    // field's.
    TPart part("a{ 1\\n\r\nn\\ }b{I\\m\r\nm\\I}c{Q\\t:\r\nx\\Q}d{E\\e\r\ne\\E}f");
    const int32_t inField = part.At("\r\n", 3);
    const int32_t end = part.At("\r\n", 4);
    EXPECT_EQ(part.W().ThisAbsatz(1), inField) << "a field's CR LF counts";
    EXPECT_EQ(part.W().ThisAbsatz(inField + 2), end);
    EXPECT_EQ(part.W().AbsatzBeginn(part.At("f")), inField + 2);
    EXPECT_EQ(part.W().AbsatzBeginn(part.At("d")), 1);
    // Asked from inside the margin, ThisAllAbsatz stops at the margin's own line end; from b,
    // outside it, that same line end is passed over.
    EXPECT_EQ(part.W().ThisAllAbsatz(part.At("m")), part.At("\r\n", 1)) << "inside margin text";
    EXPECT_EQ(part.W().ThisAllAbsatz(part.At("b")), inField);
    // Started on the first closing framing byte, the search has nothing ahead and gives Last() -
    // 5, the CR that TPart added.
    EXPECT_EQ(part.W().ThisAbsatz(part.Last() - 3), -1 + part.Last() - 4) << "none after: the last one";
}

TEST(TMarkupWalker, LeavingAndFindingBlocks)
{
    TPart part("a{I\\b{W1\\c\\W}d\\I}e");
    // The kind sets are read in opposite ways: LeaveFlag is told which areas to get out of, the
    // block searches which areas they may end in. From c, LeaveFlag with the margin goes past both
    // closings to e, while Pos2EndOfBlock with text and margin stops at d, just outside the entry.
    const uint16_t text = TTextFlags::KindSet(TTextFlags::KindText);
    EXPECT_EQ(part.W().LeaveFlag(part.At("c"), TTextFlags::KindSet(TTextFlags::KindEntry)), part.At("W}") + 2);
    EXPECT_EQ(part.W().LeaveFlag(part.At("c"), TTextFlags::KindSet(TTextFlags::KindInnerMargin)), part.At("I}") + 2);
    EXPECT_EQ(part.W().LeaveFlag(part.At("a"), TTextFlags::KindSet(TTextFlags::KindInnerMargin)), part.At("a"));
    EXPECT_EQ(part.W().Pos2EndOfBlock(part.At("c"), text), part.At("e"));
    EXPECT_EQ(part.W().Pos2EndOfBlock(part.At("c"), text | TTextFlags::KindSet(TTextFlags::KindInnerMargin)), part.At("d"));
    EXPECT_EQ(part.W().Pos2StartOfBlock(part.At("c"), text), part.At("{I"));
    EXPECT_EQ(part.W().Pos2StartOfBlock(part.At("a"), text), part.At("a"));
}

TEST(TMarkupWalker, IsWithinFlag)
{
    TPart part("a{I\\bc{W1\\d\\W}e{F\\f\\F}g\\I}h");
    // The set sit limits the area the two ends lie in, contain the areas met between them. Even
    // full sets do not allow ends in different areas, as the case across the margin's edge shows.
    const uint16_t margins = TTextFlags::KindSet(TTextFlags::KindInnerMargin);
    const uint16_t all = 0xFFFF;
    struct {
        const char* name;
        int32_t N, M;
        uint16_t sit, contain;
        bool want;
    } cases[] = {
        {"plain text", part.At("a"), part.At("a") + 1, all, all, true},
        {"inside a margin, allowed", part.At("b"), part.At("c"), margins, all, true},
        {"inside a margin, not allowed", part.At("b"), part.At("c"), TTextFlags::KindSet(TTextFlags::KindText), all, false},
        {"reversed", part.At("c"), part.At("b"), margins, all, true},
        {"across the margin's edge", part.At("a"), part.At("b"), all, all, false},
        {"containing an entry, allowed", part.At("c"), part.At("e"), margins, margins | TTextFlags::KindSet(TTextFlags::KindEntry), true},
        {"containing an entry, not allowed", part.At("c"), part.At("e"), margins, margins, false},
        {"a font span is no area", part.At("e"), part.At("g"), margins, margins, true},
        {"negative", -1, -1, all, all, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.W().IsWithinFlag(c.N, c.M, c.sit, c.contain), c.want);
    }
}

TEST(TMarkupWalker, GetCommandReadsNameAndArguments)
{
    TPart part("{Q\\S+:x\\Q}{Q\\mid:12\\Q}{Q\\sv\\Q}{Q\\\\Q}{Q\\:y\\Q}{Q\\VeryLongCommandName:z\\Q}");
    TCommandStr c;
    // The position is that of the Q, not of its brace. For S+:x the name comes back in lower case,
    // and A1 and A2 are the first and last byte of the arguments, here both on x. Without
    // arguments A1 is greater than A2.
    ASSERT_TRUE(part.W().GetCommand(part.At("Q\\S+"), c));
    EXPECT_EQ(c.Command, "s+");
    EXPECT_EQ(c.A1, part.At("x\\Q"));
    EXPECT_EQ(c.A2, part.At("x\\Q"));

    ASSERT_TRUE(part.W().GetCommand(part.At("Q\\mid"), c));
    EXPECT_EQ(c.Command, "mid");
    EXPECT_EQ(part.W().GetInt(c.A1), 12);

    ASSERT_TRUE(part.W().GetCommand(part.At("Q\\sv"), c));
    EXPECT_EQ(c.Command, "sv");
    EXPECT_GT(c.A1, c.A2) << "no arguments";

    EXPECT_FALSE(part.W().GetCommand(part.At("Q\\\\Q"), c)) << "empty";
    EXPECT_FALSE(part.W().GetCommand(part.At("Q\\:y"), c)) << "no name";
    EXPECT_FALSE(part.W().GetCommand(part.At("{Q"), c)) << "not at the letter";

    ASSERT_TRUE(part.W().GetCommand(part.At("Q\\Very"), c));
    // Nineteen characters stand in the text, and the first eleven come back.
    EXPECT_EQ(c.Command, "verylongcom");
}

TEST(TMarkupWalker, CharacterWalkersReportWhatTheyCrossed)
{
    TPart part("a{Fb+\\b\\F}c{I\\d\\I}e{Q\\t:x\\Q}f\r\ng");
    int32_t A = part.At("a");
    bool schrift = false;
    TTextFlags flags;
    // A chapter is put on the stack though the text has none, to show that crossing a font span
    // leaves the stack as given. The next step opens a margin, and then the stack is the margin
    // alone.
    flags.AddEnd(TTextFlags::KindChapter);
    ASSERT_TRUE(part.W().CharRightP(A, &flags, &schrift));
    // The longer needle is needed because a plain b would be found first in the parameters b+.
    EXPECT_EQ(A, part.At("b\\F"));
    EXPECT_TRUE(schrift);
    EXPECT_EQ(LevelsOf(flags), Kinds({TTextFlags::KindChapter})) << "a font span leaves the stack alone";

    A = part.At("c");
    schrift = false;
    ASSERT_TRUE(part.W().CharRightP(A, &flags, &schrift));
    EXPECT_EQ(A, part.At("d"));
    EXPECT_TRUE(schrift);
    EXPECT_EQ(LevelsOf(flags), Kinds({TTextFlags::KindInnerMargin}));

    A = part.At("e");
    schrift = false;
    ASSERT_TRUE(part.W().CharRightP(A, &flags, &schrift));
    EXPECT_EQ(A, part.At("f")) << "commands are passed whole";
    EXPECT_FALSE(schrift);
    EXPECT_TRUE(flags.IsText());

    ASSERT_TRUE(part.W().CharLeftP(A, &flags, &schrift));
    EXPECT_EQ(A, part.At("e"));

    A = part.At("g");
    schrift = false;
    ASSERT_TRUE(part.W().CharLeftP(A));
    EXPECT_EQ(A, part.At("\r\n"));
    // Last() - 6 is g, the last content character; from it there is no move onto the final
    // paragraph end.
    int32_t end = part.Last() - 6;
    EXPECT_FALSE(part.W().CharRightP(end));
    int32_t start = 1;
    EXPECT_FALSE(part.W().CharLeftP(start));
}

// Broken markup never sends the walker outside the text or into a loop.
TEST(TMarkupWalker, BrokenMarkupIsWalkedSafely)
{
    TTestContext test;
    const QByteArray samples[] = {
        "\x01{W1\r\n\x01\x01\x01", "\x01\\W}x\\F}\r\n\x01\x01\x01", "\x01{Fab{Q\\x\\Q}\r\n\x01\x01\x01",
        "\x01\xE2\x82{\\\\}^", "}\\{", "{", "\x01{P\\", "\x01x\\I}\\I}{I\\",
    };
    for (const QByteArray& bytes : samples) {
        SCOPED_TRACE(bytes.toHex(' ').constData());
        auto text = TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        TMarkupWalker walker(*text);
        // One position beyond each end is tried as well, so a start past the end may stay where it
        // is. The calls whose results are dropped need only return.
        for (int32_t A = -1; A <= text->PosLast() + 1; ++A) {
            const int32_t right = walker.Right(A);
            EXPECT_TRUE(right >= A && right <= std::max(A, text->PosLast()));
            EXPECT_LE(walker.Left(A), std::max(A, 0));
            walker.Pos2RightChar(A);
            walker.Pos2LeftPos(A);
            walker.CorrectCaretPosition(A);
            walker.ThisAbsatz(A);
            walker.AbsatzBeginn(A);
            walker.ThisAllAbsatz(A);
            walker.Pos2EndOfBlock(A, TTextFlags::KindSet(TTextFlags::KindText));
            walker.Pos2StartOfBlock(A, TTextFlags::KindSet(TTextFlags::KindText));
            walker.LeaveFlag(A, 0xFFFF);
            // The character walkers move their argument, and A counts the loop, so they get a
            // copy.
            int32_t p = A;
            walker.CharRightP(p);
            p = A;
            walker.CharLeftP(p);
            TCommandStr c;
            walker.GetCommand(A, c);
        }
    }
}
