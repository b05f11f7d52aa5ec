// Finding and replacing on the visible text of a part.
#include "tests/document/text/FormatTestSupport.h"

#include "core/TPreferences.h"
#include "core/search/RegExRanges.h"
#include "document/DocumentTestSupport.h"
#include "document/text/part/TDCFile.h"
#include "document/text/find/TTextSearchServices.h"
#include "document/text/markup/TGetStringWithPos.h"
#include "platform/TEscapeCheck.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <random>

namespace {

// The bytes FindString found, or "none".
QByteArray Found(TDCFile& part, const QString& pattern, int32_t flags, int32_t A = 1)
{
    // Both start at -1, so a position left unset by a failed search can't pass for a real one.
    int32_t B1 = -1, B2 = -1;
    if (part.FindString(nullptr, A, -1, pattern, flags, B1, B2) <= 0)
        return "none";
    // B2 lies one past the match while GetAnsiString includes its end position, hence B2 - 1. The
    // bytes come back with their markup, so tags inside the match appear in the result.
    return part.GetAnsiString(B1, B2 - 1);
}

// A result of 0 or less counts as "none", so a pattern that does not compile and one that merely
// finds nothing look the same to the caller. When ranges is given, the search also fills it with
// the match and its groups.
QByteArray FoundRegEx(TDCFile& part, const QString& pattern, int32_t flags, int32_t A = 1,
                      TRegExRangesArray* ranges = nullptr)
{
    int32_t B1 = -1, B2 = -1;
    if (part.FindStringRegEx(nullptr, A, -1, pattern, flags, B1, B2, ranges) <= 0)
        return "none";
    return part.GetAnsiString(B1, B2 - 1);
}

}  // namespace

TEST(TDCFileFind, FindStringCasesAndOptions)
{
    TTestContext test;
    TFormatDatei doc;
    const QString code7 = QString(QChar(7));
    struct {
        const char* name;
        QByteArray body;
        QString pattern;
        // As the cases use them: 1 makes case count, 2 ignores diacritics, 4 asks for whole words
        // and 8 skips combining marks. With 0, case is ignored but diacritics still count.
        int32_t flags;
        // Raw bytes of the part, not visible text. Searching "ab" in "xa{Fb+\b\F}y" gives
        // "a{Fb+\b": the opening tag lies between the two letters, while the closing tag comes
        // after the match and is left out.
        QByteArray want;
    } cases[] = {
        {"a letter and a span holding the next", "xa{Fb+\\b\\F}y", u"ab"_qs, 1, "a{Fb+\\b"},
        {"entry as one unit", "x {W1|2\\lem\\W} y", u" "_qs + code7 + u" "_qs, 1, " {W1|2\\lem\\W} "},
        {"lemma is no text", "x {W1|2\\lem\\W} y", u"lem"_qs, 1, "none"},
        {"whole word not inside words", "cab abc", u"ab"_qs, 4, "none"},
        {"whole word between spaces ends before the space", "cab ab x", u"ab"_qs, 4, "ab"},
        {"CR LF matches CR LF", "a\r\nb", u"a\r\nb"_qs, 1, "a\r\nb"},
        {"CR LF matches code 2", "a\r\nb", u"a\u0002b"_qs, 1, "a\r\nb"},
        {"lone CR matches CR", "a\rb", u"a\rb"_qs, 1, "a\rb"},
        {"lone CR matches code 2", "a\rb", u"a\u0002b"_qs, 1, "a\rb"},
        {"lone CR matches code 15", "a\rb", u"a\u000Fb"_qs, 1, "a\rb"},
        {"lone CR is no CR LF", "a\rb", u"a\r\nb"_qs, 1, "none"},
        {"case-insensitive", "xABCy", u"abc"_qs, 0, "ABC"},
        {"case-sensitive", "xABCy", u"abc"_qs, 1, "none"},
        {"diacritics ignored", "\xC3\xA9t\xC3\xA9", u"ete"_qs, 2, "\xC3\xA9t\xC3\xA9"},
        {"diacritics count", "\xC3\xA9t\xC3\xA9", u"ete"_qs, 0, "none"},
        {"combining marks skipped", "e\xCC\x81te", u"ete"_qs, 8, "e\xCC\x81te"},
        {"joiner skipped", "a\xE2\x80\x8D" "b", u"ab"_qs, 1, "a\xE2\x80\x8D" "b"},
        {"C1 control read as Windows-1252", "x\xE2\x82\xAC", u"\u0080"_qs, 1, "\xE2\x82\xAC"},
        {"wildcards letter, upper, number, white, lower", "-aB3 x", u"\u0004\u0005\u0003\u000F\u0006"_qs, 1,
         "aB3 x"},
        {"any character", "xyz", u"x\u0001z"_qs, 1, "xyz"},
        {"caret escape matches its code", "a^.b", u"a^.b"_qs, 1, "a^.b"},
        {"soft hyphen skipped", "ab^-cd", u"abcd"_qs, 1, "ab^-cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new part, so no position or state of an earlier search carries over;
        // only the document is shared.
        auto part = FormatPart(&doc, c.body);
        EXPECT_EQ(Found(*part, c.pattern, c.flags), c.want);
    }
}

TEST(TDCFileFind, WholeWordEndsAtTheFollowingSpace)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "cab ab x");
    int32_t B1 = -1, B2 = -1;
    // Positions count from 1, so "cab ab x" has its free-standing "ab" at 5 and 6. The result must
    // be B1 = 5 and B2 = 7, the space itself. The "ab" at 2 is passed over because it is the tail
    // of "cab".
    ASSERT_EQ(part->FindString(nullptr, 1, -1, u"ab"_qs, 4, B1, B2), 1);
    EXPECT_EQ(B1, part->Search(1, " ab") + 1);
    EXPECT_EQ(part->GetChar(B2), ' ');
}

