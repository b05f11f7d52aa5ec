/*
 * Sends keys, input method text and strings to a document window and compares the bytes the
 * document then holds with the markup wanted. A test builds a TTypingWindow on a TDChildFixture,
 * sets formats or preferences, places the caret, acts, and reads the text back through Body or
 * Bytes. Positions are byte offsets, with the text starting at 1, so a caret behind a two-byte
 * letter lies two further on. Preferences, keyboard seams, the pending typing format and SkipChars
 * are reached without a window and outlive one; scope objects or explicit resets keep them from
 * leaking into later rows and tests.
 */
#include "tests/editor/NavigationTestSupport.h"

#include "core/TPreferences.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"

#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The value WMChar gets as its shift argument; the recorder row below expects it back as the last
// number of "258 120 1".
constexpr uint32_t TypingShift = 1;
constexpr uint32_t TypingCtrl = 4;

// A keyboard whose pairs (last, typed) give a text, the last character
// belonging to the pair.
class TPairKeyboard : public TDChildSeams {
public:
    // Returning false leaves Result and BackSpace untouched. On a hit BackSpace is true, so the
    // result takes the place of Last, the character already in the text, instead of following it.
    bool KeyboardResult(char32_t Last, char32_t C, QString& Result, bool& BackSpace) override
    {
        // The key is the two characters in typing order, so "a-" matches a hyphen typed after an
        // a, not an a typed after a hyphen.
        const auto it = Pairs.find(QString::fromUcs4(&Last, 1) + QString::fromUcs4(&C, 1));
        if (it == Pairs.end())
            return false;
        Result = it.value();
        BackSpace = true;
        return true;
    }
    QHash<QString, QString> Pairs;
};

// One document with its window and main text, for one row or test. D must stay the first member:
// members are initialised in order of declaration, and W and F are both reached through D.
struct TTypingWindow {
    TTypingWindow(TDChildFixture& fx, const QByteArray& text, QSize size = QSize(700, 300))
        : D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
        W.Client()->setFocus();
    }
    // Clears the changed flag that typing has set, before the fixture gets to tidy up the
    // document.
    ~TTypingWindow() { D->IsDirty = false; }
    // The caret where "|" stood in the text the window was made of.
    void CaretAt(const QByteArray& before) { W.SetCaretMark(At(F, before) + int32_t(before.size()), -1); }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

// Copies the whole preference object and writes it back on leaving the scope, also when an ASSERT
// returns early, so a test may change whichever fields it likes.
struct TPreferencesScope {
    TPreferencesScope() : Saved(Preferences()) {}
    ~TPreferencesScope() { Preferences() = Saved; }
    TPreferences Saved;
};

// Hands the seams over for the length of a scope. The end installs null rather than what was there
// before, so two of these must not be nested.
struct TSeamsInstall {
    explicit TSeamsInstall(std::unique_ptr<TDChildSeams> s) { TDChildSeams::Install(std::move(s)); }
    ~TSeamsInstall() { TDChildSeams::Install(nullptr); }
};

// The main text before its closing section tag.
QByteArray Body(TDCFile& F)
{
    // Dropping the byte at position 0 makes the result start at text position 1.
    const QByteArray all = Bytes(F).mid(1);
    // The last "{S\" is searched, so an earlier section tag in the text would stay part of the
    // result.
    return all.left(all.lastIndexOf("{S\\"));
}

void SetLanguage(TDCFile& F, int32_t lang)
{
    // Entry 0 holds the default paragraph format, so the language holds for text that no tag gives
    // another one. It is written straight into the table, without telling the window.
    F.Ab.A[0].Schrift.Lang = lang;
}

}  // namespace

