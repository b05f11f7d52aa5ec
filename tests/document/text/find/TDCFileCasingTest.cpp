// Changing case and transliterating a range character by character.
#include "tests/document/text/FormatTestSupport.h"

#include "document/DocumentTestSupport.h"
#include "document/text/part/TDCFile.h"
#include "document/text/find/TTextSearchServices.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

int32_t Find(TDCFile& part, const char* what)
{
    // The search runs over the raw bytes, markup included, so the text asked for must not occur
    // earlier inside a tag.
    return part.Search(0, what);
}

void DCFileCasingTestUseTable(const std::vector<std::pair<QString, QString>>& rows)
{
    // The rows are captured by copy, so the loader does not depend on the caller's table staying
    // alive. It ignores the name it is asked for, which is why the tests can pass any table name.
    TextSearchServices().LoadTransliterationFn = [rows](const QString&) { return TTranslitTable{rows}; };
}

}  // namespace

TEST(TDCFileCasing, Actions)
{
    TTestContext test;
    // The language number in the font tag decides the mapping: under 1055 the i becomes the dotted
    // capital of two bytes, under 1033 a plain I. The ligature shows that one character may turn
    // into two, its three bytes giving the two letters Fi.
    struct {
        const char* name;
        QByteArray body;
        const char* from;  // the range: from its first byte to the part's end
        int32_t action;
        QByteArray want;
    } cases[] = {
        {"upper case in a Turkish font", "{Fn1055\\istanbul\\F}", "i", 1, "{Fn1055\\\xC4\xB0STANBUL\\F}"},
        {"upper case in an English font", "{Fn1033\\istanbul\\F}", "i", 1, "{Fn1033\\ISTANBUL\\F}"},
        {"lower first letters only", "AB. CD", "A", 3, "aB. cD"},
        {"title case of a single character leaves the rest", "abc dEF", "a", 4, "Abc DEF"},
        {"title case of a ligature", "\xEF\xAC\x81x", "\xEF", 4, "Fix"},
        {"markup between letters stays", "a{Fb+\\b\\F}c", "a", 1, "A{Fb+\\B\\F}C"},
        {"lower case", "ABC", "A", 0, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatDatei doc;
        auto part = FormatPart(&doc, c.body);
        part->ChangeCasing(Find(*part, c.from), part->PosLast() - 5, c.action);
        // The bodies are given without a paragraph end, but the content read back has one.
        EXPECT_EQ(PartContent(*part), c.want + "\r\n");
    }
}

TEST(TDCFileCasing, CapitalsAttributeInsteadOfUpperCase)
{
    TTestContext test;
    TFormatDatei doc;
    auto all = FormatPart(&doc, "Ab");
    all->ChangeCasing(1, all->PosLast() - 5, 2);
    TSchrift s;
    for (const char* letter : {"a", "b"}) {
        // The letters are looked up in lower case, because the capitals are now a font attribute
        // over lowered text.
        all->Pos2Schrift(Find(*all, letter), s);
        EXPECT_EQ(s.GetFontStyle(TSchrift::fsCaps), 1) << letter;
    }
    auto first = FormatPart(&doc, "Ab Cd");
    // Action 5 lowers the whole text too, but sets the attribute on the first letter of each word
    // only, so c has it and d does not.
    first->ChangeCasing(1, first->PosLast() - 5, 5);
    EXPECT_EQ(VisibleText(*first), u"ab cd"_qs);
    first->Pos2Schrift(Find(*first, "c"), s);
    EXPECT_EQ(s.GetFontStyle(TSchrift::fsCaps), 1);
    first->Pos2Schrift(Find(*first, "d"), s);
    // Asking for anything but 1 leaves open which value stands for a style that is not set.
    EXPECT_NE(s.GetFontStyle(TSchrift::fsCaps), 1);
}

TEST(TDCFileCasing, WordAroundThePositionAndOneUndoStep)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "one two three");
    // Set before the change, because the test counts the undo steps that the change closes.
    part->InsMode = uiUndo;
    // With -1 as the end, the word around the position is the range: the position is on the w of
    // "two", yet the t before it changes as well.
    part->ChangeCasing(Find(*part, "wo"), -1, 1);
    EXPECT_EQ(PartContent(*part), "one TWO three\r\n");
    EXPECT_EQ(doc.FClosedSteps, (std::vector<int32_t>{1135}));
    // The word is in upper case already, so this second call must leave the list of closed steps
    // at one entry.
    part->ChangeCasing(Find(*part, "TWO"), -1, 1);
    EXPECT_EQ(doc.FClosedSteps.size(), 1u) << "nothing changed: no step";
}

TEST(TDCFileCasing, CaretAndMarkStayOnTheirCharacters)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "\xC3\xA4x");
    TFakeWindow window(*part);
    // The umlaut takes two bytes, so x is at position 3. Caret and mark are both placed before the
    // change, one inside the range and one at its start, to see that replacing the characters
    // moves neither off its letter.
    window.SetPosAtCaret(Find(*part, "x"));
    window.SetPosAtMark(1);
    part->ChangeCasing(1, part->PosLast() - 5, 1);
    EXPECT_EQ(PartContent(*part), "\xC3\x84X\r\n");
    EXPECT_EQ(window.PosAtCaret(), Find(*part, "X"));
    EXPECT_EQ(window.PosAtMark(), 1);
}