// In "aaaa" the pairs at 1 and 3 count. The one at 2 shares a letter with the first, so counting
// with overlap would give 3.
TEST(TDCFileFind, CountStringCountsWithoutOverlap)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "aaaa");
    EXPECT_EQ(part->CountString(1, -1, u"aa"_qs), 2);
    EXPECT_EQ(part->FindString(1, -1, u"aa"_qs), 1);
    EXPECT_EQ(part->FindString(1, -1, u"b"_qs), -1);
}

TEST(TDCFileFind, EscStopsASearchOfAWindow)
{
    TTestContext test;
    test.Context().SetClock(std::make_unique<TSteppingClock>());
    SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{3}));
    TFormatDatei doc;
    auto part = FormatPart(&doc, "abcdefghij");
    int32_t B1 = 0, B2 = 0;
    // The other searches here pass nullptr first; passing the part makes this one a search that
    // Esc can stop. B1 starts at 0, so the -1 checked afterwards must have been written by the
    // call.
    EXPECT_EQ(part->FindString(part.get(), 1, -1, u"z"_qs, 0, B1, B2), -1);
    EXPECT_EQ(B1, -1);
}

// The matcher against a plain search of the text the regular-expression
// search sees, with its positions mapped back.
TEST(TDCFileFind, FindStringAgreesWithAPlainSearchOfTheVisibleText)
{
    TTestContext test;
    const std::vector<const char*> pieces = {"ab", "cd", "7", "x1", " ", "\r\n", "{Fb+\\", "{Fs200\\"};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // The seed fixes the whole sequence, so the seed shown in a failure's trace is enough to
        // rebuild the same body and needle.
        std::mt19937 rng(seed);
        const QByteArray body = RandomSpanBody(rng, pieces, 16);
        TFormatDatei doc;
        auto part = FormatPart(&doc, body);
        TGetStringWithPos walker(*part, false);
        int32_t A = 1;
        QString text;
        std::vector<int32_t> pos;
        // pos runs parallel to text: pos[i] is the place in the part of the visible character
        // text[i]. That is how an index found in the plain text becomes a position in the
        // marked-up one.
        walker.Search(A, INT32_MAX, text, pos);
        // With one character the modulus in the next step would be zero.
        if (text.size() < 2)
            continue;
        const qsizetype start = qsizetype(rng() % uint32_t(text.size() - 1));
        // start is at most size - 2, so at least two characters remain and the needle can't run
        // past the end. For ten characters start is 0 to 8; at 8 the length is 1 or 2, at 0 it is
        // 1 to 4.
        const qsizetype length = 1 + qsizetype(rng() % uint32_t(std::min<qsizetype>(4, text.size() - start)));
        const QString needle = text.mid(start, length);
        // The needle may also occur before start, and a search from position 1 must report that
        // earlier place, so the first index is compared and not start.
        const qsizetype first = text.indexOf(needle);
        QString pattern = needle;
        // The walker gives a paragraph end as a single LF, but FindString matches it as CR LF.
        // Without this step a needle that spans two paragraphs would not be found.
        pattern.replace(u"\n"_qs, u"\r\n"_qs);
        int32_t B1 = -1, B2 = -1;
        ASSERT_EQ(part->FindString(nullptr, 1, -1, pattern, 1, B1, B2), 1) << body.constData();
        EXPECT_EQ(B1, pos[size_t(first)]) << body.constData() << " / " << needle.toStdString();
    }
}