// Each row: a text, the caret after the text mark, a setup, one key
// (a WM_CHAR code, or a Qt key click when qtKey is set), the text wanted.
TEST(TDChildTyping, KeystrokeRoad)
{
    TDChildFixture fx;
    struct TRow {
        const char* name;
        // The markup the document is made of. Literals such as "\x9A" "bc" are split in two
        // because a hex escape swallows all hex digits that follow, and b and c are hex digits.
        QByteArray text;
        QByteArray caretAfter;
        // May be null; the loop tests it before the call.
        std::function<void(TTypingWindow&)> setup;
        uint32_t code;
        uint32_t shift;
        int qtKey;
        Qt::KeyboardModifiers mods;
        QByteArray want;
    };
    // The quote rows need both: QuotationMarks switches the replacement on, and the language of
    // the text takes part in choosing the sign. Where the quote opens or closes depends on what
    // stands before the caret.
    const auto english = [](TTypingWindow& t) {
        t.D->Format->QuotationMarks = 1;
        SetLanguage(t.F, 1033);
    };
    const std::vector<TRow> rows = {
        {"double quote after a space opens", "Say it\r\n", "Say ", english, '"', 0, 0, {}, "Say \xE2\x80\x9Cit\r\n"},
        {"double quote after a letter closes", "Say it\r\n", "Say it", english, '"', 0, 0, {},
         "Say it\xE2\x80\x9D\r\n"},
        {"apostrophe after a letter", "its\r\n", "it", english, '\'', 0, 0, {}, "it\xE2\x80\x99s\r\n"},
        {"apostrophe in Ancient Greek text", "its\r\n", "it",
         [](TTypingWindow& t) {
             t.D->Format->QuotationMarks = 1;
             // Only the language differs from the row above: the same apostrophe after "it" gives
             // U+1FBF here and U+2019 there.
             SetLanguage(t.F, -257);
         },
         '\'', 0, 0, {}, "it\xE1\xBE\xBFs\r\n"},
        {"apostrophe closes an open secondary quotation", "a \xE2\x80\x9A" "bc\r\n", "bc",
         [](TTypingWindow& t) { t.D->Format->QuotationMarks = 3; }, '\'', 0, 0, {},
         "a \xE2\x80\x9A" "bc\xE2\x80\x98\r\n"},
        {"apostrophe without an open secondary quotation", "a bc\r\n", "bc",
         [](TTypingWindow& t) { t.D->Format->QuotationMarks = 3; }, '\'', 0, 0, {}, "a bc\xE2\x80\x99\r\n"},
        {"quotation marks off", "Say it\r\n", "Say ", [](TTypingWindow& t) { t.D->Format->QuotationMarks = 0; }, '"',
         0, 0, {}, "Say \"it\r\n"},
        {"French punctuation spacing", "Oui\r\n", "Oui", [](TTypingWindow& t) { t.D->Format->PunctLang = 1036; }, '!',
         0, 0, {}, "Oui\xE2\x80\x86!\r\n"},
        {"no punctuation language", "Oui\r\n", "Oui", [](TTypingWindow& t) { t.D->Format->PunctLang = -1; }, '!', 0, 0,
         {}, "Oui!\r\n"},
        {"Shift+Enter", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Return, Qt::ShiftModifier, "a^!b\r\n"},
        {"Ctrl+Enter", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Return, Qt::ControlModifier, "a\rb\r\n"},
        {"Shift+Tab", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, "a^@b\r\n"},
        {"Tab", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Tab, {}, "a\tb\r\n"},
        {"Ctrl+Space", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Space, Qt::ControlModifier, "a^_b\r\n"},
        {"Ctrl+Shift+Space", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier,
         "a^.b\r\n"},
        {"Enter without a paragraph tag", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Return, {}, "a\r\nb\r\n"},
        {"a letter key", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_X, {}, "axb\r\n"},
        {"Ctrl+letter types nothing", "ab\r\n", "a", nullptr, 0, 0, Qt::Key_Q, Qt::ControlModifier, "ab\r\n"},
        {"hyphen when breaking", "ab\r\n", "a", [](TTypingWindow&) { Preferences().NonBreakingHyphen = false; }, '-', 0,
         0, {}, "a^+b\r\n"},
        {"hyphen when non-breaking", "ab\r\n", "a", [](TTypingWindow&) { Preferences().NonBreakingHyphen = true; },
         '-', 0, 0, {}, "a-b\r\n"},
        {"code 0x93 through Windows-1252", "ab\r\n", "a", nullptr, 0x93, 0, 0, {}, "a\xE2\x80\x9C" "b\r\n"},
        {"code 0xE9 as two bytes", "ab\r\n", "a", nullptr, 0xE9, 0, 0, {}, "a\xC3\xA9" "b\r\n"},
        {"code 0x93 with old codes", "ab\r\n", "a", [](TTypingWindow& t) { t.D->Format->UseOldCodes = true; }, 0x93,
         0, 0, {}, "a\xC2\x93" "b\r\n"},
        {"backslash, caret and braces escaped", "ab\r\n", "a", nullptr, '{', 0, 0, {}, "a^[b\r\n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so the hyphen rows, which set NonBreakingHyphen, leave nothing
        // behind for the rows after them.
        TPreferencesScope prefs;
        TTypingWindow t(fx, row.text);
        // Set before the row's setup, so that the French row can override it. Otherwise
        // punctuation such as "!" could gain a space in rows that test something else.
        t.D->Format->PunctLang = -1;
        if (row.setup)
            row.setup(t);
        // Comes after the setup, so the caret is placed with the row's formats and preferences
        // already in force.
        t.CaretAt(row.caretAfter);
        if (row.qtKey != 0)
            QTest::keyClick(t.W.Client(), Qt::Key(row.qtKey), row.mods);
        else
            t.W.WMChar(row.code, row.shift);
        EXPECT_EQ(Body(t.F), row.want);
    }
    // The count belongs to the class, not to a window, so a value left by the key clicks would
    // reach the next test.
    TDChild::SkipChars() = 0;
}

TEST(TDChildTyping, KeyboardCombinationClosesTheStepAndReplacesThePreviousCharacter)
{
    TDChildFixture fx;
    auto keyboard = std::make_unique<TPairKeyboard>();
    // Filled before the move below, after which the local pointer is null.
    keyboard->Pairs.insert("a-", QString(QChar(0x0101)));
    // Declared before the window, so it is destroyed after it: the window never outlives the
    // keyboard it types through.
    TSeamsInstall seams(std::move(keyboard));
    TTypingWindow t(fx, "xab\r\n");
    t.CaretAt("xa");
    t.W.CaretShow();
    // The a before the caret and the hyphen form the pair "a-". Its result U+0101 replaces the a,
    // so "xab" becomes "x", the bytes C4 81, "b", and no hyphen is left.
    t.W.WMChar('-', 0);
    EXPECT_EQ(Body(t.F), "x\xC4\x81" "b\r\n");
}

TEST(TDChildTyping, InputMethodTextTypesLikeKeys)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    QInputMethodEvent ev;
    // Three UTF-16 units for two characters: U+00E9, then U+1D11E as a surrogate pair. The pair
    // must be joined into one four-byte UTF-8 sequence; converting the halves singly would give
    // invalid text.
    ev.setCommitString(QString::fromUtf8("\xC3\xA9\xF0\x9D\x84\x9E"));
    QApplication::sendEvent(t.W.Client(), &ev);
    EXPECT_EQ(Body(t.F), "a\xC3\xA9\xF0\x9D\x84\x9E" "b\r\n");
}

