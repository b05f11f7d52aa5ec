/*
 * Types into real editor windows and compares the bytes that end up in the document. Input arrives
 * as character codes, Qt key clicks, input method events or whole strings, and the expected
 * results are UTF-8 text with the document's own markup codes. The helpers make a window over a
 * given text, place the caret by searching for text, and strip what surrounds the body before
 * comparing. Preferences, keyboard seams, the pending typing format and SkipChars are shared
 * between windows, so tests restore or reset those they change where later steps could notice.
 */
#include "NavigationTestSupport.h"

#include "core/TPreferences.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TTxtFile.h"
#include "editor/TDChild.h"

#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t Shift = 1;
constexpr uint32_t Ctrl = 4;

// A keyboard whose pairs (last, typed) give a text, the last character
// belonging to the pair.
class TPairKeyboard : public TDChildSeams {
public:
    bool KeyboardResult(char32_t Last, char32_t C, QString& Result, bool& BackSpace) override
    {
        // The key is the character before the caret followed by the typed one, so the entry "a-"
        // answers a hyphen typed after an a. Without an entry Result and BackSpace stay untouched.
        const auto it = Pairs.find(QString::fromUcs4(&Last, 1) + QString::fromUcs4(&C, 1));
        if (it == Pairs.end())
            return false;
        Result = it.value();
        // Tells the caller that the result takes the place of the previous character as well;
        // without it the a of "a-" would remain in front of the result.
        BackSpace = true;
        return true;
    }
    QHash<QString, QString> Pairs;
};

// Bundles a document with its window and main text for one test or table row. D has to be declared
// before W and F, because members are initialised in declaration order and both references are
// reached through D.
struct TTypingWindow {
    TTypingWindow(TDChildFixture& fx, const QByteArray& text, QSize size = QSize(700, 300))
        : D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
        W.Client()->setFocus();
    }
    // Clears the modified flag left by the typing. The document itself is not deleted here.
    ~TTypingWindow() { D->IsDirty = false; }
    // The caret where "|" stood in the text the window was made of.
    void CaretAt(const QByteArray& before) { W.SetCaretMark(At(F, before) + int32_t(before.size()), -1); }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

// Copies the shared preferences on entry and writes them back on leaving the scope, also when an
// assertion returns early. A row can therefore change them without affecting the next row.
struct TPreferencesScope {
    TPreferencesScope() : Saved(Preferences()) {}
    ~TPreferencesScope() { Preferences() = Saved; }
    TPreferences Saved;
};

// Keeps the given seams installed for the length of a scope. Locals are destroyed in reverse
// order, so declaring this before the window keeps the seams in place until the window helper is
// gone.
struct TSeamsInstall {
    explicit TSeamsInstall(std::unique_ptr<TDChildSeams> s) { TDChildSeams::Install(std::move(s)); }
    ~TSeamsInstall() { TDChildSeams::Install(nullptr); }
};

// The main text before its closing section tag.
QByteArray Body(TDCFile& F)
{
    // The byte at index 0 is not part of the text, which matches caret positions starting at 1.
    const QByteArray all = Bytes(F).mid(1);
    // Searching from the end finds the closing tag even if the text itself holds an earlier
    // section tag. The tag has to be present for the cut to make sense.
    return all.left(all.lastIndexOf("{S\\"));
}

