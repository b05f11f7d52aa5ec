// The event walker, the visible text with its position map and the
// reference test, against a hand-checked event log and random texts.
#include "tests/document/text/FormatTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "document/text/markup/TDCFileDispatcher.h"
#include "document/text/markup/TGetStringWithPos.h"
#include "document/text/references/TIsReferenceable.h"
#include "platform/TAppContext.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every event with its kind, code point or letter, A and B, and the margin
// and command state at characters. DoCommand answers false for F (a span is
// entered anyway) and for V (skipped).
class TEventLog : public TDCFileDispatcher {
public:
    using TDCFileDispatcher::TDCFileDispatcher;
    QByteArray Log;

protected:
    // The line is written before the base class runs, so events the base raises in turn appear
    // below the character that caused them.
    void DoChar(char32_t C, int32_t A, int32_t B) override
    {
        // Four hex digits are the minimum, not the limit: A is logged as U+0041, while a code
        // point above U+FFFF keeps its five digits.
        Line("char U+" + QByteArray::number(uint32_t(C), 16).rightJustified(4, '0').toUpper(), A, B,
             (InnerMrg() ? " inner" : "") + QByteArray(OuterMrg() ? " outer" : "") + (Command() ? " command" : ""));
        TDCFileDispatcher::DoChar(C, A, B);
    }
    void DoExtChar(char32_t C, int32_t A, int32_t B) override
    {
        Line(QByteArray("escape ^") + char(C), A, B);
        TDCFileDispatcher::DoExtChar(C, A, B);
    }
    // The answer decides whether the walk enters the area, and the base class is not asked. With V
    // refused, the text inside the fixture's siglum must not show up in the log.
    bool DoCommand(char C, int32_t A, int32_t B) override
    {
        Line(QByteArray("open ") + Letter(C), A, B);
        return C != 'F' && C != 'V';
    }
    void DoCommandEnd(char C, int32_t A, int32_t B) override { Line(QByteArray("close ") + Letter(C), A, B); }
    void DoParagraph(int32_t A, int32_t B) override { Line("paragraph", A, B); }
    void DoNonWhiteSpace(int32_t A, int32_t B) override
    {
        Line("nonwhite", A, B);
        TDCFileDispatcher::DoNonWhiteSpace(A, B);
    }

private:
    // A footnote's letter is a space, which would be invisible in the log, so it gets a name.
    static QByteArray Letter(char C) { return C == ' ' ? QByteArray("(footnote)") : QByteArray(1, C); }
    void Line(const QByteArray& what, int32_t A, int32_t B, const QByteArray& state = QByteArray())
    {
        Log += what + ' ' + QByteArray::number(A) + ' ' + QByteArray::number(B) + state + '\n';
    }
};

// CR LF, a lone CR, escapes ("^*." among them), every area letter, UTF-8
// of two to four bytes.
const QByteArray WalkerFixture =
    "A b\r\nc\rd^*.e^.f^/^-{Fb+\\g\\F}{I\\m\\I}{O\\n{Fi+\\o\\F}\\O}{Q\\t:x\\Q}"
    "{ 1\\2\\ }{L3|X10|Y10\\x\\L}{V1\\s\\V}{W\xC2\x80" "1-1\\w\\W}{C\\c\\C}{E\\e\\E}{T1\\t\\T}"
    "{N5\\ \\N}{R\xC2\x80" "2-2\\r\\R}\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80{P\\Ss10\\P}{S\\\\S}\r\nz";

}  // namespace

TEST(TDCFileDispatcher, EventLogMatchesTheCheckedLog)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, WalkerFixture);
    TEventLog walker(*part);
    walker.Run();
    const QString golden = TestData(QStringLiteral("document/walker/events.log"));
    const QByteArray expected = ReadAll(golden);
    // On a mismatch the whole log goes to the temp folder, where it can be compared with the
    // checked one line by line.
    if (walker.Log != expected)
        WriteAll(test.TempFolder() + QStringLiteral("/events.log"), walker.Log);
    EXPECT_EQ(walker.Log, expected);
}

TEST(TDCFileDispatcher, RunUntilBounds)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "abc\r\ndef");
    // In this text a, b and c stand at 1 to 3, CR LF at 4 and 5, and d at 6. The bound itself is
    // not walked, so 1 to 3 gives "ab". Zero and negative bounds mean no bound at all, unlike a
    // positive one below the start, which gives nothing.
    struct { const char* name; int32_t start, until; QByteArray want; } cases[] = {
        {"B below A does nothing", 4, 2, ""},
        {"B = 0 walks to the end", 4, 0, "cdef"},
        {"B negative walks to the end", 2, -1, "bcdef"},
        {"B stops before itself", 1, 3, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDCFileDispatcher walker(*part);
        QByteArray seen;
        walker.OnChar = [&](char32_t C, int32_t, int32_t) { seen += char(C); };
        // Rows that say 4 start at 3, on the c and not on the CR, which is why the unbounded one
        // yields "cdef".
        walker.SetA(c.start - (c.start == 4 ? 1 : 0));
        walker.RunUntil(c.until);
        EXPECT_EQ(seen, c.want);
    }
}