TEST(TDChildTyping, TypeStringEscapesAndJoinsSurrogates)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    // These four signs have a meaning in the markup, so they are stored as codes: backslash as ^/,
    // caret as ^", the braces as ^[ and ^]. The accented letter needs no code and goes in as
    // UTF-8.
    t.W.TypeString(QStringLiteral("\\^{}\u00E9"));
    EXPECT_EQ(Body(t.F), "a^/^\"^[^]\xC3\xA9" "b\r\n");
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // The halves of one character arrive in two calls, so the window has to hold the high one
    // until the low one comes. The third call has no high half waiting and must add nothing, which
    // is why the text wanted holds one clef.
    t.W.TypeString(clef.left(1));
    t.W.TypeString(clef.mid(1));
    t.W.TypeString(clef.mid(1));  // a lone low surrogate
    EXPECT_EQ(Body(t.F), "a^/^\"^[^]\xC3\xA9\xF0\x9D\x84\x9E" "b\r\n");
}

// Escaping and reading back must cancel out: whatever is typed comes back from the conversion
// unchanged. The text grows from round to round, since the caret stays where the last round ended.
TEST(TDChildTyping, TypedStringsReadBackThroughTheMarkupConversion)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "\r\n");
    // A fixed seed makes a failing string come up again on the next run.
    QRandomGenerator rng(35);
    // Mixes letters and a space with the signs the markup uses and with characters of two and
    // three UTF-8 bytes. The four-byte case is added whole in the loop, so no lone surrogate can
    // arise.
    const char16_t alphabet[] = {u'a', u'Z', u' ', u'\\', u'^', u'{', u'}', u'|', u'\u00E9', u'\u05D0', u'\u2019'};
    for (int round = 0; round < 30; ++round) {
        QString s;
        // The upper bound is exclusive: 1 to 11 characters.
        const int n = rng.bounded(1, 12);
        for (int k = 0; k < n; ++k)
            s += rng.bounded(5) == 0 ? QString::fromUtf8("\xF0\x9D\x84\x9E")
                                     : QString(QChar(alphabet[rng.bounded(int(std::size(alphabet)))]));
        const int32_t start = t.W.GetPosCaret();
        t.W.TypeString(s);
        // The end is inclusive, hence the -1: a single letter typed at 5 moves the caret to 6 and
        // is read back as 5 to 5.
        const QByteArray inserted = t.F.GetAnsiString(start, t.W.GetPosCaret() - 1);
        EXPECT_EQ(MarkupCodesToPlain(MarkupToStr(inserted, false), false), s) << inserted.toStdString();
    }
}

