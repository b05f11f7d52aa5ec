/*
 * Checks a single macro message: how a line such as "1026,0,0,W,text" is split into its fields,
 * how the message is written back, and how the data of each kind turns into a value and back. The
 * reading tests go through ReadLine, which makes a rejected line comparable with an accepted one.
 * The others build messages directly from numbers, a kind and a pointer to the value, or refill
 * one message through its setters. Most tests are tables, with a trace that names the failing row.
 */
#include "core/text/LegacyCodePage.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroMsg.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A plain copy of the fields, so that the result outlives the TMacroMsg in ReadLine and a table
// row can state the expected fields as one value.
struct TRead {
    uint32_t msg, wParam;
    int32_t lParam;
    TRepeatMsgTypen typ;
    QByteArray data;
};

// The TMacroMsg constructor rejects a line by throwing ESilentAbort, which becomes nullopt here.
// Another exception type is not caught and fails the test.
std::optional<TRead> ReadLine(const QByteArray& line)
{
    try {
        const TMacroMsg M(line);
        return TRead{M.Msg(), M.WParam(), M.LParam(), M.Typ(), M.Data()};
    } catch (const ESilentAbort&) {
        return std::nullopt;
    }
}

}  // namespace

TEST(TMacroMsg, ReadsLines)
{
    // Three numbers are required and the first must not be 0; otherwise the line is rejected. What
    // follows them is read leniently: an unknown letter, or a letter without its comma, leaves
    // rm_None and empty data, as "273,5,7,Q,data" shows. Only the comma after the kind letter
    // starts the data, so "W,text, with comma" keeps its second comma.
    struct {
        const char* name;
        QByteArray line;
        std::optional<TRead> want;
    } cases[] = {
        {"command without data", "273,41052,0", TRead{273, 41052, 0, rm_None, ""}},
        {"text keeps its commas", "1026,0,0,W,text, with comma", TRead{1026, 0, 0, rm_WideText, "text, with comma"}},
        {"blanks after commas", "1026, 0, 0, W,x", TRead{1026, 0, 0, rm_WideText, "x"}},
        {"negative LParam", "1025,133,-1", TRead{1025, 133, -1, rm_None, ""}},
        {"unsigned WParam", "273,4294967295,-2147483648", TRead{273, 4294967295u, INT32_MIN, rm_None, ""}},
        {"unknown kind letter", "273,5,7,Q,data", TRead{273, 5, 7, rm_None, ""}},
        {"kind without data comma", "273,5,7,W", TRead{273, 5, 7, rm_None, ""}},
        {"empty data", "258,97,0,K,", TRead{258, 97, 0, rm_ShiftState, ""}},
        {"text escape", "273,41260,0,X,a\x1E" "00E9\x1F" "b", TRead{273, 41260, 0, rm_Text, "a\xC3\xA9" "b"}},
        {"first number 0", "0,1,2", std::nullopt},
        {"no digits at all", "x,1,2", std::nullopt},
        {"only two fields", "273,41052", std::nullopt},
        {"empty line", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TRead> got = ReadLine(c.line);
        // ASSERT_EQ leaves the whole test, not just this row. It has to come first, because the
        // lines below dereference both optionals.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->msg, c.want->msg);
        EXPECT_EQ(got->wParam, c.want->wParam);
        EXPECT_EQ(got->lParam, c.want->lParam);
        EXPECT_EQ(got->typ, c.want->typ);
        EXPECT_EQ(got->data, c.want->data);
    }
}

TEST(TMacroMsg, WritesLines)
{
    TTestContext context;
    // The typed constructor takes the address of the value, and the kind tells how to read it:
    // rm_ShiftState reads a uint16_t and stores letters, here "SC".
    const uint16_t shift = MacroIds::ShiftShift | MacroIds::ShiftCtrl;
    const QString text = QStringLiteral("a, b");
    struct {
        const char* name;
        TMacroMsg msg;
        QByteArray want;
    } cases[] = {
        {"untyped", TMacroMsg(273, 41052, 0), "273,41052,0"},
        {"unsigned Msg and WParam, signed LParam", TMacroMsg(4294967295u, 4294967294u, -5),
         "4294967295,4294967294,-5"},
        {"typed keeps no LParam", TMacroMsg(258, 97, 5, rm_ShiftState, &shift), "258,97,0,K,SC"},
        {"typed text", TMacroMsg(1026, 0, 0, rm_WideText, TRepeatMsg::StrToData(text)), "1026,0,0,W,a, b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.msg.ToLine(), c.want);
    }
    // The typed message is written as "258,97,0,K,SC", so the 5 given as LParam is already gone
    // and reading the line back yields 0.
    EXPECT_EQ(TMacroMsg(TMacroMsg(258, 97, 5, rm_ShiftState, &shift).ToLine()).LParam(), 0);
}

TEST(TMacroMsg, DataGivesBackTheValue)
{
    TTestContext context;
    TAbsatz absatz;
    // The records start undefined and then get just a few values. The checks below thus show that
    // those values survive the way through the message's data.
    absatz.Undefine();
    absatz.A[0].Left = 200;
    absatz.A[1].Left = 50;
    TSchrift schrift = TSchrift::UndefinedInstance();
    schrift.Size = 240;
    TAbschnitt abschnitt;
    abschnitt.Undefine();
    abschnitt.nSpalten = 2;
    abschnitt.Zwischenraum = 500;
    TChapter chapter;
    chapter.Undefine();
    chapter.LineNumber = 7;
    chapter.NrTyp = 2;
    TFootnote footnote;
    footnote.Undefine();
    footnote.ActNr = 4;
    footnote.NrTyp = 3;
    TMargin margin;
    margin.Undefine();
    margin.MinDistance = 120;

    // One message is reused on purpose: each setter must replace both the kind and the data left
    // by the one before.
    TMacroMsg M(273, 0, 0);
    M.SetAsAbsatz(absatz);
    EXPECT_TRUE(M.AsAbsatz().IsEqual(absatz, true)) << M.Data().constData();
    M.SetAsSchrift(schrift);
    EXPECT_TRUE(M.AsSchrift().IsEqual(schrift)) << M.Data().constData();
    M.SetAsAbschnitt(abschnitt);
    EXPECT_EQ(M.AsAbschnitt().nSpalten, 2);
    EXPECT_EQ(M.AsAbschnitt().Zwischenraum, 500);
    M.SetAsChapter(chapter);
    EXPECT_EQ(M.AsChapter().LineNumber, 7);
    EXPECT_EQ(M.AsChapter().NrTyp, 2);
    M.SetAsFootnote(footnote);
    EXPECT_EQ(M.AsFootnote().ActNr, 4);
    EXPECT_EQ(M.AsFootnote().NrTyp, 3);
    M.SetAsMargin(margin);
    EXPECT_EQ(M.AsMargin().MinDistance, 120);
    // M holds a margin at this point, so asking for a string gives an empty one instead of the
    // margin's raw data.
    EXPECT_EQ(M.AsString(), QString());  // a view of another kind

    const QString name = QStringLiteral("Überschrift 1");
    M.SetData(rm_ParaVorlage, TRepeatMsg::StrToData(name));
    EXPECT_EQ(M.AsString(), name);
    EXPECT_EQ(M.Data(), name.toUtf8());
    EXPECT_EQ(M.AsShiftState(), 0);  // a view of another kind
}

TEST(TMacroMsg, ModifierLettersInOrder)
{
    TTestContext context;
    // The bits are 1 for S, 2 for A and 4 for C, but the letters are written in the order S, C, A.
    // So 7 becomes "SCA" and 6 becomes "CA", not "AC".
    struct {
        uint16_t shift;
        QByteArray letters;
    } cases[] = {{0, ""}, {1, "S"}, {4, "C"}, {2, "A"}, {7, "SCA"}, {6, "CA"}, {3, "SA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        TMacroMsg M(256, 37, 0, rm_ShiftState, &c.shift);
        EXPECT_EQ(M.Data(), c.letters);
        EXPECT_EQ(M.AsShiftState(), c.shift);
    }
}

TEST(TMacroMsg, EightBitTexts)
{
    TTestContext context;
    // Bytes that are not valid UTF-8 are read in the legacy code page: E9 becomes é (C3 A9) and 80
    // becomes the euro sign (E2 82 AC). The literals are split after \x1E because a C++ hex escape
    // takes in every hex digit that follows it.
    struct {
        const char* name;
        QByteArray given;
        QByteArray stored;
    } cases[] = {
        {"valid UTF-8 unchanged", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"legacy code page", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"escape resolved", "\x1E" "00E9\x1F", "\xC3\xA9"},
        {"escape of a supplementary character", "x\x1E" "1F600\x1F", "x\xF0\x9F\x98\x80"},
        {"broken escape kept", "\x1Ezz\x1F", "\x1Ezz\x1F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroMsg M(273, MacroIds::CmdInsertText, 0, rm_Text, c.given.constData());
        EXPECT_EQ(M.Data(), c.stored);
    }
}

TEST(TMacroMsg, WitnessListFromTheEditorIsRewritten)
{
    TTestContext context;
    // The pairs {1, 1} and {2, 3} are written as "1" and "2iv", so a second number of 1 adds no
    // suffix. Commas join the entries of a list and bars part the two lists and the rest.
    const std::vector<TMs> first = {{1, 1}, {2, 3}};
    const std::vector<TMs> second = {{5, 1}};
    const TMacroMss mss{first, second, "rest"};
    TMacroMsg M(1025, 10, 0, rm_Mss, &mss);
    EXPECT_EQ(M.Data(), "1, 2iv|5|rest");

    struct {
        const char* name;
        QString typed;
        QByteArray stored;
    } cases[] = {
        {"blanks and separators", "1 ;2iv , 3|  7|r", "1, 2iv, 3|7|r"},
        {"first list only", "4,5", "4, 5"},
        {"empty second list keeps its place", "4||r", "4||r"},
        {"nothing but the second", "|6", "|6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // M keeps the kind rm_Mss from its constructor, so the typed text is parsed as a witness
        // list and stored in its normal form. Empty parts at the end lose their bars ("4,5"
        // becomes "4, 5"), while an empty part before a filled one keeps its bar, as in "4||r".
        M.SetAsString(c.typed);
        EXPECT_EQ(M.Data(), c.stored);
        EXPECT_EQ(M.AsString(), QString::fromUtf8(c.stored));
    }
}

TEST(TMacroMsg, Captions)
{
    TTestContext context;
    // Codes without a name fall back to their number, as in "KEY 65", "CMD 9" and "MSG 5". The
    // character 0x1F600 does not fit in one UTF-16 unit, so its caption must hold a surrogate
    // pair.
    struct {
        uint32_t msg, wParam;
        QString want;
    } cases[] = {
        {256, 8, "BACKSPACE"}, {256, 9, "TAB"}, {256, 13, "RETURN"}, {256, 32, "SPACE"},
        {256, 33, "PRIOR"}, {256, 34, "NEXT"}, {256, 35, "END"}, {256, 36, "HOME"},
        {256, 37, "LEFT"}, {256, 38, "UP"}, {256, 39, "RIGHT"}, {256, 40, "DOWN"},
        {256, 46, "DELETE"}, {256, 65, "KEY 65"},
        {258, 8, "BACK"}, {258, 'a', "Type a"}, {258, 0x1F600, QStringLiteral("Type ") + QString::fromUcs4(U"\U0001F600", 1)},
        {273, 41052, "Find"}, {273, 41055, "FindSigla"}, {273, 41056, "FindSigla"}, {273, 9, "CMD 9"},
        {273, 101, "FontName"}, {273, 41348, "MakeEntryPositive"},
        {1025, 1, "Set Find-Text"}, {1025, 130, "Set Replace-Font"}, {1025, 99, "Set Find-99"},
        {1025, 142, "Set Replace-Backwards"},
        {1026, 0, "InsertString"}, {1056, 0, "START LOOP"}, {1057, 0, "END LOOP"}, {5, 0, "MSG 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want.toStdString());
        EXPECT_EQ(TMacroMsg(c.msg, c.wParam, 0).Caption(), c.want);
    }
}

TEST(TMacroMsg, ParamsUsed)
{
    // Neighbouring codes differ here: 40970 uses no parameter but 40971 uses two, and for message
    // 1025 the same holds for 5 and 6. The count depends on Msg and WParam together, not on Msg
    // alone.
    struct {
        uint32_t msg, wParam;
        int32_t want;
    } cases[] = {
        {256, 37, 1}, {258, 97, 1}, {273, 40971, 2}, {273, 40972, 2}, {273, 40977, 2}, {273, 40979, 2},
        {273, 40970, 0}, {273, 41052, 0}, {1025, 6, 2}, {1025, 134, 2}, {1025, 5, 0}, {1026, 0, 0},
        {1056, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wParam);
        EXPECT_EQ(TMacroMsg(c.msg, c.wParam, 0).ParamsUsed(), c.want);
    }
}