TEST(TDCFileDispatcher, SkippedAreaWithoutClosingEndsAtTheFraming)
{
    TTestContext test;
    TFormatDatei doc;
    for (const QByteArray body : {QByteArray("a{V1\\never closed"), QByteArray("a{P\\open"), QByteArray("a{Fno backslash")}) {
        SCOPED_TRACE(body.constData());
        auto part = FormatPart(&doc, body);
        TDCFileDispatcher walker(*part);
        // Refusing V makes the walker look for the end of an area that has none; P and F are
        // accepted and lack their closing as well.
        walker.OnCommand = [](char C, int32_t, int32_t) { return C != 'V'; };
        walker.Run();
        // A part ends with the bytes 0D 0A 01 01 01, so PosLast() - 4 is the 0D. Looking for a
        // missing end must stop there and not run into the closing bytes or past them.
        EXPECT_EQ(walker.A(), part->PosLast() - 4);
    }
}

TEST(TDCFileDispatcher, TrackedFontEqualsTheQueryAtEveryCharacter)
{
    TTestContext test;
    TFormatDatei doc;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        auto part = FormatPart(&doc, gen.Body(6));
        TDCFileDispatcher walker(*part);
        walker.SetTrackFont(true);
        int checked = 0;
        // The font carried along by the walk is held against a separate query for the same
        // position. ASSERT_TRUE leaves only this lambda, so after a mismatch the walk goes on,
        // without counting that character.
        walker.OnChar = [&](char32_t, int32_t A, int32_t) {
            TSchrift want;
            part->Pos2Schrift(A, want);
            ASSERT_TRUE(walker.Schrift().IsEqual(want)) << "at " << A << " in " << PartText(*part).constData();
            ++checked;
        };
        walker.Run();
        // Guards against a pass in which hardly any character was compared.
        EXPECT_GT(checked, 10);
    }
}

TEST(TDCFileDispatcher, WhiteSpaceTable)
{
    TTestContext test;
    TFormatDatei doc;
    // The letters in the Q area of the first row do not count as text, but the x in the last row's
    // span does, although its font hides it.
    struct { const char* name; QByteArray body; bool want; } cases[] = {
        {"spaces tabs no-break spaces and commands", " \t^. {Q\\t:x\\Q}{F\\ \\F}", true},
        {"a letter", "  x ", false},
        {"a special full stop", "^*", false},
        {"hidden text counts without font tracking", "{Fv+\\x\\F} ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.body);
        // From the first byte of the body to its last, leaving out the leading 01 and the five
        // closing bytes.
        EXPECT_EQ(part->IsWhiteSpace(1, part->PosLast() - 5), c.want);
    }
}

TEST(TDCFileDispatcher, EscAbortsAtTheScriptedLook)
{
    TTestContext test;
    // The poller looks at the key at most every 50 ms, so the clock has to move during the walk
    // for a fifth look to happen.
    test.Context().SetClock(std::make_unique<TSteppingClock>());
    auto escape = std::make_unique<TScriptedEscape>(std::vector<int32_t>{5});
    // Taken before the move: ownership passes on, but the object stays where it is, so the
    // reference can still be read after the walk.
    TScriptedEscape& script = *escape;
    SetCurrentEscapeCheck(std::move(escape));
    TFormatDatei doc;
    auto part = FormatPart(&doc, "abcdefghij");
    TDCFileDispatcher walker(*part);
    int32_t chars = 0;
    walker.OnChar = [&](char32_t, int32_t, int32_t) { ++chars; };
    walker.SetCanAbort(part.get());
    walker.Run();
    EXPECT_TRUE(walker.Aborted());
    // The fifth look reports the key, so the walk ends after five of the ten characters.
    EXPECT_EQ(chars, 5);
    EXPECT_EQ(script.FLastMode, 1);
}

TEST(TDCFileDispatcher, PollerLooksAtMostEveryFiftyMilliseconds)
{
    TTestContext test;
    auto escape = std::make_unique<TScriptedEscape>(std::vector<int32_t>{});
    TScriptedEscape& script = *escape;
    SetCurrentEscapeCheck(std::move(escape));
    TEscapePoller poller;
    // The calls come at 0, 10, and so on up to 90 ms, as the clock advances after each one. A
    // third look would be due at 100 ms.
    for (int k = 0; k < 10; ++k) {
        poller.Pressed();
        test.Clock().Advance(10);
    }
    EXPECT_EQ(script.FLooks, 2);  // at 0 ms and at 50 ms
}

// TGetStringWithPos -----------------------------------------------------------

TEST(TGetStringWithPos, AreaMarksAndCodes)
{
    TTestContext test;
    TFormatDatei doc;
    struct { const char* name; QByteArray body; bool types; QString want; } cases[] = {
        {"footnote mark", "a{ 1\\2\\ }b", false, QStringLiteral("a\fb")},
        {"object", "{L3|X1|Y1\\x\\L}", false, QStringLiteral("\v")},
        {"cross reference and field", "{R\xC2\x80" "1-1\\r\\R}{T1\\t\\T}", false, QStringLiteral("\b\b")},
        {"siglum", "{V1\\s\\V}", false, QStringLiteral("\x0E")},
        {"entry", "{W\xC2\x80" "1-1\\w\\W}", false, QStringLiteral("\a")},
        {"text types", "{C\\c\\C}{I\\i\\I}{Q\\t\\Q}{E\\e\\E}", true, QStringLiteral("^cc^C^ii^I^qt^Q^ee")},
        {"without text types", "{C\\c\\C}{I\\i\\I}", false, QStringLiteral("ci")},
        {"group separator", "a\x1D" "b", false, QStringLiteral("a^:b")},
        {"escapes", "^+^/^[^]^@^_^.^\"", false, QStringLiteral("^_\\{}^=^s^.^\"")},
        {"paragraph ends", "a\r\nb", false, QStringLiteral("a\nb")},
        {"above U+FFFF", "\xF0\x9F\x98\x80", false, QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.body);
        TGetStringWithPos walker(*part, c.types);
        int32_t A = 1;
        QString text;
        std::vector<int32_t> pos;
        walker.Search(A, 1000, text, pos);
        EXPECT_EQ(text, c.want);
        // One position per UTF-16 unit and one more for the end: the character above U+FFFF makes
        // two units and so three positions.
        EXPECT_EQ(pos.size(), size_t(text.size()) + 1);
    }
}

TEST(TGetStringWithPos, StopsAtNPosCharacters)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "abcdefgh");
    TGetStringWithPos walker(*part, false);
    int32_t A = 1;
    QString text;
    std::vector<int32_t> pos;
    walker.Search(A, 3, text, pos);
    EXPECT_EQ(text, QStringLiteral("abc"));
    // A is left on the next unread character, the d at 4.
    EXPECT_EQ(A, 4);
    // The limit counts the whole text, not the characters to add: with "abc" already there, 5 lets
    // in two more. A, text and pos therefore have to be handed on together.
    walker.Search(A, 5, text, pos);
    EXPECT_EQ(text, QStringLiteral("abcde"));
}

