#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/format/FormatFields.h"
#include "core/format/TSchrift.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using TCursors = std::vector<TScreenCursor>;
constexpr TScreenCursor Busy = TScreenCursor::Busy;
constexpr TScreenCursor Default = TScreenCursor::Default;

// Switches the C and Qt locales to German for one test.
class TGermanLocale {
public:
    // The name is copied into a string at once, because a later setlocale call may overwrite the
    // buffer its pointer refers to.
    TGermanLocale() : FSaved(std::setlocale(LC_ALL, nullptr))
    {
        // setlocale returns null and changes nothing when the locale is not installed; the test
        // then asks Active() and skips.
        FActive = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~TGermanLocale()
    {
        std::setlocale(LC_ALL, FSaved.c_str());
        // Qt's default is set to the C locale, not to a saved value, so code that runs afterwards
        // finds C whatever was set before.
        QLocale::setDefault(QLocale::c());
    }
    bool Active() const { return FActive; }

private:
    std::string FSaved;
    bool FActive;
};

}  // namespace

TEST(GeneralProcs, BusyCounterFollowsNestingAndRecoversFromSurplusEnds)
{
    TTestContext test;
    const TCursors& cursors = test.UI().FCursors;
    EXPECT_EQ(BeginBusy(), 1);
    EXPECT_EQ(BeginBusy(), 2);
    EndBusy();
    EXPECT_EQ(cursors, (TCursors{Busy}));  // still busy: no second hourglass, no default
    EXPECT_TRUE(SetBusyCursorIfBusy());
    EndBusy();
    EXPECT_EQ(cursors, (TCursors{Busy, Busy, Default}));
    EXPECT_FALSE(SetBusyCursorIfBusy());
    EndBusy();  // surplus: the counter goes to -1
    EXPECT_EQ(cursors.back(), Default);
    const size_t before = cursors.size();
    // After the surplus end the counter stands at -1, yet this call gives 1 and not 0. A negative
    // count is made good first; otherwise one EndBusy too many would swallow the next hourglass.
    EXPECT_EQ(BeginBusy(), 1);
    EXPECT_EQ(cursors.size(), before + 1);
    EXPECT_EQ(cursors.back(), Busy);
    EXPECT_TRUE(SetBusyCursorIfBusy());
}

