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
        const auto it = Pairs.find(QString::fromUcs4(&Last, 1) + QString::fromUcs4(&C, 1));
        if (it == Pairs.end())
            return false;
        Result = it.value();
        BackSpace = true;
        return true;
    }
    QHash<QString, QString> Pairs;
};

struct TTypingWindow {
    TTypingWindow(TDChildFixture& fx, const QByteArray& text, QSize size = QSize(700, 300))
        : D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
        W.Client()->setFocus();
    }
    ~TTypingWindow() { D->IsDirty = false; }
    // The caret where "|" stood in the text the window was made of.
    void CaretAt(const QByteArray& before) { W.SetCaretMark(At(F, before) + int32_t(before.size()), -1); }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

struct TPreferencesScope {
    TPreferencesScope() : Saved(Preferences()) {}
    ~TPreferencesScope() { Preferences() = Saved; }
    TPreferences Saved;
};

struct TSeamsInstall {
    explicit TSeamsInstall(std::unique_ptr<TDChildSeams> s) { TDChildSeams::Install(std::move(s)); }
    ~TSeamsInstall() { TDChildSeams::Install(nullptr); }
};

// The main text before its closing section tag.
QByteArray Body(TDCFile& F)
{
    const QByteArray all = Bytes(F).mid(1);
    return all.left(all.lastIndexOf("{S\\"));
}

void SetLanguage(TDCFile& F, int32_t lang)
{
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
        int qtKey;
        Qt::KeyboardModifiers mods;
        QByteArray want;
    };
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
        TPreferencesScope prefs;
        TTypingWindow t(fx, row.text);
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
    TDChild::SkipChars() = 0;
}

TEST(TDChildTyping, KeyboardCombinationClosesTheStepAndReplacesThePreviousCharacter)
{
    TDChildFixture fx;
    auto keyboard = std::make_unique<TPairKeyboard>();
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
    ev.setCommitString(QString::fromUtf8("\xC3\xA9\xF0\x9D\x84\x9E"));
    QApplication::sendEvent(t.W.Client(), &ev);
    EXPECT_EQ(Body(t.F), "a\xC3\xA9\xF0\x9D\x84\x9E" "b\r\n");
}

TEST(TDChildTyping, TypeStringEscapesAndJoinsSurrogates)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "ab\r\n");
    t.CaretAt("a");
    t.W.TypeString(QStringLiteral("\\^{}\u00E9"));
    EXPECT_EQ(Body(t.F), "a^/^\"^[^]\xC3\xA9" "b\r\n");
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    t.W.TypeString(clef.left(1));
    t.W.TypeString(clef.mid(1));
    t.W.TypeString(clef.mid(1));  // a lone low surrogate
    EXPECT_EQ(Body(t.F), "a^/^\"^[^]\xC3\xA9\xF0\x9D\x84\x9E" "b\r\n");
}

TEST(TDChildTyping, TypedStringsReadBackThroughTheMarkupConversion)
{
    TDChildFixture fx;
    TTypingWindow t(fx, "\r\n");
    QRandomGenerator rng(35);
    const char16_t alphabet[] = {u'a', u'Z', u' ', u'\\', u'^', u'{', u'}', u'|', u'\u00E9', u'\u05D0', u'\u2019'};
    for (int round = 0; round < 30; ++round) {
        QString s;
        const int n = rng.bounded(1, 12);
        for (int k = 0; k < n; ++k)
            s += rng.bounded(5) == 0 ? QString::fromUtf8("\xF0\x9D\x84\x9E")
                                     : QString(QChar(alphabet[rng.bounded(int(std::size(alphabet)))]));
        const int32_t start = t.W.GetPosCaret();
        t.W.TypeString(s);
        const QByteArray inserted = t.F.GetAnsiString(start, t.W.GetPosCaret() - 1);
        EXPECT_EQ(MarkupCodesToPlain(MarkupToStr(inserted, false), false), s) << inserted.toStdString();
    }
}