// Each character of the result maps to the visible character it came from:
// the character (or the area mark) found at that position.
TEST(TGetStringWithPos, PositionsMapToTheirCharacters)
{
    TTestContext test;
    TFormatDatei doc;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        auto part = FormatPart(&doc, gen.Body(5));
        TGetStringWithPos walker(*part, false);
        int32_t A = 1;
        QString text;
        std::vector<int32_t> pos;
        walker.Search(A, 100000, text, pos);
        // Has to be fatal, as the loop below indexes pos by the length of the text.
        ASSERT_EQ(pos.size(), size_t(text.size()) + 1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int32_t at = pos[size_t(i)];
            const char16_t unit = text[i].unicode();
            const uint8_t byte = part->GetChar(at);
            SCOPED_TRACE(i);
            // The order of these tests matters. A result ^ is checked before the letter that
            // follows it, and both units of an escape map to the ^ in the text. Characters from
            // U+0080 on must point at the first byte of their UTF-8 sequence, which is at least
            // 0xC0, so a position on a continuation byte fails. Both halves of a surrogate pair
            // are held to the same rule.
            if (unit == 0x0C)
                ASSERT_EQ(byte, '{');  // footnote mark
            else if (unit == '\n')
                ASSERT_EQ(byte, '\r');
            else if (unit == '^')
                ASSERT_EQ(byte, '^');
            else if (text[i].isSurrogate() || unit >= 0x80)
                ASSERT_GE(byte, 0xC0);
            else if (i > 0 && text[i - 1] == u'^' && pos[size_t(i - 1)] == at)
                ASSERT_EQ(byte, '^');  // the letter of an escape
            else
                ASSERT_EQ(char16_t(byte), unit);
        }
    }
}

TEST(TIsReferenceable, Table)
{
    TTestContext test;
    TFormatDatei doc;
    // Margin text counts only if the range begins inside the margin: from 4, on the m itself, it
    // does, but from the space before the area it does not. The lists overrule the default either
    // way: "!" counts once it is in plus, and U+0374, the bytes CD B4, stops counting once it is
    // in minus.
    struct { const char* name; QByteArray body; int32_t N, M; QString plus, minus; bool want; } cases[] = {
        {"plain word", "abc", 1, 3, {}, {}, true},
        {"only punctuation", ".,;", 1, 3, {}, {}, false},
        {"letter inside a siglum", "{V1\\s\\V}", 1, 9, {}, {}, false},
        {"margin started at N", "{I\\m\\I}", 4, 5, {}, {}, true},
        {"margin not started at N", " {I\\m\\I}", 1, 6, {}, {}, false},
        {"excluded by the minus list", "\xCD\xB4", 1, 3, {}, QStringLiteral("\u0374"), false},
        {"included by the plus list", "!", 1, 2, QStringLiteral("!"), {}, true},
        {"special full stop escape", "^*", 1, 2, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.body);
        EXPECT_EQ(TIsReferenceable::Check(*part, c.N, c.M, c.plus, c.minus), c.want);
    }
}