TEST(TDCFileFind, RegularExpressions)
{
    TTestContext test;
    TFormatDatei doc;
    // Caps the length of a match: a{25} needs 25 characters, more than the 20 allowed, so that
    // case must find nothing although the text has a long enough run.
    Preferences().MaxTextFound = 20;
    struct {
        const char* name;
        QByteArray body;
        QString pattern;
        int32_t flags;
        int32_t from;  // the search starts at the first byte of this text; empty: at 1
        QByteArray want;
    } cases[] = {
        {"case-insensitive unless asked", "xABCy", u"abc"_qs, 0, 0, "ABC"},
        {"case-sensitive", "xABCy", u"abc"_qs, 1, 0, "none"},
        {"does not compile", "abc", u"(a"_qs, 0, 0, "none"},
        {"longer than the longest match", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", u"a{25}"_qs, 0, 0, "none"},
        {"non-BMP text before the match", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", u"x"_qs, 0, 0, "x"},
        {"look-behind sees the text before the start", "zab", u"(?<=a)b"_qs, 0, 2, "b"},
        {"match in a span starts before it", "x{Fb+\\ab\\F}", u"ab"_qs, 0, 0, "{Fb+\\ab"},
        {"backtracking without end finds nothing", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"(a*)*$c"_qs, 0, 0, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.body);
        // from is a position in the part, with 0 standing for position 1. The pattern (a*)*$c
        // can't match at all, since nothing but a line end may follow $; the case checks that its
        // huge number of attempts is cut short and reported as an ordinary miss.
        EXPECT_EQ(FoundRegEx(*part, c.pattern, c.flags, c.from > 0 ? c.from : 1), c.want);
    }
}

TEST(TDCFileFind, RegExGroupsAreSelfContainedFragments)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "x{Fb+\\ab\\F}c");
    TRegExRangesArray ranges;
    // The match starts in the middle of the bold span, so the plain slice "b\F}c" has a closing
    // tag without its opening one. The ranges below must supply that opening tag, so that each
    // text can stand alone.
    EXPECT_EQ(FoundRegEx(*part, u"(b)(z)?(?<last>c)"_qs, 1, 1, &ranges), "b\\F}c");
    // The whole match plus three groups. The optional (z)? takes no part but keeps its place as an
    // empty text, which is why the group named "last" has index 3 and not 2.
    ASSERT_EQ(ranges.GetCount(), 4);
    EXPECT_EQ(ranges.GetText(0), "{Fb+\\b\\F}c");
    EXPECT_EQ(ranges.GetText(1), "{Fb+\\b\\F}");
    EXPECT_EQ(ranges.GetText(2), QByteArray());
    EXPECT_EQ(ranges.GetText(3), "c");
    ASSERT_EQ(ranges.GetNameCount(), 1);
    EXPECT_EQ(ranges.GetName(0), u"last"_qs);
    EXPECT_EQ(ranges.GetNameIndex(0), 3);
}

