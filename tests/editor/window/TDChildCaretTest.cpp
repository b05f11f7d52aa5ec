/*
 * Opens documents in real editor windows and checks where caret and mark end up after jumps,
 * visible steps, hits with the mouse and deletions. Requested positions are byte offsets from 1,
 * and many of them fall inside tags or multi-byte characters, so most tests compare a raw position
 * with the legal place it must become. Others look at the window's line table, where entry 1 is
 * the first visible line and entry 0 the one above it. The remaining ones cover the font shown for
 * the caret or selection, and repainting the selection after long jumps.
 */
#include "tests/editor/NavigationTestSupport.h"

#include "core/format/TParaVorl.h"
#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "core/numbers/Units.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <gtest/gtest.h>

namespace {

// D is declared first because W and F are initialised from it.
struct TWindow {
    TWindow(TDChildFixture& fx, const QByteArray& text, QSize size = QSize(700, 300))
        : D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
    }
    // The window goes out of scope before the fixture declared ahead of it, so the document no
    // longer counts as changed when the fixture is torn down.
    ~TWindow() { D->IsDirty = false; }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

// Caret top in pixels.
int32_t CaretY(TDChild& w)
{
    QPoint p;
    w.GetCaret().GetPos(&p, nullptr);
    return p.y();
}

}  // namespace

// ---- jumping ----

TEST(TDChildCaret, GotoPosNormalisesToLegalPlaces)
{
    TDChildFixture fx;
    TWindow t(fx, "Alpha {Fb\\beta\\F} gamma \xC3\xA9t\xC3\xA9\r\nDelta\r\n");
    TDCFile& F = t.F;
    const int32_t brace = At(F, "{Fb");
    const int32_t closing = At(F, "\\F}");
    const int32_t lead = At(F, "\xC3\xA9");
    // Take the brace at 7, after "Alpha ": 9 is the parameter b and 10 the separator, and both
    // must lead back to 7. Every wanted place is one the caret can hold without splitting a tag, a
    // line break or a character.
    struct { const char* name; int32_t a; int32_t want; } cases[] = {
        {"inside an opening tag's parameters", brace + 2, brace},
        {"on an opening tag's separator", brace + 3, brace},
        {"on a closing tag's letter", closing + 1, closing},
        {"on a closing tag's brace", closing + 2, closing},
        {"on the LF of a CR LF", At(F, "\r\n") + 1, At(F, "\r\n")},
        {"on a continuation byte", lead + 1, lead},
        {"zero", 0, 1},
        {"beyond the last position", t.W.PosLast() + 40, F.Pos2LeftPos(t.W.PosLast())},
        {"plain text stays", At(F, "gamma") + 2, At(F, "gamma") + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.W.GotoPos(c.a, -1), c.want);
        EXPECT_EQ(t.W.GetPosCaret(), c.want);
        EXPECT_EQ(t.W.GetPosMark(), -1);
    }
    const int32_t caret = t.W.GetPosCaret();
    // With both caret and mark negative there is nowhere to go: the result is negative and the
    // caret stays where the last case left it.
    EXPECT_LT(t.W.GotoPos(-3, -1), 0);
    EXPECT_EQ(t.W.GetPosCaret(), caret);
}