TEST(TDChildTyping, OverwriteModeReplacesOnlyPlainCharacters)
{
    TDChildFixture fx;
    // Holds for all windows of this test, as they share the fixture's host.
    fx.Host().OverwriteMode = true;
    struct {
        const char* name;
        QByteArray text, caretAfter, want;
    } rows[] = {
        {"a letter inside a font span", "Alpha {Fb+\\beta\\F} gamma\r\n", "{Fb+\\b",
         "Alpha {Fb+\\bXta\\F} gamma\r\n"},
        {"a paragraph end", "ab\r\ncd\r\n", "ab", "abX\r\ncd\r\n"},
        {"a footnote mark", "ab{ 1\\fn\\ }cd\r\n", "ab", "abX{ 1\\fn\\ }cd\r\n"},
        {"a plain letter", "abc\r\n", "a", "aXc\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TTypingWindow t(fx, row.text);
        t.CaretAt(row.caretAfter);
        t.W.WMChar('X', 0);
        EXPECT_EQ(Body(t.F), row.want);
    }
    TTypingWindow t(fx, "ab\r\n");
    // Behind the last character there is nothing to replace. Replacing one letter by X would leave
    // the size as it was, so a growth of one byte proves a pure insertion.
    t.W.SetCaretMark(t.W.PosLast(), -1);
    const QByteArray before = Bytes(t.F);
    t.W.WMChar('X', 0);
    EXPECT_EQ(Bytes(t.F).size(), before.size() + 1);  // nothing removed at the end
}

TEST(TDChildTyping, TypingOverASelectionInTheMainText)
{
    TDChildFixture fx;
    struct {
        const char* name;
        uint8_t block;
        QByteArray want;
    } rows[] = {
        {"Always deletes it", 0, "aXd\r\n"},
        {"Not in Text ends it", 1, "abcXd\r\n"},
        {"Never ends it", 2, "abcXd\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TPreferencesScope prefs;
        Preferences().OverwriteBlock = row.block;
        TTypingWindow t(fx, "abcd\r\n");
        // The caret comes first, then the mark. The selection runs from b up to, but not
        // including, d: deleting "bc" gives "aXd", while ending the selection types at the caret
        // and gives "abcXd".
        t.W.SetCaretMark(At(t.F, "d"), At(t.F, "b"));
        t.W.WMChar('X', 0);
        EXPECT_EQ(Body(t.F), row.want);
        // Whether deleted or only ended, the selection is gone after the key: a negative mark
        // means there is none.
        EXPECT_LT(t.W.GetPosMark(), 0);
    }
}

TEST(TDChildTyping, TextTypedOverADeletedSelectionKeepsItsLook)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "Alpha {Fb+\\beta\\F} gamma\r\n");
    // Selects "be" inside the span and leaves "ta" there, so the span itself survives the
    // deletion.
    t.W.SetCaretMark(At(t.F, "ta\\F}"), At(t.F, "beta"));
    t.W.DeleteSelection(true, false);
    t.W.TypeChar(U'Q');
    TSchrift s;
    // Asks at the position behind the Q, so that the answer covers the letter itself.
    t.F.Pos2Schrift(At(t.F, "Q") + 1, s);
    EXPECT_EQ(s.GetFontStyle(12), 1) << Body(t.F).constData();
}