void SetLanguage(TDCFile& F, int32_t lang)
{
    // Only entry 0 is written; the rows that use this have texts of a single paragraph.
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
        QByteArray text;
        QByteArray caretAfter;
        std::function<void(TTypingWindow&)> setup;
        uint32_t code;
        uint32_t shift;
        // Zero sends code and shift through WMChar. Any other value is clicked on the client
        // widget together with mods, and code and shift are ignored.
        int qtKey;
        Qt::KeyboardModifiers mods;
        QByteArray want;
    };
    const auto english = [](TTypingWindow& t) {
        t.D->Format->QuotationMarks = 1;
        SetLanguage(t.F, 1033);
    };
    // Some literals are split after a hex escape because the next letter is itself a hex digit:
    // "\x9A" followed directly by "bc" would be read as one long escape.
    const std::vector<TRow> rows = {
        {"double quote after a space opens", "Say it\r\n", "Say ", english, '"', 0, 0, {}, "Say \xE2\x80\x9Cit\r\n"},
        {"double quote after a letter closes", "Say it\r\n", "Say it", english, '"', 0, 0, {},
         "Say it\xE2\x80\x9D\r\n"},
        {"apostrophe after a letter", "its\r\n", "it", english, '\'', 0, 0, {}, "it\xE2\x80\x99s\r\n"},
        {"apostrophe in Ancient Greek text", "its\r\n", "it",
         [](TTypingWindow& t) {
             // Same text and key as the row above, only the language differs: the result is U+1FBF
             // (E1 BE BF), the Greek psili, instead of U+2019.
             t.D->Format->QuotationMarks = 1;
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
        // Made anew for each row, since the hyphen rows switch NonBreakingHyphen and the change
        // must end with the row.
        TPreferencesScope prefs;
        TTypingWindow t(fx, row.text);
        // Set before the row's setup so that a setup can override it. With -1 an exclamation mark
        // goes in alone; the French row sets 1036 and gets U+2006 in front of it.
        t.D->Format->PunctLang = -1;
        if (row.setup)
            row.setup(t);
        t.CaretAt(row.caretAfter);
        if (row.qtKey != 0)
            QTest::keyClick(t.W.Client(), Qt::Key(row.qtKey), row.mods);
        else
            t.W.WMChar(row.code, row.shift);
        EXPECT_EQ(Body(t.F), row.want);
    }
    // SkipChars belongs to the class rather than to a window, so a value left by the rows would
    // still be there for the next test.
    TDChild::SkipChars() = 0;
}

TEST(TDChildTyping, KeyboardCombinationClosesTheStepAndReplacesThePreviousCharacter)
{
    TDChildFixture fx;
    auto keyboard = std::make_unique<TPairKeyboard>();
    // The caret stands after "xa", so typing the hyphen looks up "a-". The a is removed and U+0101
    // (C4 81) takes its place, while x and b on either side stay.
    keyboard->Pairs.insert("a-", QString(QChar(0x0101)));
    TSeamsInstall seams(std::move(keyboard));
    TTypingWindow t(fx, "xab\r\n");
    t.CaretAt("xa");
    t.W.CaretShow();
    t.W.WMChar('-', 0);
    EXPECT_EQ(Body(t.F), "x\xC4\x81" "b\r\n");
}

TEST(TDChildTyping, InputMethodTextTypesLikeKeys)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    QInputMethodEvent ev;
    // The second character lies beyond U+FFFF and takes two UTF-16 units in the QString. It must
    // arrive as the single four-byte sequence F0 9D 84 9E, not as two separately encoded halves.
    ev.setCommitString(QString::fromUtf8("\xC3\xA9\xF0\x9D\x84\x9E"));
    QApplication::sendEvent(t.W.Client(), &ev);
    EXPECT_EQ(Body(t.F), "a\xC3\xA9\xF0\x9D\x84\x9E" "b\r\n");
}

TEST(TDChildTyping, TypeStringEscapesAndJoinsSurrogates)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    // Each of the four markup characters is written as a caret code: the backslash as ^/, the
    // caret as ^", the braces as ^[ and ^]. The accented letter needs no code and goes in as its
    // two UTF-8 bytes.
    t.W.TypeString(QStringLiteral("\\^{}\u00E9"));
    EXPECT_EQ(Body(t.F), "a^/^\"^[^]\xC3\xA9" "b\r\n");
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // The first call brings only the high surrogate and the second the low one, which together
    // make one clef. The third call has no high surrogate to join, so the text must still hold
    // exactly one clef.
    t.W.TypeString(clef.left(1));
    t.W.TypeString(clef.mid(1));
    t.W.TypeString(clef.mid(1));  // a lone low surrogate
    EXPECT_EQ(Body(t.F), "a^/^\"^[^]\xC3\xA9\xF0\x9D\x84\x9E" "b\r\n");
}