// The groups window hears of every search into the program's ranges: a
// match with its groups, and a search that found nothing with none, so
// that it does not go on offering the groups of an earlier match.
TEST(TDCFileFind, GroupsWindowHearsOfEverySearchIntoTheProgramsRanges)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "alpha beta");
    std::vector<int32_t> heard;  // the number of ranges at each call
    // The count is read inside the call, so it shows what the ranges hold at the moment the window
    // is told.
    TextSearchServices().ShowRegExGroupsFn = [&heard] { heard.push_back(RegExRanges().GetCount()); };
    EXPECT_EQ(FoundRegEx(*part, u"(be)(ta)"_qs, 1, 1, &RegExRanges()), "beta");
    EXPECT_EQ(FoundRegEx(*part, u"(zeta)"_qs, 1, 1, &RegExRanges()), "none");
    TRegExRangesArray own;
    EXPECT_EQ(FoundRegEx(*part, u"(al)pha"_qs, 1, 1, &own), "alpha");
    // The first search reports 3, the match and two groups; the failed one reports 0. The third
    // fills an array of its own and must not cause a call.
    EXPECT_EQ(heard, (std::vector<int32_t>{3, 0}));
    // The function refers to the local vector, so it has to be removed before the test returns or
    // a later search would write to a destroyed object.
    TextSearchServices().ShowRegExGroupsFn = {};
}

// Outside judge: pcre2grep over the same plain text prints the same matches.
TEST(TDCFileFind, RegExMatchesAgreeWithPcre2grep)
{
    const QString grep = QStandardPaths::findExecutable(u"pcre2grep"_qs);
    if (grep.isEmpty())
        GTEST_SKIP() << "pcre2grep (pcre2-utils) is not installed";
    TTestContext test;
    TFormatDatei doc;
    const QByteArray text = "Lorem ipsum dolor sit amet, 12 consectetur 345 adipiscing elit sed do";
    auto part = FormatPart(&doc, text);
    for (const QString& pattern : {u"\\d+"_qs, u"[aeiou]{2}"_qs, u"(?<=s)\\w"_qs, u"\\bd\\w*"_qs}) {
        SCOPED_TRACE(pattern.toStdString());
        QStringList ours;
        // The next search starts where the last match ended: "12" is at 29 and 30, so B2 = 31 is
        // the next A. An empty match would leave A in place, so then it moves one byte on and the
        // loop still ends.
        for (int32_t A = 1, B1 = -1, B2 = -1; part->FindStringRegEx(nullptr, A, -1, pattern, 1, B1, B2, nullptr) > 0;
             A = B2 > B1 ? B2 : B1 + 1)
            ours.append(QString::fromUtf8(part->GetAnsiString(B1, B2 - 1)));
        QProcess process;
        // With -o each match is printed on a line of its own, and "--" keeps a pattern from being
        // read as an option.
        process.start(grep, {u"-o"_qs, u"-M"_qs, u"--"_qs, pattern});
        process.write(text + "\n");
        // The program reads its standard input to the end; without closing the channel it would go
        // on waiting until the timeout below.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(10000));
        const QStringList theirs = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The pattern [aeiou]{2} matches nowhere in this text, so there both lists must be empty.
        EXPECT_EQ(ours, theirs);
    }
}