TEST(GeneralProcs, CaretBalanceMakesGoodSurplusCalls)
{
    // The balance rises with shows and falls with hides, and a call against its sign first makes
    // up for the surplus. A show at -3 makes 4 platform calls and ends at 1; a hide at 3 makes 3
    // and ends at 0. So SSHHH hides 2 + 1 + 1 = 4 times.
    struct {
        const char* name;
        const char* calls;  // S show, H hide; the platform calls counted
        int wantShows, wantHides;
    } cases[] = {
        {"a show after a hide shows once more", "HS", 2, 1},
        {"three hides, then one show shows four times", "HHHS", 4, 3},
        {"after the catch-up a hide hides once", "HHHSH", 4, 4},
        {"three shows, then one hide hides three times", "SSSH", 3, 3},
        {"after the catch-up a show shows once", "SSSHS", 4, 3},
        {"the counter passes 0 only through a catch-up", "SSHHH", 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh context: the balance of 1 left by "HS" would turn the 4 shows
        // expected of "HHHS" into 3.
        TTestContext test;
        int window = 0;
        for (const char* call = c.calls; *call; ++call)
            EXPECT_TRUE(*call == 'S' ? ShowCaretCounted(&window) : HideCaretCounted(&window));
        EXPECT_EQ(test.UI().FCaretShows, c.wantShows);
        EXPECT_EQ(test.UI().FCaretHides, c.wantHides);
    }
}

TEST(GeneralProcs, RefusedCaretCallLeavesTheBalance)
{
    TTestContext test;
    HideCaretCounted(nullptr);
    HideCaretCounted(nullptr);
    test.UI().FCaretCallsSucceed = false;
    EXPECT_FALSE(ShowCaretCounted(nullptr));
    EXPECT_FALSE(HideCaretCounted(nullptr));
    test.UI().FCaretCallsSucceed = true;
    // Set to zero so that only the calls made after the refusals are counted.
    test.UI().FCaretShows = 0;
    EXPECT_TRUE(ShowCaretCounted(nullptr));
    EXPECT_EQ(test.UI().FCaretShows, 3);  // balance was still -2
}

TEST(GeneralProcs, OptionStringFields)
{
    // Decimals are rounded, not cut: 12.75 without decimals gives 13. A negative number of
    // decimals is taken as 0.
    struct {
        const char* name;
        QByteArray got, want;
    } cases[] = {
        {"int", ParamInt("W", -5), "|W-5"},
        {"int min", ParamInt("AB", INT32_MIN), "|AB-2147483648"},
        {"byte", ParamByte("B", 255), "|B255"},
        {"float", ParamFloat("F", 2, 1.5), "|F1.50"},
        {"float negative", ParamFloat("F", 3, -0.25), "|F-0.250"},
        {"float no decimals", ParamFloat("F", 0, 12.75), "|F13"},
        {"float negative decimals count as none", ParamFloat("F", -3, 7.0), "|F7"},
        {"rect", ParamRect("R", TRect{1, -2, 300, 4}), "|R1,-2,300,4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(GeneralProcs, ParamTextEscapesWhatWouldEndTheField)
{
    struct {
        const char* name;
        QString text;
        QByteArray want;
    } cases[] = {
        {"plain", "p.", "|SSp."},
        {"bar", "a|b", "|SSa^'b"},
        {"backslash and braces", "\\{}", "|SS^/^[^]"},
        {"caret code kept, lone caret escaped", "^.^x", "|SS^.^\"x"},
        {"UTF-8", u"\u2013\U0001D11E"_qs, "|SS\xE2\x80\x93\xF0\x9D\x84\x9E"},
        {"empty", "", "|SS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamText("SS", c.text), c.want);
    }
}

TEST(GeneralProcs, ParamSchriftIsOneFieldThatReadsBack)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = 80;
    s.Color = 0x0000FF;
    s.SetFontStyle(TSchrift::fsSuperscript, true);
    const QByteArray field = ParamSchrift("FI", s, nullptr, nullptr, 0);
    ASSERT_TRUE(field.startsWith("|FI"));
    // The search starts after the field's own bar; a second one would end the field early, and the
    // rest of the font would be read as another field.
    EXPECT_EQ(field.indexOf('|', 1), -1);
    EXPECT_EQ(field.indexOf('\\'), -1);
    TSchrift read = TSchrift::UndefinedInstance();
    // sliced(3) drops "|FI", since the reader expects only the field's content.
    read.FromString(ReadFormatField(QByteArrayView(field).sliced(3)), nullptr, nullptr, false);
    EXPECT_TRUE(read.IsEqual(s));

    EXPECT_EQ(ParamSchrift("FI", s, nullptr, &s, 0), "|FI");  // nothing differs from the reference
    // With a font that defines nothing and no reference, only the number passed last is written,
    // as P7.
    EXPECT_EQ(ParamSchrift("F", TSchrift::UndefinedInstance(), nullptr, nullptr, 7), "|FP7");
}

TEST(GeneralProcs, SettingValuesRoundTrip)
{
    for (const QString& s : {u"C:/Texts/Edition 2.qrx"_qs, u"a|b\\c^d{e}"_qs, u"\u00DCber \u1F00"_qs, QString()}) {
        SCOPED_TRACE(s.toStdString());
        const QByteArray encoded = EncodeSettingValue(s);
        EXPECT_EQ(encoded.indexOf('|'), -1);
        EXPECT_EQ(encoded.indexOf('\\'), -1);
        EXPECT_EQ(DecodeSettingValue(encoded), s);
    }
}

TEST(GeneralProcs, DecodeSettingValueRestoresOldBackslashes)
{
    // The characters *, ? and \x1F each stand for a backslash in old values. The literal is split
    // after \x1F because the following b would count as a hex digit.
    EXPECT_EQ(DecodeSettingValue("C:*Texts?a\x1F" "b.qrx"), "C:\\Texts\\a\\b.qrx");
    EXPECT_EQ(DecodeSettingValue("a^/b"), "a\\b");
}

TEST(GeneralProcs, ParamFloatWritesAPointUnderAGermanLocale)
{
    TGermanLocale german;
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    // German number formatting would give a decimal comma, and perhaps points between thousands;
    // the option string must have neither.
    EXPECT_EQ(ParamFloat("X", 2, 1234.5), QByteArray("|X1234.50"));
    EXPECT_EQ(ParamInt("N", 1234567), QByteArray("|N1234567"));
}

TEST(GeneralProcs, ParamToBoolReadsTheLeadingInteger)
{
    // True means that the leading integer is above 0. Reading stops at the first character that is
    // no digit, so "12|x" counts as 12, and a number too large for an integer stays true instead
    // of wrapping round.
    struct {
        const char* value;
        bool want;
    } cases[] = {
        {"1", true}, {"0", false}, {"-3", false}, {"12|x", true}, {"", false},
        {"abc", false}, {"+2", true}, {"007", true}, {"99999999999999999999", true}, {"-0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParamToBool(c.value), c.want);
        EXPECT_EQ(ParamToBoolW(QString::fromLatin1(c.value)), c.want);
    }
}

TEST(GeneralProcs, TriStates)
{
    EXPECT_EQ(TriStateOfInteger(0), 0);
    EXPECT_EQ(TriStateOfInteger(1), 1);
    EXPECT_EQ(TriStateOfInteger(int32_t(0x80000001u)), 2);
    EXPECT_EQ(TriStateOfSmallInt(-32768), 2);
    EXPECT_EQ(TriStateOfByte(2), 2);
    EXPECT_EQ(TriStateOfByte(1), 1);

    // Bit 0 defined and set, bit 1 defined and clear, the rest undefined.
    EXPECT_EQ(uint32_t(PackTriStateBits(1, 3)), 0xAAAAAAA1u);
}

TEST(GeneralProcs, UnpackTriStateBitsInvertsPack)
{
    // The fixed seed gives the same 500 pairs in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        const uint16_t value = uint16_t(rng()), defined = uint16_t(rng());
        uint16_t gotValue = 0, gotDefined = 0;
        UnpackTriStateBits(PackTriStateBits(value, defined), gotValue, gotDefined);
        ASSERT_EQ(gotDefined, defined);
        // The value of an undefined bit is lost in packing and comes back as 0, hence the mask.
        ASSERT_EQ(gotValue, value & defined);
    }
    uint16_t value = 0, defined = 0;
    UnpackTriStateBits(int32_t(0xFFFFFFFCu), value, defined);  // pairs of 3 are undefined
    // Only the lowest pair is 0, so bit 0 alone is defined, and it is clear.
    EXPECT_EQ(defined, 1);
    EXPECT_EQ(value, 0);
}

TEST(GeneralProcs, OrderRange)
{
    // Two positive bounds are put in rising order, but 0 and -1 are not ordered by size: they
    // belong in second place. So (5, 0) stays as it is, while (-1, 4) becomes (4, -1).
    struct {
        int32_t a, b, wantA, wantB;
    } cases[] = {{5, 3, 3, 5}, {5, 0, 5, 0}, {-1, 4, 4, -1}, {3, 5, 3, 5}, {5, -1, 5, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        int32_t a = c.a, b = c.b;
        OrderRange(a, b);
        EXPECT_EQ(a, c.wantA);
        EXPECT_EQ(b, c.wantB);
    }
}

TEST(GeneralProcs, CopyAnsiUnsplitNeverCutsAnEscapeOrACharacter)
{
    const QByteArray euro("\xE2\x82\xAC");
    const QByteArray emoji("\xF0\x9F\x98\x80");
    // from counts from 1 and count is in bytes. A cut character at the end goes first, then any
    // carets left there: "a^" with one byte of the euro sign shrinks to "a". A start of 0 is
    // raised to 1 without shortening the count, so "abc" still gives two bytes.
    struct {
        const char* name;
        QByteArray s;
        int32_t from, count;
        QByteArray want;
    } cases[] = {
        {"plain", "abcdef", 2, 3, "bcd"},
        {"trailing caret", "abc^[d", 1, 4, "abc"},
        {"escaped caret at the end", "ab^^", 1, 4, "ab"},
        {"two-byte character cut after its lead", "a\xC3\xA9z", 1, 2, "a"},
        {"two-byte character whole", "a\xC3\xA9z", 1, 3, "a\xC3\xA9"},
        {"three-byte character cut after two bytes", "a" + euro, 1, 3, "a"},
        {"four-byte character cut after three bytes", "a" + emoji, 1, 4, "a"},
        {"four-byte character whole", "a" + emoji, 1, 5, "a" + emoji},
        {"caret before a cut character", "a^" + euro, 1, 3, "a"},
        {"from before the start", "abc", 0, 2, "ab"},
        {"from beyond the end", "abc", 9, 2, ""},
        {"negative count", "abc", 1, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopyAnsiUnsplit(c.s, c.from, c.count), c.want);
    }
}

TEST(GeneralProcs, SmallHelpers)
{
    // Only the last digit is used: 13 gives the code for 3.
    EXPECT_EQ(SiglumDigitCode(13), QByteArray("{V\\3\\V}"));
    EXPECT_EQ(SanitizeTemplateName(u"{a}\\b"_qs), u"[a]/b"_qs);
    EXPECT_EQ(UnderscoreToSpace(u"a_b__c"_qs), u"a b  c"_qs);
    EXPECT_EQ(HashRefAttribute(u"target"_qs, u"x1"_qs), u" target=\"#x1\""_qs);
    // An empty target gives no attribute at all, rather than a reference to a bare "#".
    EXPECT_EQ(HashRefAttribute(u"target"_qs, QString()), QString());
    EXPECT_EQ(AreaToAbsatzPart(3), 1);
    EXPECT_EQ(AreaToAbsatzPart(4), 2);
    EXPECT_EQ(AreaToAbsatzPart(0), 0);
    EXPECT_EQ(AreaToAbsatzPart(5), 0);
    EXPECT_TRUE(IsAsciiDigit(u'0'));
    EXPECT_TRUE(IsAsciiDigit(u'9'));
    EXPECT_FALSE(IsAsciiDigit(u'/'));
    EXPECT_FALSE(IsAsciiDigit(u'\u0663'));  // Arabic-Indic three
}

TEST(GeneralProcs, IsModifyingCommandAtRangeEdges)
{
    // The ids are chosen around the ends of the ranges, such as 117 and 118, and around gaps
    // inside them, such as 24321. A range moved by one shows up here.
    struct {
        int32_t id;
        bool want;
    } cases[] = {
        {100, false},   {101, true},    {117, true},    {118, false},   {120, true},    {141, true},
        {142, false},   {24320, true},  {24321, false}, {24323, true},  {24324, false}, {24325, true},
        {40991, true},  {40992, false}, {41033, false}, {41044, true},  {41045, false}, {41149, true},
        {41150, false}, {41259, false}, {41260, true},  {41346, true},  {41347, false}, {-1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsModifyingCommand(c.id), c.want);
    }
}

TEST(GeneralProcs, OpenURLGoesThroughTheShellAndRaisesTheCallersText)
{
    TTestContext test;
    EXPECT_TRUE(OpenURL(u"https://example.org/a b"_qs, 88));
    EXPECT_EQ(test.Shell().FOpened, QStringList{u"https://example.org/a b"_qs});
    test.Shell().FSucceeds = false;
    try {
        OpenURL(u"file:///nowhere"_qs, 88);
        // Without this line the test would pass when OpenURL returns instead of throwing.
        FAIL() << "no exception";
    } catch (const EQrxError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), LoadStr(88));
    }
}

TEST(GeneralProcs, OpenExportedFileFollowsThePreference)
{
    TTestContext test;
    OpenExportedFile(u"/tmp/a.html"_qs);
    // The first call relies on the preference being on in a new context; only the second runs with
    // it off, and its file must not be recorded.
    Preferences().OpenExportedFile = false;
    OpenExportedFile(u"/tmp/b.html"_qs);
    EXPECT_EQ(test.Shell().FOpened, QStringList{u"/tmp/a.html"_qs});
}

TEST(GeneralProcs, FoldersEndInASlashAndAreCreated)
{
    TTestContext test;
    const QString program = test.TempFolder() + u"/program"_qs;
    QDir().mkpath(program);
    test.Context().SetProgramFolder(program);
    EXPECT_EQ(GetProgramDir(), program + u'/');
    // The Dict folder does not exist yet: asking for its path creates it, as the next check shows.
    EXPECT_EQ(GetProgramSubDir(u"Dict"_qs), program + u"/Dict/"_qs);
    EXPECT_TRUE(QFileInfo(program + u"/Dict"_qs).isDir());

    // Without a data folder the program folder serves.
    test.Context().SetDataFolder(test.TempFolder() + u"/missing"_qs);
    EXPECT_EQ(GetAppDataSubDir(u"Collate"_qs), program + u"/Collate/"_qs);

    const QString data = test.TempFolder() + u"/data"_qs;
    // The data folder has to exist before it is used, since a missing one makes the program folder
    // step in, as above.
    QDir().mkpath(data);
    test.Context().SetDataFolder(data);
    EXPECT_EQ(GetAppDataSubDir(u"Biblio"_qs), data + u"/Biblio/"_qs);
    EXPECT_TRUE(QFileInfo(data + u"/Biblio"_qs).isDir());
}

TEST(GeneralProcs, ProgramDirDefaultsToTheRunningExecutable)
{
    TTestContext test;
    const QString dir = GetProgramDir();
    EXPECT_TRUE(dir.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
}

TEST(GeneralProcs, ConfirmDoubtfulFormatAsksOnlyForDoubtfulTemplates)
{
    // In pageBreak and keep, 2 means not set and 1 is doubtful, as is hidden text. Yes writes 0 to
    // all three properties, even those that were not set; No leaves them as they were.
    struct {
        const char* name;
        uint8_t pageBreak, keep;
        bool hidden;
        int32_t answer;
        bool asked;
        uint8_t wantPageBreak, wantKeep;
        int32_t wantHidden;  // 1 on, 0 off, 2 not set
    } cases[] = {
        {"nothing doubtful", 0, 2, false, MsgBox::IdYes, false, 0, 2, 2},
        {"page break, corrected", 1, 2, false, MsgBox::IdYes, true, 0, 0, 0},
        {"keep with next, declined", 2, 1, false, MsgBox::IdNo, true, 2, 1, 2},
        {"hidden, corrected", 2, 2, true, MsgBox::IdYes, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        // Queued for every case, though the first one asks nothing and leaves the answer unused.
        test.UI().FAnswers.push_back(c.answer);
        TAbsatz ab;
        ab.A[0].Seitenumbruch = c.pageBreak;
        ab.A[0].AbsNichtTrennen = c.keep;
        if (c.hidden)
            ab.A[0].Schrift.SetSchriftFlag(5, 1);
        ConfirmDoubtfulFormat(ab);
        // Has to stop the test on a mismatch, because the first box is read next and may not
        // exist.
        ASSERT_EQ(test.UI().FBoxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(test.UI().FBoxes[0].caption, QString("Doubtful Format"));
            EXPECT_EQ(test.UI().FBoxes[0].flags & MsgBox::ButtonMask, MsgBox::YesNo);
        }
        EXPECT_EQ(ab.A[0].Seitenumbruch, c.wantPageBreak);
        EXPECT_EQ(ab.A[0].AbsNichtTrennen, c.wantKeep);
        EXPECT_EQ(ab.A[0].Schrift.GetFontStyle(TSchrift::fsHidden), c.wantHidden);
    }
}