TEST(TDChildTyping, TypedStringsReadBackThroughTheMarkupConversion)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "\r\n");
    // The fixed seed gives the same strings on every run, so a failing round can be repeated.
    QRandomGenerator rng(35);
    const char16_t alphabet[] = {u'a', u'Z', u' ', u'\\', u'^', u'{', u'}', u'|', u'\u00E9', u'\u05D0', u'\u2019'};
    for (int round = 0; round < 30; ++round) {
        QString s;
        // The upper bound is exclusive, giving 1 to 11 characters. About one in five is a clef,
        // which adds two UTF-16 units to the string.
        const int n = rng.bounded(1, 12);
        for (int k = 0; k < n; ++k)
            s += rng.bounded(5) == 0 ? QString::fromUtf8("\xF0\x9D\x84\x9E")
                                     : QString(QChar(alphabet[rng.bounded(int(std::size(alphabet)))]));
        // All rounds type into the same window, so each begins where the last one left the caret.
        const int32_t start = t.W.GetPosCaret();
        t.W.TypeString(s);
        // The end position is inclusive, hence the -1. A single caret typed at 5 is stored as ^"
        // and moves the caret to 7, so bytes 5 to 6 are read back.
        const QByteArray inserted = t.F.GetAnsiString(start, t.W.GetPosCaret() - 1);
        EXPECT_EQ(MarkupCodesToPlain(MarkupToStr(inserted, false), false), s) << inserted.toStdString();
    }
}

// The character after the caret gives way only if it is ordinary text. In the font span X replaces
// the e of "beta", but a paragraph end or a footnote mark stays whole and X is put in front of it,
// since taking a single byte out of either would break the markup.
TEST(TDChildTyping, OverwriteModeReplacesOnlyPlainCharacters)
{
    TDChildFixture fx;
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
    t.W.SetCaretMark(t.W.PosLast(), -1);
    const QByteArray before = Bytes(t.F);
    t.W.WMChar('X', 0);
    // The size tells the two cases apart: an insertion adds one byte, whereas a replacement would
    // leave the length unchanged.
    EXPECT_EQ(Bytes(t.F).size(), before.size() + 1);  // nothing removed at the end
}

TEST(TDChildTyping, TypingOverASelectionInTheMainText)
{
    TDChildFixture fx;
    struct {
        const char* name;
        // Value for Preferences().OverwriteBlock. In the main text 1 and 2 give the same result:
        // the selected text stays and X goes in at the caret.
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
        // The caret is before d and the mark before b, which selects "bc". Deleting it gives
        // "aXd"; merely ending the selection leaves the caret before d and gives "abcXd".
        t.W.SetCaretMark(At(t.F, "d"), At(t.F, "b"));
        t.W.WMChar('X', 0);
        EXPECT_EQ(Body(t.F), row.want);
        // A negative mark means no selection, and that must hold whichever way the selection was
        // dealt with.
        EXPECT_LT(t.W.GetPosMark(), 0);
    }
}

TEST(TDChildTyping, TextTypedOverADeletedSelectionKeepsItsLook)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "Alpha {Fb+\\beta\\F} gamma\r\n");
    // Selects "be", the first half of the word in the font span, so the deletion ends right at the
    // start of the formatted text. Q must still take the look of what was removed.
    t.W.SetCaretMark(At(t.F, "ta\\F}"), At(t.F, "beta"));
    t.W.DeleteSelection(true, false);
    t.W.TypeChar(U'Q');
    TSchrift s;
    // The look is asked for at the position just behind Q, not in front of it, where the
    // unformatted text would meet the span.
    t.F.Pos2Schrift(At(t.F, "Q") + 1, s);
    EXPECT_EQ(s.GetFontStyle(12), 1) << Body(t.F).constData();
}