TEST(TDCFileFind, RegExReplaceRunsItsListOverTheRange)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "cat hat mat");
    const int32_t end = part->Search(1, "mat");
    // Each line of the list is a pattern, a TAB and a replacement; the line that starts with the
    // TAB has no pattern and is passed over. "cat" becomes "cog" through $1, and "hat" becomes
    // "ATh": group 2 in capitals, then group 1. Each replacement is put in a span of its own.
    part->RegExReplace(1, end, u"(c)at\t$1og\n\tskipped\n(h)(at)\t${2:u}$1"_qs);
    EXPECT_EQ(PartContent(*part), "{F\\cog\\F} {F\\ATh\\F} mat\r\n");
}

// An empty match replaced by nothing used to leave the search where it
// was, so the loop never ended.
TEST(TDCFileFind, EmptyMatchWithEmptyReplacementEnds)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "abc");
    part->RegExReplace(1, -1, u"x*\t"_qs);
    EXPECT_EQ(PartContent(*part), "abc\r\n");
    // Each empty match before a character gets the replacement, which is
    // covered by a span of its own.
    part->RegExReplace(1, -1, u"x*\t-"_qs);
    // Three insertions for three letters: the empty match after "c", at the paragraph end, gets
    // none.
    EXPECT_EQ(PartContent(*part), "{F\\-\\F}a{F\\-\\F}b{F\\-\\F}c\r\n");
}

TEST(TDCFileFind, SearchAndDoGoesFromTheLastOccurrenceToTheFirst)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a.b;c.d");
    std::vector<int32_t> seen;
    const auto record = [&seen](TDCFile&, int32_t at, void*) { seen.push_back(at); };
    // The range is given backwards here and forwards in the second call, yet both go from back to
    // front. In "a.b;c.d" the marks stand at 2, 4 and 6. With this order, a routine that edits one
    // occurrence does not shift those still to be visited.
    part->SearchAndDo(part->PosLast() - 5, 1, {".", ";"}, record, nullptr);
    EXPECT_EQ(seen, (std::vector<int32_t>{6, 4, 2}));
    seen.clear();
    // A one-byte pattern that the routine leaves in place still ends.
    part->SearchAndDo(1, 7, {"."}, record, nullptr);
    EXPECT_EQ(seen, (std::vector<int32_t>{6, 2}));
}