TEST(TDChildTyping, PendingTypingFormat)
{
    TDChildFixture fx;
    {
        TTypingWindow t(fx, "ab cd\r\n");
        t.CaretAt("ab");
        // Has to follow CaretAt, since placing the caret drops a pending format, as the second
        // block shows.
        TDChild::TypingSchrift().SetFontStyle(12, true);
        TDChild::TypingSchrift().Size = t.F.Ab.A[0].Schrift.Size;  // equal to the caret's: not written
        t.W.WMChar('X', 0);
        const QByteArray body = Body(t.F);
        const int32_t x = At(t.F, "X");
        TSchrift s;
        t.F.Pos2Schrift(x + 1, s);
        EXPECT_EQ(s.GetFontStyle(12), 1) << body.constData();
        TSchrift after;
        t.F.Pos2Schrift(At(t.F, " cd") + 1, after);
        // Looks at the character behind the typed one: the format must end with the X. Comparing
        // with "not 1" accepts an undefined style as well as one that is off.
        EXPECT_NE(after.GetFontStyle(12), 1) << body.constData();
        EXPECT_TRUE(body.startsWith("ab{F")) << body.constData();
        EXPECT_FALSE(body.contains("s1")) << body.constData();
        // The typed character uses the format up, so the next key does not apply it a second time.
        EXPECT_FALSE(TDChild::TypingSchrift().IsDefined());
    }
    {
        TTypingWindow t(fx, "ab cd\r\n");
        t.CaretAt("ab");
        TDChild::TypingSchrift().SetFontStyle(12, true);
        t.CaretAt("ab ");  // moving the caret drops it
        t.W.WMChar('X', 0);
        EXPECT_EQ(Body(t.F), "ab Xcd\r\n");
    }
}

// Splitting a paragraph needs a tag for the new first part, while the old tag stays with the
// second. Alignment Ac is wanted in both; U1 and C1 may stay only where they were, or both parts
// would carry them.
TEST(TDChildTyping, EnterCopiesTheParagraphTagWithoutItsBreaks)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "One\r\nSecond half{P\\U1|C1|Ac\\P}\r\n");
    t.CaretAt("Second");
    QTest::keyClick(t.W.Client(), Qt::Key_Return);
    const QByteArray body = Body(t.F);
    // The 6 is the length of "Second", so the cut lies where Enter was pressed, and firstTag is
    // all that was put between that word and its new line end.
    const qsizetype cut = body.indexOf("Second") + 6;
    const QByteArray firstTag = body.mid(cut, body.indexOf("\r\n", cut) - cut);
    EXPECT_TRUE(firstTag.startsWith("{P\\")) << body.constData();
    EXPECT_TRUE(firstTag.contains("Ac")) << body.constData();
    EXPECT_FALSE(firstTag.contains("U1")) << body.constData();
    EXPECT_FALSE(firstTag.contains("C1")) << body.constData();
    EXPECT_TRUE(body.contains(" half{P\\U1|C1|Ac\\P}\r\n")) << body.constData();
}

TEST(TDChildTyping, EnterInMarginTextIsAPlainParagraphBreak)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "Alpha{I\\note\\I} beta{P\\U1\\P}\r\n");
    // The caret stands inside the margin text, whose surrounding paragraph has a tag. Enter must
    // break "note" into "no" and "te" with a bare line end and not copy that tag into the margin
    // text.
    t.CaretAt("{I\\no");
    t.W.WMChar(13, 0);
    EXPECT_TRUE(Body(t.F).contains("no\r\nte")) << Body(t.F).constData();
}