TEST(TDChildTyping, PendingTypingFormat)
{
    TDChildFixture fx;
    {
        TTypingWindow t(fx, "ab cd\r\n");
        t.CaretAt("ab");
        // The format is set aside on the class and goes into the text only when the next character
        // is typed.
        TDChild::TypingSchrift().SetFontStyle(12, true);
        TDChild::TypingSchrift().Size = t.F.Ab.A[0].Schrift.Size;  // equal to the caret's: not written
        t.W.WMChar('X', 0);
        const QByteArray body = Body(t.F);
        const int32_t x = At(t.F, "X");
        TSchrift s;
        t.F.Pos2Schrift(x + 1, s);
        EXPECT_EQ(s.GetFontStyle(12), 1) << body.constData();
        TSchrift after;
        // The text behind X must not take on the style, so the inserted format has to end right
        // after the typed character.
        t.F.Pos2Schrift(At(t.F, " cd") + 1, after);
        EXPECT_NE(after.GetFontStyle(12), 1) << body.constData();
        EXPECT_TRUE(body.startsWith("ab{F")) << body.constData();
        // A size tag would begin with s and the number. None may appear, because only properties
        // that differ from those at the caret are written.
        EXPECT_FALSE(body.contains("s1")) << body.constData();
        // Typing uses the pending format up; otherwise a later character would apply it again.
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

TEST(TDChildTyping, EnterCopiesTheParagraphTagWithoutItsBreaks)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "One\r\nSecond half{P\\U1|C1|Ac\\P}\r\n");
    t.CaretAt("Second");
    QTest::keyClick(t.W.Client(), Qt::Key_Return);
    const QByteArray body = Body(t.F);
    // The cut lies just behind the six letters of "Second". From there to the next paragraph end
    // runs the tag that Enter gave the new first paragraph.
    const qsizetype cut = body.indexOf("Second") + 6;
    const QByteArray firstTag = body.mid(cut, body.indexOf("\r\n", cut) - cut);
    EXPECT_TRUE(firstTag.startsWith("{P\\")) << body.constData();
    EXPECT_TRUE(firstTag.contains("Ac")) << body.constData();
    // U1 and C1 are the breaks. They stay with the second half only; copied into both tags they
    // would take effect twice, while Ac applies to both halves.
    EXPECT_FALSE(firstTag.contains("U1")) << body.constData();
    EXPECT_FALSE(firstTag.contains("C1")) << body.constData();
    EXPECT_TRUE(body.contains(" half{P\\U1|C1|Ac\\P}\r\n")) << body.constData();
}

TEST(TDChildTyping, EnterInMarginTextIsAPlainParagraphBreak)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "Alpha{I\\note\\I} beta{P\\U1\\P}\r\n");
    t.CaretAt("{I\\no");
    // Code 13 is Enter as a character. The tag {P\U1\P} belongs to the paragraph around the note,
    // so no copy of it may appear between "no" and the new paragraph end.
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
    // Steps one position back from the very end, where there is nothing left that may be deleted.
    // The bytes must stay exactly as they are.
    t.W.SetCaretMark(t.F.Pos2LeftPos(t.W.PosLast()), -1);
    const QByteArray before = Bytes(t.F);
    t.W.DeleteForward();
    EXPECT_EQ(Bytes(t.F), before);
    // Both roads into the text, a single character and a whole string, must respect the lock. The
    // bytes saved above still serve for comparison because the last deletion changed nothing.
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
    // 0x92 becomes U+2019, as in Windows-1252, whereas 0x85 stays U+0085 (C2 85). The brace is
    // escaped, and the quotation mark goes in straight.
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
    // Every Hebrew letter takes two bytes. Here alef is at 10, bet at 12, gimel at 14 and the
    // closing \F} at 16, so alef + 2 means after alef and alef + 4 after bet.
    const int32_t alef = At(t.F, "\xD7\x90");
    const int32_t lineEnd = At(t.F, "\r\n");
    Preferences().VisualCursor = false;
    t.W.SetCaretMark(alef, -1);
    t.W.VisualCaretRight();
    EXPECT_EQ(t.W.GetPosCaret(), alef + 2);  // logical: past alef

    Preferences().VisualCursor = true;
    t.W.SetCaretMark(1, -1);
    QList<int32_t> seen;
    // The limit of 30 steps ends the loop if the caret moves in a circle and never reaches the
    // line end.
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
    // With the positions above, the caret must reach 16, then 14, then 12, although the byte
    // positions fall.
    EXPECT_LT(seen.indexOf(afterGimel), seen.indexOf(alef + 4)) << list();
    EXPECT_LT(seen.indexOf(alef + 4), seen.indexOf(alef + 2)) << list();
    // indexOf gives -1 for a position that was never reached, which would pass the first
    // comparison unnoticed. Once this one is known to be present, the two comparisons prove the
    // others present too.
    EXPECT_GE(seen.indexOf(afterGimel), 0) << list();

    TDChild::SkipChars() = 0;
    t.W.SetCaretMark(alef, -1);
    fx.Host().Recording = true;
    // VisualCursor is still on here, so only the recording flag can be what makes the step
    // logical.
    t.W.VisualCaretRight();
    EXPECT_EQ(t.W.GetPosCaret(), alef + 2) << "recording: logical";
    fx.Host().Recording = false;
}