TEST(TDCFileFind, FormatsAreasAndCommands)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "ab{Fb+\\cd\\F}{FP1\\ef\\F}g{Q\\bm:x\\Q}h\r\n"
                                 "i{P\\P8||\\P}\r\n"
                                 "j{W1|2\\k\\W}l{Q\\bmx\\Q}\r\n");
    auto text = [&](int32_t B1, int32_t B2) { return part->GetAnsiString(B1, B2 - 1); };
    int32_t B1 = -1, B2 = -1;
    TSchrift bold;
    bold.Undefine();
    // After Undefine only the attribute set here is asked for, so other properties of the text
    // don't matter.
    bold.SetFontStyle(TSchrift::fsBold, true);
    ASSERT_EQ(part->FindSchrift(nullptr, 1, -1, bold, -1, B1, B2), 1);
    EXPECT_EQ(text(B1, B2), "cd");
    TSchrift any;
    any.Undefine();
    ASSERT_EQ(part->FindSchrift(nullptr, 1, -1, any, 1, B1, B2), 1);
    EXPECT_EQ(text(B1, B2), "ef");
    // The search starts inside the {FP1 span, and -2 passes over the rest of it to "g", the first
    // text after it. Compare 1 above, which finds the text of that very span.
    ASSERT_EQ(part->FindSchrift(nullptr, part->Search(1, "e"), -1, any, -2, B1, B2), 1);
    EXPECT_EQ(text(B1, B1 + 1), "g");

    TAbsatz none;
    none.Undefine();
    // With nothing defined in the TAbsatz, the number alone decides: 8 finds the paragraph tagged
    // P8, and 0 goes on from there to "j", which has no paragraph tag. The range stops before the
    // CR LF.
    ASSERT_EQ(part->FindAbsatz(nullptr, 1, -1, none, 8, B1, B2), 1);
    EXPECT_EQ(text(B1, B2), "i{P\\P8||\\P}");
    ASSERT_EQ(part->FindAbsatz(nullptr, part->Search(1, "i"), -1, none, 0, B1, B2), 1);
    EXPECT_EQ(text(B1, B1 + 1), "j");
    EXPECT_EQ(part->FindAbsatz(nullptr, 1, -1, none, -1, B1, B2), 1);

    ASSERT_EQ(part->FindFlag(nullptr, 1, -1, TTextFlags::KindEntry, B1, B2), 1);
    EXPECT_EQ(text(B1, B2), "{W1|2\\k\\W}");
    // The "k" belongs to the entry and does not count as text, so the search goes on to the "l"
    // behind the closing tag.
    ASSERT_EQ(part->FindFlag(nullptr, part->Search(1, "k"), -1, TTextFlags::KindText, B1, B2), 1);
    EXPECT_EQ(part->GetChar(B1), 'l');

    TCommandStr C;
    // With true the command's name must be exactly "bm", and C.A1 to C.A2 enclose its argument,
    // both ends included. With false a matching beginning is enough: the backward search below
    // meets "bmx" first. "b" with true finds neither.
    ASSERT_TRUE(part->FindCommand(1, part->PosLast(), "bm", true, C));
    EXPECT_EQ(part->GetAnsiString(C.A1, C.A2), "x");
    ASSERT_TRUE(part->FindCommand(part->PosLast() - 1, 1, "bm", false, C));
    EXPECT_EQ(C.Command, "bmx");
    EXPECT_FALSE(part->FindCommand(1, part->PosLast(), "b", true, C));
}

TEST(TDCFileFind, RegExTransformReplacesOnlyWhatChanges)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "the colour of honour");
    // The end is worked out anew for each call, because the first one shortens the text by two
    // letters.
    part->RegExTransform(1, part->PosLast() - 5, TestData("regex/spellings.txt"));
    EXPECT_EQ(PartContent(*part), "the color of honor\r\n");
    EXPECT_EQ(doc.FClosedSteps, (std::vector<int32_t>{1171}));
    part->RegExTransform(1, part->PosLast() - 5, TestData("regex/spellings.txt"));
    EXPECT_EQ(doc.FClosedSteps.size(), 1u) << "nothing changed: no step";
}

TEST(TDCFileFind, SimilarWordIsTheFirstCloseEnoughWord)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "the hous, a{Fb+\\bo\\F}ok xy^/cd end");
    const int32_t hous = part->Search(1, "hous");
    const int32_t abook = part->Search(1, "a{F");
    const int32_t cd = part->Search(1, "cd");
    const int32_t end = part->Search(1, "end");
    struct {
        const char* name;
        int32_t A, B;
        QString Txt;
        int32_t found, wordEnd;
    } cases[] = {
        {"one letter missing, word ends at the comma", 1, -1, u"house"_qs, hous, hous + 4},
        {"word across a span", hous + 4, -1, u"abooks"_qs, abook, part->Search(abook, " ")},
        {"an escaped backslash ends a word", 1, -1, u"cd"_qs, cd, cd + 2},
        {"too different", 1, -1, u"zebra"_qs, -1, end + 3},
        {"range ends before the word", 1, hous - 1, u"house"_qs, -1, part->Search(1, " ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t found = 0, wordEnd = 0;
        // wordEnd comes before found in the call, the reverse of the table's order. Both start at
        // 0, which no case expects, so the call has to set them.
        part->FindSimilarWord(c.A, c.B < 0 ? part->PosLast() - 5 : c.B, wordEnd, found, c.Txt);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(wordEnd, c.wordEnd);
    }
}