TEST(TDChildTyping, DeleteForwardAndLockedParts)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "abc\r\n");
    t.CaretAt("a");
    t.W.DeleteForward();
    EXPECT_EQ(Body(t.F), "ac\r\n");
    // The last stop before the end of the text: a forward delete here would eat into what closes
    // the document, so it must do nothing.
    t.W.SetCaretMark(t.F.Pos2LeftPos(t.W.PosLast()), -1);
    // Taken after the b was deleted, it also serves the read-only check further down, as nothing
    // in between may change the text.
    const QByteArray before = Bytes(t.F);
    t.W.DeleteForward();
    EXPECT_EQ(Bytes(t.F), before);
    // A locked part must refuse both ways in, the single key and the string handed over whole. The
    // flag is taken back at the end.
    t.F.ReadOnly = true;
    t.CaretAt("a");
    t.W.WMChar('x', 0);
    t.W.InputWideString("yz");
    EXPECT_EQ(Bytes(t.F), before);
    t.F.ReadOnly = false;
}

TEST(TDChildTyping, InputWideStringConvertsTheLegacyControlRange)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    // The two control codes are treated differently: 0x85 stays U+0085, stored as C2 85, while
    // 0x92 becomes U+2019. The brace is escaped as in typing, and the straight quote stays
    // straight.
    t.W.InputWideString(QString(QChar(0x85)) + QChar(0x92) + "{\"");
    EXPECT_EQ(Body(t.F), "a\xC2\x85\xE2\x80\x99^[\"b\r\n");
}

// Right steps over "abc אבג def" from the line start: with the preference
// on they go in display order (x never falls back); off, or while a macro
// records, they are logical steps.
TEST(TDChildTyping, VisualArrowSteps)
{
    TDChildFixture fx;
    TPreferencesScope prefs;
    TTypingWindow t(fx, "abc {Fr+\\\xD7\x90\xD7\x91\xD7\x92\\F} def\r\n");
    const int32_t alef = At(t.F, "\xD7\x90");
    const int32_t lineEnd = At(t.F, "\r\n");
    Preferences().VisualCursor = false;
    t.W.SetCaretMark(alef, -1);
    t.W.VisualCaretRight();
    // A Hebrew letter takes two bytes in UTF-8, so one logical step from alef is alef + 2 and a
    // second one alef + 4.
    EXPECT_EQ(t.W.GetPosCaret(), alef + 2);  // logical: past alef

    Preferences().VisualCursor = true;
    t.W.SetCaretMark(1, -1);
    QList<int32_t> seen;
    // The limit of 30 ends the loop if a step makes no headway; the check of the last stop then
    // fails instead of the test hanging.
    for (int k = 0; k < 30 && t.W.GetPosCaret() < lineEnd; ++k) {
        t.W.VisualCaretRight();
        seen << t.W.GetPosCaret();
    }
    const auto list = [&] {
        QStringList l;
        for (int32_t p : seen)
            l << QString::number(p);
        return l.join(",").toStdString();
    };
    EXPECT_EQ(seen.last(), lineEnd) << list();
    // the right-to-left run is walked from its visual left end, which is
    // its logical end: after gimel, after bet, after alef
    const int32_t afterGimel = At(t.F, "\\F}");
    EXPECT_LT(seen.indexOf(afterGimel), seen.indexOf(alef + 4)) << list();
    EXPECT_LT(seen.indexOf(alef + 4), seen.indexOf(alef + 2)) << list();
    // indexOf gives -1 for a stop never reached, which would let the first comparison pass. This
    // rules that out; a missing alef + 4 or alef + 2 already fails one of the two above.
    EXPECT_GE(seen.indexOf(afterGimel), 0) << list();

    TDChild::SkipChars() = 0;
    t.W.SetCaretMark(alef, -1);
    // VisualCursor is still on here, so the logical step can only come from the recording.
    fx.Host().Recording = true;
    t.W.VisualCaretRight();
    EXPECT_EQ(t.W.GetPosCaret(), alef + 2) << "recording: logical";
    fx.Host().Recording = false;
}