TEST(TDCFileTransliterate, Table)
{
    TTestContext test;
    // Rows are tried in table order at each place, and the first that matches wins. With a before
    // ab, "abab" gives "1b1b" because the ab row never gets its turn; with ab first, "aba" gives 2
    // for the pair and 1 for the last a. A match may run across a font tag, but not into an entry
    // or a footnote mark.
    struct {
        const char* name;
        std::vector<std::pair<QString, QString>> rows;
        QByteArray body, want;
    } cases[] = {
        {"first matching row in table order", {{u"a"_qs, u"1"_qs}, {u"ab"_qs, u"2"_qs}}, "abab", "1b1b"},
        {"longer row first", {{u"ab"_qs, u"2"_qs}, {u"a"_qs, u"1"_qs}}, "aba", "21"},
        {"across font spans", {{u"ab"_qs, u"X"_qs}}, "a{Fb+\\b\\F}c", "Xc"},
        {"not into an entry", {{u"ab"_qs, u"X"_qs}}, "a{W1|1\\b\\W}", "a{W1|1\\b\\W}"},
        {"not into a footnote mark", {{u"ab"_qs, u"X"_qs}}, "a{ 1\\b\\ }", "a{ 1\\b\\ }"},
        {"escapes read as what they show", {{u"\\{}"_qs, u"o"_qs}}, "x^/^[^]y", "xoy"},
        {"empty source ignored", {{QString(), u"z"_qs}, {u"b"_qs, u"c"_qs}}, "abab", "acac"},
        {"empty table", {}, "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DCFileCasingTestUseTable(c.rows);
        TFormatDatei doc;
        auto part = FormatPart(&doc, c.body);
        part->InsMode = uiUndo;
        part->Transliterate(1, part->PosLast() - 5, u"table"_qs);
        EXPECT_EQ(PartContent(*part), c.want + "\r\n");
        // However many places are replaced, a call closes one undo step, and none when the text
        // stays as it was.
        EXPECT_EQ(doc.FClosedSteps.size(), c.body == c.want ? 0u : 1u);
    }
}

TEST(TDCFileTransliterate, SelectionIsKeptOverTheNewText)
{
    TTestContext test;
    DCFileCasingTestUseTable({{u"a"_qs, u"xyz"_qs}});
    TFormatDatei doc;
    auto part = FormatPart(&doc, "-aa-");
    TFakeWindow window(*part);
    const int32_t N = Find(*part, "a");
    // Searching from N passes over the leading hyphen, so M is 4, just behind the second a. The
    // end of the range is exclusive.
    const int32_t M = part->Search(N, "-");
    window.SetPosAtCaret(N);
    window.SetPosAtMark(M);
    part->Transliterate(N, M, u"t"_qs);
    EXPECT_EQ(PartContent(*part), "-xyzxyz-\r\n");
    // Two bytes have become six, so the mark has to move from 4 to 8, the position right behind
    // the last z.
    EXPECT_EQ(window.PosAtMark(), Find(*part, "z-") + 1);
}

// Outside judge: ICU's locale case mapping through python3-icu.
TEST(TDCFileCasing, AgreesWithIcuForTextWithoutMarkup)
{
    // The system's python3, where Debian's python3-icu lives.
    const QString python = QStandardPaths::findExecutable(u"python3"_qs, {u"/usr/bin"_qs}).isEmpty()
        ? QStandardPaths::findExecutable(u"python3"_qs)
        : u"/usr/bin/python3"_qs;
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // The script answers each input line with one output line. A missing icu module is reported as
    // NOICU with exit code 0, so that the test can skip instead of failing.
    const char* const script =
        "import sys\n"
        "try:\n"
        "    import icu\n"
        "except ImportError:\n"
        "    print('NOICU'); sys.exit(0)\n"
        "for line in sys.stdin.read().splitlines():\n"
        "    loc, action, text = line.split('\\t')\n"
        "    s = icu.UnicodeString(text)\n"
        "    r = s.toUpper(icu.Locale(loc)) if action == '1' else s.toLower(icu.Locale(loc))\n"
        "    print(str(r))\n";
    // Pairs ICU's locale name with the language number that the font tag takes for the same
    // language.
    struct TLocale {
        const char* icu;
        int32_t lang;
    };
    const TLocale locales[] = {{"tr", 1055}, {"en", 1033}, {"de", 1031}};
    // The literal is broken before each e that follows a hex escape, as e is a hex digit and would
    // be read into the escape.
    const QByteArray text = "istanbul \xC4\xB1I \xC4\xB0i stra\xC3\x9F" "e \xC3\x84pfel \xC7\x86" "emal";
    QByteArray input;
    // Locale outside and action inside, the same nesting as in the checking loop below, which
    // takes the answers by running line number.
    for (const TLocale& l : locales)
        for (const char* action : {"0", "1"})
            input += QByteArray(l.icu) + '\t' + action + '\t' + text + '\n';
    QProcess process;
    process.start(python, {u"-c"_qs, QString::fromLatin1(script)});
    process.write(input);
    // The script reads its input to the end before it answers, so without closing the channel it
    // would wait until the timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    if (lines.value(0) == "NOICU")
        GTEST_SKIP() << "python3-icu is not installed";
    TTestContext test;
    int line = 0;
    for (const TLocale& l : locales) {
        for (const int32_t action : {0, 1}) {
            SCOPED_TRACE(std::string(l.icu) + " action " + std::to_string(action));
            TFormatDatei doc;
            auto part = FormatPart(&doc, "{Fn" + QByteArray::number(l.lang) + "\\" + text + "\\F}");
            part->ChangeCasing(1, part->PosLast() - 5, action);
            // The visible text leaves out the font tag, which ICU never saw. If the script gave
            // too few lines, value yields an empty one and the comparison fails without reading
            // out of range.
            EXPECT_EQ(VisibleText(*part), QString::fromUtf8(lines.value(line++)));
        }
    }
}