TEST(TDChildCaret, GotoPosSelection)
{
    TDChildFixture fx;
    TWindow t(fx, "Alpha beta gamma\r\n");
    // The cases share one window, so each also has to clear what the one before left; the mark at
    // 3 must be gone after the fourth.
    struct { const char* name; int32_t a, m; int32_t wantCaret, wantMark; } cases[] = {
        {"a negative caret puts the caret at the mark", -1, 7, 7, -1},
        {"caret and mark alike select nothing", 7, 7, 7, -1},
        {"a selection", 7, 3, 7, 3},
        {"a mark on a continuation of the caret's place", 5, 5, 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.W.GotoPos(c.a, c.m);
        EXPECT_EQ(t.W.GetPosCaret(), c.wantCaret);
        EXPECT_EQ(t.W.GetPosMark(), c.wantMark);
        // The caret object keeps its own copy of the mark's position for drawing, and it must
        // agree with the window's.
        EXPECT_EQ(t.W.GetCaret().MPosA(), c.wantMark);
    }
}

TEST(TDChildCaret, BackwardSelectionShowsItsStart)
{
    TDChildFixture fx;
    TWindow t(fx, NumberedParagraphs(80), QSize(300, 150));
    TTxtFile& F = *t.D->Format->TxtFile;
    const int32_t line40 = At(F, "Line 40 ");
    const int32_t line42 = At(F, "Line 42 ");
    t.W.GotoPos(line42 + 3, line40);
    // The mark lies before the caret, and the window is scrolled so that its line is the first
    // visible one. The caret two lines further down must still fit into the client area.
    EXPECT_EQ(t.W.Zeilen()[1].ActPos, line40);
    EXPECT_GE(CaretY(t.W), 0);
    EXPECT_LT(CaretY(t.W), t.W.Client()->height());
}

TEST(TDChildCaret, FindSetCaretKeepsTheMarkOutOfObjects)
{
    TDChildFixture fx;
    TWindow t(fx, ThreeParagraphs());
    TDCFile& F = t.F;
    const int32_t delta = At(F, "Delta");
    const int32_t footnote = At(F, "{ 1");
    // In the first case the mark moves back to the footnote's opening brace. In the second that
    // brace is also the caret's place, so nothing would be selected and the mark is dropped.
    struct { const char* name; int32_t pc, pm; int32_t wantCaret, wantMark; } cases[] = {
        {"a mark inside a footnote mark is shortened before it", delta, At(F, "fn") + 1, delta, footnote},
        {"a mark that reaches the caret is dropped", footnote, At(F, "fn"), footnote, -1},
        {"a mark in plain text stays", delta, delta + 3, delta, delta + 3},
        {"a negative caret takes the mark", -1, delta + 2, delta + 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the caret back to the start, without a mark, so that the cases don't depend on each
        // other.
        t.W.SetCaretMark(1, -1);
        t.W.FindSetCaret(c.pc, c.pm);
        EXPECT_EQ(t.W.GetPosCaret(), c.wantCaret);
        EXPECT_EQ(t.W.GetPosMark(), c.wantMark);
    }
}

TEST(TDChildCaret, FindSetCaretGrowsTheSelectionInExtendedMode)
{
    TDChildFixture fx;
    TWindow t(fx, ThreeParagraphs());
    fx.Host().Extended = true;
    t.W.SetCaretMark(3, -1);
    // The old caret place 3 becomes the mark, and the end of the match passed here is not used.
    t.W.FindSetCaret(At(t.F, "Theta"), At(t.F, "Theta") + 5);
    EXPECT_EQ(t.W.GetPosCaret(), At(t.F, "Theta"));
    EXPECT_EQ(t.W.GetPosMark(), 3);
}

// ---- object areas ----

TEST(TDChildCaret, CaretLeavesObjectAreasPastTheirClosingTag)
{
    TDChildFixture fx;
    // The two letters inside each object occur nowhere else in the text, so At finds them without
    // doubt.
    TWindow t(fx, "a{W1\\qw\\W}b{V1\\qv\\V}c{L7|X1\\ql\\L}d{ 1\\qf\\ }e{N1\\qn\\N}f{R1\\qr\\R}g{T1\\qt\\T}h\r\n");
    TDCFile& F = t.F;
    struct { const char* name; const char* inside; const char* closing; } cases[] = {
        {"entry", "qw", "\\W}"}, {"siglum", "qv", "\\V}"},     {"object", "ql", "\\L}"},
        {"footnote mark", "qf", "\\ }"}, {"reference N", "qn", "\\N}"}, {"reference R", "qr", "\\R}"},
        {"reference T", "qt", "\\T}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At gives a negative value for a string it can't find, which would put the caret at a
        // meaningless place below.
        ASSERT_GE(At(F, c.inside), 0);
        // SetCaretActPos takes the place as it is, inside the object; only CaretMoved corrects it.
        // Each closing tag is three bytes long, hence the plus 3.
        t.W.SetCaretActPos(At(F, c.inside) + 1);
        t.W.CaretMoved(true);
        EXPECT_EQ(t.W.GetPosCaret(), At(F, c.closing) + 3);
        EXPECT_TRUE(t.W.TextFlagAtCaret().IsCaretText());
    }
}

TEST(TDChildCaret, MadeUpViewStepsOverHiddenMarginTextAndCommands)
{
    TDChildFixture fx;
    struct {
        const char* name;
        QByteArray text;
        const char* opening;
        int kind;
    } cases[] = {
        {"margin text", ThreeParagraphs(), "{I", TTextFlags::KindInnerMargin},
        {"a command", "Alpha beta{Q\\cmd\\Q} gamma\r\n", "{Q", TTextFlags::KindCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWindow t(fx, c.text);
        // Mode 1 is the made-up view, mode 0 the edit view.
        t.W.SetAnsichtModus(1);
        t.W.SetCaretMark(At(t.F, c.opening), -1);
        t.W.CaretRightVisible();
        EXPECT_EQ(t.W.GetPosCaret(), At(t.F, "gamma"));
        // The step back passes the space and must then stop before the hidden text, not behind it,
        // so it returns to where the first step began.
        t.W.CaretLeftVisible();
        EXPECT_EQ(t.W.GetPosCaret(), At(t.F, c.opening));
        t.W.SetAnsichtModus(0);
        // The same step from the same place now leads into the text, as the edit view shows it.
        t.W.CaretRightVisible();
        EXPECT_EQ(t.W.TextFlagAtCaret().Outermost(), c.kind);
    }
}

// A command is hidden by the made-up view and, in the edit view, by the
// show-commands choice None. A visible step left from right after it
// passes the character before it; one right passes the command and the
// character after it.
TEST(TDChildCaret, VisibleStepsPassACommandHiddenByEitherView)
{
    TDChildFixture fx;
    // The preference is global to the program, so it is put back even if an assertion leaves the
    // test early. Being declared after fx, the scope is destroyed before it.
    struct TShowNoneScope {
        TLayoutPreferences& prefs = TAppContext::Current().Global<TLayoutPreferences>();
        const bool kept = prefs.ShowNone;
        ~TShowNoneScope() { prefs.ShowNone = kept; }
    } scope;
    TLayoutPreferences& prefs = scope.prefs;
    struct {
        const char* name;
        int32_t view;
        bool showNone;
    } views[] = {{"made-up view", 1, false}, {"Show commands > None", 0, true}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        // Set before the window is made, so that its first layout already follows the choice.
        prefs.ShowNone = v.showNone;
        TWindow t(fx, "Alpha beta.{Q\\cmd\\Q} gamma\r\n");
        t.W.SetAnsichtModus(v.view);
        // Just behind the three bytes of the closing tag.
        const int32_t after = At(t.F, "\\Q}") + 3;
        t.W.SetCaretMark(after, -1);
        t.W.CaretLeftVisible();
        EXPECT_EQ(t.W.GetPosCaret(), At(t.F, "."));
        // The step right goes from the opening tag over the command and the space to "gamma".
        t.W.SetCaretMark(At(t.F, "{Q"), -1);
        t.W.CaretRightVisible();
        EXPECT_EQ(t.W.GetPosCaret(), At(t.F, "gamma"));
    }
}

// ---- the table ----

TEST(TDChildCaret, CaretOnTheLastLineJustBelowScrollsItIntoView)
{
    TDChildFixture fx;
    // High enough at first for all lines, so the table holds the top of the sixth, the empty one
    // after five paragraphs.
    TWindow t(fx, NumberedParagraphs(5), QSize(300, 300));
    TDChild& w = t.W;
    // The client ends where the text's last line starts: that line lies
    // just below the visible ones.
    const int32_t lastTop = w.Zeilen()[6].YZeile;
    // Converting to pixels can round up. If the pixel found lies below the line's top, one less
    // keeps the line outside the client area.
    int32_t px = FineToPixelY(w.Mapping(), lastTop);
    if (PixelToFineY(w.Mapping(), px) > lastTop)
        --px;
    TDChildFixture::SetClientSize(w, QSize(300, px));
    const int32_t last = t.F.Pos2LeftPos(w.PosLast());
    // The table goes one line past the visible ones: entry nZeilen() is that line and, after
    // shrinking, the last of the text.
    ASSERT_EQ(w.Zeilen()[size_t(w.nZeilen())].ActPos, last);
    EXPECT_EQ(w.LineIndexOf(last), w.nZeilen());
    const int32_t first = w.Zeilen()[1].ActPos;
    w.SetCaretActPos(last);
    w.SetCaretToActPos(true, false);
    // A later text position in the first visible line shows that the window really scrolled.
    EXPECT_GT(w.Zeilen()[1].ActPos, first);
    QPoint p;
    int32_t height = 0;
    w.GetCaret().GetPos(&p, &height);
    EXPECT_GE(p.y(), 0);
    // One pixel of slack, since line positions are kept finer than pixels.
    EXPECT_LE(p.y() + height, w.Client()->height() + 1);
    EXPECT_TRUE(w.GetCaret().InsideFrame());
}

TEST(TDChildCaret, CaretFarOutsideReestablishesTheTableAtItsLine)
{
    TDChildFixture fx;
    // Longer than the window is wide, so lines also start in the middle of paragraphs. The line to
    // find is then not simply a paragraph's start.
    const QByteArray wrapping = "one two three four five six seven eight nine ten eleven twelve\r\n";
    TWindow t(fx, wrapping.repeated(40), QSize(160, 120));
    TDChild& w = t.W;
    const int32_t target = At(t.F, "eleven", 30);
    w.SetCaretActPos(target);
    w.SetCaretToActPos(true, false);
    w.PaintPending();
    const auto& z = w.Zeilen();
    // The line holding the target must become the first visible one: it starts at or before the
    // target, and the next starts after it.
    EXPECT_LE(z[1].ActPos, target);
    EXPECT_GT(z[2].ActPos, target);
    EXPECT_LT(z[0].ActPos, z[1].ActPos);  // the line above is known
    EXPECT_EQ(w.LineIndexOf(target), 1);
    EXPECT_EQ(CaretY(w), 0);
}

// ---- hit test ----

TEST(TDChildCaret, HitTestGivesLegalPlacesAndObjectRanges)
{
    TDChildFixture fx;
    TWindow t(fx, ThreeParagraphs());
    TDChild& w = t.W;
    TDCFile& F = t.F;
    const int32_t last = F.Pos2LeftPos(w.PosLast());
    // Below the text, far to the right, and left of and above the window: all must give places
    // inside the text.
    for (QPoint p : {QPoint(5, 1000), QPoint(2000, 1000), QPoint(-50, -50), QPoint(2000, 5)}) {
        SCOPED_TRACE(p.x());
        const int32_t pos = w.PosFromPoint(p, nullptr, nullptr, nullptr, nullptr, nullptr, false, false);
        EXPECT_LE(pos, last);
        // A legal place is one that the correction leaves unchanged.
        EXPECT_EQ(F.CorrectCaretPosition(pos), pos);
    }
    // The footnote mark "1": its whole area.
    w.SetCaretMark(At(F, "{ 1"), -1);
    QPoint before;
    w.GetCaret().GetPos(&before, nullptr);
    w.SetCaretMark(At(F, " }") + 2, -1);
    QPoint after;
    w.GetCaret().GetPos(&after, nullptr);
    // Start at -1 so that results left unset can't pass. The range returned is inclusive: m is the
    // closing brace itself.
    int32_t n = -1, m = -1;
    w.PosFromPoint(QPoint((before.x() + after.x()) / 2, before.y() + 5), nullptr, nullptr, nullptr, &n, &m, false, true);
    EXPECT_EQ(n, At(F, "{ 1"));
    EXPECT_EQ(m, At(F, " }") + 1);
}

TEST(TDChildCaret, HitTestHonoursRightToLeftRuns)
{
    TDChildFixture fx;
    // ab, then alef bet gimel in a right-to-left span, then cd.
    TWindow t(fx, "ab {Fr+\\\xD7\x90\xD7\x91\xD7\x92\\F} cd\r\n");
    TDChild& w = t.W;
    // Each Hebrew letter takes two bytes in UTF-8.
    const int32_t alef = At(t.F, "\xD7\x90");
    w.SetCaretMark(1, -1);
    const TCaretZeile& cz = w.GetCaretZeile();
    // Finds the line's entry for alef by its text position; entries count from 1.
    int32_t k = 1;
    while (k <= cz.N && cz.A(k) < alef)
        ++k;
    ASSERT_LE(k, cz.N);
    // The entry must carry the right-to-left bit, or the two halves tested below would mean the
    // opposite.
    ASSERT_NE(cz.Pos[size_t(k)].Flg & 1, 0);
    // In a right-to-left run X1 need not be the smaller edge, so the edges are sorted.
    const int32_t right = std::max(cz.X1(k), cz.X2(k));
    const int32_t left = std::min(cz.X1(k), cz.X2(k));
    const int32_t offset = LuToPixelX(w.Mapping(), 0);
    // A quarter of the width in from the edge, but at least one pixel, so that a narrow glyph is
    // hit too.
    const int32_t onRightHalf = offset + right - std::max((right - left) / 4, 1);
    // Before alef in text order: its span's opening tag, or alef itself.
    const int32_t before = w.PosFromPoint(QPoint(onRightHalf, 5), nullptr, nullptr, nullptr, nullptr, nullptr, true, false);
    EXPECT_EQ(t.F.Pos2RightChar(before), alef);
    // The left half is the letter's end in text order, so the place lies behind its two bytes, at
    // alef + 2.
    const int32_t onLeftHalf = offset + left + std::max((right - left) / 4, 1);
    EXPECT_EQ(w.PosFromPoint(QPoint(onLeftHalf, 5), nullptr, nullptr, nullptr, nullptr, nullptr, true, false),
              alef + 2);
}

// ---- format display ----

TEST(TDChildCaret, FormatDisplayShowsTheCaretFontWithTheTypingFormat)
{
    TDChildFixture fx;
    TWindow t(fx, "Alpha {Fb+\\beta\\F} gamma\r\n");
    TDChild& w = t.W;
    w.SetCaretMark(At(t.F, "beta") + 2, -1);
    w.UpdateAbsatz();
    EXPECT_TRUE(fx.Host().LastFontBold);
    // The typing format is shared by all windows and overrides the font at the caret until the
    // caret moves.
    TDChild::TypingSchrift().SetFontStyle(TSchrift::fsBold, false);
    w.UpdateAbsatz();
    EXPECT_FALSE(fx.Host().LastFontBold);
    // Moving the caret drops the pending typing format.
    w.SetCaretActPos(At(t.F, "beta") + 1);
    EXPECT_FALSE(TDChild::TypingSchrift().IsDefined());
    w.UpdateAbsatz();
    EXPECT_TRUE(fx.Host().LastFontBold);
}

TEST(TDChildCaret, FormatDisplayOfASelectionWithTheToolWindowOpen)
{
    TDChildFixture fx;
    TWindow t(fx, "Alpha {Fb+\\beta\\F} gamma\r\n");
    TDChild& w = t.W;
    // The caret stands in the bold span but the selection also holds plain text, so with the tool
    // window open bold must not be shown.
    w.SetCaretMark(At(t.F, "beta") + 3, 2);  // "lpha beta" back to the plain text
    fx.Host().FormatTool = true;
    w.UpdateAbsatz();
    EXPECT_FALSE(fx.Host().LastFontBold);
    fx.Host().FormatTool = false;
    // Without the tool window: the font of the selection's first character.
    struct { const char* name; int32_t caret, mark; bool bold; } cases[] = {
        {"starting before the span's tag", At(t.F, "{Fb"), At(t.F, "gamma"), true},
        {"backwards, starting inside the span", At(t.F, "gamma"), At(t.F, "beta") + 1, true},
        {"starting in plain text", At(t.F, "beta") + 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.SetCaretMark(c.caret, c.mark);
        w.UpdateAbsatz();
        EXPECT_EQ(fx.Host().LastFontBold, c.bold);
    }
}

TEST(TDChildCaret, GetAbsatzOverARange)
{
    TDChildFixture fx;
    TWindow t(fx, NumberedParagraphs(3));
    TAbsatz one;
    TParaVorl vorl;
    t.W.GetAbsatz(1, 20, one, &vorl);
    EXPECT_FALSE(one.IsUndefined(nullptr, false));
    TAbsatz huge;
    // A range of 100000 positions yields no common format: the attributes are undefined, the
    // template ID is -1 and the name is empty.
    t.W.GetAbsatz(1, 1 + 100000, huge, &vorl);
    EXPECT_TRUE(huge.IsUndefined(nullptr, false));
    EXPECT_EQ(vorl.ID, -1);
    EXPECT_EQ(t.W.GetTemplate(1, 100001), QString());
}

TEST(TDChildCaret, SelectedTextIsPlain)
{
    TDChildFixture fx;
    TWindow t(fx, "Alpha {Fb+\\beta\\F} gamma\r\n");
    // The caret comes after the mark here; the text is returned in reading order and without the
    // span's tags.
    t.W.SetCaretMark(At(t.F, "gamma"), At(t.F, "Alpha") + 2);
    EXPECT_EQ(t.W.GetSelectedText(), QStringLiteral("pha beta "));
    t.W.SetCaretMark(3, -1);
    // No mark means an empty string.
    EXPECT_EQ(t.W.GetSelectedText(), QString());
}

// ---- deleting ----

TEST(TDChildCaret, DeleteLeftRetypesTheFirstKeyOfATwoKeyCharacter)
{
    TDChildFixture fx;
    QStringList log;
    TSeamsScope scope(log);
    // The character is typed with two keys, a and then the quote.
    scope.Seams().Shortcuts.insert(U'\u00E4', QStringLiteral("a\""));
    TWindow t(fx, "X\xC3\xA4y\r\n");
    const int32_t umlaut = At(t.F, "\xC3\xA4");
    t.W.SetCaretMark(umlaut + 2, -1);
    t.W.DeleteLeft(true, false);
    // Deleting left takes back only the second key: both bytes go and the first key is typed
    // again. The logged end is exclusive.
    EXPECT_EQ(log, QStringList({QStringLiteral("delete %1..%2").arg(umlaut).arg(umlaut + 2), "type a"}));
    log.clear();
    t.W.SetCaretMark(umlaut, -1);
    t.W.DeleteLeft(true, false);
    // X has no such key sequence, so it is simply deleted.
    EXPECT_EQ(log, QStringList({QStringLiteral("delete %1..%2").arg(umlaut - 1).arg(umlaut)}));
    log.clear();
    // At the start of the text nothing lies to the left, so not even an empty deletion may be
    // logged.
    t.W.SetCaretMark(1, -1);
    t.W.DeleteLeft(true, false);
    EXPECT_TRUE(log.isEmpty());
}

// Caret and mark set far away (the table is set up anew) or just below the
// window (it scrolls by lines): the selection shows as a full repaint
// shows it. Both were placed on the table as it stood before, so the
// selection covered the window or ran from a stale end. Glyph edges a
// fraction of a pixel off after a line scroll are not counted.
TEST(TDChildCaret, SetCaretMarkShowsTheSelectionAsAFullRepaint)
{
    TDChildFixture fx;
    TWindow t(fx, NumberedParagraphs(60), QSize(400, 240));
    const auto inverted = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) >= 128 ? 1 : 0;
        return n;
    };
    // The rows build on each other: each jump starts from the window the row before left, which
    // decides whether the table is set up anew or scrolled.
    struct {
        const char* name;
        const char* caret;  // caret and mark two bytes into these lines
        const char* mark;
    } rows[] = {
        {"far down, mark below the caret", "Line 55 ", "Line 59 "},
        {"far up, mark above the caret", "Line 5 ", "Line 2 "},
        {"back down, mark above the window", "Line 52 ", "Line 27 "},
        {"one line below the window", "Line 11 ", "Line 9 "},
        {"two lines below, mark below too", "Line 13 ", "Line 14 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        t.W.SetCaretMark(At(t.F, row.caret) + 2, At(t.F, row.mark) + 2);
        t.W.PaintPending();
        // A copy is needed because the full repaint draws into the same screen image.
        const QImage shown = t.W.Screen().copy();
        t.W.UpdateAll();
        t.W.PaintPending();
        EXPECT_EQ(inverted(shown, t.W.Screen()), 0);
        // Without a mark both images would agree and prove nothing about the selection.
        EXPECT_GE(t.W.GetPosMark(), 0);
    }
}