namespace {

// The window of the document's first notes part, holding the text.
TDChild& NotesWindow(TDatei& D, const QByteArray& text)
{
    TNotFile& notes = *D.Format->NotFile(1);
    // Insert replaces what lies strictly between the two positions. Between 0 and 1 there is
    // nothing, so the text goes in at the start and nothing is lost.
    notes.Insert(0, 1, text.constData());
    notes.OpenWindow();
    // OpenWindow has to come first, as Wnd is dereferenced here without a null check.
    TDChild& w = *dynamic_cast<TDChild*>(notes.Wnd);
    TDChildFixture::SetClientSize(w, QSize(500, 200));
    return w;
}

}  // namespace

TEST(TDChildTyping, TypingOverASelectionInANotesWindow)
{
    TDChildFixture fx;
    struct {
        const char* name;
        uint8_t block;
        bool deleted;
    } rows[] = {
        {"Always deletes it", 0, true},
        {"Not in Text deletes it", 1, true},
        {"Never ends it", 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TPreferencesScope prefs;
        Preferences().OverwriteBlock = row.block;
        TTypingWindow t(fx, "main\r\n");
        TDChild& w = NotesWindow(*t.D, "abcd\r\n");
        TDCFile& notes = w.Part();
        // Value 1 deletes here but not in the main text, so the rows mean something only if this
        // really is another kind of window.
        ASSERT_NE(w.WindowClass(), TWindowClass::TxtWnd);
        w.SetCaretMark(At(notes, "d"), At(notes, "b"));
        w.WMChar('X', 0);
        // Searches the part's whole bytes instead of comparing them, so whatever surrounds the
        // inserted text does not matter.
        EXPECT_EQ(Bytes(notes).contains("aXd"), row.deleted) << Bytes(notes).constData();
        EXPECT_EQ(Bytes(notes).contains("abcXd"), !row.deleted) << Bytes(notes).constData();
        EXPECT_LT(w.GetPosMark(), 0);
    }
}

TEST(TDChildTyping, QuotationMarksStayAsTypedInXmlNotes)
{
    TDChildFixture fx;
    struct {
        const char* name;
        uint8_t purpose;
        QByteArray want;
    } rows[] = {
        {"standard notes", 0, "say \xE2\x80\x9Cit"},
        {"XML notes", 1, "say \"it"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TTypingWindow t(fx, "main\r\n");
        t.D->Format->QuotationMarks = 1;
        t.D->Format->PunctLang = -1;
        TNotFile& notes = *t.D->Format->NotFile(1);
        notes.Purpose = row.purpose;
        // The notes part has a format table of its own; setting the language of the main text
        // would not reach it.
        notes.Ab.A[0].Schrift.Lang = 1033;
        TDChild& w = NotesWindow(*t.D, "say it\r\n");
        // The caret stands behind the space of "say it", where a replaced quote is an opening one,
        // U+201C.
        w.SetCaretMark(At(notes, "it"), -1);
        w.WMChar('"', 0);
        EXPECT_TRUE(Bytes(notes).contains(row.want)) << Bytes(notes).constData();
    }
}

TEST(TDChildTyping, ThePrintPreviewBlocksTyping)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    fx.Host().PrintPreview = true;
    t.W.WMChar('x', 0);
    // A real key click takes the window's key handling, the line above goes straight to WMChar;
    // the preview must stop both.
    QTest::keyClick(t.W.Client(), Qt::Key_Y);
    EXPECT_EQ(Body(t.F), "ab\r\n");
    fx.Host().PrintPreview = false;
    // The same call at the same caret now types, which shows that the preview flag alone held it
    // back.
    t.W.WMChar('x', 0);
    EXPECT_EQ(Body(t.F), "axb\r\n");
}

// What the macro recorder is handed, and the undo step each change closes.
TEST(TDChildTyping, RecordedMessagesAndClosedSteps)
{
    TDChildFixture fx;
    struct {
        const char* name;
        std::function<void(TTypingWindow&)> act;
        // The message number, then its data: for a typed x its code 120 and the shift state.
        // Passed-in text is recorded as it came, with U+0092 still in it, although the document
        // receives U+2019.
        QStringList recorded;
        // The identifier of the latest undo step, -1 when the act made none. It relies on a fresh
        // document per row, as a step from an earlier row would otherwise show through.
        int32_t step;
    } rows[] = {
        {"a typed character", [](TTypingWindow& t) { t.W.WMChar('x', TypingShift); }, {"258 120 1"}, 1105},
        {"Enter", [](TTypingWindow& t) { t.W.WMChar(13, 0); }, {"258 13 0"}, 1105},
        {"a control code is not recorded", [](TTypingWindow& t) { t.W.WMChar(3, 0); }, {}, -1},
        {"text passed in", [](TTypingWindow& t) { t.W.InputWideString(QStringLiteral("\u0092q")); },
         {QStringLiteral("1026 \u0092q")}, 1129},
        {"a command's text", [](TTypingWindow& t) { t.W.ExInsRecord("{Fb+\\z\\F}"); }, {"41260 {Fb+\\z\\F}"},
         1105},
        {"Delete", [](TTypingWindow& t) { t.W.DeleteForward(); }, {}, 1128},
        {"deleting a selection",
         [](TTypingWindow& t) {
             // Replaces the caret set by the loop: the caret before b and the mark before a select
             // just the a.
             t.W.SetCaretMark(At(t.F, "b"), At(t.F, "a"));
             t.W.DeleteSelection(true, false);
         },
         {}, 1128},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TTypingWindow t(fx, "ab\r\n");
        t.CaretAt("a");
        // Cleared after the caret is placed, so that only what the row's act sends is compared.
        fx.Host().Recorded.clear();
        row.act(t);
        EXPECT_EQ(fx.Host().Recorded, row.recorded);
        EXPECT_EQ(t.D->GetUndoID(0), row.step);
    }
}

// At the visual end of a right-to-left line no caret stop lies further in
// the arrow's direction: two logical steps the other way. The line's first
// and last stops stand at one x (the run ends where the paragraph mark
// begins): that line does not run left to right.
TEST(TDChildTyping, VisualStepsOutOfARightToLeftLine)
{
    TDChildFixture fx;
    TPreferencesScope prefs;
    Preferences().VisualCursor = true;
    TTypingWindow t(fx, "ab\r\n{Fr+\\\xD7\x90\xD7\x91\xD7\x92\\F}\r\ncd\r\n");
    t.F.Ab.A[0].Schrift.Flags |= 0x1000u;  // right-to-left paragraphs
    // The flag was written straight into the format table, so the window has to lay out and paint
    // its lines again before their caret stops can be relied on.
    t.W.UpdateAll();
    t.W.PaintPending();
    const int32_t lineEnd = At(t.F, "\\F}\r\ncd");
    // Finds the wanted position with the window's own logical steps instead of a fixed number. It
    // moves the caret while the rows are being built, which is harmless because the loop sets it
    // again before the visual step.
    const auto twoLogical = [&](int32_t from, bool right) {
        t.W.SetCaretMark(from, -1);
        for (int k = 0; k < 2; ++k)
            right ? t.W.CaretRightVisible() : t.W.CaretLeftVisible();
        return t.W.GetPosCaret();
    };
    struct {
        const char* name;
        int32_t from;
        bool right;     // the arrow
        int32_t want;
    } rows[] = {
        {"Left at the line's visual left end", lineEnd, false, twoLogical(lineEnd, true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        t.W.SetCaretMark(row.from, -1);
        row.right ? t.W.VisualCaretRight() : t.W.VisualCaretLeft();
        // Read for the failure message only: it lists the position and the left and right x of the
        // caret stops in the line.
        const TCaretZeile& cz = t.W.GetCaretZeile();
        QStringList entries;
        for (int32_t i = 0; i <= cz.N && i < int32_t(cz.Pos.size()); ++i)
            entries << QStringLiteral("%1:%2-%3").arg(cz.A(i)).arg(cz.X1(i)).arg(cz.X2(i));
        EXPECT_EQ(t.W.GetPosCaret(), row.want) << entries.join(' ').toStdString() << " from " << row.from;
    }
}
